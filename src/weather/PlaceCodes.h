#pragma once

#include <QString>

// What a place's coordinates and codes may look like. They come from downloaded documents and
// pages and end up in local pages and in addresses, so anything else is refused where it is
// read.
namespace PlaceCodes {

// A decimal latitude (-90..90) or longitude (-180..180) as the service writes it: an optional
// sign, digits, an optional fraction ("32.78", "-96.8"). No blanks, exponents or other text.
bool IsLatitude(const QString& text);
bool IsLongitude(const QString& text);

// A forecast office code: three or four letters ("FWD", "PQR").
bool IsOfficeCode(const QString& text);
// An observation station code: three or four letters or digits ("KDAL", "K1F0").
bool IsStationCode(const QString& text);

} // namespace PlaceCodes
