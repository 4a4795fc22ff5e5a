#pragma once
// The pictures of the three message boxes, 64 x 64 pixels each, drawn by the program.

#include <QPixmap>

namespace bx::shell {

QPixmap BMPFEHLER();   // a red devil holding a trident
QPixmap BMPERFOLG();   // a hand with the thumb raised
QPixmap BMPHINWEIS();  // a hand with the index finger raised

}  // namespace bx::shell
