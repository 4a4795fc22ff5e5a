#include "lists/windows/place_list.h"

#include <QCheckBox>
#include <cstdio>

#include "core/lookup/lookups.h"
#include "core/position/berechnen.h"
#include "core/services.h"
#include "platform/sys/numbers.h"
#include "platform/text/blanks.h"
#include "shell/busy_flag.h"

namespace bx::lists {

namespace {

constexpr std::size_t kNameCap = 400;
constexpr std::size_t kUnitCap = 2000;

constexpr std::string_view kKeinOrtsnamenteil = "Zum eingegebenen Ortsnamenteil konnte keine Ortschaft gefunden werden!";

// A packed "ggmmss.z" text of the place table written again with 8 characters and 1 decimal.
std::string gradtext(const std::string& wert) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%08.1f", platform::text_value(wert));
  return buf;
}

}  // namespace

void PlaceListWindow::WERTEBERECHNEN() {
  if (_OLETZTESFELD == nullptr) return;
  // Another computation is still running (behind its chooser, say).
  if (shell::lBerechnungAktiv) return;
  const shell::BusyScope busy;
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  const std::string alter_ort = k.cOrtsName;
  const std::string alte_id = k.cOrtsId;
  const std::string alte_breite = k.cGeoBreitGr;
  const std::string name = name_of(_OLETZTESFELD);
  const std::string wert = platform::from_qstring(_OLETZTESFELD->text());
  QCheckBox& fragment = *check("FRAGMENT");

  // The other windows follow when the place (by name or by id) or the position changed.
  const auto succeeded = [&](bool by_id) {
    computation_succeeded((by_id ? k.cOrtsId != alte_id : k.cOrtsName != alter_ort) || k.cGeoBreitGr != alte_breite);
  };
  if (name == "ORTSNAME" && fragment.isChecked()) {
    // The first place in name order that contains the text; the computation by its name takes
    // the first place that shares its first 20 characters, and the list starts there.
    std::vector<PlaceRecord> hit;
    std::uint32_t taken = 0;
    {
      const BusyPointer pointer;
      hit = places_containing(wert, 1);
      if (!hit.empty() && core::BERECHNEN("ORTSNAME", hit.front().ort)) taken = place_taken_by_name(hit.front().ort);
    }
    if (hit.empty()) {
      core::services().hint(kKeinOrtsnamenteil);
      CONTROLSAUS();
    } else if (taken == 0 || !SUCHEORTSNAMEN(taken)) {
      computation_failed();
    } else {
      succeeded(false);
    }
  } else if (name == "ORTSNAME") {
    if (core::BERECHNEN("ORTSNAME", wert) && SUCHEORTSNAMEN())
      succeeded(false);
    else
      computation_failed();
  } else if (name == "ORTSID") {
    if (core::BERECHNEN("ORTSID", wert) && SUCHEORTSIDS())
      succeeded(true);
    else
      computation_failed();
  } else if (name == member().unit_edit) {
    unit_search_done(SUCHEORTSNAMENEINHEIT(), [&] { succeeded(false); });
  }
  fragment.setChecked(false);
  computation_done(name);
}

std::string PlaceListWindow::labelled(std::string entry, const PlaceRecord& place) const {
  const std::string unit = unit_label(member().name_label, place.ags);
  if (!unit.empty()) entry += " [" + unit + "]";
  return entry;
}

bool PlaceListWindow::SUCHEORTSNAMEN(std::uint32_t nSatz) {
  const bool fragment = check("FRAGMENT")->isChecked();
  const auto list = gather<PlaceRecord>(
      kNameCap,
      [&](std::size_t n) {
        return fragment ? places_containing(text("ORTSNAME"), n, nSatz) : places_by_name(text("ORTSNAME"), n);
      },
      [&](const PlaceRecord& p) { return labelled(platform::r_trim(p.ort), p); });
  // Entry 1 is the place already computed (by a fragment: the first place from it on that
  // contains the text).
  const PlaceRecord* chosen = offer(list, true);
  return chosen == nullptr || choose_place(*chosen);
}

bool PlaceListWindow::SUCHEORTSIDS() {
  const auto list = gather<PlaceRecord>(
      kNameCap, [&](std::size_t n) { return places_by_id(text("ORTSID"), n); },
      [&](const PlaceRecord& p) { return labelled(platform::r_trim(p.ags) + " " + platform::r_trim(p.ort), p); });
  const PlaceRecord* chosen = offer(list, true);
  return chosen == nullptr || choose_place(*chosen);
}

PlaceListWindow::UnitResult PlaceListWindow::SUCHEORTSNAMENEINHEIT() {
  const auto list = gather<PlaceRecord>(
      kUnitCap,
      [&](std::size_t n) {
        const std::optional<UnitRecord> unit = find_unit(member().unit, text(member().unit_edit));
        if (!unit) return std::vector<PlaceRecord>();
        // A typed beginning is completed to the unit's name.
        set_text(unit_edit(), unit->name);
        return places_of_unit(member().unit, unit->ags, n);
      },
      [](const PlaceRecord& p) { return platform::r_trim(p.ort); });
  if (list.hits.empty()) return UnitResult::NotFound;
  const PlaceRecord* chosen = offer(list, false);
  return chosen == nullptr || choose_place(*chosen) ? UnitResult::Listed : UnitResult::Failed;
}

bool PlaceListWindow::choose_place(const PlaceRecord& place) {
  // A failed computation leaves the position empty: it gets no place fields.
  if (!core::BERECHNEN("GEOLANGGR", gradtext(place.laenge), gradtext(place.breite))) return false;
  core::Kartenparameter& k = core::KARTENPARAMETER;
  const std::string id = platform::r_trim(place.ags);
  k.cOrtsName = platform::r_trim(place.ort);
  k.cOrtsId = id;
  k.cKreis = core::KREISAUSID(id.substr(0, 5));
  k.cRegBez = core::REGBEZAUSID(id.substr(0, 3));
  k.cBundesland = core::LANDAUSID(id.substr(0, 2));
  return true;
}

}  // namespace bx::lists
