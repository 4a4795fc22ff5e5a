/*
 * Registers how the shell creates the two file editors and the rules window, and passes file names
 * to open editors. install_editors has to run first; after that the open functions call the
 * shell's opener and then look the window up by its kind to load the file.
 */
#include "batch/editors/install_editors.h"

#include <memory>

#include "batch/editors/dtadateiregeln.h"
#include "batch/editors/dtadateisteuer.h"
#include "batch/editors/editor_host.h"
#include "shell/main/winshell.h"
#include "shell/registry/child_window.h"

namespace bx::batch {

namespace {

// Hands a file to the open editor of a kind.
void show_in_editor(shell::WINSHELL& shell, std::string_view kind, const std::string& file) {
  if (shell::ChildWindow* editor = shell.WINGET(kind)) load_editor(*editor, file);
}

}  // namespace

void install_editors(shell::WINSHELL& shell) {
  // Shared by the three openers, whose copies keep the host alive after this function returns,
  // since the windows get it by reference.
  auto host = std::make_shared<ShellEditorHost>(shell);
  shell.install_window("STEUER", [host] { return std::unique_ptr<shell::ChildWindow>(new DTADATEISTEUER(*host)); });
  shell.install_window("AUSGABE", [host] { return std::unique_ptr<shell::ChildWindow>(new DTADATEIAUSGABE(*host)); });
  shell.install_window("REGELN", [host] { return std::unique_ptr<shell::ChildWindow>(new DTADATEIREGELN(*host)); });
}

void load_editor(shell::ChildWindow& editor, const std::string& file) {
  if (auto* e = dynamic_cast<DTADATEIEDITOR*>(&editor)) e->EDITORAKTUALISIEREN(file);
}

void open_control_editor(shell::WINSHELL& shell, const std::string& file) {
  // The window has to exist before the look-up below, which otherwise finds none and loads
  // nothing.
  shell.OEFSTEUER(false);
  show_in_editor(shell, "STEUER", file);
}

void open_output_editor(shell::WINSHELL& shell, const std::string& file) {
  shell.OEFAUSGABE(false);
  show_in_editor(shell, "AUSGABE", file);
}

}  // namespace bx::batch
