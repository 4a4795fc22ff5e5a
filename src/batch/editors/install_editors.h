#pragma once
// The editors' part of the program start: the openers and menu commands of the control-file
// editor (OEFSTEUER), the output-file editor (OEFAUSGABE) and the rules window (OEFREGELN), and
// the hand-over of a file to an editor by the batch windows.

#include <string>

namespace bx::shell {
class ChildWindow;
class WINSHELL;
}

namespace bx::batch {

void install_editors(shell::WINSHELL& shell);

// Opens the control-file editor without bringing an open one to the front (a minimised one is
// restored) and lets it show file (nothing is loaded for an empty name). Needs install_editors.
void open_control_editor(shell::WINSHELL& shell, const std::string& file);
// The same for the output-file editor, which a batch run opens on its output file at its end.
void open_output_editor(shell::WINSHELL& shell, const std::string& file);
// Lets an open editor window show a file (EDITORAKTUALISIEREN); other windows are left alone.
void load_editor(shell::ChildWindow& editor, const std::string& file);

}  // namespace bx::batch
