#pragma once
// The flag that a computation started from a window is running. Whoever starts one tests it and
// returns silently while it is set, then sets it for the run and clears it afterwards; it keeps a
// second computation from starting while a first one lets events through (a modal list, a batch
// run handling events between lines). Everything runs on the GUI thread: it is no lock.

namespace bx::shell {

extern bool lBerechnungAktiv;

// Sets the flag for its lifetime and clears it again, also on an early return.
class BusyScope {
 public:
  BusyScope() { lBerechnungAktiv = true; }
  ~BusyScope() { lBerechnungAktiv = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace bx::shell
