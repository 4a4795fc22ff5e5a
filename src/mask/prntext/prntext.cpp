/*
 * Prints the current position's data sheet as rows of label and value. datenblatt_zeilen turns the
 * record into a flat list, datenblatt_seite supplies the page measures, and PrinterExpose prints
 * the slice of the list that belongs to the page asked for. No place in the list is kept between
 * pages: each call works out its slice from the page number, and its result tells whether rows
 * remain.
 */
#include "mask/prntext/prntext.h"

#include <algorithm>
#include <array>

#include "core/current_position/kartenparameter.h"
#include "mask/position/matching_sheet.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"
#include "shell/globals.h"
#include "shell/print/page_text.h"
#include "shell/print/print_job.h"
#include "shell/web/maker_site.h"

namespace bx::mask {

namespace {

using namespace platform::literals;
using core::Kartenparameter;

// Index 0 belongs to sheet 2, since the first sheet has its own fixed heading.
constexpr std::array<std::string_view, 3> kOrdinal = {"zweiten", "dritten", "vierten"};

// Must stay in the order of EckFeld from GkRechts on, because sheet_rows pairs labels and values
// by position.
constexpr std::array<std::string_view, 6> kEckLabels = {
    "Gauß-Krüger-Rechtseckwert:"_cp, "Gauß-Krüger-Hocheckwert:"_cp, "Geographische Ecklänge:"_cp,
    "Geographische Eckbreite:", "UTM-Osteckwert:", "UTM-Nordeckwert:"};

void sheet_rows(DatenblattZeilen& rows, const SheetTexts& s) {
  rows.emplace_back("Blattnummer:", text_of(s, EckFeld::Nummer));
  rows.emplace_back("Blattname:", text_of(s, EckFeld::Name));
  // The corner values follow number and name in the same order as the labels.
  for (std::size_t i = 0; i < kEckLabels.size(); ++i) rows.emplace_back(std::string(kEckLabels[i]), *s[i + 2]);
}

bool blank(const std::string& s) { return platform::all_trim(s).empty(); }

}  // namespace

// Headings are rows with an empty value, spacers have two empty texts. The list has at least 28
// rows; each further sheet adds 10 and the place section up to 6, so 64 is the most.
DatenblattZeilen datenblatt_zeilen(const Kartenparameter& k) {
  DatenblattZeilen rows = {
      {"Koordinaten", ""},
      {std::string("Gauß-Krüger-Rechtswert:"_cp), k.cGkRechts},
      {std::string("Gauß-Krüger-Hochwert:"_cp), k.cGkHoch},
      {"GK-Rechtswert im westl. Meridian:", k.cWestGkRechts},
      {"GK-Hochwert im westl. Meridian:", k.cWestGkHoch},
      {std::string("GK-Rechtswert im östl. Meridian:"_cp), k.cOstGkRechts},
      {std::string("GK-Hochwert im östl. Meridian:"_cp), k.cOstGkHoch},
      {std::string("Geographische Länge (gradiell):"_cp), k.cGeoLangGr},
      {"Geographische Breite (gradiell):", k.cGeoBreitGr},
      {std::string("Geographische Länge (dezimal):"_cp), k.cGeoLangDez},
      {"Geographische Breite (dezimal):", k.cGeoBreitDez},
      {"UTM-Ostwert:", k.cUtmOst},
      {"UTM-Nordwert:", k.cUtmNord},
      {"UTM-Meldefeld (NATO):", k.cUtmRef},
      {"Zu den Koordinaten passende TK25:", k.cBlattNummer1 + "  " + k.cWeitereTk25},
      {"", ""},
      {"Daten der ersten passenden TK25", ""},
  };
  sheet_rows(rows, matching_sheet(k, 1));
  rows.emplace_back(std::string("Kleinermaßstäbliche Blätter:"_cp), k.cTkKlein);
  rows.emplace_back("Bezugsquelle der TK25:", k.cBezugsquelle);
  rows.emplace_back("", "");
  for (int n = 2; n <= 4; ++n) {
    const SheetTexts s = matching_sheet(k, n);
    // An empty number leaves out the sheet's heading and spacer too, but does not end the loop:
    // sheet 4 is still listed when sheet 3 is empty.
    if (text_of(s, EckFeld::Nummer).empty()) continue;
    rows.emplace_back("Daten der " + std::string(kOrdinal[static_cast<std::size_t>(n - 2)]) + " passenden TK25", "");
    sheet_rows(rows, s);
    rows.emplace_back("", "");
  }
  // Without a place name the whole section is left out, even if the other place fields hold text.
  if (!k.cOrtsName.empty()) {
    rows.emplace_back("Passende Ortschaft und politische Raumordnung", "");
    rows.emplace_back("Ortschaft:", k.cOrtsName);
    if (!k.cOrtsId.empty()) rows.emplace_back("Gemeinde-ID:", k.cOrtsId);
    rows.emplace_back("Kreis / Landkreis:", k.cKreis);
    if (!k.cRegBez.empty() && k.cRegBez != "nicht vorhanden") rows.emplace_back("Regierungsbezirk:", k.cRegBez);
    rows.emplace_back("Bundesland:", k.cBundesland);
  }
  return rows;
}

DatenblattSeite datenblatt_seite(int nBreite, int nHoehe, bool lQuer) {
  DatenblattSeite s;
  // Fills only the TextPage part of s; the two columns are then derived from it. With rand_h 100
  // and breite 800, labels start at 100 and values at 500.
  static_cast<shell::TextPage&>(s) = shell::text_page(nBreite, nHoehe, lQuer);
  s.x_label = s.rand_h;
  s.x_wert = s.rand_h + s.breite / 2;
  return s;
}

PRNTEXT::PRNTEXT() : PRNTEXT(shell::shared_printing_device()) {}

PRNTEXT::PRNTEXT(std::shared_ptr<platform::PrintingDevice> device) : Printer("BLATTIX-Text", std::move(device)) {}

bool PRNTEXT::PrinterExpose(int nPage) {
  const QSize area = CanvasArea();
  const int h = area.height();
  const DatenblattSeite s = datenblatt_seite(area.width(), h, device().orientation == 2);
  // Positions count upward from the lower edge; the device counts downward from the upper one.
  const auto print = [&](const std::string& text, int x, int y, const QFont& font) { TextPrint(text, x, h - y, font); };
  const auto centred = [&](const std::string& text, int y, const QFont& font) {
    shell::print_centred(*this, text, s.rand_h, s.breite, y, h, font);
  };

  centred("BLATTIX - Informationen", s.y1, platform::PrinterFont(13, true));

  // The rows are built anew from the global record for each page, so the split into pages holds
  // only while the record stays unchanged during the print.
  const DatenblattZeilen rows = datenblatt_zeilen(core::KARTENPARAMETER);
  const QFont row_font = platform::PrinterFont(10, true);
  const std::size_t per_page = static_cast<std::size_t>(s.rows_per_page());
  // Pages count from 1, so nPage must not be 0. With 64 rows and 30 to a page, page 3 starts at
  // index 60 and std::min ends it at 64.
  const std::size_t first = static_cast<std::size_t>(nPage - 1) * per_page;
  const std::size_t last = std::min(rows.size(), first + per_page);
  int y = s.y1 - 3 * s.zeilenhoehe;
  for (std::size_t i = first; i < last; ++i, y -= s.zeilenhoehe) {
    // Blank texts are not printed, but the loop still lowers y, which leaves the empty line of a
    // spacer.
    if (!blank(rows[i].first)) print(rows[i].first, s.x_label, y, row_font);
    if (!blank(rows[i].second)) print(rows[i].second, s.x_wert, y, row_font);
  }

  const QFont footer = platform::PrinterFont(9, false);
  centred(shell::maker_line(), shell::maker_line_y(h), footer);
  centred(shell::cProgName + " " + shell::cVersion, shell::caption_line_y(h), footer);
  // True while rows remain. A list that exactly fills its last page gives false, so no empty page
  // is announced.
  return last < rows.size();
}

}  // namespace bx::mask
