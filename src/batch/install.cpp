#include "batch/install.h"

#include <memory>
#include <string>
#include <utility>

#include "batch/editors/install_editors.h"
#include "batch/print/prndatei.h"
#include "batch/window/dtadateiparaeck.h"
#include "batch/window/dtadateiparageo.h"
#include "batch/window/shell_batch_host.h"
#include "shell/main/winshell.h"

namespace bx::batch {

// Each window (the two batch windows, the editors and the rules window) opens once per kind from its
// menu command, and again at start when it was open.
void install(shell::WINSHELL& shell) {
  auto host = std::make_shared<ShellBatchHost>(shell);
  const auto window = [&shell, host](const BatchKind& kind, auto make) {
    shell.install_window(kind.frame.kind, [host, make] { return std::unique_ptr<shell::ChildWindow>(make(*host)); });
  };
  window(dateiparageo_kind(), [](BatchHost& h) { return new DTADATEIPARAGEO(h); });
  window(dateiparaeck_kind(), [](BatchHost& h) { return new DTADATEIPARAECK(h); });
  install_editors(shell);
  // The map list prints as a text file.
  shell.set_file_printer([](std::shared_ptr<platform::PrintingDevice> device, const std::string& title,
                            const std::string& file) -> std::unique_ptr<platform::Printer> {
    return std::make_unique<PRNDATEIFILE>(file, title, std::move(device));
  });
}

}  // namespace bx::batch
