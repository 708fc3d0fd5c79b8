#pragma once

#include <QString>

// What the settings dialog remembers from its show to its close: the current city when it was
// shown, whether a city was deleted meanwhile, and whether Save ran (for the update after it).
class SettingsSession
{
public:
    void begin(const QString& currentCity)
    {
        m_cityAtShow = currentCity;
        m_cityDeleted = false;
    }
    void markCityDeleted() { m_cityDeleted = true; }
    void markSaved() { m_saved = true; }

    // Save makes the city chosen on the City page current when it is another one.
    bool switchCityOnSave(const QString& chosenCity) const { return chosenCity != m_cityAtShow; }
    // Close only does so when a deletion took the shown city's place from under it.
    bool switchCityOnClose(const QString& chosenCity) const
    {
        return m_cityDeleted && chosenCity != m_cityAtShow;
    }
    // Reads and clears the saved flag.
    bool takeSaved()
    {
        const bool saved = m_saved;
        m_saved = false;
        return saved;
    }

    const QString& cityAtShow() const { return m_cityAtShow; }
    bool cityDeleted() const { return m_cityDeleted; }

private:
    QString m_cityAtShow;
    bool m_cityDeleted = false;
    bool m_saved = false;
};
