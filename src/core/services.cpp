/*
 * Keeps the one Services pointer that the core talks through, with a silent set as its default.
 * set_services switches it and services() dereferences it unchecked, so it must never be null.
 * wait_while fetches the services anew for each pause.
 */
#include "core/services.h"

#include <algorithm>
#include <thread>

namespace bx::core {

namespace {

class SilentWait final : public WaitNotice {};

class SilentServices final : public Services {
 public:
  void hint(std::string_view) override {}
  void status(StatusKind, std::string_view) override {}
  std::unique_ptr<WaitNotice> wait_notice(std::string_view, std::string_view) override {
    return std::make_unique<SilentWait>();
  }
  void message_box(std::string_view, std::string_view, BoxIcon, const std::vector<std::string>&) override {}
  void pointer(Pointer) override {}
  void sound(std::string_view) override {}
};

SilentServices g_silent;
Services* g_current = &g_silent;

}  // namespace

void Services::waiting(std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }

void Services::run_aside(const std::function<void()>& work) { work(); }

void wait_while(const std::function<bool()>& busy, std::chrono::steady_clock::time_point deadline) {
  using std::chrono::milliseconds;
  constexpr milliseconds kLongestPause{50};
  milliseconds pause{1};
  while (busy()) {
    // Rounded up, so that 0.4 ms left still gives a 1 ms pause rather than ending the wait early.
    const auto left = std::chrono::ceil<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left <= milliseconds{0}) return;
    services().waiting(std::min(pause, left));
    // The pauses run 1, 2, 4, 8, 16, 32 and then 50 ms, where 64 is capped.
    pause = std::min(pause * 2, kLongestPause);
  }
}

Services& services() { return *g_current; }

Services* set_services(Services* s) {
  // The silent set is reported as nullptr, so passing the result back later restores it.
  Services* previous = g_current == &g_silent ? nullptr : g_current;
  g_current = s != nullptr ? s : &g_silent;
  return previous;
}

}  // namespace bx::core
