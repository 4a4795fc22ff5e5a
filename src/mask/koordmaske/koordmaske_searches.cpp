// The searches after a sheet or place input: every record whose key begins with the typed text,
// up to a limit, offered in the selection list. Entry 1 is the record that the computation has
// already taken, so only a later entry computes again.

#include <QLineEdit>
#include <cstdio>
#include <optional>

#include "core/current_position/kartenparameter.h"
#include "core/lookup/lookups.h"
#include "core/register/globals.h"
#include "core/register/query.h"
#include "core/services.h"
#include "mask/koordmaske/dtakoordmaske.h"
#include "platform/qt/qtext.h"
#include "platform/sys/numbers.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"
#include "shell/dialogs/dlgliste.h"

namespace bx::mask {

namespace {

constexpr std::size_t kGrenzeBlattNummern = 400;
constexpr std::size_t kGrenze = 300;

// The state part " [Bundesland]" of a list entry, empty when the state key is not in the table.
std::string land_text(std::string_view cLandKey) {
  if (!core::find(*core::oDbLand, core::DBLAND::Order::Ags, cLandKey)) return {};
  return " [" + platform::r_trim(core::oDbLand->BUNDESLAND()) + "]";
}

// Whether a field begins with the whole typed text: a text longer than the index key must match
// past the key's width too.
bool beginnt_mit(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A packed ggmmss.z text of the place table written again with 8 characters and 1 decimal.
std::string gradtext(const std::string& cWert) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%08.1f", platform::text_value(cWert));
  return buf;
}

struct Orte {
  std::vector<std::string> eintraege, namen, breiten, laengen, ids;
};

// Collects the places whose key in `order` begins with `such`, while fits(place) holds.
template <class Fits>
Orte orte_sammeln(core::DBLOKAL::Order order, std::string_view such, Fits fits, bool mit_id) {
  Orte o;
  core::scan_prefix(*core::oDbLokal, order, such, [&](core::DBLOKAL& t) {
    if (!fits(t)) return false;
    const std::string ort = t.ORT();
    const std::string ags = t.AGS();
    std::string text = mit_id ? platform::r_trim(ags) + " " + platform::r_trim(ort) : platform::r_trim(ort);
    o.eintraege.push_back(text + land_text(ags.substr(0, core::kLandIdWidth)));
    o.namen.push_back(ort);
    o.breiten.push_back(t.BREITE());
    o.laengen.push_back(t.LAENGE());
    o.ids.push_back(ags);
    return o.eintraege.size() < kGrenze;
  });
  return o;
}

}  // namespace

int DTAKOORDMASKE::auswahl(const std::vector<std::string>& aEintraege) {
  if (aEintraege.size() < 2) return 0;
  shell::DLGLISTE dlg(this, aEintraege);
  return dlg.SHOW();
}

DTAKOORDMASKE& DTAKOORDMASKE::SUCHEBLATTNUMMERN() {
  std::vector<std::string> eintraege, nummern;
  core::services().pointer(core::Pointer::Hourglass);
  const std::string such = platform::all_trim(platform::from_qstring(edit("BLATTNUMMER")->text()));
  core::scan_prefix(*core::oDbTk25, core::DBTK25::Order::Nummer, such, [&](core::DBTK25& t) {
    const std::string nr = t.TK25NR();
    if (!beginnt_mit(nr, such)) return false;
    eintraege.push_back(nr + " " + platform::r_trim(t.TK25NAME()) + land_text(t.AGSLAND()));
    nummern.push_back(nr);
    return eintraege.size() < kGrenzeBlattNummern;
  });
  core::services().pointer(core::Pointer::Normal);
  const int n = auswahl(eintraege);
  if (n > 1) berechnen_("BLATTNUMMER", nummern[static_cast<std::size_t>(n - 1)], "");
  return *this;
}

DTAKOORDMASKE& DTAKOORDMASKE::SUCHEBLATTNAMEN() {
  std::vector<std::string> eintraege, nummern;
  const std::string such =
      platform::cp1252_upper(platform::all_trim(platform::from_qstring(edit("BLATTNAME")->text())));
  core::scan_prefix(*core::oDbTk25, core::DBTK25::Order::Name, such, [&](core::DBTK25& t) {
    if (!beginnt_mit(platform::cp1252_upper(t.TK25NAME()), such)) return false;
    const std::string nr = t.TK25NR();
    eintraege.push_back(platform::r_trim(t.TK25NAME()) + " (" + nr + ")" + land_text(t.AGSLAND()));
    nummern.push_back(nr);
    return eintraege.size() < kGrenze;
  });
  const int n = auswahl(eintraege);
  if (n > 1) berechnen_("BLATTNUMMER", nummern[static_cast<std::size_t>(n - 1)], "");
  return *this;
}

DTAKOORDMASKE& DTAKOORDMASKE::SUCHEORTSNAMEN() {
  const std::string such =
      platform::cp1252_upper(platform::all_trim(platform::from_qstring(edit("ORTSNAME")->text())));
  const Orte o = orte_sammeln(
      core::DBLOKAL::Order::Name, such,
      [&](core::DBLOKAL& t) { return beginnt_mit(platform::cp1252_upper(t.ORT()), such); }, false);
  const std::size_t n = static_cast<std::size_t>(auswahl(o.eintraege));
  if (n > 1) ort_waehlen(o.namen[n - 1], o.breiten[n - 1], o.laengen[n - 1], o.ids[n - 1]);
  return *this;
}

DTAKOORDMASKE& DTAKOORDMASKE::SUCHEORTSIDS() {
  const std::string such = platform::all_trim(platform::from_qstring(edit("ORTSID")->text()));
  const Orte o =
      orte_sammeln(core::DBLOKAL::Order::Ags, such, [&](core::DBLOKAL& t) { return beginnt_mit(t.AGS(), such); }, true);
  const std::size_t n = static_cast<std::size_t>(auswahl(o.eintraege));
  if (n > 1) ort_waehlen(o.namen[n - 1], o.breiten[n - 1], o.laengen[n - 1], o.ids[n - 1]);
  return *this;
}

void DTAKOORDMASKE::ort_waehlen(const std::string& cOrt, const std::string& cBreite, const std::string& cLaenge,
                                const std::string& cId) {
  // An empty record after a failed computation gets no place fields.
  if (!berechnen_("GEOLANGGR", gradtext(cLaenge), gradtext(cBreite))) return;
  core::Kartenparameter& k = core::KARTENPARAMETER;
  const std::string id = platform::all_trim(cId);
  k.cOrtsName = platform::all_trim(cOrt);
  k.cOrtsId = id;
  k.cKreis = core::KREISAUSID(id.substr(0, core::kKreisIdWidth));
  k.cRegBez = core::REGBEZAUSID(id.substr(0, core::kRegBezIdWidth));
  k.cBundesland = core::LANDAUSID(id.substr(0, core::kLandIdWidth));
}

}  // namespace bx::mask
