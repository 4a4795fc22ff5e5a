#pragma once
// How the register core reaches the user. The core has no windows: the shell implements these
// services with its main window, status bar, message object and boxes; tests install fakes.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bx::core {

// A notice box shown while a long operation runs; destroying the handle removes the box.
class WaitNotice {
 public:
  virtual ~WaitNotice() = default;
};

// Control texts are transient, permanent texts stay; an error text outranks the descriptions
// of menu entries and controls and stays until the next text replaces it.
enum class StatusKind { Control, Permanent, Error };
enum class BoxIcon { Information, Exclamation, Stop };
enum class Pointer { Hourglass = 5, Normal = 6 };

class Services {
 public:
  virtual ~Services() = default;
  // The message object's non-modal hint box (it returns at once).
  virtual void hint(std::string_view text) = 0;
  // The main window's status bar, as control, permanent or error text. A blank control text takes
  // the control text away (the bar shows its permanent text again).
  virtual void status(StatusKind kind, std::string_view text) = 0;
  // A notice box owned by the main window, until the handle is destroyed.
  virtual std::unique_ptr<WaitNotice> wait_notice(std::string_view caption, std::string_view text) = 0;
  // A modal message box with one OK button. `paths` are the paths that the text names: the box
  // keeps each whole on its line, whatever it holds.
  virtual void message_box(std::string_view caption, std::string_view text, BoxIcon icon,
                           const std::vector<std::string>& paths) = 0;
  // The main window's mouse pointer.
  virtual void pointer(Pointer p) = 0;
  // A system sound by alias ("SystemHand", "SystemExclamation", ...), played asynchronously.
  virtual void sound(std::string_view alias) = 0;
  // Lets about `pause` pass while the core waits for something that another program holds (the
  // register's lock), between two tries. The shell handles its events meanwhile, so that its
  // windows are painted and answer; by default the time is slept away.
  virtual void waiting(std::chrono::milliseconds pause);
  // Runs `work` beside the user's side and returns once it is done (what it throws is thrown
  // here). The shell runs it on a thread of its own and handles its events meanwhile, so that its
  // windows are painted and answer; by default it runs here. The work calls these services from
  // its thread: the shell shows what it is given in its order (a status text before the call
  // returns), and its waiting() lets the time pass. The work touches nothing that the user's side
  // reads meanwhile.
  virtual void run_aside(const std::function<void()>& work);
};

// Waits while `busy()` says so, until `deadline` at most, giving the time between two looks to
// services().waiting(): the pauses grow from 1 ms to at most 50 ms, so the waiter goes on at
// most that late after the thing waited for is done. `busy` is asked first, before any pause.
void wait_while(const std::function<bool()>& busy, std::chrono::steady_clock::time_point deadline);

// The services in force. Until the shell (or a test) installs its own, a silent set is used.
Services& services();
// Installs s (not owned; nullptr restores the silent set) and returns the previous one.
Services* set_services(Services* s);

}  // namespace bx::core
