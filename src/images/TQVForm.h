#pragma once

#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
#include <QWebEngineView>

// The Quick Image Viewer: a small tool window sized to the current picture (its aspect kept
// while the user resizes it), moved by dragging, stepping through My Images with the space bar
// (anywhere in the program while it is visible) or a double click. It has no download logic:
// the image page's logic fills it. Its web view exists only while it is shown. Esc closes it.
class TQVForm : public QWidget
{
    Q_OBJECT

public:
    explicit TQVForm(QWidget* parent = nullptr);
    ~TQVForm() override;

    // The page to show (Temp/quickviewer.html) and the picture's size; fits the window.
    void showPicture(const QUrl& page, QSize pictureSize);
    // The client size for a picture: its width, height in proportion (integer division).
    static QSize FitSize(QSize pictureSize);
    void setWebNoticeVisible(bool visible);
    void setProgress(int percent, const QString& caption);
    void hideProgress();
    // "My Image Pictures": one item per name, the item at `checked` ticked.
    void setUserImages(const QStringList& names, int checked);
    // Ticks the item at `position` alone (none when it is out of range).
    void tickUserImage(int position);
    void setCaptionFrom(const QString& mapLabel);
    void setSpaceMessageVisible(bool visible);

    QMenu* menu() const { return m_menu; }
    QMenu* userImagesMenu() const { return m_userImagesMenu; }
    QWebEngineView* view() const { return m_view; }
    QWidget* webNotice() const { return m_notice; }
    QCheckBox* spaceMessage() const { return m_spaceMessage; }
    // The check box with its wrapping text, shown while General / ShowSpaceMessage is on.
    QWidget* spaceMessageRow() const { return m_spaceRow; }
    QProgressBar* progressBar() const { return m_progress; }
    QUrl pageUrl() const { return m_page; }
    QSize pictureSize() const { return m_picture; }

Q_SIGNALS:
    void nextRequested();
    void userImagePicked(int position);
    // Menu commands the main window carries out.
    void emailRequested();
    void printRequested();
    void saveRequested();
    void refreshRequested();
    void visitSiteRequested();
    void propertiesRequested();
    void aboutToShow();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensureView();
    // Another picture was asked for: the viewer shrinks to its empty size and shows nothing.
    void clearPicture();
    // The space bar and a double click: the next My Images entry.
    void requestNext();

    QPointer<QWebEngineView> m_view;
    QWidget* m_notice;
    QWidget* m_spaceRow;
    QCheckBox* m_spaceMessage;
    QLabel* m_spaceLabel;
    QProgressBar* m_progress;
    QMenu* m_menu;
    QMenu* m_userImagesMenu;
    QUrl m_page;
    QSize m_picture;
    QString m_caption;
    bool m_resizing = false;
};
