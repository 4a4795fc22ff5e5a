#pragma once
// DTADATEIEDITOR: the file editor window on which the control-file editor (DTADATEISTEUER) and the
// output-file editor (DTADATEIAUSGABE) are built; what differs between the two is one table
// (EditorKind). The window shows a text file in its text area, loads at most the first 60,000
// bytes of a file, saves the text through a temporary file (a failed save leaves the file as it
// was and the text unsaved), prints the stored file, guards the demo control file and a cut text
// against being written back, asks before unsaved text is lost, keeps its controls in place when
// resized and, in the control-file editor, hands the name of a file opened or saved to the batch
// windows.

#include <QRect>
#include <string>
#include <string_view>
#include <vector>

#include "batch/editors/dtadateieditor_ui.h"
#include "batch/editors/editor_document.h"
#include "batch/editors/editor_host.h"
#include "shell/frame/working_window.h"

namespace bx::batch {

// What differs between the two editors (texts CP1252).
struct EditorKind {
  shell::WindowFrame frame;      // kind name, menu item, INI section, help topic
  bool control;                  // the control-file editor: group button, tells the batch windows
  std::string_view caption;      // "Steuerdatei-Editor"
  std::string_view word;         // "Steuerdatei": file-type label, printout title and messages
  std::string_view open_caption;  // after the program name
  std::string_view open_pattern;  // name first shown in the open dialog, after the data folder
  std::string_view filter_name;   // first filter of both dialogs
  std::string_view filter_pattern;
  std::string_view save_caption;  // after the program name
  std::string_view default_name;  // proposed when no file is named
  std::string_view cut_message;   // of the open button, for a file above the limit
};

const EditorKind& steuer_kind();
const EditorKind& ausgabe_kind();

class DTADATEIEDITOR : public shell::FormWorkingWindow<DTADATEIEDITOR_UI> {
 public:
  const EditorKind& kind() const { return kind_; }

  // Shows the file cDatei unless the text is unsaved (sent by the batch windows).
  void EDITORAKTUALISIEREN(const std::string& cDatei);
  void SCHALTOEFFNEN();
  void SCHALTSPEICHERN();
  void SCHALTDRUCKEN();
  void SCHALTLOESCHEN();
  void SCHALTBEENDEN() { FENAKTIVESSCHLIESSEN(); }
  void SCHALTHILFE() { HILHANDBUCHSENSITIV(); }
  bool QUERYCLOSE() override;
  void FARBENNEU() override;

  // The text of the text area (UTF-8, lines separated by LF) and its modified flag.
  std::string TextValue() const;
  void SetTextValue(std::string_view text);
  bool ValueChanged() const;
  void SetValueChanged(bool changed);
  // Whether the clear button finds the text area empty: no character but blanks, tabs and line
  // ends. Saving and the group fill take only a text without any character as empty.
  bool text_empty() const;
  // The file the editor works on (CP1252 path; empty: none).
  std::string file_name() const;
  const EditorDocument& document() const { return doc_; }

 protected:
  DTADATEIEDITOR(EditorHost& host, const EditorKind& kind);

  EditorHost& editor_host() const { return host_; }
  // The hint box in the control-file editor, the error box in the output-file editor.
  void refuse(std::string_view text);
  // The user's data folder (ending in "/").
  std::string data_folder() const;
  void resizeEvent(QResizeEvent* e) override;
  // One value for both editors: they share the handler that describes their controls.
  int& described_control() override;
  // The list of edit fields, then the frame's references.
  void release() override;

 private:
  struct Placement {
    QWidget* control;  // one of the editor's own controls
    QRect rect;
  };
  // Loads a file into the text area; false (with the error box) when it cannot be read.
  bool load(const std::string& path, std::string_view failure, std::string_view cut_message);
  // Why the file must not be written (the demo control file, a file read only in part); empty
  // when it may be.
  std::string refusal(const std::string& path) const;
  // Whether the chosen path may be written; a refused one is reported.
  bool may_write(const std::string& path);
  void tell_batch_windows(const std::string& path);
  void relayout();

  // The host that the shell's window factory keeps for the editors: the shell deletes the
  // windows its factories made before the factories, so the host outlives the editor.
  EditorHost& host_;
  const EditorKind kind_;  // its own copy of the kind
  EditorDocument doc_;
  std::string cut_file_;  // the file whose text was loaded cut, if any
  std::vector<QWidget*> _AEINGABEFELDER;
  std::vector<Placement> _AKONTROLLEN;
  int _NWEITESTART = 0;
  int _NHOEHESTART = 0;
  int _NHOEHEFIX = 0;
};

class DTADATEIAUSGABE : public DTADATEIEDITOR {
 public:
  explicit DTADATEIAUSGABE(EditorHost& host);
};

}  // namespace bx::batch
