#pragma once
// How the register core reaches the user once the main window exists: hints in the message
// object's hint box, status texts in the main window's status bar, notices in a wait box,
// modal message boxes, the mouse pointer and system sounds. Installed for its lifetime. The
// library's failures reach the status bar through it as error texts.

#include "core/services.h"

namespace bx::shell {

class ShellServices final : public core::Services {
 public:
  ShellServices();
  ~ShellServices() override;
  ShellServices(const ShellServices&) = delete;
  ShellServices& operator=(const ShellServices&) = delete;

  void hint(std::string_view text) override;
  void status(core::StatusKind kind, std::string_view text) override;
  std::unique_ptr<core::WaitNotice> wait_notice(std::string_view caption, std::string_view text) override;
  void message_box(std::string_view caption, std::string_view text, core::BoxIcon icon) override;
  void pointer(core::Pointer p) override;
  void sound(std::string_view alias) override;
  // Handles the events meanwhile: the windows are painted and answer the window manager. What
  // must not run while the core waits (it may hold the register's lock) is held by the caller
  // (WINSHELL's held input).
  void waiting(std::chrono::milliseconds pause) override;

 private:
  core::Services* previous_;  // not owned: the services installed before these, put back when they go
  bool wait_cursor_ = false;
};

}  // namespace bx::shell
