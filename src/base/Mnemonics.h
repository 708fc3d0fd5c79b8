#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Keyboard mnemonics of menu captions: "&File" is opened with Alt+F, "&&" is a literal "&".
namespace Mnemonics {

// The mnemonic's character in lower case; a null QChar when the caption has none.
QChar Of(const QString& caption);
// The caption as shown: markers removed, "&&" back to "&".
QString Plain(const QString& caption);
// Captions for entries of one menu, each with a mnemonic no other entry has: captions that
// carry one keep it; the others take the first free letter or digit that starts a word, else
// any free letter or digit of theirs, and an entry left without one takes a character another
// entry can give up. Only an entry none can be found for stays without one.
// A literal "&" in a caption must already be written "&&".
QStringList Assign(const QStringList& captions);

} // namespace Mnemonics
