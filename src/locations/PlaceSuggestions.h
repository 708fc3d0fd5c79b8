#pragma once

#include <QObject>

class PlacesTable;
class QCompleter;
class QLineEdit;
class QStandardItemModel;

// Type-ahead for the location window's search box: as the user types "Fres" or "937" the box
// offers the places table's best entries; choosing one puts a text the site's search also
// understands into the box ("Fresno, CA", or the ZIP itself).
class PlaceSuggestions : public QObject
{
    Q_OBJECT

public:
    static constexpr int kShown = 8;

    PlaceSuggestions(QLineEdit* edit, QObject* parent = nullptr);

    // Tests give a table of their own; the default is PlacesTable::Installed(), read on the first
    // key the user types.
    void setPlacesTable(const PlacesTable* places) { m_places = places; }
    QCompleter* completer() const { return m_completer; }
    // When the list is open with an entry highlighted: puts that entry's text into the box, closes
    // the list and gives true (Enter reaches the box before the list has put the text in).
    bool takeHighlighted();
    // The texts the list shows now.
    QStringList shownTexts() const;

private:
    void refill(const QString& text);

    QLineEdit* m_edit;
    QStandardItemModel* m_model;
    QCompleter* m_completer;
    const PlacesTable* m_places = nullptr;
};
