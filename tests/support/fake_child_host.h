#pragma once
// A main window stand-in for child-window tests: records what the windows ask of their host
// ("register BLATTSCHNITT 1", "tick MENUE1_4_2", "untick ...", "remove BLATTSCHNITT",
// "refresh all but BLATTSCHNITT") and keeps the registered windows.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "shell/registry/child_host.h"

namespace bx::test {

class FakeChildHost final : public shell::ChildHost {
 public:
  FakeChildHost& REGISTERCHILD(shell::ChildWindow& window, const std::string& kind, int reopen) override {
    windows.emplace_back(&window, kind);
    calls.push_back("register " + kind + " " + std::to_string(reopen));
    return *this;
  }
  FakeChildHost& REMOVECHILD(shell::ChildWindow& window) override {
    const auto it = std::find_if(windows.begin(), windows.end(), [&](const auto& w) { return w.first == &window; });
    calls.push_back("remove " + (it == windows.end() ? std::string("unknown window") : it->second));
    if (it != windows.end()) windows.erase(it);
    return *this;
  }
  void tick_menu_item(const library::Symbol& item, bool checked) override {
    calls.push_back((checked ? "tick " : "untick ") + item.name);
  }
  FakeChildHost& ALLEAKTUALISIEREN(const shell::ChildWindow* except) override {
    std::string but = "nothing";
    for (const auto& [window, kind] : windows)
      if (window == except) but = kind;
    calls.push_back("refresh all but " + but);
    return *this;
  }

  std::vector<std::pair<shell::ChildWindow*, std::string>> windows;
  std::vector<std::string> calls;
};

}  // namespace bx::test
