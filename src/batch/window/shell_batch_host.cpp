#include "batch/window/shell_batch_host.h"

#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "shell/message/dlgmsg.h"

namespace bx::batch {

ShellBatchHost::ShellBatchHost(shell::WINSHELL& shell) : shell_(shell), frame_(shell) {}

void ShellBatchHost::hint(std::string_view text) {
  if (shell::oMeldung != nullptr) shell::oMeldung->MELDUNGHINWEIS(text);
}

void ShellBatchHost::error(std::string_view text) {
  if (shell::oMeldung != nullptr) shell::oMeldung->MELDUNGFEHLER(text);
}

std::string ShellBatchHost::user_folder() const { return shell::PFADE.cBenutzer; }

void ShellBatchHost::hand_to_editor(std::string_view kind, const std::string& file) {
  shell_.open_window(kind, false);
  shell::ChildWindow* editor = shell_.WINGET(kind);
  if (editor != nullptr && hooks.load_editor) hooks.load_editor(*editor, file);
}

void ShellBatchHost::open_control_editor(const std::string& file) { hand_to_editor("STEUER", file); }

void ShellBatchHost::open_output_editor(const std::string& file) { hand_to_editor("AUSGABE", file); }

void ShellBatchHost::print(QWidget& window, const std::string& control, const std::string& output) {
  if (hooks.print) hooks.print(window, control, output);
}

}  // namespace bx::batch
