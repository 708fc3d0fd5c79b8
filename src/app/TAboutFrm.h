#pragma once

#include "updatecheck/UpdaterTrigger.h"

#include <QDialog>

// The About box: banner, version, build text, three links and "&Close". Modal, on top,
// centred on its parent; fades out on close unless animations are switched off.
class TAboutFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutFrm(QWidget* parent = nullptr);

    // Shows the box modally and releases nothing (the caller owns it).
    static void ShowAbout(QWidget* parent);

    void done(int result) override;

protected:
    // Letters typed with Ctrl held go to the hidden updater trigger.
    void keyPressEvent(QKeyEvent* event) override;

Q_SIGNALS:
    // The link labels; the window opens them.
    void linkRequested(const QString& url);

private:
    bool m_fading = false;
    UpdaterTrigger m_updaterTrigger;
};
