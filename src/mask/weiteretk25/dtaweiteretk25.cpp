#include "mask/weiteretk25/dtaweiteretk25.h"

#include <QLineEdit>

#include "core/current_position/kartenparameter.h"
#include "mask/position/matching_sheet.h"
#include "platform/qt/qtext.h"

namespace bx::mask {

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
    const SheetTexts values = matching_sheet(core::KARTENPARAMETER, n);
    for (std::size_t f = 0; f < kEckFelder; ++f) feld(static_cast<EckFeld>(f), n)->setText(platform::to_qstring(*values[f]));
  }
}

}  // namespace bx::mask
