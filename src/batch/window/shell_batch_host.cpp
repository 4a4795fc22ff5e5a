#include "batch/window/shell_batch_host.h"

#include "shell/globals.h"
#include "shell/message/dlgmsg.h"

namespace bx::batch {

void ShellBatchHost::hint(std::string_view text) {
  if (shell::oMeldung != nullptr) shell::oMeldung->MELDUNGHINWEIS(text);
}

void ShellBatchHost::error(std::string_view text) {
  if (shell::oMeldung != nullptr) shell::oMeldung->MELDUNGFEHLER(text);
}

std::string ShellBatchHost::user_folder() const { return shell::PFADE.cBenutzer; }

void ShellBatchHost::open_control_editor(const std::string& file) {
  if (hooks.open_control_editor) hooks.open_control_editor(file);
}

void ShellBatchHost::open_output_editor(const std::string& file) {
  if (hooks.open_output_editor) hooks.open_output_editor(file);
}

void ShellBatchHost::print(QWidget& window, const std::string& control, const std::string& output) {
  if (hooks.print) hooks.print(window, control, output);
}

}  // namespace bx::batch
