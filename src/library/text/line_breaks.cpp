#include "library/text/line_breaks.h"

namespace bx::library {

namespace {

// Builds a new string rather than replacing in place, so no replaced text is searched again.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0;;) {
    const auto hit = text.find(from, at);
    out.append(text.substr(at, hit - at));
    if (hit == std::string_view::npos) return out;
    out.append(to);
    at = hit + from.size();
  }
}

}  // namespace

std::string unify_line_breaks(std::string_view text) {
  return replace_all(replace_all(replace_all(text, "\r\n", "\n"), "<LF>", "\n"), "<lf>", "\n");
}

}  // namespace bx::library
