/*
 * Paints a map of Germany in decimal degrees and turns a click on it into a new position. A full
 * paint draws states, grid and sheet numbers, then the current sheet's rectangle, then the title
 * box; after position_changed the next window paint skips the map and only moves the rectangle.
 * That works because the rectangle is drawn in exclusive-or mode and its last corner is kept in
 * recorded_, so the canvas must still hold the earlier picture. Printouts take the full path and
 * leave this remembered state alone.
 */
#include "sheetviews/windows/uebersicht.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/geodesy/notation.h"
#include "core/grid/sheet_grid.h"
#include "core/position/berechnen.h"
#include "core/current_position/kartenparameter.h"
#include "core/services.h"
#include "platform/text/cp1252.h"
#include "shell/globals.h"
#include "shell/title/sheet_title.h"
#include "sheetviews/frame/paint_frame.h"

namespace bx::sheetviews {

using namespace platform::literals;

namespace {

constexpr std::string_view kLayer = "GRENZE";
constexpr double kGridColour = 1.0;
constexpr double kTkColour = 4.0;
constexpr double kSheetFill = 7.0;
constexpr double kSheetPen = 8.0;
constexpr double kPenSolid = 0.0, kPenDotted = 2.0, kPenDashDotDot = 4.0;
constexpr double kRopXor = 7.0, kRopCopy = 13.0;
// The title box: centre, width and height in degrees.
constexpr double kTitleLang = 13.87, kTitleBreit = 49.87, kTitleWidth = 2.0, kTitleHeight = 1.03;

// Pads with a zero: longitude 6 is labelled 06 and 8 is 08, while numbers from 10 on stay as they
// are.
std::string two_digits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace

const std::array<StateLabel, 16>& state_labels() {
  static const std::array<StateLabel, 16> labels{{
      {"Schleswig-Holstein", 9.85, 54.17},
      {"Hamburg", 10.2, 53.31},
      {"Niedersachsen", 9.08, 52.72},
      {"Bremen", 8.47, 53.36},
      {"Nordrhein-Westfalen", 7.46, 51.48},
      {"Hessen", 9.05, 50.59},
      {"Rheinland-Pfalz", 7.13, 50.15},
      {"Baden-Württemberg"_cp, 9.03, 48.53},
      {"Bayern", 11.69, 48.93},
      {"Saarland", 6.95, 49.37},
      {"Brandenburg", 13.48, 52.13},
      {"Berlin", 13.33, 52.72},
      {"Mecklenburg-Vorpommern", 12.49, 53.75},
      {"Sachsen", 13.68, 51.16},
      {"Sachsen-Anhalt", 11.75, 51.82},
      {"Thüringen"_cp, 11.12, 50.84},
  }};
  return labels;
}

const std::array<graphics::RgbValue, 16>& state_palette() {
  // Converted once, on the first call, and then shared. The order must stay, since it pairs the
  // colours with the shapefile's records.
  static const std::array<graphics::RgbValue, 16> palette = [] {
    constexpr std::array<int, 16> numbers{305, 14, 23, 13, 85, 107, 180, 174, 394, 286, 291, 400, 250, 363, 156, 260};
    std::array<graphics::RgbValue, 16> rgb{};
    for (std::size_t i = 0; i < numbers.size(); ++i) rgb[i] = graphics::GRAPHICS::CHANGENUM2RGB(numbers[i]);
    return rgb;
  }();
  return palette;
}

// The width of 9 counts the decimal point: 8.5 becomes " 8.500000" and 13.87 becomes "13.870000".
std::string decimal_text(double degrees) {
  char text[32];
  std::snprintf(text, sizeof text, "%9.6f", degrees);
  return text;
}

// When the map is not redrawn the background must stay unpainted too, or it would wipe out the
// picture over which the rectangle is moved.
bool UebersichtDrawing::wants_background(const graphics::GRAPHICS& g) const { return on_printer(g) || !nur_blatt_; }

// Each axis has its own scale, so the map box fills the device whatever its proportions. With a
// width of 1020 the scale is 1020 / 10.2 = 100 units per degree and the origin is -530, which puts
// longitude 5.3 at 0 and 15.5 at 1020.
void UebersichtDrawing::set_world(graphics::GRAPHICS& g, double) const {
  const auto w = static_cast<std::uint16_t>(g.GETDEVICEWIDTH());
  const auto h = static_cast<std::uint16_t>(g.GETDEVICEHEIGHT());
  const double across = kMapEast - kMapWest, up = kMapNorth - kMapSouth;
  g.SETWORLDSYSTEM(w / across, h / up);
  g.SETWORLDORIGIN(-kMapWest * w / across, -kMapSouth * h / up);
}

void UebersichtDrawing::draw(graphics::GRAPHICS& g) {
  const bool window = !on_printer(g);
  // A printed page starts empty, so it gets the whole map even while the window waits for a paint
  // of the rectangle only.
  const bool full = !window || !nur_blatt_;
  if (full) draw_map(g);
  draw_sheet(g, full, window);
  draw_title(g, window);
  // A printout leaves the window's own canvas state as it is.
  if (window) nur_blatt_ = false;
}

void UebersichtDrawing::draw_map(graphics::GRAPHICS& g) const {
  g.SETLINECOLOR(colour::kBlack);
  g.SETSHAPEFILEOBJECT(kLayer, shell::PFADE.cDaten + "GRENZE.SHP");
  g.SETSHAPESELECTBOX(kLayer, kMapWest, kMapSouth, kMapEast, kMapNorth);
  const auto& palette = state_palette();
  g.SETSHAPECOLORARRAY(kLayer, std::vector<graphics::RgbValue>(palette.begin(), palette.end()));
  g.PAINTSHAPEFIGURES(kLayer);

  std::optional<graphics::GRAPHICS::FontFace> face;
  if (shell::PROFIL.cFontName) face = *shell::PROFIL.cFontName;
  g.SETSTRINGFONT(face, 12.0, 24.0, static_cast<double>(shell::PROFIL.nFontStil), 3.0, 0.0);
  g.SETSTRINGCOLOR(colour::kBlack);
  for (const StateLabel& s : state_labels()) g.PAINTSTRING(s.lang, s.breit, s.name, graphics::kAnchorCentre);

  g.SETSTRINGCOLOR(kGridColour);
  g.SETLINECOLOR(kGridColour);
  g.SETLINEPATTERN(kPenDotted);
  for (int breit = 48; breit <= 54; breit += 2) {
    g.PAINTLINE(6.4, breit, 15.0, breit);
    g.PAINTSTRING(15.1, breit, two_digits(breit), graphics::kAnchorMiddleLeft);
  }
  // Only the angle is given, to turn the word along the right edge; the second call sets it back
  // to 0 before the longitude labels.
  g.SETSTRINGFONT({}, {}, {}, {}, {}, 90.0);
  g.PAINTSTRING(15.1, 54.2, "Breite", graphics::kAnchorLowerRight);
  g.SETSTRINGFONT({}, {}, {}, {}, {}, 0.0);
  for (int lang = 6; lang <= 14; lang += 2) {
    g.PAINTLINE(lang, 47.8, lang, 55.0);
    g.PAINTSTRING(lang, 55.0, two_digits(lang), graphics::kAnchorMiddleBottom);
  }
  g.PAINTSTRING(14.3, 55.0, "Länge"_cp, graphics::kAnchorLowerLeft);

  g.SETSTRINGCOLOR(kTkColour);
  g.SETLINECOLOR(kTkColour);
  g.SETLINEPATTERN(kPenDashDotDot);
  double west = 0.0, south = 0.0;
  // Column 01 just completes the sheet number, "1001" to "8001"; only the south value of the
  // corner is used, converted from packed to decimal degrees.
  for (int row = 10; row <= 80; row += 10) {
    core::TKECKE(two_digits(row) + "01", west, south);
    const double breit = core::GRADTODEZI(south);
    g.PAINTLINE(5.8, breit, 14.3, breit);
    g.PAINTSTRING(5.7, breit, two_digits(row), graphics::kAnchorMiddleRight);
  }
  g.PAINTSTRING(5.7, 47.4, "TK", graphics::kAnchorUpperRight);
  for (int column = 10; column <= 50; column += 10) {
    // Here row 10 is the fixed part, "1010" to "1050", and only the west value counts.
    core::TKECKE("10" + two_digits(column), west, south);
    const double lang = core::GRADTODEZI(west);
    g.PAINTLINE(lang, 47.4, lang, 54.7);
    g.PAINTSTRING(lang, 47.4, two_digits(column), graphics::kAnchorMiddleTop);
  }
}

void UebersichtDrawing::draw_sheet(graphics::GRAPHICS& g, bool full, bool window) {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  const std::pair<double, double> current{core::GRADTODEZI(k.fEckGeoLangGr1), core::GRADTODEZI(k.fEckGeoBreitGr1)};
  const auto rectangle = [&](const std::pair<double, double>& corner) {
    g.PAINTRECTANGLE(corner.first, corner.second, kSheetWidth, kSheetHeight, 1, graphics::kAnchorLowerLeft);
  };
  g.SETRASTERMODE(kRopXor);
  g.SETFILLCOLOR(kSheetFill);
  g.SETLINECOLOR(kSheetPen);
  g.SETLINEPATTERN(kPenSolid);
  // On a freshly drawn map there is no old rectangle, so only the current one is drawn. Otherwise
  // an unchanged corner must draw nothing, because a second exclusive-or pass would erase the
  // rectangle.
  if (full) {
    rectangle(current);
  } else if (recorded_ != current) {
    // Drawing the old rectangle again takes it away.
    if (recorded_) rectangle(*recorded_);
    rectangle(current);
  }
  // Copy mode comes back before the title box, which has to cover what lies beneath it.
  g.SETRASTERMODE(kRopCopy);
  // A printout must not change the remembered corner, which describes the window's canvas.
  if (window) recorded_ = current;
}

void UebersichtDrawing::draw_title(graphics::GRAPHICS& g, bool window) {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  // The box is painted anew before the text, also when the map is not, so that the former sheet's
  // name does not show through.
  if (window) {
    set_background_colours(g);
    g.PAINTSPOTAREA(kTitleLang, kTitleBreit, kTitleWidth, kTitleHeight, shell::PROFIL.nGradient,
                    graphics::kAnchorCentre, shell::PROFIL.nGradDir);
  } else {
    g.PAINTERASEAREA(kTitleLang, kTitleBreit, kTitleWidth, kTitleHeight, graphics::kAnchorCentre);
  }
  g.SETSTRINGCOLOR(colour::kBlack);
  shell::NAME(g, kTitleLang, kTitleBreit, k.cBlattNummer1, k.cBlattName1, 0.00014, kTitleWidth);
}

bool UebersichtDrawing::click(graphics::GRAPHICS& g, int x, int y) {
  return compute_at(g.GETWORLDCOORDX(x), g.GETWORLDCOORDY(y));
}

bool UebersichtDrawing::compute_at(double lang, double breit) {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  // Both axes must be near for the click to be dropped: 0.005 degrees away on one and 0.02 on the
  // other still counts as a new point.
  if (std::fabs(lang - k.fGeoLangDez) <= kClickTolerance && std::fabs(breit - k.fGeoBreitDez) <= kClickTolerance)
    return false;
  std::vector<std::string> nummern;
  std::vector<double> west, south;
  // The sheet list serves only to tell whether a sheet covers the point; the computation itself
  // gets the decimal texts.
  core::KARTEN(core::DEZITOGRAD(lang), core::DEZITOGRAD(breit), nummern, west, south);
  if (nummern.empty()) {
    core::services().sound("SystemHand");
    return false;
  }
  return core::BERECHNEN("GEOLANGDEZ", decimal_text(lang), decimal_text(breit));
}

}  // namespace bx::sheetviews
