#pragma once
// The drawings of the pictures that the program names as resources. The program takes each from
// its resource; these drawings exist only to write the resource files.

#include <QImage>

namespace bx::resourcepng {

// The message boxes' pictures, 64 x 64 pixels on light grey.
QImage draw_bmpfehler();   // a red devil holding a trident
QImage draw_bmperfolg();   // a hand with the thumb raised
QImage draw_bmphinweis();  // a hand with the index finger raised
// The coordinate mask's picture button: 152 x 116 pixels, 24-bit colour.
QImage draw_bmporvelin();
// The application icon: 32 x 32 pixels, a map sheet frame with a red position mark.
QImage draw_icoapp_ui();
// The hand pointer: 32 x 32 pixels, a hand with raised index finger (hot spot at its tip).
QImage draw_curhand();

}  // namespace bx::resourcepng
