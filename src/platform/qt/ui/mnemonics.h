#pragma once
// Alt keys of a window that each do one thing, given by the program's rule for hot keys (the one
// its menus follow). Qt's own dialogs, translated, give two of their controls the same underlined
// letter (German font dialog: "&Schriftart" and "&Schriftsystem"); Alt with that letter then only
// moves the focus between them.

#include <QString>

class QWidget;

namespace bx::platform {

// The letter that `text` underlines ("&Drucken": 'd', lower case), or nothing ('\0'): "&&" is a
// plain "&".
QChar mnemonic_of(const QString& text);

// Gives every control of `window` that underlines a letter (its buttons, labels with a buddy,
// group boxes and tabs, shown or not; not those of other windows inside it) the key that the
// program's rule gives its caption (see hot_keys.h): the buttons of its button boxes first, then
// the others in the order of the window's widgets; the letters Qt chose are not kept. A control
// whose caption holds no free letter loses its mnemonic.
void unique_mnemonics(QWidget& window);

// Gives `window` the keys of unique_mnemonics now, and again whenever a control's caption changes
// while the window lives, before an Alt key reaches it: Qt's file dialog sets its accept button's
// text anew as a name is typed, with its own letter. The keys stay those of the rule for as long as
// the window is open. Called again for the same window, it gives the keys again.
void keep_unique_mnemonics(QWidget& window);

}  // namespace bx::platform
