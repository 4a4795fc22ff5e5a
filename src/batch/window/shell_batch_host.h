#pragma once
// The main window as the batch windows' host. The hand-overs to the control-file and output-file
// editors and to the printing of files are hooks that those windows install when they come;
// until then a batch window's hand-over does nothing.

#include <functional>
#include <string>

#include "batch/window/batch_host.h"

namespace bx::batch {

struct BatchHooks {
  std::function<void(const std::string& file)> open_control_editor;
  std::function<void(const std::string& file)> open_output_editor;
  std::function<void(QWidget& window, const std::string& control, const std::string& output)> print;
};

class ShellBatchHost final : public BatchHost {
 public:
  explicit ShellBatchHost(shell::ChildHost& children) : frame_(children) {}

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
  shell::ShellFrameHost frame_;
};

}  // namespace bx::batch
