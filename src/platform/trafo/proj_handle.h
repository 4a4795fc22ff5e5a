#pragma once
// Owning handles for PROJ's context and transformation objects.

#include <proj.h>

#include <memory>

namespace bx::platform::trafo {

struct ProjContextDeleter {
  void operator()(PJ_CONTEXT* ctx) const noexcept { proj_context_destroy(ctx); }
};
struct ProjDeleter {
  void operator()(PJ* pj) const noexcept { proj_destroy(pj); }
};

using ProjContextPtr = std::unique_ptr<PJ_CONTEXT, ProjContextDeleter>;
using ProjPtr = std::unique_ptr<PJ, ProjDeleter>;

}  // namespace bx::platform::trafo
