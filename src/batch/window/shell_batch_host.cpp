/*
 * Passes the batch windows' requests on to the shell: message boxes, the user's folder, the two
 * editors and the print choice. It keeps no state of its own about files or runs.
 */
#include "batch/window/shell_batch_host.h"

#include "batch/editors/install_editors.h"
#include "batch/print/print_choice.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "shell/message/dlgmsg.h"

namespace bx::batch {

ShellBatchHost::ShellBatchHost(shell::WINSHELL& shell) : shell_(shell), frame_(shell) {}

void ShellBatchHost::hint(std::string_view text) {
  shell::melde_hinweis(text);
}

void ShellBatchHost::error(std::string_view text) {
  shell::melde_fehler(text);
}

std::string ShellBatchHost::user_folder() const { return shell::PFADE.cBenutzer; }

// The batch:: is needed: unqualified, the name would find this member and hide the free function.
void ShellBatchHost::open_control_editor(const std::string& file) { batch::open_control_editor(shell_, file); }

void ShellBatchHost::open_output_editor(const std::string& file) { batch::open_output_editor(shell_, file); }

void ShellBatchHost::print(QWidget& window, const std::string& control, const std::string& output) {
  print_choice(window, control, output);
}

}  // namespace bx::batch
