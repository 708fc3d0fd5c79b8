#pragma once

#include "config/CityListViews.h"

#include <functional>
#include <QPointer>

class QWidget;
class TLocationFrm;

// The city list's messages and search window as real windows: message boxes titled with the
// application title and the modal "Weather Location Search" window, created once and kept.
// The main window installs one with CityList::SetPrompts.
class CityListPrompts : public ICityListPrompts
{
public:
    // `parent` centres the windows (the main window; may be null). `closeLoadingWindow` closes
    // the start-up loading window when it is open.
    explicit CityListPrompts(QWidget* parent = nullptr, std::function<void()> closeLoadingWindow = {});
    ~CityListPrompts() override;

    void closeLoadingWindow() override;
    void showInformation(const QString& text) override;
    bool askYesNo(const QString& text) override;
    bool runLocationSearch() override;

    TLocationFrm* locationWindow();

private:
    QPointer<QWidget> m_parent;
    std::function<void()> m_closeLoadingWindow;
    QPointer<TLocationFrm> m_locationWindow;
};
