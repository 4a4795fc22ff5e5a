/*
 * Builds the text with the corner coordinates of the current map sheet and of the larger sheets
 * around it, and shows it in an editable window. eckkoord_text takes the TK25 corners from the
 * position record and derives those of the three other series from their sheet numbers. section
 * turns the packed geographic corners of a sheet into the other notations, and block prints one
 * table for each. The corners keep the order of the kOL to kUR indices throughout, which block and
 * the strip test depend on.
 */
#include "mask/datafenster/eckkoord.h"

#include <array>
#include <cstdio>
#include <functional>

#include "core/geodesy/conversions.h"
#include "core/geodesy/notation.h"
#include "core/geodesy/strips.h"
#include "core/grid/map_series.h"
#include "core/grid/sheet_grid.h"
#include "core/current_position/kartenparameter.h"
#include "platform/text/cp1252.h"

namespace bx::mask {

namespace {

using namespace platform::literals;

struct Pair {
  double first = 0.0;   // longitude or easting
  double second = 0.0;  // latitude or northing
};

// Upper left, upper right, lower left, lower right.
using Corners = std::array<Pair, 4>;
// Indices into Corners; their order must match the one corners() returns.
enum { kOL, kOR, kUL, kUR };

// A number right-aligned in a field of `width` with `decimals`, its leading blanks removed; a
// value too wide for the field becomes asterisks.
std::string zahl(double v, int width, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  std::string s = buffer;
  // With width 10 and one decimal, 12345678.9 just fits, while 123456789.0 becomes ten asterisks.
  if (s.size() > static_cast<std::size_t>(width)) return std::string(static_cast<std::size_t>(width), '*');
  return s;
}

// Fills the left column of a table to 20 characters. The numbers have at most 10, so the right
// column starts at the same place in every line; a longer text is not cut.
std::string pad20(std::string s) {
  if (s.size() < 20) s.resize(20, ' ');
  return s;
}

struct Sheet {
  // The texts are string literals: the table is static.
  std::string_view prefix;
  std::string nummer;
  std::string name;
  Corners geo;  // packed
};

// west and sued give the lower left corner, packed as degrees, minutes and seconds. GRAAD adds in
// that notation, because a plain sum fails at a full degree: 85000 + 1000 gives 86000, which is 60
// minutes, instead of 90000.
Corners corners(double west, double sued, double breite, double hoehe) {
  double ost = west;
  double nord = sued;
  core::GRAAD(ost, breite);
  core::GRAAD(nord, hoehe);
  return {Pair{west, nord}, Pair{ost, nord}, Pair{west, sued}, Pair{ost, sued}};
}

// An empty strip_line is left out. The empty line at the end separates the tables, and
// eckkoord_text relies on it when it trims the end of the text.
void block(std::string& text, const Sheet& sheet, std::string_view title, std::string_view strip_line,
           const Corners& c, int decimals) {
  const auto line = [&text](std::string_view s) {
    text += s;
    text += "\r\n";
  };
  const auto z = [decimals](double v) { return zahl(v, 10, decimals); };
  line(std::string(sheet.prefix) + sheet.nummer + " " + sheet.name);
  line(title);
  if (!strip_line.empty()) line(strip_line);
  line(pad20("oben links") + "oben rechts");
  line(pad20(z(c[kOL].first)) + z(c[kOR].first));
  line(pad20(z(c[kOL].second)) + z(c[kOR].second));
  line(pad20("unten links") + "unten rechts");
  line(pad20(z(c[kUL].first)) + z(c[kUR].first));
  line(pad20(z(c[kUL].second)) + z(c[kUR].second));
  line("");
}

Corners map(const Corners& in, const std::function<Pair(const Pair&)>& f) {
  Corners out;
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = f(in[i]);
  return out;
}

// The conversions start from the packed corners in sheet.geo, except the strip tables, which start
// from the natural Gauß-Krüger values in gk.
void section(std::string& text, const Sheet& sheet) {
  constexpr std::string_view kGk = "Gauß-Krüger-Eckkoordinaten (Bessel)"_cp;
  block(text, sheet, "Graduelle Geographische Eckkoordinaten (Bessel)", "", sheet.geo, 1);
  block(text, sheet, "Dezimale Geographische Eckkoordinaten (Bessel)", "",
        map(sheet.geo, [](const Pair& p) { return Pair{core::GRADTODEZI(p.first), core::GRADTODEZI(p.second)}; }), 4);
  const Corners gk = map(sheet.geo, [](const Pair& p) {
    Pair out;
    core::GEOTOGK(p.first, p.second, out.first, out.second);
    return out;
  });
  block(text, sheet, kGk, "Natürlicher Meridianstreifen"_cp, gk, 1);
  const auto convert = [&gk](bool west, int strip) {
    return map(gk, [west, strip](const Pair& p) {
      Pair out;
      if (west)
        core::GKMERIWEST(p.first, p.second, out.first, out.second, strip);
      else
        core::GKMERIOST(p.first, p.second, out.first, out.second, strip);
      return out;
    });
  };
  // Upper and lower corners share their longitudes, so the two lower ones are enough to tell
  // whether the sheet crosses a strip boundary.
  const int links = core::STREIFEN(gk[kUL].first);
  const int rechts = core::STREIFEN(gk[kUR].first);
  if (links != rechts) {
    // GKMERIWEST leads into the strip west of the given one, so strip + 1 lands in the wanted
    // strip. For links 3 and rechts 4 the calls with 4 and 5 give all four corners in strip 3 and
    // then in strip 4.
    block(text, sheet, kGk, "Meridianstreifen " + zahl(links, 3, 0), convert(true, links + 1), 1);
    block(text, sheet, kGk, "Meridianstreifen " + zahl(rechts, 3, 0), convert(true, rechts + 1), 1);
  }
  // Both neighbours are counted from the strip of the left corners: with links 3 they are strips 2
  // and 4.
  block(text, sheet, kGk, "Westlicher Meridianstreifen", convert(true, links), 1);
  block(text, sheet, kGk, "Östlicher Meridianstreifen"_cp, convert(false, links), 1);
  block(text, sheet, "UTM-Eckkoordinaten (ETRS89)", "Natürlicher Meridianstreifen"_cp,
        map(sheet.geo, [](const Pair& p) {
          Pair out;
          core::GEOTOUTM(p.first, p.second, out.first, out.second);
          return out;
        }),
        1);
}

struct Series {
  // The texts are string literals: the table is static.
  std::string_view prefix;
  std::string (*nummer)(std::int32_t);
  // Width and height of a sheet, packed: 2000 is 20 minutes, 12000 is 1 degree 20 minutes.
  double breite;
  double hoehe;
};

}  // namespace

std::optional<std::string> eckkoord_text(const core::Kartenparameter& k, bool lPositionUngueltig) {
  if (k.cGkRechts.empty() || k.cBlattNummer1.empty() || lPositionUngueltig) return std::nullopt;
  std::string text =
      std::string("Es werden Eckkoordinaten der Regelblattschnitte\r\n"
                  "von Karten der Blattwerke TK25, TK50, TK100 und\r\n") +
      std::string("TKÜ200 in Gauß-Krüger-, UTM- und geographischen\r\n"_cp) + "Koordinaten angezeigt.\r\n\r\n";
  section(text, {"TK25 Blatt ", k.cBlattNummer1, k.cBlattName1,
                 corners(k.fEckGeoLangGr1, k.fEckGeoBreitGr1, 1000, 600)});
  const std::array<Series, 3> series = {{{"TK50 Blatt ", &core::TK50, 2000, 1200},
                                         {"TK100 Blatt ", &core::TK100, 4000, 2400},
                                         {"TKÜ200 Blatt "_cp, &core::TK200, 12000, 4800}}};
  for (const Series& s : series) {
    const std::string nummer = s.nummer(k.nBlattNummer1);
    // A series without a sheet number or name here is skipped; the remaining series still follow.
    if (nummer.empty()) continue;
    const std::string name = core::TKKLEINNAME(nummer);
    if (name.empty()) continue;
    double west = 0.0;
    double sued = 0.0;
    // TKECKE gets just the last four characters, so a number must have at least four. It fills
    // west and sued with the packed lower left corner.
    core::TKECKE(std::string_view(nummer).substr(nummer.size() - 4), west, sued);
    section(text, {s.prefix, nummer, name, corners(west, sued, s.breite, s.hoehe)});
  }
  // Removes the line break of the last value line and that of the empty line after it. The TK25
  // section is written in every case, so these four characters exist.
  text.resize(text.size() - 4);
  return text;
}

shell::WindowFrame eckkoord_frame() { return {"ECKKOORD", "MENUE1_4_8", "EckKoord", "a_eckkoord", QSize(400, 600)}; }

DTAECKKOORD::DTAECKKOORD(shell::FrameHost& host)
    : TextWorkingWindow(host, eckkoord_frame(), "Eckkoordinaten der Blattwerke", {.read_only = false}) {
  FARBENNEU();
  if (!core::lPositionUngueltig) AKTUALISIEREN();
}

void DTAECKKOORD::AKTUALISIEREN() {
  if (const auto text = eckkoord_text(core::KARTENPARAMETER, core::lPositionUngueltig)) SetTextValue(*text);
}

}  // namespace bx::mask
