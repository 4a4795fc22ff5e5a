#include "shell/message/dlgmsg.h"

#include "library/functions/window_func.h"
#include "platform/qt/ui/screen.h"
#include "platform/qt/ui/service.h"
#include "platform/qt/ui/sound.h"
#include "shell/globals.h"
#include "shell/message/pictures.h"

namespace bx::shell {

namespace {

std::unique_ptr<library::WAITBOX> make_box(const char* title, QPixmap picture) {
  auto box = std::make_unique<library::WAITBOX>(nullptr, title, std::nullopt, DLGMSG::kSeconds, 300,
                                                std::move(picture), true, true, true);
  box->setAttribute(Qt::WA_ShowWithoutActivating);
  box->setWindowFlag(Qt::WindowStaysOnTopHint);
  return box;
}

// Shows the box with the upper-left corner of its frame at (kLeft, y), or as near as the screen
// lets it stand wholly on it, without activating it; returns the y below its frame.
int place(library::WAITBOX& box, int y) {
  box.move(platform::top_left_on_screen(QPoint(DLGMSG::kLeft, y), library::outer_size(box)));
  box.show();
  box.raise();
  return y + library::outer_size(box).height();
}

}  // namespace

DLGMSG::DLGMSG() { INIT(); }

DLGMSG::~DLGMSG() { DESTROY(); }

void DLGMSG::show(Box& box, std::string& last, std::string_view text, Box* below1, Box* below2,
                  std::string_view sound) {
  if (!box) return;
  if (!(box->isVisible() && text == last)) {
    box->SETTEXT(std::string(text));
    last = text;
  }
  box->RESETTIMER();
  stack_ = {&box, below1, below2};
  place(*box, kTop);
  stack();
  // A box shown a moment ago is framed by the window manager later: its frame may differ from
  // the one it was stacked with, and the boxes below it move once it is known.
  library::when_framed(*box, [this] { stack(); });
  platform::ui<platform::Sound>().play_alias(sound);
}

void DLGMSG::stack() {
  int y = kTop;
  for (Box* b : stack_)
    if (b != nullptr && *b && (*b)->isVisible()) y = place(**b, y);
}

DLGMSG& DLGMSG::MELDUNGFEHLER(std::string_view cText, std::string_view sound, bool force) {
  if (!force && _LFEHLER) return *this;
  show(_OFEHLERBOX, _CFEHLER, cText, &_OERFOLGBOX, &_OHINWEISBOX, sound);
  _LFEHLER = true;
  return *this;
}

DLGMSG& DLGMSG::MELDUNGERFOLG(std::string_view cText, std::string_view sound) {
  show(_OERFOLGBOX, _CERFOLG, cText, &_OHINWEISBOX, &_OFEHLERBOX, sound);
  return *this;
}

DLGMSG& DLGMSG::MELDUNGHINWEIS(std::string_view cText, std::string_view sound) {
  show(_OHINWEISBOX, _CHINWEIS, cText, &_OERFOLGBOX, &_OFEHLERBOX, sound);
  return *this;
}

DLGMSG& DLGMSG::HIDEFEHLER() {
  if (_OFEHLERBOX) _OFEHLERBOX->hide();
  return *this;
}

DLGMSG& DLGMSG::INIT() {
  _CFEHLER = _CERFOLG = _CHINWEIS = "xxx";
  stack_ = {};
  _OFEHLERBOX = make_box("Fehlermeldung", BMPFEHLER());
  _OERFOLGBOX = make_box("Erfolgsmeldung", BMPERFOLG());
  _OHINWEISBOX = make_box("Hinweis / Warnung", BMPHINWEIS());
  _LFEHLER = false;
  return *this;
}

DLGMSG& DLGMSG::HIDEERFOLG() {
  if (_OERFOLGBOX) _OERFOLGBOX->hide();
  return *this;
}

DLGMSG& DLGMSG::HIDEHINWEIS() {
  if (_OHINWEISBOX) _OHINWEISBOX->hide();
  return *this;
}

DLGMSG& DLGMSG::DESTROY() {
  _OFEHLERBOX.reset();
  _OERFOLGBOX.reset();
  _OHINWEISBOX.reset();
  if (oMeldung == this) oMeldung = nullptr;
  return *this;
}

void melde_fehler(std::string_view text) {
  if (oMeldung != nullptr) oMeldung->MELDUNGFEHLER(text);
}

void melde_erfolg(std::string_view text) {
  if (oMeldung != nullptr) oMeldung->MELDUNGERFOLG(text);
}

void melde_hinweis(std::string_view text) {
  if (oMeldung != nullptr) oMeldung->MELDUNGHINWEIS(text);
}

}  // namespace bx::shell
