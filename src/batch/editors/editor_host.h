#pragma once
// What the file editors need of the main window besides the working-window frame: the message
// object's boxes, the Yes/No question, the user's folder and the open batch windows. The main
// window implements it (ShellEditorHost); tests fake it.

#include <QWidget>
#include <string>
#include <string_view>

#include "batch/editors/batch_file_window.h"
#include "shell/frame/working_window.h"

namespace bx::batch {

class EditorHost : public shell::FrameHost {
 public:
  // The hint, error and success boxes (lines separated by LF).
  virtual void hint(std::string_view text) = 0;
  virtual void error(std::string_view text) = 0;
  // A modal question with the buttons Yes and No and the question icon, titled with the
  // program's name; true only for Yes.
  virtual bool ask(QWidget& owner, std::string_view question) = 0;
  // The user's folder (CP1252, ending in "/"); its UserData/ holds the control files.
  virtual std::string user_folder() const = 0;
  // The first registered window of a batch window kind, when it is open.
  virtual BatchFileWindow* batch_window(std::string_view kind) = 0;
};

// The main window as the editors' host.
class ShellEditorHost final : public EditorHost {
 public:
  explicit ShellEditorHost(shell::ChildHost& children) : frame_(children) {}

  shell::ChildHost& child_host() override { return frame_.child_host(); }
  std::string user_ini() const override { return frame_.user_ini(); }
  void status_text(std::string_view text) override { frame_.status_text(text); }
  void show_help(std::string_view topic) override { frame_.show_help(topic); }

  void hint(std::string_view text) override;
  void error(std::string_view text) override;
  bool ask(QWidget& owner, std::string_view question) override;
  std::string user_folder() const override;
  BatchFileWindow* batch_window(std::string_view kind) override;

 private:
  shell::ShellFrameHost frame_;
};

}  // namespace bx::batch
