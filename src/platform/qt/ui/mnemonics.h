#pragma once
// Alt keys of a window that each do one thing. Qt's own dialogs, translated, may give two of their
// buttons, labels, group boxes or tabs the same underlined letter (German print dialog:
// "Ausgabe&datei" and "&Drucken"); Alt with that letter then only moves the focus between them.
// unique_mnemonics keeps the letter of the first of each (the buttons of its button box first)
// and gives the others a letter of their own text that none uses, the first letter of a word
// where one is free.

#include <QString>

class QWidget;

namespace bx::platform {

// The letter that `text` underlines ("&Drucken": 'd', lower case), or nothing ('\0'): "&&" is a
// plain "&".
QChar mnemonic_of(const QString& text);

// Gives every mnemonic in `window` (its buttons, labels with a buddy, group boxes and tabs,
// shown or not) a letter no other has; a carrier that has none is left without, and one whose
// text holds no free letter loses its mnemonic.
void unique_mnemonics(QWidget& window);

}  // namespace bx::platform
