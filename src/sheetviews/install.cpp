/*
 * Connects the sheet views to the main window: install registers an opener for each entry of the
 * window table and one handler for the window output. The windows and the output dialog are
 * created only inside these callbacks, which hold the shell by reference and so must not run after
 * it is gone.
 */
#include "sheetviews/install.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "shell/main/winshell.h"
#include "sheetviews/output/dlgfenout.h"
#include "sheetviews/windows/sheet_windows.h"

namespace bx::sheetviews {

namespace {

struct Opener {
  const GraphicWindowKind* kind;  // one of the static window kinds
  std::function<std::unique_ptr<GraphicWindow>(shell::ChildHost&)> make;
};

// Gives the window constructors one common signature, since a constructor itself cannot be stored
// in the table.
template <class Window>
std::unique_ptr<GraphicWindow> make(shell::ChildHost& host) {
  return std::make_unique<Window>(host);
}

const std::array<Opener, 7>& openers() {
  static const std::array<Opener, 7> list{{
      {&kBlattschnitt, make<DTABLATTSCHNITT>},
      {&kVierblatt, make<DTAVIERBLATT>},
      {&kNeunblatt, make<DTANEUNBLATT>},
      {&kGrundkarten, make<DTAGRUNDKARTEN>},
      {&kBlattwerke, make<DTABLATTWERKE>},
      {&kOrtschaften, make<DTAORTSCHAFTEN>},
      {&kUebersicht, make<DTAUEBERSICHT>},
  }};
  return list;
}

// The windows and printouts of the main window that the window output offers.
OutputSources output_sources(shell::WINSHELL& shell) {
  OutputSources sources;
  sources.main_window = &shell;
  // Looks the window up at each call, so a window opened or closed since is seen as it is then;
  // null when the shell has none of that kind.
  sources.window = [&shell](std::string_view kind) -> QWidget* {
    shell::ChildWindow* w = shell.WINGET(kind);
    return w != nullptr ? &w->widget() : nullptr;
  };
  // Without this printout data_sheet is left unset, and the output dialog then gets no job for the
  // data sheet.
  if (const shell::PrinterFactory* data_sheet = shell.printout("DATENBLATT")) sources.data_sheet = *data_sheet;
  return sources;
}

void window_output(shell::WINSHELL& shell, OutputMode mode) {
  DLGFENOUT dialog(&shell, mode, output_sources(shell));
  dialog.SHOW();
}

}  // namespace

void install(shell::WINSHELL& shell) {
  for (const Opener& o : openers()) {
    shell.install_window(o.kind->kind, [&shell, make = o.make] {
      // Ownership passes from the GraphicWindow pointer to one of the ChildWindow type that the
      // shell takes.
      return std::unique_ptr<shell::ChildWindow>(make(shell).release());
    });
  }
  shell.set_window_output([&shell](int nModus) {
    // Mode 0 prints; any other value saves pictures.
    window_output(shell, nModus == 0 ? OutputMode::Drucken : OutputMode::Speichern);
  });
}

}  // namespace bx::sheetviews
