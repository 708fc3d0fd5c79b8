#pragma once

#include "locations/ILocationSearchView.h"

#include <QDialog>

class LocationSearch;
class PlaceSuggestions;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWebEngineView;
class TSearchParamsFrm;

// "Weather Location Search": the user types a city and state or a ZIP code, the window finds
// the place on the weather service's site (LocationSearch; the installed places table suggests
// places while the user types and answers when the site cannot) and the user names it and saves.
// Save closes with the OK result, Cancel with the cancel result; the outcome is left in
// LocationSearchResult. The window lives as long as the main window; its hidden 1 x 1 browser
// exists only while the window is shown.
class TLocationFrm : public QDialog, public ILocationSearchView
{
    Q_OBJECT

public:
    explicit TLocationFrm(QWidget* parent = nullptr);
    ~TLocationFrm() override;

    LocationSearch* search() const { return m_search; }
    TSearchParamsFrm* searchParamsWindow() const { return m_searchParams; }
    PlaceSuggestions* suggestions() const { return m_suggestions; }

    // ILocationSearchView
    QString searchText() const override;
    QString friendlyName() const override;
    void setFriendlyName(const QString& text) override;
    QString sunCity() const override;
    void setSunCity(const QString& text) override;
    QString radarAddress() const override;
    void clearResults() override;
    void addResult(const QString& name) override;
    int resultCount() const override;
    void setSearching(bool searching) override;
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;

    // The controls, by role and number (tests drive them).
    QLabel* Label2 = nullptr; // the clickable examples line
    QLineEdit* SearchEdit = nullptr;
    QPushButton* SearchBtn = nullptr;
    QListWidget* ResultList = nullptr;
    QLineEdit* FriendlyEdit = nullptr;
    QLineEdit* SunCityEdit = nullptr;
    QLineEdit* RadarEdit = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QWebEngineView* Browser = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void colourExampleLine();
    void SearchBtnClick();
    void SearchEditReturnPressed();
    void SaveBtnClick();
    void Label2Click();

    LocationSearch* m_search;
    TSearchParamsFrm* m_searchParams = nullptr;
    PlaceSuggestions* m_suggestions = nullptr;
    bool m_cursorOverridden = false;
};
