#pragma once

#include "skins/ISkinMenuView.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A skin file's text: the name, the eight required colours and an optional style sheet.
QByteArray SkinText(const QString& skinName, const QString& window = QStringLiteral("#203040"),
                    const QString& styleSheetLine = QString());

// The window side of the skin choice, recorded.
struct RecordingSkinView : ISkinMenuView
{
    QString caption;
    int checkedStored = -2;
    bool supportOn = false;
    int boxColourCalls = 0;
    QString fileToChoose;
    QStringList errors;
    QStringList conditionsLoads, alertLoads;

    void setCurrentSkinCaption(const QString& text) override { caption = text; }
    void checkStoredSkin(int number) override { checkedStored = number; }
    void checkSkinSupport(bool on) override { supportOn = on; }
    void applyBoxColours(bool) override { ++boxColourCalls; }
    QString chooseSkinFile(const QString&) override { return fileToChoose; }
    void showSkinError(const QString& text) override { errors << text; }
    void showInConditionsBrowser(const QString& file) override { conditionsLoads << file; }
    void showInAlertBrowser(const QString& file) override { alertLoads << file; }
};
