#include "sheetviews/install.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "shell/main/winshell.h"
#include "sheetviews/windows/sheet_windows.h"

namespace bx::sheetviews {

namespace {

struct Opener {
  const GraphicWindowKind* kind;
  std::function<std::unique_ptr<GraphicWindow>(shell::ChildHost&)> make;
};

template <class Window>
std::unique_ptr<GraphicWindow> make(shell::ChildHost& host) {
  return std::make_unique<Window>(host);
}

const std::array<Opener, 5>& openers() {
  static const std::array<Opener, 5> list{{
      {&kBlattschnitt, make<DTABLATTSCHNITT>},
      {&kVierblatt, make<DTAVIERBLATT>},
      {&kNeunblatt, make<DTANEUNBLATT>},
      {&kGrundkarten, make<DTAGRUNDKARTEN>},
      {&kBlattwerke, make<DTABLATTWERKE>},
  }};
  return list;
}

}  // namespace

void install(shell::WINSHELL& shell) {
  for (const Opener& o : openers()) {
    shell.install_window(o.kind->kind, [&shell, make = o.make] {
      return std::unique_ptr<shell::ChildWindow>(make(shell).release());
    });
  }
}

}  // namespace bx::sheetviews
