#pragma once

#include <QString>

// The first of path + ".png", ".gif", ".jpg", ".ico" that exists, else DataFolder() +
// "Html/images/404.gif".
QString ImageFileWithFallback(const QString& pathWithoutExtension);
