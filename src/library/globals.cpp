/*
 * Defines the shared progress timer state; the reset repeats the initial values, so both must
 * change together.
 */
#include "library/globals.h"

namespace bx::library {

bool lProgressTimeOk = true;
int nProgressTimerId = 0;
double fProgressMax = 100;
std::uint32_t nProgressInterval = 35;

void reset_library_globals() {
  lProgressTimeOk = true;
  nProgressTimerId = 0;
  fProgressMax = 100;
  nProgressInterval = 35;
}

}  // namespace bx::library
