#pragma once
// The room a button's style leaves for its caption, and what the caption needs of it, measured in
// the button's own font: a caption wider than its room is cut on both sides.

#include <QRect>
#include <QString>

class QAbstractButton;
class QPushButton;

namespace bx::library {

// The caption as the button shows it: "&" marks a mnemonic, "&&" stands for "&".
QString shown_caption(const QString& text);
// The width of the shown caption in the button's font.
int caption_width(const QAbstractButton& button);
// The rectangle in which the style draws the caption of a push button, check box or radio button
// at its present size.
QRect caption_room(const QAbstractButton& button);
// The width a push button needs to show its caption whole.
int width_for_caption(const QPushButton& button);

}  // namespace bx::library
