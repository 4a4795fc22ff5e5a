/*
 * Stands in for the core's services while it lives, storing each request in a public list or
 * counter. Optional callbacks let a test act in the middle of a request. Construction installs the
 * object and destruction puts the former services back, so nested instances must end in reverse
 * order.
 */
#include "support/fake_services.h"

#include <functional>

namespace bx::test {

namespace {
class FakeNotice final : public core::WaitNotice {
 public:
  // Counts through a reference into the FakeServices object, so a notice must be destroyed before
  // that object.
  explicit FakeNotice(int& open) : open_(open) { ++open_; }
  ~FakeNotice() override { --open_; }
  FakeNotice(const FakeNotice&) = delete;
  FakeNotice& operator=(const FakeNotice&) = delete;

 private:
  int& open_;
};
}  // namespace

FakeServices::FakeServices() : previous_(core::set_services(this)) {}
FakeServices::~FakeServices() { core::set_services(previous_); }

void FakeServices::hint(std::string_view text) { hints.emplace_back(text); }

// Kinds other than Control and Error land in permanent_texts; the callback runs once the text is
// stored.
void FakeServices::status(core::StatusKind kind, std::string_view text) {
  (kind == core::StatusKind::Control ? control_texts
   : kind == core::StatusKind::Error ? error_texts
                                      : permanent_texts)
      .emplace_back(text);
  if (at_status) at_status(text);
}

std::unique_ptr<core::WaitNotice> FakeServices::wait_notice(std::string_view caption, std::string_view text) {
  // Runs before this notice is recorded or counted as open.
  if (at_notice) at_notice();
  notices.push_back({std::string(caption), std::string(text)});
  return std::make_unique<FakeNotice>(open_notices);
}

void FakeServices::message_box(std::string_view caption, std::string_view text, core::BoxIcon icon,
                               const std::vector<std::string>& paths) {
  if (at_box) at_box();
  boxes.push_back({std::string(caption), std::string(text), icon, paths});
}

void FakeServices::pointer(core::Pointer p) { pointers.push_back(p); }
void FakeServices::sound(std::string_view alias) { sounds.emplace_back(alias); }

void FakeServices::waiting(std::chrono::milliseconds pause) {
  ++pauses;
  if (at_wait) at_wait();
  Services::waiting(pause);
}

void FakeServices::run_aside(const std::function<void()>& work) {
  ++asides;
  in_aside = true;
  // The destructor clears the flag even when the work throws.
  const struct Ends {
    bool& flag;
    ~Ends() { flag = false; }
  } ends{in_aside};
  work();
}

}  // namespace bx::test
