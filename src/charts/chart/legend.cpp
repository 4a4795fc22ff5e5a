// The chart legend.

#include "charts/chart/legend.h"

#include <algorithm>

#include "charts/chart/chart_canvas.h"
#include "graphics/kit/kit.h"

namespace bx::charts {

using graphics::GRAPHICS;
using graphics::whole;

GRAPHICS& PAINTCHARTLEGEND(GRAPHICS& g, double nX, double nY, LegendArray& aLegend,
                           const std::vector<LegendEntry>& aEntries, int nAnchor) {
  // The settings are completed before the canvas state is changed, so that absent colours come
  // from the canvas as the caller left it. They are written into aLegend, and a later call with
  // the same array reuses them even if the canvas colours have changed since.
  const int factor = checked_whole(aLegend.line_factor, 1, 10, 5);
  const DIMENSION cell = checked_font_cell(aLegend.font, {6.0, 9.0});
  const int frame_width = checked_whole(aLegend.frame_width, 0, 50, 1);
  if (!aLegend.frame_colour) aLegend.frame_colour = GRAPHICS::CHANGERGB2COLOR(g._NLINECOLOR);
  const bool frame = checked_whole(aLegend.frame_on, 0, 1, 0) == 1;
  if (!aLegend.background_colour) aLegend.background_colour = GRAPHICS::CHANGERGB2COLOR(g._NFILLCOLOR);
  const bool background = checked_whole(aLegend.background_on, 0, 1, 0) == 1;

  // The fill colour is left out of the saved set, which is why the background colour stays in
  // force after the call.
  SavedCanvas saved(g, SavedCanvas::kText | SavedCanvas::kLine | SavedCanvas::kWidth | SavedCanvas::kPattern |
                           SavedCanvas::kFont);
  double x0 = nX, y0 = nY;
  // The font has to be set before the texts are measured, since the box size depends on these
  // measurements.
  g.SETSTRINGFONT(GRAPHICS::FontFace(32.0), cell.WIDTH, cell.HEIGHT, 0.0, 4.0, 0.0);
  double widest = 0.0;
  for (const LegendEntry& e : aEntries) widest = std::max(widest, g.GETSTRINGWIDTH(e.text));
  const double H = g.GETSTRINGHEIGHT("A") * 0.75, gap = H / 2.0;
  const double n = static_cast<double>(aEntries.size());
  const double margin = frame ? gap : 0.0;
  // Nine gaps hold the line sample (eight) and the space before the text (one).
  const double box_width = 2.0 * margin + 9.0 * gap + widest;
  // With H = 8, gap = 4, a frame and three entries this gives 8 + 8 + 24 = 40.
  const double box_height = 2.0 * margin + (n - 1.0) * gap + n * H;
  if (nAnchor > 0) g.GETORIGINPOINT(x0, y0, box_width, box_height, nAnchor);
  const double xi = x0 + margin, yi = y0 + margin;

  if (frame || background) {
    int fill = 0;
    if (frame) {
      g.SETLINEWIDTH(frame_width);
      set_line_colour(g, *aLegend.frame_colour);
    }
    if (background) {
      // Without a frame the rectangle's border takes the background colour, so no outline in
      // another colour shows.
      if (!frame) set_line_colour(g, *aLegend.background_colour);
      set_fill_colour(g, *aLegend.background_colour);
      fill = 1;
    }
    g.PAINTRECTANGLE(x0, y0, box_width, box_height, fill);
    g._NLINEWIDTH = saved.width();
    g._NLINECOLOR = saved.line();
  }

  // The sample's thickness is factor tenths of H, scaled by _FFACTORY and never below 1.
  g.SETLINEWIDTH(std::max(1.0, factor / 10.0 * H * g._FFACTORY));
  g.SETSTRINGCOLOR(Color(0, 0, 0));
  const double xs1 = xi, xs2 = xi + 8.0 * gap;
  double y = yi + gap;
  // Rows are drawn from the bottom up, so the entries run backwards to leave the first one on top.
  // The first y is half a row above yi, and each step of three gaps is one row H plus one gap.
  for (auto it = aEntries.rbegin(); it != aEntries.rend(); ++it) {
    set_line_colour(g, it->colour);
    // An entry without a pattern takes over the one set by an entry below it, which was drawn
    // earlier.
    if (it->pattern && graphics::convertible(*it->pattern)) g._NLINEPATTERN = whole(*it->pattern);
    g.PAINTLINE(xs1, y, xs2, y);
    g.PAINTSTRING(xs2 + gap, y, it->text, graphics::kAnchorMiddleLeft);
    y += 3.0 * gap;
  }
  return g;
}

// The temporary array is discarded after the call, so its default colours are taken afresh from
// the canvas each time.
GRAPHICS& PAINTCHARTLEGEND(GRAPHICS& g, double nX, double nY, const std::vector<LegendEntry>& aEntries, int nAnchor) {
  LegendArray defaults;
  return PAINTCHARTLEGEND(g, nX, nY, defaults, aEntries, nAnchor);
}

}  // namespace bx::charts
