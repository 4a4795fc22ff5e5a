/*
 * Measures CP1252 text in pixels through Qt font metrics that are set up once in the constructor.
 */
#include "library/msgbox/text_measure.h"

#include "platform/qt/qtext.h"

namespace bx::library {

FontMeasure::FontMeasure(const QFont& font, QPaintDevice* device)
    : metrics_(device != nullptr ? QFontMetrics(font, device) : QFontMetrics(font)) {}

int FontMeasure::width(std::string_view text) const { return metrics_.horizontalAdvance(platform::to_qstring(text)); }

// The font's line height whatever the text, so an empty line is as high as a full one.
int FontMeasure::height(std::string_view) const { return metrics_.height(); }

}  // namespace bx::library
