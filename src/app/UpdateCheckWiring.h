#pragma once

#include "updatecheck/IUpdateCheckView.h"

#include <QObject>

class TForm1;
class UpdateCheckController;

// The program update check in the program: the Help and tray menu entries, the hourly timer
// and the boxes of IUpdateCheckView on the main window.
class UpdateCheckWiring : public QObject, public IUpdateCheckView
{
    Q_OBJECT

public:
    explicit UpdateCheckWiring(TForm1& form, QObject* parent = nullptr);

    // Starts the hourly timer (first tick after a minute).
    void start();
    UpdateCheckController& controller() { return *m_controller; }

    // IUpdateCheckView
    void stopBrowsers() override;
    void showLatestVersion() override;
    void showCheckFailed(const QString& reason) override;
    bool offerDownload(const UpdateInfo& latest, const ProgramVersion& installed) override;
    void openDownloadPage(const QUrl& page) override;

    // The texts of the boxes, for the window and its tests.
    static QString NewerVersionText(const UpdateInfo& latest, const ProgramVersion& installed);
    static QString CheckFailedText(const QString& reason);

private:
    TForm1& m_form;
    UpdateCheckController* m_controller;
};
