// The mask's profile and appearance: the place filter and the start sheet in section KoordMaske
// of the user INI file, the colours of the fields, the tool tips, the size inside the main
// window and the painted background.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <cstdlib>

#include "core/current_position/kartenparameter.h"
#include "library/controls/gformpushbutton.h"
#include "library/functions/ini_func.h"
#include "mask/koordmaske/dtakoordmaske.h"

namespace bx::mask {

namespace {

constexpr std::string_view kSection = "KoordMaske";
constexpr std::string_view kStartBlatt = "5025";

// The stored filter: empty, 0 or above 2 (or no number) give main places.
int filter_aus_text(const std::string& text) {
  const int n = std::atoi(text.c_str());
  return n == 2 ? 2 : 1;
}

graphics::Color colour(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

}  // namespace

void DTAKOORDMASKE::PROFILLADEN() {
  const std::string ini = host_.user_ini();
  host_.ORTSFILTER(filter_aus_text(library::GETINISTRING(kSection, "Filter", ini)));
  std::string blatt = library::GETINISTRING(kSection, "BlattNummer", ini);
  if (blatt.empty()) blatt = kStartBlatt;
  // A refused start sheet has shown its message; the mask then starts empty.
  berechnen_("BLATTNUMMER", blatt, "");
}

void DTAKOORDMASKE::PROFILSICHERN() {
  const std::string ini = host_.user_ini();
  library::WRITEINISTRING(kSection, "Filter", std::to_string(host_.nOrtsFilter()), ini);
  library::WRITEINISTRING(kSection, "BlattNummer", core::KARTENPARAMETER.cBlattNummer1, ini);
}

void DTAKOORDMASKE::SETFILTERBUTTONS() {
  const bool haupt = host_.nOrtsFilter() == 1;
  FILTER1->setChecked(haupt);
  FILTER2->setChecked(!haupt);
}

void DTAKOORDMASKE::FARBENNEU() {
  const MaskSettings& s = host_.settings();
  if (brush_of(*_AEINGABEN.front()) != s.aFarbPinsel[0])
    for (QWidget* w : _AEINGABEN) set_brush(*w, s.aFarbPinsel[0]);
  if (brush_of(*_AAUSGABEN.front()) != s.aFarbPinsel[1])
    for (QWidget* w : _AAUSGABEN) set_brush(*w, s.aFarbPinsel[1]);
  FARBEAKTUAL(std::string(_CMARKIERT));
  BUTBERECHNEN_BUTTON->SETBACKCOLOR(s.background);
  PAINTNEW();
}

void DTAKOORDMASKE::TOOLTIPNEU() {
  const bool on = host_.settings().lTooltip;
  for (QWidget* w : form_surface().findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    w->setToolTip(on ? w->statusTip() : QString());
}

void DTAKOORDMASKE::HILHANDBUCHSENSITIV() { host_.show_help("a_koordinatenmaske"); }

void DTAKOORDMASKE::GROESSENEU() { setGeometry(host_.mask_area()); }

void DTAKOORDMASKE::PAINT() {
  if (isMinimized() || isHidden()) return;
  const MaskSettings& s = host_.settings();
  _OGRAPHICS->SETBACKGROUNDCOLOR(colour(s.background));
  _OGRAPHICS->SETGRADIENTCOLOR(colour(s.gradient));
  _OGRAPHICS->PAINTSPOTCANVAS(s.nGradient, s.nGradDir);
}

}  // namespace bx::mask
