#pragma once

#include <QString>

// Tooltips that show data (status texts with server replies, city names, weather values). Qt
// renders a tooltip as rich text when it looks like markup, and a tooltip has no text format of
// its own; such a text comes back escaped, so it shows as written.
class PlainToolTip
{
public:
    static QString Text(const QString& text);
};
