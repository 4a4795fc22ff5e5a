#pragma once
// TrafoLib, the program's coordinate transformation library: one process-wide instance that the
// start-up initialises once and every conversion of the program goes through.
//
// Texts come back as copies (std::string of CP1252 bytes); the caller owns them.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/trafo/codes.h"

namespace bx::platform {

// Starts the library; false when PROJ lacks its data (geterrorcode() then says what is missing).
// Calling it again after success changes nothing.
bool setdllinit();
// Why the library is not ready, or why the last conversion failed.
std::string geterrorcode();
// Non-zero serialises the calls, so that threads may share the library; the program runs all
// conversions on one thread and passes 0.
void setmultithreading(int on);
// Accepted for the start-up sequence; texts are always handed back as copies and the library is
// always linked in, so these two have no further effect.
void setstaticuse(int on);
void setstringallocate(int on);

// Converts (x_in, y_in) from system_in/datum_in into system_out/datum_out. strip 0 asks for the
// point's natural Gauß-Krüger strip (UTM zone), kStripZero for strip 0, any other value names the
// strip (zone) of the result. Gauß-Krüger results in strip 0 carry 120 in their millions.
// text_in is not used by the numeric systems. On false the outputs are 0.0 and the empty text.
bool coordtrans(double x_in, double y_in, const char* text_in, std::uint16_t system_in,
                std::uint16_t datum_in, double& x_out, double& y_out, std::string& text_out,
                std::uint16_t system_out, std::uint16_t datum_out, std::uint16_t strip);

// The natural Gauß-Krüger strip of a packed geographic longitude (degrees × 10000 + minutes × 100
// + seconds), 1 to 120 with strip 0 as 120: the strip that coordtrans takes for strip 0.
int natural_strip_of(double packed_longitude);

namespace trafo {
class TrafoEngine;
}

// A library of the calling thread's own: while it lives, the conversions that thread makes go to
// it instead of the process-wide one, so that a worker converts beside the program's thread.
// Made, used and destroyed on one thread; not ready when PROJ lacks its data (the conversions
// then fail as before setdllinit).
class ThreadTrafo {
 public:
  ThreadTrafo();
  ~ThreadTrafo();
  ThreadTrafo(const ThreadTrafo&) = delete;
  ThreadTrafo& operator=(const ThreadTrafo&) = delete;

  bool ready() const;

 private:
  std::unique_ptr<trafo::TrafoEngine> engine_;
  // Not owned: the engine the thread used before, put back when this one goes.
  trafo::TrafoEngine* previous_;
};

// The library's version text.
std::string getdllversion();
// The library's disclaimer: lines separated by CR LF, at least three.
std::string getdisclaimer();

}  // namespace bx::platform
