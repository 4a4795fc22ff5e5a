/*
 * Connects the file editors to the running shell by passing messages, questions, the user's folder
 * and window look-ups on to its global objects.
 */
#include "batch/editors/editor_host.h"

#include "library/msgbox/msg_strings.h"
#include "library/msgbox/textboxmb.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "shell/message/dlgmsg.h"

namespace bx::batch {

void ShellEditorHost::hint(std::string_view text) {
  shell::melde_hinweis(text);
}

void ShellEditorHost::error(std::string_view text) {
  shell::melde_fehler(text);
}

bool ShellEditorHost::ask(QWidget& owner, std::string_view question) {
  library::TextBoxArgs args;
  args.caption = shell::cProgName;
  args.text = std::string(question);
  args.image = library::TEXTBOXMB::kQuestionIcon;
  args.buttons[0] = static_cast<int>(library::IDYES);
  args.buttons[1] = static_cast<int>(library::IDNO);
  library::TEXTBOXMB box(&owner, std::move(args));
  box.SHOW();
  // 1 stands for the first button, Yes; any other result counts as No.
  return box.RESULT() == 1;
}

std::string ShellEditorHost::user_folder() const { return shell::PFADE.cBenutzer; }

BatchFileWindow* ShellEditorHost::batch_window(std::string_view kind) {
  if (shell::oShell == nullptr) return nullptr;
  // The cast also gives null when the window found is no BatchFileWindow, so callers have to check
  // the result.
  return dynamic_cast<BatchFileWindow*>(shell::oShell->WINGET(kind));
}

}  // namespace bx::batch
