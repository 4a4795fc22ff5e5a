// Fonts and text of the GDI-like context.

#include <algorithm>
#include <cmath>
#include <utility>

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include "platform/qt/gdi/dc.h"
#include "platform/qt/qtext.h"

namespace bx::platform {

namespace {

constexpr int kDefaultPixelHeight = 16;

QFont::StyleHint style_hint(int pitch_and_family) {
  // Fixed pitch is tested before the family bits and wins over them: 0x11 gives Monospace although
  // its family is roman.
  if ((pitch_and_family & 0x3) == 1) return QFont::Monospace;  // fixed pitch
  switch (pitch_and_family & 0xF0) {
    case 0x10: return QFont::Serif;     // roman
    case 0x30: return QFont::Monospace; // modern
    case 0x40: return QFont::Cursive;   // script
    case 0x50: return QFont::Decorative;
    default: return QFont::SansSerif;   // swiss and "don't care"
  }
}

QString generic_family(QFont::StyleHint hint) {
  switch (hint) {
    case QFont::Serif: return QStringLiteral("serif");
    case QFont::Monospace: return QStringLiteral("monospace");
    case QFont::Cursive: return QStringLiteral("cursive");
    case QFont::Decorative: return QStringLiteral("fantasy");
    default: return QStringLiteral("sans-serif");
  }
}

}  // namespace

// Works in dependent steps: face and style first, then the pixel size, then the stretch, because
// the later steps measure the font as set so far. text_extent and text_out both use it, so
// measured and drawn widths agree.
QFont qt_font(const Font& f) {
  QFont q;
  const QFont::StyleHint hint = f.face.empty() ? style_hint(f.pitch_and_family) : QFont::AnyStyle;
  const bool antialiased = f.quality == fontquality::Antialiased || f.quality == 5 || f.quality == 6;
  q.setStyleHint(hint, antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
  q.setFamily(f.face.empty() ? generic_family(hint) : to_qstring(f.face));
  // QFont takes weights from 1 to 1000; a weight of 0 becomes the normal 400.
  q.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight == 0 ? 400 : f.weight, 1, 1000)));
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strike_out);
  q.setKerning(false);
  if (f.height < 0) {
    q.setPixelSize(-f.height);
  } else if (f.height > 0) {
    // A positive height is the cell height (character height plus internal leading).
    q.setPixelSize(f.height);
    const QFontMetrics m(q);
    const int cell = m.ascent() + m.descent();
    // Scales the first try by requested over measured cell: height 20 with a measured cell of 23
    // gives 20 * 20 / 23, rounded to 17 pixels.
    if (cell > 0) q.setPixelSize(std::max(1, static_cast<int>(std::lround(static_cast<double>(f.height) * f.height / cell))));
  } else {
    q.setPixelSize(kDefaultPixelHeight);
  }
  if (f.width > 0) {
    // Measured at the final pixel size: a width of 6 against a natural 8 gives a stretch of 75
    // percent.
    const int natural = QFontMetrics(q).averageCharWidth();
    if (natural > 0)
      q.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * f.width / natural)), 1, 4000));
  }
  return q;
}

// Returns the font selected before, which DcGuard::font keeps to put it back.
Font Dc::select_font(const Font& f) {
  log("SelectFont", {f.height, f.width, f.escapement, f.weight});
  return std::exchange(state_.font, f);
}

int Dc::set_text_align(int align) {
  log("SetTextAlign", {align});
  return std::exchange(state_.text_align, align);
}

// The height leaves out line spacing and matches the box text_out fills in opaque mode. Escapement
// is ignored, so this is the size of the unrotated text.
QSize Dc::text_extent(std::string_view text) {
  const QFontMetrics m(qt_font(state_.font));
  const QSize size(m.horizontalAdvance(to_qstring(text)), m.ascent() + m.descent());
  log("GetTextExtentPoint32", {static_cast<std::int64_t>(text.size()), size.width(), size.height()});
  return size;
}

void Dc::text_out(int x, int y, std::string_view text) {
  log("TextOut", {x, y, static_cast<std::int64_t>(text.size())});
  if (text.empty()) return;
  const QFont qf = qt_font(state_.font);
  const QFontMetrics m(qf);
  const QString s = to_qstring(text);
  const int width = m.horizontalAdvance(s);
  // Reference point inside the text's own frame (x to the right along the text, y down).
  int left = 0;
  // Center (6) contains the bit of Right (2), so the masked value must be compared whole, not bit
  // by bit.
  switch (state_.text_align & textalign::HorizontalMask) {
    case textalign::Right: left = -width; break;
    case textalign::Center: left = -width / 2; break;
    default: break;
  }
  // drawText places text by its baseline: with ascent 12 and descent 3, top alignment gives 12,
  // baseline 0 and bottom -3.
  int baseline = m.ascent();  // top
  if ((state_.text_align & textalign::VerticalMask) == textalign::Baseline) baseline = 0;
  else if ((state_.text_align & textalign::VerticalMask) == textalign::Bottom) baseline = -m.descent();
  const QPoint at = surface_point(x, y);
  paint([&](QPainter& p) {
    // The origin moves to the reference point before the rotation, so the text turns around that
    // point.
    p.translate(at);
    // The context's y grows upward, which turns the escapement's sense: as seen, the text turns
    // clockwise by it (900 reads downward, 2700 upward).
    if (state_.font.escapement != 0) p.rotate(state_.font.escapement / 10.0);
    if (bk_mode() == bkmode::Opaque)
      p.fillRect(QRect(left, baseline - m.ascent(), width, m.ascent() + m.descent()), to_qcolor(bk_color()));
    p.setFont(qf);
    p.setPen(QPen(to_qcolor(text_color())));
    p.drawText(QPoint(left, baseline), s);
  });
}

}  // namespace bx::platform
