/*
 * Fills one argument record for both kinds of modal box, shows the box and reads its result once
 * SHOW has returned.
 */
#include "shell/dialogs/question.h"

#include <initializer_list>

#include "library/msgbox/msg_strings.h"
#include "library/msgbox/textboxmb.h"
#include "shell/globals.h"

namespace bx::shell {

namespace {

// A modal box captioned with the program name; the number of the button pressed.
int run_box(QWidget* owner, std::string text, int icon, std::initializer_list<library::MessageBoxButton> buttons) {
  library::TextBoxArgs args;
  args.caption = cProgName;
  args.text = std::move(text);
  args.image = icon;
  std::size_t slot = 0;
  // The list order becomes the slot order from slot 0 up, so the first button listed is button 1.
  for (const library::MessageBoxButton b : buttons) args.buttons[slot++] = static_cast<int>(b);
  library::TEXTBOXMB box(owner, std::move(args));
  box.SHOW();
  return box.RESULT();
}

}  // namespace

bool FRAGE(QWidget* owner, std::string cText) {
  // Yes is listed first, so its number is 1; every other result counts as not confirmed.
  return run_box(owner, std::move(cText), library::TEXTBOXMB::kQuestionIcon, {library::IDYES, library::IDNO}) == 1;
}

void error_box(QWidget* owner, std::string text) {
  run_box(owner, std::move(text), library::TEXTBOXMB::kErrorIcon, {library::IDOK});
}

}  // namespace bx::shell
