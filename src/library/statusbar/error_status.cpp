/*
 * Chooses the route at run time: the dynamic_cast finds ErrorStatus only where the services object
 * also implements it.
 */
#include "library/statusbar/error_status.h"

#include "core/services.h"

namespace bx::library {

void report_error_status(std::string_view text) {
  core::Services& services = core::services();
  if (auto* errors = dynamic_cast<ErrorStatus*>(&services))
    errors->error_status(text);
  else
    services.status(core::StatusKind::Control, text);
}

}  // namespace bx::library
