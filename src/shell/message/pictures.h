#pragma once
// The pictures of the three message boxes, 64 x 64 pixels each, taken from the program's bitmap
// resources of the same names.

#include <QPixmap>

namespace bx::shell {

QPixmap BMPFEHLER();   // "bmpFehler": a red devil holding a trident
QPixmap BMPERFOLG();   // "bmpErfolg": a hand with the thumb raised
QPixmap BMPHINWEIS();  // "bmpHinweis": a hand with the index finger raised

}  // namespace bx::shell
