#include "mask/weiteretk25/dtaweiteretk25.h"

#include <QLineEdit>

#include "core/position/kartenparameter.h"
#include "platform/qt/qtext.h"

namespace bx::mask {

namespace {

using core::Kartenparameter;

// The record's values of sheet n (1 to 4) in EckFeld order.
std::array<const std::string*, kEckFelder> werte(const Kartenparameter& k, int n) {
  switch (n) {
    case 1: return {&k.cBlattNummer1, &k.cBlattName1, &k.cEckGkRechts1, &k.cEckGkHoch1, &k.cEckGeoLangGr1, &k.cEckGeoBreitGr1, &k.cEckUtmOst1, &k.cEckUtmNord1};
    case 2: return {&k.cBlattNummer2, &k.cBlattName2, &k.cEckGkRechts2, &k.cEckGkHoch2, &k.cEckGeoLangGr2, &k.cEckGeoBreitGr2, &k.cEckUtmOst2, &k.cEckUtmNord2};
    case 3: return {&k.cBlattNummer3, &k.cBlattName3, &k.cEckGkRechts3, &k.cEckGkHoch3, &k.cEckGeoLangGr3, &k.cEckGeoBreitGr3, &k.cEckUtmOst3, &k.cEckUtmNord3};
    default: return {&k.cBlattNummer4, &k.cBlattName4, &k.cEckGkRechts4, &k.cEckGkHoch4, &k.cEckGeoLangGr4, &k.cEckGeoBreitGr4, &k.cEckUtmOst4, &k.cEckUtmNord4};
  }
}

}  // namespace

shell::WindowFrame weiteretk25_frame() {
  return {"WEITERETK25", "MENUE1_4_1", "WeitereTK25", "a_weiteretk25", std::nullopt};
}

DTAWEITERETK25::DTAWEITERETK25(shell::FrameHost& host) : FormWorkingWindow(host, weiteretk25_frame(), nullptr) {
  PROFILLADEN();
  // The read-only colour: number, name, geographic and Gauß-Krüger corner of each sheet; the UTM
  // fields keep the form's colour.
  for (int n = 1; n <= 4; ++n)
    for (EckFeld f : {EckFeld::Nummer, EckFeld::Name, EckFeld::GeoLang, EckFeld::GeoBreit, EckFeld::GkRechts, EckFeld::GkHoch})
      _AFARBFELDER.push_back(feld(f, n));
  FARBENNEU();
  TOOLTIPNEU();
  if (!core::lPositionUngueltig) AKTUALISIEREN();
}

void DTAWEITERETK25::AKTUALISIEREN() {
  for (int n = 1; n <= 4; ++n) {
    const auto values = werte(core::KARTENPARAMETER, n);
    for (std::size_t f = 0; f < kEckFelder; ++f) feld(static_cast<EckFeld>(f), n)->setText(platform::to_qstring(*values[f]));
  }
}

}  // namespace bx::mask
