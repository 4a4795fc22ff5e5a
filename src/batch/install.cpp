#include "batch/install.h"

#include <memory>
#include <string>

#include "batch/window/dtadateiparaeck.h"
#include "batch/window/dtadateiparageo.h"
#include "batch/window/shell_batch_host.h"
#include "shell/main/winshell.h"

namespace bx::batch {

void install(shell::WINSHELL& shell) {
  auto host = std::make_shared<ShellBatchHost>(shell);
  const auto opener = [&shell, host](const BatchKind& kind, auto make) {
    const std::string name = kind.frame.kind;
    const std::function<void()> open = [name, host, make] {
      shell::open_working_window(name, [&] { return make(*host); });
    };
    shell.set_opener(name, open);
    shell.set_command(std::string(kind.opener), open);
  };
  opener(dateiparageo_kind(), [](BatchHost& h) -> shell::WorkingWindow* { return new DTADATEIPARAGEO(h); });
  opener(dateiparaeck_kind(), [](BatchHost& h) -> shell::WorkingWindow* { return new DTADATEIPARAECK(h); });
}

}  // namespace bx::batch
