#pragma once
// DTAKOORDMASKE: the coordinate mask, the program's main working window. The user types a
// coordinate pair, a sheet number or name, a place name or a municipality id into one of twelve
// input fields; the mask has the register core compute the current position from it, shows the
// position in its fields and tells every other window to refresh. It lies in the main window's
// client area and is not a registered child window; it answers the shell's protocol all the same
// (refresh, colours, tool tips, help, size, released keys of its text controls).

#include <QObject>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library/msgbox/textboxmb.h"
#include "mask/koordmaske/dtakoordmaske_ui.h"
#include "mask/koordmaske/mask_host.h"
#include "mask/mapservice/google_earth.h"
#include "shell/registry/child_window.h"

class QAbstractButton;
class QKeyEvent;
class QLineEdit;

namespace bx::mask {

// The maximum length of an input field (0: none).
int eingabe_max_laenge(std::string_view cName);
// The partner of a paired input ("GKHOCH" for "GKRECHTS"), or "" for a single field or another name.
std::string_view eingabe_partner(std::string_view cName);
// Whether two names belong to the same input group (a pair, or one single field).
bool gleiche_gruppe(std::string_view a, std::string_view b);
// The consent box of the map services' terms: its caption, text, icon and six buttons.
library::TextBoxArgs zustimmung_box();

class DTAKOORDMASKE : public DTAKOORDMASKE_UI, public shell::ChildWindow {
 public:
  // INIT: builds the form on owner, announces itself to the host, loads the profile (place
  // filter, start sheet computed), applies colours, size and tool tips and shows the start sheet.
  DTAKOORDMASKE(QWidget* owner, MaskHost& host, Berechnen berechnen);
  // The same with a host that the mask keeps for its lifetime.
  DTAKOORDMASKE(QWidget* owner, std::unique_ptr<MaskHost> host, Berechnen berechnen);
  // DESTROY: saves the profile.
  ~DTAKOORDMASKE() override;

  QWidget& widget() override { return *this; }

  // Writes the current position into the inputs, the two strip labels and the outputs.
  void AKTUALISIEREN() override;
  // Computes the position from the pending input field.
  void WERTEBERECHNEN();
  // The compute button: hides the open message boxes, then computes.
  void BUTBERECHNEN();
  // The input field of that input name receives the focus; any other name does nothing.
  void FOCUSNEU(std::string_view cName);
  // Highlights the group of cName (brush 3) and returns the previous group to brush 1.
  void FARBEAKTUAL(std::string_view cName);
  void CONTROLSEIN();
  void CONTROLSAUS();
  // A released key of a text control: Return after an edit computes.
  void TASTE(QWidget& oControl, QKeyEvent& oKey) override;

  // Profile and appearance.
  void PROFILLADEN();
  void PROFILSICHERN();
  void SETFILTERBUTTONS() override;
  void FARBENNEU() override;
  void TOOLTIPNEU() override;
  void HILHANDBUCHSENSITIV() override;
  void GROESSENEU() override;
  void PAINT() override;

  // The buttons: the end of the program, data sheet, matching-sheets window, the maker's web
  // papers, the map services and their consent box with its help.
  void BUTBEENDEN() { host_.PROBEENDEN(); }
  void BUTHILFE() { HILHANDBUCHSENSITIV(); }
  void BUTDRUCKEN();
  void BUTWEITERETK25();
  void BUTORVELIN();
  void BUTMAPSERVICEOTM() { PROMAPSERVICEOTM(); }
  void BUTMAPSERVICEGM() { PROMAPSERVICEGM(); }
  void BUTMAPSERVICEGE() { PROMAPSERVICEGE(); }
  void BUTMAPSERVICEINFO();
  void BUTHANDBUCHKARTENDIENST();
  // A click on a radio button of the form: FILTER1 chooses main places, FILTER2 place parts.
  void BUTTONCLICK(const QAbstractButton& oControl);

  // The hand-over of the current position to OpenTopoMap, Google Maps and Google Earth, each
  // after the user's consent to the services' terms; the test point without consent; the terms.
  // Each returns the mask, PROMAPSERVICEGE whether Google Earth was started.
  DTAKOORDMASKE& PROMAPSERVICEOTM();
  DTAKOORDMASKE& PROMAPSERVICEGM();
  bool PROMAPSERVICEGE();
  DTAKOORDMASKE& PROMAPSERVICETESTKD();
  DTAKOORDMASKE& PROMAPSERVICETESTGE();
  DTAKOORDMASKE& PROMAPSERVICEBED();
  // The current position in the datum of the map services (decimal degrees); false with a hint
  // when there is none or it cannot be converted.
  bool BERECHNENMAPSERVICE(double& fLaenge, double& fBreite);

  // The searches after a sheet or place input; each may replace the position by a choice and
  // returns the mask.
  DTAKOORDMASKE& SUCHEBLATTNUMMERN();
  DTAKOORDMASKE& SUCHEBLATTNAMEN();
  DTAKOORDMASKE& SUCHEORTSNAMEN();
  DTAKOORDMASKE& SUCHEORTSIDS();

  // State that tests and the main window read.
  QLineEdit* eingabefeld() const { return _OEINGABEFELD; }
  const std::string& markiert() const { return _CMARKIERT; }
  const std::string& letztes_feld() const { return _CLETZTESFELD; }
  const std::vector<QLineEdit*>& eingaben() const { return _AEINGABEN; }
  const std::vector<QWidget*>& ausgaben() const { return _AAUSGABEN; }
  bool controls_ein() const { return controls_ein_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The edit-change rule: highlight on the first change, cut the text to the maximum length.
  void EDITCHANGE(QLineEdit& oEdit);
  // The focus rule: a field that loses the focus with a changed text becomes pending.
  void EDITFOCUSCHANGE(QLineEdit& oEdit, bool lGained);
  // The field's brush (palette base).
  static void set_brush(QWidget& w, const QBrush& brush);
  static QBrush brush_of(const QWidget& w);
  // Whether the user INI file holds the consent to the map services' terms.
  bool kartendienste_erlaubt() const;
  // The consent, asked with the consent box when it is missing.
  bool zustimmung();
  // Writes the KML file of a point into the user's folder and starts Google Earth on it.
  bool google_earth(double fLaenge, double fBreite, std::string_view label);
  // Runs the search that belongs to the input name, if any.
  void suche(std::string_view cName);
  // Shows the list of candidates and returns the chosen entry (1-based, 0 for none).
  int auswahl(const std::vector<std::string>& aEintraege);
  // Computes the position of a chosen place and sets the place fields to the chosen place.
  void ort_waehlen(const std::string& cOrt, const std::string& cBreite, const std::string& cLaenge,
                   const std::string& cId);

  std::unique_ptr<MaskHost> owned_host_;
  MaskHost& host_;  // owned_host_, or the host given, which outlives the mask
  Berechnen berechnen_;

  QLineEdit* _OEINGABEFELD = nullptr;  // one of the mask's own edits (Qt children), or none
  std::string _CMARKIERT;
  std::string _CLETZTESFELD;
  std::vector<QLineEdit*> _AEINGABEN;
  std::vector<QWidget*> _AAUSGABEN;
  // The trimmed text of the input field that last received the focus.
  std::string focus_text_;
  bool controls_ein_ = true;
  GoogleEarthStarter google_earth_;
};

}  // namespace bx::mask
