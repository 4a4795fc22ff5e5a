/*
 * Turns a typed sheet number, sheet name or unit into the current position. WERTEBERECHNEN goes by
 * the last edited field: a number or name is computed first and then searched for further hits,
 * while a unit is only searched. Each search gathers its records with their labels, offers them in
 * the chooser and hands the choice to compute_chosen. Whether the sheet changed is read from
 * core::KARTENPARAMETER, by comparing its sheet number before and after.
 */
#include "lists/windows/sheet_list.h"

#include "core/position/berechnen.h"
#include "core/services.h"
#include "platform/text/blanks.h"
#include "shell/busy_flag.h"

namespace bx::lists {

namespace {

constexpr std::size_t kNameCap = 400;
constexpr std::size_t kUnitCap = 2000;

// The entry of a sheet in the list of a unit: name and number.
std::string name_and_number(const SheetRecord& s) { return platform::r_trim(s.name) + " (" + s.nummer + ")"; }

}  // namespace

void SheetListWindow::WERTEBERECHNEN() {
  // Copied before the computation, since succeeded compares the number then in the record with
  // this one.
  const std::string altes_blatt = core::KARTENPARAMETER.cBlattNummer1;
  if (_OLETZTESFELD == nullptr) return;
  // Another computation is still running (behind its chooser, say): this one would end its flag.
  if (shell::lBerechnungAktiv) return;
  const shell::BusyScope busy;
  const std::string name = name_of(_OLETZTESFELD);
  const std::string wert = platform::from_qstring(_OLETZTESFELD->text());
  // The other windows follow when the current sheet changed.
  const auto succeeded = [&] { computation_succeeded(core::KARTENPARAMETER.cBlattNummer1 != altes_blatt); };

  if (name == "BLATTNUMMER" || name == "BLATTNAME") {
    const bool by_number = name == "BLATTNUMMER";
    // The && keeps the chooser closed when the typed text cannot be computed; a choice that cannot
    // be computed ends in the same failure branch.
    if (core::BERECHNEN(name, wert) && (by_number ? SUCHEBLATTNUMMERN() : SUCHEBLATTNAMEN()))
      succeeded();
    else
      computation_failed();
  } else if (name == member().unit_edit) {
    unit_search_done(SUCHEBLATTNAMENEINHEIT(), succeeded);
  }
  computation_done(name);
}

// The key follows the unit: Land reads agsland, any other unit agsort. An empty label adds no
// brackets.
std::string SheetListWindow::labelled(std::string entry, Unit unit, const SheetRecord& sheet) const {
  const std::string label = unit_label(unit, unit == Unit::Land ? sheet.agsland : sheet.agsort);
  if (!label.empty()) entry += " [" + label + "]";
  return entry;
}

bool SheetListWindow::SUCHEBLATTNUMMERN() {
  const auto list = gather<SheetRecord>(
      kNameCap, [&](std::size_t n) { return sheets_by_number(text("BLATTNUMMER"), n); },
      [&](const SheetRecord& s) { return labelled(s.nummer + " " + platform::r_trim(s.name), member().number_label, s); });
  // Entry 1 is the sheet already computed.
  return compute_chosen(offer(list, true));
}

bool SheetListWindow::SUCHEBLATTNAMEN() {
  const auto list = gather<SheetRecord>(
      kNameCap, [&](std::size_t n) { return sheets_by_name(text("BLATTNAME"), n); },
      [&](const SheetRecord& s) { return labelled(name_and_number(s), member().name_label, s); });
  return compute_chosen(offer(list, true));
}

SheetListWindow::UnitResult SheetListWindow::SUCHEBLATTNAMENEINHEIT() {
  const auto list = gather<SheetRecord>(
      kUnitCap,
      [&](std::size_t n) {
        const std::optional<UnitRecord> unit = find_unit(member().unit, text(member().unit_edit));
        // An unknown unit and a unit without sheets both give an empty list and so NotFound,
        // before the chooser is offered.
        if (!unit) return std::vector<SheetRecord>();
        if (member().completes_unit) set_text(unit_edit(), unit->name);
        return sheets_of_unit(member().unit, unit->ags, n);
      },
      name_and_number);
  if (list.hits.empty()) return UnitResult::NotFound;
  return compute_chosen(offer(list, false)) ? UnitResult::Listed : UnitResult::Failed;
}

// No choice counts as success: after a search by number or name the sheet computed before it stays
// current.
bool SheetListWindow::compute_chosen(const SheetRecord* chosen) {
  return chosen == nullptr || core::BERECHNEN("BLATTNUMMER", chosen->nummer);
}

}  // namespace bx::lists
