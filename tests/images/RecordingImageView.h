/*
 * A test double for IImagePageView that stands in for the image page and the quick viewer without
 * any window. Each setter stores its argument in a public field, and setters whose history matters
 * (status lines, progress percents, shown pages, questions, messages, link requests, sounds)
 * append instead of overwrite. Each query or dialog returns a field the test presets, such as
 * answerYes, newImage, linkAnswer, city and the three layout check states. Tests drive
 * ImagePageController through it and then read the fields to see what the logic showed or asked.
 */
#pragma once

#include "images/IImagePageView.h"

#include <QList>

// Stands in for the image page and the quick viewer: records what the logic shows.
class RecordingImageView : public IImagePageView
{
public:
    void setRegionItems(const QStringList& names) override { regions = names; }
    void selectRegionItem(int index) override { region = index; }
    void setMapItems(const QStringList& names) override { maps = names; }
    void selectMapItem(int index) override { map = index; }
    void setUserImageItems(const QStringList& names) override { userImages = names; }
    void selectUserImageItem(int index) override { userImage = index; }
    int selectedUserImageItem() const override { return userImage; }
    void setCaption(const QString& text) override { captionText = text; }
    QString caption() const override { return captionText; }
    void setMessage(const QString& text) override { message = text; }
    void setDownloadStatus(const QString& text) override { downloadStatus = text; }
    void setStatusLine(const QString& text) override { statusLines << text; }
    void setLinkedIconVisible(bool visible) override { linkedIcon = visible; }
    // Every progress report is recorded in percents, and hideProgress clears only the flag. A test
    // can therefore count the reports after a download has ended.
    void setProgress(int percent, const QString&) override
    {
        progressShown = true;
        percents << percent;
    }
    void hideProgress() override { progressShown = false; }
    void setBusyCursor(bool value) override { busy = value; }
    void showPage(const QUrl& url) override { pages << url; }
    void resetZoom() override { ++zoomResets; }
    // A fixed 640x480, so page layouts computed from the view size are predictable.
    QSize viewSize() const override { return {640, 480}; }
    bool scrollChecked() const override { return scroll; }
    bool stretchChecked() const override { return stretch; }
    bool proportionalChecked() const override { return proportional; }
    bool quickViewerExists() const override { return hasQuickViewer; }
    void showInQuickViewer(const QUrl& page, QSize size) override
    {
        quickViewerPage = page;
        quickViewerPicture = size;
    }
    void setQuickViewerWebNotice(bool visible) override { webNotice = visible; }
    // Each question is recorded and answered with answerYes, which is "yes" unless a test sets it
    // to false.
    bool confirm(const QString& text) override
    {
        questions << text;
        return answerYes;
    }
    void inform(const QString& text) override { informed << text; }
    std::optional<UserImage> askNewImage() override { return newImage; }
    std::optional<QString> askLink(const QString& url, const QString& captionShown,
                                   const QString& cityShown) override
    {
        // The three arguments are stored as one entry joined by "|", for example "<url>|Alpha
        // Image|Tulsa, OK".
        linkAsked << url + u'|' + captionShown + u'|' + cityShown;
        return linkAnswer;
    }
    QString currentCity() const override { return city; }
    void playSound(const QString& file) override { sounds << file; }

    QStringList regions, maps, userImages, statusLines, questions, informed, linkAsked, sounds;
    // An index of -1 means no item has been selected yet.
    int region = -1, map = -1, userImage = -1, zoomResets = 0;
    QString captionText, message, downloadStatus, city = QStringLiteral("Tulsa, OK");
    bool linkedIcon = false, progressShown = false, busy = false, webNotice = false;
    // The defaults are scroll and stretch on, proportional off, a quick viewer present, and every
    // confirmation answered yes.
    bool scroll = true, stretch = true, proportional = false, hasQuickViewer = true, answerYes = true;
    QList<int> percents;
    QList<QUrl> pages;
    QUrl quickViewerPage;
    QSize quickViewerPicture;
    // These stay empty unless a test sets them, so the dialogs answer with no value.
    std::optional<UserImage> newImage;
    std::optional<QString> linkAnswer;
};
