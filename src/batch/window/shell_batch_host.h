#pragma once
// The main window as the batch windows' host. The editors are opened through the main window's
// openers (without coming to the front); how an editor window loads a file, and the printing of
// files, are hooks that the editors and the print choice install when they come. Until then an
// editor that is not installed is not opened and a print command does nothing.

#include <functional>
#include <string>

#include "batch/window/batch_host.h"

namespace bx::shell {
class WINSHELL;
}

namespace bx::batch {

struct BatchHooks {
  // EDITORAKTUALISIEREN of an editor window ("STEUER" or "AUSGABE"): it loads the file.
  std::function<void(shell::ChildWindow& editor, const std::string& file)> load_editor;
  std::function<void(QWidget& window, const std::string& control, const std::string& output)> print;
};

class ShellBatchHost final : public BatchHost {
 public:
  explicit ShellBatchHost(shell::WINSHELL& shell);

  shell::ChildHost& child_host() override { return frame_.child_host(); }
  std::string user_ini() const override { return frame_.user_ini(); }
  void status_text(std::string_view text) override { frame_.status_text(text); }
  void show_help(std::string_view topic) override { frame_.show_help(topic); }

  void hint(std::string_view text) override;
  void error(std::string_view text) override;
  std::string user_folder() const override;
  void open_control_editor(const std::string& file) override;
  void open_output_editor(const std::string& file) override;
  void print(QWidget& window, const std::string& control, const std::string& output) override;

  BatchHooks hooks;

 private:
  // Opens the editor of a kind without bringing it to the front and lets it load the file.
  void hand_to_editor(std::string_view kind, const std::string& file);

  shell::WINSHELL& shell_;
  shell::ShellFrameHost frame_;
};

}  // namespace bx::batch
