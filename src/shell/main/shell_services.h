#pragma once
// How the register core reaches the user once the main window exists: hints in the message
// object's hint box, status texts in the main window's status bar, notices in a wait box,
// modal message boxes, the mouse pointer and system sounds. Installed for its lifetime. The
// library's failures reach the status bar through it as error texts. Work that the core runs
// aside (run_aside) calls it from a thread of its own: what that work gives is carried out on the
// thread of the windows, in its order.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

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
  void message_box(std::string_view caption, std::string_view text, core::BoxIcon icon,
                   const std::vector<std::string>& paths) override;
  void pointer(core::Pointer p) override;
  void sound(std::string_view alias) override;
  // Handles the events meanwhile: the windows are painted and answer the window manager. What
  // must not run while the core waits (it may hold the register's lock) is held by the caller
  // (WINSHELL's held input). On the thread of a work run aside the time is slept away.
  void waiting(std::chrono::milliseconds pause) override;
  // Runs the work on a thread of its own while this thread handles its events (the same holds
  // for them as while the core waits) and carries out what the work gives. Called on a thread of
  // a work run aside, the work runs there.
  void run_aside(const std::function<void()>& work) override;

 private:
  // Runs `call` on the thread of the windows: at once there, else handed over to it, and with
  // `wait` waited for until it has run.
  void on_window_thread(std::function<void()> call, bool wait);
  // Carries out the calls handed over, in their order.
  void carry_out_handed_calls();
  bool on_window_thread() const { return std::this_thread::get_id() == window_thread_; }

  core::Services* previous_;  // not owned: the services installed before these, put back when they go
  bool wait_cursor_ = false;
  const std::thread::id window_thread_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable handed_;               // a call was handed over, or a work is done
  std::vector<std::function<void()>> calls_;     // handed over and not yet carried out
};

}  // namespace bx::shell
