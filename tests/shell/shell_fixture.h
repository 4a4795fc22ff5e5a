#pragma once
// A main window in a scratch user folder, with a clock, sounds and modal dialogs that the test
// drives; the shell's globals are reset around each test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/boxes/waitbox.h"
#include "library/msgbox/textboxmb.h"
#include "shell/globals.h"
#include "shell/main/greeting.h"
#include "shell/main/winshell.h"
#include "shell/registry/child_window.h"
#include "support/fake_clock.h"
#include "support/fake_sound.h"
#include "support/fake_ui.h"
#include "support/paths.h"
#include "support/qt_app.h"
#include "support/scoped_env.h"

namespace bx::test {

// A free-standing child window for the registry tests: registers under its kind with the host
// (none: it stays unregistered), records the protocol messages it receives and may refuse to close.
class TestWindow : public QWidget, public shell::ChildWindow {
 public:
  TestWindow(const std::string& kind, shell::ChildHost* host, std::optional<library::Symbol> item = std::nullopt)
      : kind_(kind) {
    setAttribute(Qt::WA_DeleteOnClose);
    if (host != nullptr) join_registry(*host, kind, std::move(item));
  }
  ~TestWindow() override { leave_registry(); }
  QWidget& widget() override { return *this; }
  void AKTUALISIEREN() override {
    ++refreshed;
    if (on_refresh) on_refresh();
  }
  void TASTE(QWidget& control, QKeyEvent&) override { keys_from = &control; }
  void FARBENNEU() override { ++calls["FARBENNEU"]; }
  void TOOLTIPNEU() override { ++calls["TOOLTIPNEU"]; }
  void FONTNEU() override { ++calls["FONTNEU"]; }
  void HILHANDBUCHSENSITIV() override { ++calls["HILHANDBUCHSENSITIV"]; }
  void FILTERNEU() override { ++calls["FILTERNEU"]; }
  void SETFILTERBUTTONS() override { ++calls["SETFILTERBUTTONS"]; }
  bool FENQUADRAT() override {
    ++calls["FENQUADRAT"];
    return squarable;
  }
  const std::string& kind() const { return kind_; }

  int refreshed = 0;
  bool refuse_close = false;
  std::function<void()> on_refresh;
  QWidget* keys_from = nullptr;
  std::map<std::string, int> calls;  // protocol messages received, by name
  bool squarable = false;

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (refuse_close)
      e->ignore();
    else
      QWidget::closeEvent(e);
  }

 private:
  std::string kind_;
};

// Whether the notice of the renewed index files stands (the register opens behind it).
inline bool index_notice_stands() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    const auto* box = dynamic_cast<const library::WAITBOX*>(w);
    if (box != nullptr && box->isVisible() && !box->lines().empty() &&
        box->lines().front().starts_with("Die Indexdateien werden erneuert!"))
      return true;
  }
  return false;
}

// The text of a message box as it is laid out, its lines joined and every run of blanks (also
// where a line was broken) made one blank; empty for any other dialog.
inline std::string box_text(const QDialog& dialog) {
  const auto* box = dynamic_cast<const library::TEXTBOXMB*>(&dialog);
  if (box == nullptr) return {};
  std::string text;
  for (const std::string& line : box->box_geometry().lines)
    for (const char ch : " " + line) {
      const bool blank = ch == ' ' || ch == '\n' || ch == '\t';
      if (!blank) text += ch;
      else if (!text.empty() && text.back() != ' ') text += ' ';
    }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    qt_app();
    shell::reset_shell_globals();
    shell::GreetingCanvas::reset_painted();
    shell::PFADE.cBenutzer = shell::PFADE.cIndex = home.folder();
    std::filesystem::create_directories(home.path() / "UserData");
  }
  ~ShellTest() override {
    for (auto& w : windows_) delete w.data();
    shell_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shell::reset_shell_globals();
  }
  shell::WINSHELL& make_shell() {
    shell_ = std::make_unique<shell::WINSHELL>();
    return *shell_;
  }
  TestWindow* open(const std::string& kind, std::optional<library::Symbol> item = std::nullopt) {
    auto* w = new TestWindow(kind, shell_.get(), std::move(item));
    windows_.emplace_back(w);
    return w;
  }
  // Deletes the windows whose close has been accepted.
  static void flush_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  TempDir home;
  FakeClock clock;
  FakeSound sound;
  FakeModalDialogs dialogs;
  std::unique_ptr<shell::WINSHELL> shell_;
  std::vector<QPointer<TestWindow>> windows_;
};

}  // namespace bx::test
