#include "shell/dialogs/question.h"

#include "library/msgbox/msg_strings.h"
#include "library/msgbox/textboxmb.h"
#include "shell/globals.h"

namespace bx::shell {

bool FRAGE(QWidget* owner, std::string cText) {
  library::TextBoxArgs args;
  args.caption = cProgName;
  args.text = std::move(cText);
  args.image = library::TEXTBOXMB::kQuestionIcon;
  args.buttons[0] = static_cast<int>(library::IDYES);
  args.buttons[1] = static_cast<int>(library::IDNO);
  library::TEXTBOXMB box(owner, std::move(args));
  box.SHOW();
  return box.RESULT() == 1;
}

}  // namespace bx::shell
