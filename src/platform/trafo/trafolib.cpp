#include "platform/trafo/trafolib.h"

#include <GeographicLib/Constants.hpp>
#include <proj.h>

#include <memory>
#include <mutex>
#include <optional>

#include "platform/text/cp1252.h"
#include "platform/trafo/trafo_engine.h"

namespace bx::platform {

using namespace bx::platform::literals;

namespace {

// The library's state, as a loaded library keeps it: the engine once started. It is constant-
// initialised, so it exists before any code runs and the conversions reach it without a check.
struct Library {
  std::unique_ptr<trafo::TrafoEngine> engine;
  std::string start_error;  // why the last start failed; empty before the first start
  bool serialise = false;
  std::mutex mutex;
};

constinit Library the_library;

// The engine of a thread that has its own (ThreadTrafo), else none.
thread_local trafo::TrafoEngine* t_thread_engine = nullptr;

Library& library() { return the_library; }

// Holds the library's lock while multithreading is switched on.
std::optional<std::lock_guard<std::mutex>> guard(Library& lib) {
  if (!lib.serialise) return std::nullopt;
  return std::optional<std::lock_guard<std::mutex>>(std::in_place, lib.mutex);
}

}  // namespace

bool setdllinit() {
  Library& lib = library();
  const auto lock = guard(lib);
  if (lib.engine) return true;
  auto engine = std::make_unique<trafo::TrafoEngine>();
  if (!engine->ready()) {
    lib.start_error = engine->error();
    return false;
  }
  lib.engine = std::move(engine);
  return true;
}

std::string geterrorcode() {
  Library& lib = library();
  const auto lock = guard(lib);
  if (lib.engine) return lib.engine->error();
  return lib.start_error.empty() ? "TrafoLib ist nicht gestartet." : lib.start_error;
}

void setmultithreading(int on) { library().serialise = on != 0; }
void setstaticuse(int) {}
void setstringallocate(int) {}

namespace {

bool refuse(double& x_out, double& y_out, std::string& text_out) {
  x_out = 0.0;
  y_out = 0.0;
  text_out.clear();
  return false;
}

bool convert(Library& lib, double x_in, double y_in, std::uint16_t system_in, std::uint16_t datum_in,
             double& x_out, double& y_out, std::string& text_out, std::uint16_t system_out,
             std::uint16_t datum_out, std::uint16_t strip) {
  if (!lib.engine) return refuse(x_out, y_out, text_out);
  return lib.engine->coordtrans(x_in, y_in, system_in, datum_in, x_out, y_out, text_out, system_out,
                                datum_out, strip);
}

[[gnu::noinline]] bool convert_locked(Library& lib, double x_in, double y_in, std::uint16_t system_in,
                                      std::uint16_t datum_in, double& x_out, double& y_out,
                                      std::string& text_out, std::uint16_t system_out,
                                      std::uint16_t datum_out, std::uint16_t strip) {
  const std::lock_guard lock(lib.mutex);
  return convert(lib, x_in, y_in, system_in, datum_in, x_out, y_out, text_out, system_out, datum_out,
                 strip);
}

}  // namespace

bool coordtrans(double x_in, double y_in, const char* /*text_in*/, std::uint16_t system_in,
                std::uint16_t datum_in, double& x_out, double& y_out, std::string& text_out,
                std::uint16_t system_out, std::uint16_t datum_out, std::uint16_t strip) {
  // Every conversion of the program passes here: without the lock it is a plain forward.
  if (trafo::TrafoEngine* const own = t_thread_engine)
    return own->coordtrans(x_in, y_in, system_in, datum_in, x_out, y_out, text_out, system_out, datum_out, strip);
  Library& lib = library();
  if (lib.serialise)
    return convert_locked(lib, x_in, y_in, system_in, datum_in, x_out, y_out, text_out, system_out,
                          datum_out, strip);
  return convert(lib, x_in, y_in, system_in, datum_in, x_out, y_out, text_out, system_out, datum_out,
                 strip);
}

ThreadTrafo::ThreadTrafo() : engine_(std::make_unique<trafo::TrafoEngine>()), previous_(t_thread_engine) {
  t_thread_engine = engine_.get();  // an engine that did not start refuses every conversion
}

ThreadTrafo::~ThreadTrafo() { t_thread_engine = previous_; }

bool ThreadTrafo::ready() const { return engine_->ready(); }

int natural_strip_of(double packed_longitude) { return trafo::natural_strip_of_packed(packed_longitude); }

std::string getdllversion() {
  return std::string("TrafoLib 1.0 (PROJ ") + proj_info().version + ", GeographicLib " +
         GEOGRAPHICLIB_VERSION_STRING + ")";
}

std::string getdisclaimer() {
  return std::string(
      "TrafoLib - Haftungsausschluss\r\n"
      "Koordinatenumrechnung auf PROJ und GeographicLib\r\n"
      "TrafoLib rechnet zwischen Gauß-Krüger-Koordinaten, geographischen Koordinaten, UTM und "
      "UTMref auf den Datumsgrundlagen DHDN (Bessel) und ETRS89 um.\r\n"
      "Innerhalb Deutschlands nutzt TrafoLib das Transformationsgitter BeTA2007 der "
      "Arbeitsgemeinschaft der Vermessungsverwaltungen (AdV), außerhalb davon die "
      "Helmert-Parameter EPSG:1776.\r\n"
      "Die Ergebnisse werden ohne Gewähr geliefert; maßgebend sind die amtlichen Angaben der "
      "Vermessungsverwaltungen."_cp);
}

}  // namespace bx::platform
