#include "batch/editors/install_editors.h"

#include <functional>
#include <memory>

#include "batch/editors/dtadateiregeln.h"
#include "batch/editors/dtadateisteuer.h"
#include "batch/editors/editor_host.h"
#include "shell/main/winshell.h"
#include "shell/registry/child_window.h"

namespace bx::batch {

namespace {

constexpr const char* kSteuer = "STEUER";
constexpr const char* kAusgabe = "AUSGABE";

// Opens an editor kind the way a batch window does, then hands it the file.
void open_editor(shell::WINSHELL& shell, const char* kind, const char* command, const std::string& file) {
  if (shell::ChildWindow* open = shell.WINGET(kind)) {
    if (open->widget().isMinimized()) open->widget().showNormal();
  } else {
    shell.run_command(command);
  }
  if (auto* editor = dynamic_cast<DTADATEIEDITOR*>(shell.WINGET(kind))) editor->EDITORAKTUALISIEREN(file);
}

}  // namespace

void install_editors(shell::WINSHELL& shell) {
  auto host = std::make_shared<ShellEditorHost>(shell);
  const auto opener = [&shell](const std::string& kind, const std::string& command, std::function<shell::WorkingWindow*()> make) {
    const std::function<void()> open = [kind, make] { shell::open_working_window(kind, make); };
    shell.set_opener(kind, open);
    shell.set_command(command, open);
  };
  opener(kSteuer, "OEFSTEUER", [host]() -> shell::WorkingWindow* { return new DTADATEISTEUER(*host); });
  opener(kAusgabe, "OEFAUSGABE", [host]() -> shell::WorkingWindow* { return new DTADATEIAUSGABE(*host); });
  opener("REGELN", "OEFREGELN", [host]() -> shell::WorkingWindow* { return new DTADATEIREGELN(*host); });
}

void open_control_editor(shell::WINSHELL& shell, const std::string& file) { open_editor(shell, kSteuer, "OEFSTEUER", file); }

void open_output_editor(shell::WINSHELL& shell, const std::string& file) { open_editor(shell, kAusgabe, "OEFAUSGABE", file); }

}  // namespace bx::batch
