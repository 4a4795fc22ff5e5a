#include "sheetviews/install.h"

#include <QWidget>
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
  const GraphicWindowKind* kind;
  std::string_view command;
  std::function<std::unique_ptr<GraphicWindow>(shell::ChildHost&)> make;
};

template <class Window>
std::unique_ptr<GraphicWindow> make(shell::ChildHost& host) {
  return std::make_unique<Window>(host);
}

const std::array<Opener, 7>& openers() {
  static const std::array<Opener, 7> list{{
      {&kBlattschnitt, "OEFBLATTSCHNITT", make<DTABLATTSCHNITT>},
      {&kVierblatt, "OEFVIERBLATT", make<DTAVIERBLATT>},
      {&kNeunblatt, "OEFNEUNBLATT", make<DTANEUNBLATT>},
      {&kGrundkarten, "OEFGRUNDKARTEN", make<DTAGRUNDKARTEN>},
      {&kBlattwerke, "OEFBLATTWERKE", make<DTABLATTWERKE>},
      {&kOrtschaften, "OEFORTSCHAFTEN", make<DTAORTSCHAFTEN>},
      {&kUebersicht, "OEFUEBERSICHT", make<DTAUEBERSICHT>},
  }};
  return list;
}

// The windows and printouts of the main window that the window output offers.
OutputSources output_sources(shell::WINSHELL& shell) {
  OutputSources sources;
  sources.main_window = &shell;
  sources.window = [&shell](std::string_view kind) -> QWidget* {
    shell::ChildWindow* w = shell.WINGET(kind);
    return w != nullptr ? &w->widget() : nullptr;
  };
  if (const shell::PrinterFactory* data_sheet = shell.printout("DATENBLATT")) sources.data_sheet = *data_sheet;
  return sources;
}

void window_output(shell::WINSHELL& shell, OutputMode mode) {
  DLGFENOUT dialog(&shell, mode, output_sources(shell));
  dialog.SHOW();
}

}  // namespace

bool open_sheet_window(shell::WINSHELL& shell, std::string_view kind) {
  for (const Opener& o : openers()) {
    if (o.kind->kind != kind) continue;
    if (shell::ChildWindow* open = shell.WINGET(kind)) {
      QWidget& w = open->widget();
      if (w.isMinimized()) w.showNormal();
      w.raise();
      w.activateWindow();
      return true;
    }
    // The window belongs to Qt from here on: closing it deletes it (the main window closes
    // every open window when it closes).
    QWidget* window = o.make(shell).release();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return true;
  }
  return false;
}

void install(shell::WINSHELL& shell) {
  for (const Opener& o : openers()) {
    const std::string kind(o.kind->kind);
    auto open = [&shell, kind] { open_sheet_window(shell, kind); };
    shell.set_opener(kind, open);
    shell.set_command(std::string(o.command), open);
  }
  shell.set_command("PRODRUCKEN", [&shell] { window_output(shell, OutputMode::Drucken); });
  shell.set_command("PROSPEICHERN", [&shell] { window_output(shell, OutputMode::Speichern); });
}

}  // namespace bx::sheetviews
