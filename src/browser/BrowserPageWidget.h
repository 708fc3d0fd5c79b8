#pragma once

#include "browser/AddressHistory.h"

#include <QPointer>
#include <QWidget>

class ClickableLabel;
class QCheckBox;
class QComboBox;
class QToolButton;
class QVBoxLayout;
class QWebEngineView;

// The Browser page of the main window: title, "Always Open Full Screen", the address box, the
// button row (tags 0 Back, 1 Forward, 2 Home, 3 Stop, 4 User Login, 5 Refresh) and the area the
// page browser is placed in when the page opens.
class BrowserPageWidget : public QWidget
{
    Q_OBJECT

public:
    enum ButtonTag
    {
        BackButton = 0,
        ForwardButton = 1,
        HomeButton = 2,
        StopButton = 3,
        LoginButton = 4,
        RefreshButton = 5,
    };

    explicit BrowserPageWidget(QWidget* parent = nullptr);

    // Where the page browser goes; it fills this area.
    QWidget* browserArea() const { return m_area; }
    // Routes the browser's events to this page and binds the address box to it.
    void attachBrowser(QWebEngineView* view);
    QWebEngineView* browser() const;

    void setAddressBarEnabled(bool enabled);
    bool isAddressBarEnabled() const;
    bool fullScreenChecked() const;
    void setFullScreenChecked(bool checked);
    ClickableLabel* titleLabel() const { return m_title; }
    QComboBox* addressBox() const { return m_address; }
    QToolButton* button(int tag) const;

Q_SIGNALS:
    void titleDoubleClicked();
    // Home (tag 2) and User Login (tag 4) need the weather record and the settings.
    void homeRequested();
    void loginRequested();
    // The user clicked "Always Open Full Screen".
    void fullScreenClicked(bool checked);
    void statusTextChanged(const QString& text);

private:
    void buttonClicked(int tag);
    void addressEntered();
    void updateCommandState();
    void documentLoaded(bool ok);
    void refreshSuggestions();

    ClickableLabel* m_title = nullptr;
    QCheckBox* m_fullScreen = nullptr;
    QComboBox* m_address = nullptr;
    QToolButton* m_buttons[6] = {};
    QWidget* m_area = nullptr;
    QPointer<QWebEngineView> m_view;
    AddressHistory m_history;
};
