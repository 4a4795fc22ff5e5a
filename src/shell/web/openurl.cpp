#include "shell/web/openurl.h"

#include <string>

#include "platform/qt/ui/launcher.h"
#include "platform/qt/ui/service.h"

namespace bx::shell {

bool OPENURL(std::string_view cUrl) {
  return platform::ui<platform::Launcher>().start("xdg-open", {std::string(cUrl)});
}

}  // namespace bx::shell
