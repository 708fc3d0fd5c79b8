#pragma once

#include <QString>

// The location search window as its logic sees it: the text boxes, the result list and the
// messages. The window implements it; the command-line search implements it without widgets.
class ILocationSearchView
{
public:
    virtual ~ILocationSearchView() = default;

    virtual QString searchText() const = 0;
    virtual QString friendlyName() const = 0;
    virtual void setFriendlyName(const QString& text) = 0;
    virtual QString sunCity() const = 0;
    virtual void setSunCity(const QString& text) = 0;
    virtual QString radarAddress() const = 0;

    virtual void clearResults() = 0;
    virtual void addResult(const QString& name) = 0;
    virtual int resultCount() const = 0;

    // While a search runs: wait cursor, Search button disabled.
    virtual void setSearching(bool searching) = 0;
    // A message for the user ("Cannot Find Location..").
    virtual void showMessage(const QString& text) = 0;
    // An unexpected failure for the general error report.
    virtual void showError(const QString& text) = 0;
};
