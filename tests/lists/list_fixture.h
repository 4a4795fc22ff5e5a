#pragma once
// The list windows in the tests: a small register (or the whole one built from the public
// sources) open in the global servers, the coordinate library started, a main window stand-in
// that records registration, menu ticks and refreshes, the UI services faked, and helpers that
// type, press keys, click and choose as the user does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lists/windows/list_windows.h"
#include "shell/frame/working_window.h"
#include "shell/registry/key_forwarding.h"
#include "support/fake_child_host.h"
#include "support/fake_services.h"
#include "support/fake_ui.h"
#include "support/paths.h"

namespace bx::test {

// The main window's registry as the list windows see it: the calls of a FakeChildHost, and the
// refresh of the other windows handed on to the test.
class ListChildHost final : public shell::ChildHost {
 public:
  ListChildHost& REGISTERCHILD(shell::ChildWindow& window, const std::string& kind, int reopen) override {
    record.REGISTERCHILD(window, kind, reopen);
    return *this;
  }
  ListChildHost& REMOVECHILD(shell::ChildWindow& window) override {
    record.REMOVECHILD(window);
    return *this;
  }
  void tick_menu_item(const library::Symbol& item, bool checked) override { record.tick_menu_item(item, checked); }
  ListChildHost& ALLEAKTUALISIEREN(const shell::ChildWindow* except) override {
    record.ALLEAKTUALISIEREN(except);
    if (on_refresh) on_refresh();
    return *this;
  }

  FakeChildHost record;
  std::vector<std::string>& calls = record.calls;
  std::function<void()> on_refresh;
};

class FakeListFrameHost final : public shell::FrameHost {
 public:
  shell::ChildHost& child_host() override { return children; }
  std::string user_ini() const override { return ini; }
  void status_text(std::string_view text) override { status.emplace_back(text); }
  void show_help(std::string_view topic) override { help.emplace_back(topic); }

  ListChildHost children;
  std::string ini;
  std::vector<std::string> status;
  std::vector<std::string> help;
};

// The register: states, districts, counties, places and sheets around Erfurt and Kassel.
void write_list_register(const std::filesystem::path& data);

class ListTest : public ::testing::Test {
 public:
  ListTest();
  ~ListTest() override;
  void SetUp() override;
  void TearDown() override;

  // Opens the window shown and active, as the opener does.
  template <class Window>
  Window& open() {
    auto* w = new Window(host_);
    windows_.emplace_back(w);
    w->show();
    w->activateWindow();
    QApplication::processEvents();
    return *w;
  }
  // The current position from an input, as another window computes it.
  void position(std::string_view name, std::string_view value);
  // Types the text into the edit (replacing its text) and leaves the focus there.
  void type(lists::ListWindow& w, std::string_view edit, std::string_view utf8);
  // Types characters at the caret position, one by one.
  void type_at(QLineEdit& e, int caret, std::string_view chars);
  void press_return(lists::ListWindow& w, std::string_view edit);
  // The chooser's next answer: the entries it was shown are kept; `entry` chosen (0: closed).
  void answer(int entry);
  // The edit's text in UTF-8.
  static std::string text(const lists::ListWindow& w, std::string_view edit);

  QApplication& app_;
  FakeServices ui_;
  FakeModalDialogs modal_;
  shell::KeyForwarder keys_;
  FakeListFrameHost host_;
  TempDir dir_;
  std::vector<QPointer<QWidget>> windows_;
  // What the last chooser showed (UTF-8) and whether its first entry was preselected.
  std::vector<std::string> shown_;
  bool preselected_ = false;
  int choosers_ = 0;

 protected:
  bool opened_ = false;
};

// The same on the whole register; the tests skip when the sources are absent.
class FullListTest : public ListTest {
 protected:
  void SetUp() override;
};

}  // namespace bx::test
