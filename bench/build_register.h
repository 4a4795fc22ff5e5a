#pragma once
// The register of the build folder (made by scripts/register), opened once per benchmark program
// with the coordinate library started; false with a hint on stderr when it is missing.

#include <cstdio>
#include <string>

#include "core/register/globals.h"
#include "core/register/open_close.h"
#include "platform/trafo/trafolib.h"

namespace bench {

inline bool open_build_register() {
  static const bool ok = [] {
    if (!bx::platform::setdllinit()) return false;
    const std::string folder = std::string(BLATTIX_BINARY_DIR) + "/register/";
    if (!bx::core::DBOEFFNEN({folder, folder, "BLATTIX"})) {
      std::fprintf(stderr, "No register in %s: run scripts/register %s first.\n", folder.c_str(),
                   BLATTIX_BINARY_DIR);
      return false;
    }
    bx::core::oDbLokal->FILTERTYP(1);
    return true;
  }();
  return ok;
}

}  // namespace bench
