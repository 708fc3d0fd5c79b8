#pragma once

#include <QString>

class QMenu;

// Mnemonics for menus whose entries come from data (cities, stored skins, plug-ins).
namespace MenuMnemonics {

// The caption of an entry named after data: a "&" in it is shown, not taken as a marker.
QString Literal(const QString& text);
// Gives every entry of `menu` that has none a mnemonic no other entry of it has (see
// Mnemonics::Assign); entries that have one keep it.
void Give(QMenu* menu);

} // namespace MenuMnemonics
