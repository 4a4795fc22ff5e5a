#pragma once
// Module-wide state of the window library, shared by all windows and controls.

#include <cstdint>

namespace bx::library {

// The progress bars' shared timer: a tick came since TIMEOK last answered TRUE; the running
// timer (0 = none); the value shown as 100 %; the interval of the next timer started.
extern bool lProgressTimeOk;
extern int nProgressTimerId;
extern double fProgressMax;
extern std::uint32_t nProgressInterval;

// Puts the state back to its values at program start (stops no timer).
void reset_library_globals();

}  // namespace bx::library
