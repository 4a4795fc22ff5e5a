#pragma once
// Records everything the core shows the user, for assertions; installed for its lifetime.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/services.h"

namespace bx::test {

class FakeServices final : public core::Services {
 public:
  struct Box {
    std::string caption;
    std::string text;
    core::BoxIcon icon;
    std::vector<std::string> paths;  // that the text names
  };
  struct Notice {
    std::string caption;
    std::string text;
  };

  FakeServices();
  ~FakeServices() override;
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  void hint(std::string_view text) override;
  void status(core::StatusKind kind, std::string_view text) override;
  std::unique_ptr<core::WaitNotice> wait_notice(std::string_view caption, std::string_view text) override;
  void message_box(std::string_view caption, std::string_view text, core::BoxIcon icon,
                   const std::vector<std::string>& paths) override;
  void pointer(core::Pointer p) override;
  void sound(std::string_view alias) override;
  // Counts the pause and calls at_wait, then lets the pause pass.
  void waiting(std::chrono::milliseconds pause) override;
  // Counts the work and runs it here, with in_aside set meanwhile.
  void run_aside(const std::function<void()>& work) override;

  std::vector<std::string> hints;
  std::vector<std::string> control_texts;
  std::vector<std::string> permanent_texts;
  std::vector<std::string> error_texts;
  std::vector<Notice> notices;  // every notice box ever opened
  int open_notices = 0;         // notice boxes not yet destroyed
  std::vector<Box> boxes;
  std::vector<core::Pointer> pointers;
  std::vector<std::string> sounds;
  // Called as a notice or a box is shown, while it stands: what a program started meanwhile
  // would find can be looked at there.
  std::function<void()> at_notice;
  std::function<void()> at_box;
  // Called with each status text as it is given.
  std::function<void(std::string_view)> at_status;
  // Called in each pause of a wait for what another program holds.
  std::function<void()> at_wait;
  int pauses = 0;
  int asides = 0;          // works run aside
  bool in_aside = false;   // while one runs

 private:
  core::Services* previous_;
};

}  // namespace bx::test
