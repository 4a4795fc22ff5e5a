#pragma once
// What the coordinate mask needs of the main window that holds it: the program colours and the
// tool-tip switch, the place filter, the refresh of all windows, the message boxes, help, the
// area the mask fills and the user INI file. The main window implements it; tests fake it.

#include <QBrush>
#include <QColor>
#include <QRect>
#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace bx::mask {

class DTAKOORDMASKE;

// The program settings the mask follows.
struct MaskSettings {
  // Brush 1 input fields, 2 output fields, 3 the highlighted input group.
  std::array<QBrush, 3> aFarbPinsel;
  QColor background;  // program colour 4: window background, face of the compute button
  QColor gradient;    // program colour 5: second colour of the background gradient
  int nGradient = 0;  // 0 to 20, 0 paints the plain background
  int nGradDir = 0;   // 0 to 7
  bool lTooltip = true;
};

class MaskHost {
 public:
  virtual ~MaskHost() = default;
  // The mask announces itself as the program's one mask (oKoordMaske) before it first calls back.
  virtual void set_mask(DTAKOORDMASKE* mask) = 0;
  virtual const MaskSettings& settings() const = 0;
  // The current place filter: 1 main places, 2 place parts, 0 before the first choice.
  virtual int nOrtsFilter() const = 0;
  // Switches the place filter; when it changes, the place table is filtered anew and the mask's
  // SETFILTERBUTTONS follows.
  virtual void ORTSFILTER(int nFilter) = 0;
  // Sends AKTUALISIEREN to every registered window that has it; the mask, which sends it after
  // refreshing itself, is left out.
  virtual void ALLEAKTUALISIEREN() = 0;
  // Hides the error box of the message object when its error flag is set, and the hint box.
  virtual void hide_messages() = 0;
  // Shows a help topic ("a_koordinatenmaske").
  virtual void show_help(std::string_view topic) = 0;
  // The part of the owner's canvas area between tool bar and status bar (owner coordinates).
  virtual QRect mask_area() const = 0;
  // The per-user INI file; the user's folder is its folder.
  virtual std::string user_ini() const = 0;
  // Shows a text in the message object's error box.
  virtual void error(std::string_view text) = 0;
  // Opens the matching-sheets window or brings it to the front.
  virtual void OEFWEITERETK25() = 0;
  // Ends the program as the menu command does (with the exit question when it is switched on),
  // once the event that asked for it has been handled.
  virtual void PROBEENDEN() = 0;
};

// The position computation that the mask runs with an input name and the two values of the
// field's pair (the register core's BERECHNEN); true when the record holds the new position.
using Berechnen = std::function<bool(std::string_view cFeld, std::string_view cWert1, std::string_view cWert2)>;

}  // namespace bx::mask
