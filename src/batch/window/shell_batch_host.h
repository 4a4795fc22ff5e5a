#pragma once
// The main window as the batch windows' host. The editors are opened through the main window's
// openers (without coming to the front) and load the file handed to them; "Drucken" goes to the
// print choice.

#include <string>

#include "batch/window/batch_host.h"

namespace bx::shell {
class WINSHELL;
}

namespace bx::batch {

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

 private:
  // The shell whose window factories keep this host (the shell deletes the windows they made
  // before them): it outlives the host.
  shell::WINSHELL& shell_;
  shell::ShellFrameHost frame_;
};

}  // namespace bx::batch
