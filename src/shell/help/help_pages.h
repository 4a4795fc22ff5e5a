#pragma once
// The help display: one HTML page per topic in help/ of the user's folder, opened with the
// desktop's opener. A topic without a page of its own opens the contents page.

#include <string_view>

namespace bx::shell {

// False when no page could be opened (a warning sound is given then).
bool show_help_page(std::string_view topic);

}  // namespace bx::shell
