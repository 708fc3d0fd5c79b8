#pragma once

#include <QByteArray>
#include <QString>

// A small places table in the installed file's form, written into `folder`; returns its path.
// Fresno CA/TX, four Springfields, St. Louis, Cañon City, Seattle and a few ZIPs.
QString WriteSmallPlacesTable(const QString& folder);
// Writes `bytes` as they are (for broken tables); returns the path.
QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes);
// The installed-file form of `text`: qCompress's layout.
QByteArray PackPlacesText(const QByteArray& text);
