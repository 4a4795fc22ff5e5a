#pragma once
// The message object: three free-standing boxes (error, success, hint), each counting down
// 15 seconds before it hides itself. The box of the latest message stands at the upper left of
// the screen with the other visible boxes stacked directly below it.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "library/boxes/waitbox.h"

namespace bx::shell {

class DLGMSG {
 public:
  static constexpr int kSeconds = 15;
  static constexpr int kLeft = 10;
  static constexpr int kTop = 10;

  DLGMSG();
  ~DLGMSG();
  DLGMSG(const DLGMSG&) = delete;
  DLGMSG& operator=(const DLGMSG&) = delete;

  const std::string& GETFEHLER() const { return _CFEHLER; }
  DLGMSG& MELDUNGFEHLER(std::string_view cText, std::string_view sound = "SystemHand", bool force = true);
  DLGMSG& MELDUNGERFOLG(std::string_view cText, std::string_view sound = "SystemAsterisk");
  DLGMSG& MELDUNGHINWEIS(std::string_view cText, std::string_view sound = "SystemExclamation");
  bool STATUSFEHLER() const { return _LFEHLER; }
  bool STATUSFEHLER(bool value) { return _LFEHLER = value; }
  DLGMSG& HIDEFEHLER();
  // Creates the three boxes afresh (hidden), with the last texts "xxx" and the error flag clear;
  // the construction runs it.
  DLGMSG& INIT();
  DLGMSG& HIDEERFOLG();
  DLGMSG& HIDEHINWEIS();
  // Destroys the three boxes and clears oMeldung.
  DLGMSG& DESTROY();

  library::WAITBOX* error_box() const { return _OFEHLERBOX.get(); }
  library::WAITBOX* success_box() const { return _OERFOLGBOX.get(); }
  library::WAITBOX* hint_box() const { return _OHINWEISBOX.get(); }

 private:
  using Box = std::unique_ptr<library::WAITBOX>;
  // Puts the text into the box, restarts its count-down, shows it first and stacks `below`
  // under it, then plays the sound.
  void show(Box& box, std::string& last, std::string_view text, Box* below1, Box* below2,
            std::string_view sound);
  // Stacks the visible boxes of the latest message from the upper left of the screen down, each
  // directly below the frame of the one before.
  void stack();

  bool _LFEHLER = false;
  std::string _CFEHLER = "xxx";
  std::string _CERFOLG = "xxx";
  std::string _CHINWEIS = "xxx";
  Box _OFEHLERBOX;
  Box _OERFOLGBOX;
  Box _OHINWEISBOX;
  std::array<Box*, 3> stack_{};  // the latest message's box first
};

// A message through the main window's message object oMeldung; nothing while there is none
// (before the main window is made and after it is gone).
void melde_fehler(std::string_view text);
void melde_erfolg(std::string_view text);
void melde_hinweis(std::string_view text);

}  // namespace bx::shell
