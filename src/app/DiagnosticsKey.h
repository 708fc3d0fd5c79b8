#pragma once

#include <functional>
#include <QObject>

class QKeyEvent;

// Ctrl+Shift+F10 anywhere in the application. An application event filter sees the key in every
// window of ours: a shortcut of the main window would be shadowed while a modal dialog is open and
// dead while the window is hidden in the tray.
class DiagnosticsKey : public QObject
{
    Q_OBJECT

public:
    explicit DiagnosticsKey(std::function<void()> pressed, QObject* parent = nullptr);
    ~DiagnosticsKey() override;

    // Ctrl+Shift+F10 and no other modifier.
    static bool Matches(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_pressed;
};
