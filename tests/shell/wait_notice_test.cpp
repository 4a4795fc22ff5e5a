// The register core's wait notice stands while the register is half open and locked: input that
// the user gave before it showed, and that the program has not handled yet, must wait until the
// notice has gone. Only a real X server queues input for a program while it does other work
// (Qt Test delivers its events at once), so this runs on Xvfb with a window manager (ctest
// wait_notice_xvfb starts one); skipped elsewhere.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QKeySequence>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "shell/main/shell_services.h"
#include "support/qt_app.h"

namespace bx::test {
namespace {

constexpr int kPatienceMs = 120'000;  // a busy machine is slow, not wrong

// The caption the notice is found by.
const QString kNoticeCaption = QStringLiteral("BLATTIX Neuindexierung");

bool notice_stands() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(),
                     [](const QWidget* w) { return w->isVisible() && w->windowTitle() == kNoticeCaption; });
}

// A main window in miniature: a command button and a command key, each recording when it ran
// whether the notice stood; it counts its paintings.
class MainStandIn : public QWidget {
 public:
  MainStandIn() {
    setWindowTitle(QStringLiteral("BLATTIX Hauptfenster"));
    resize(320, 200);
    button_.setGeometry(0, 0, 160, 100);
    QObject::connect(&button_, &QPushButton::clicked, [this] { commands_.push_back(command("Knopf")); });
    QObject::connect(&key_, &QShortcut::activated, [this] { commands_.push_back(command("Taste")); });
  }
  QPoint button_centre() const { return button_.mapToGlobal(button_.rect().center()); }
  // Each command that ran, with " (Notiz stand)" where the notice stood meanwhile.
  const std::vector<std::string>& commands() const { return commands_; }
  int paintings() const { return paintings_; }

 protected:
  void paintEvent(QPaintEvent* e) override {
    ++paintings_;
    QWidget::paintEvent(e);
  }

 private:
  static std::string command(const std::string& name) { return notice_stands() ? name + " (Notiz stand)" : name; }

  QPushButton button_{QStringLiteral("Drucken"), this};
  QShortcut key_{QKeySequence(Qt::CTRL | Qt::Key_I), this};
  std::vector<std::string> commands_;
  int paintings_ = 0;
};

// Handles events, user input held back in the queue, until done() or the deadline.
bool handle_events_holding_input(const std::function<bool()>& done) {
  bool given_up = false;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, [&] { given_up = true; });
  deadline.start(kPatienceMs);
  while (!done() && !given_up)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  return done();
}

TEST(WaitNoticeOnAWindowManager, HoldsBackPendingInputUntilItHasGone) {
  qt_app();
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: ctest wait_notice_xvfb";
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  ASSERT_FALSE(xdotool.isEmpty()) << "xdotool is not installed";

  shell::ShellServices services;
  MainStandIn main;
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main, kPatienceMs)) << "the main window did not become active";
  ASSERT_TRUE(QTest::qWaitFor([&] { return main.frameGeometry() != main.geometry(); }, kPatienceMs))
      << "the main window was not framed";

  // The user clicks the command button and presses the command key; the window is made larger
  // after that. xdotool has ended, so the X server has sent it all; the window manager resizes the
  // window only after it has let the click through, so once the program knows the new size, the
  // click and the key wait in its queue.
  const QPoint at = main.button_centre();
  const QSize before = main.size();
  QProcess user;
  user.start(xdotool, {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1", "key", "ctrl+i",
                       "windowsize", QString::number(main.winId()), QString::number(before.width() + 40),
                       QString::number(before.height() + 30)});
  ASSERT_TRUE(user.waitForFinished(kPatienceMs) && user.exitStatus() == QProcess::NormalExit && user.exitCode() == 0)
      << "xdotool failed: " << user.readAllStandardError().toStdString();
  ASSERT_TRUE(handle_events_holding_input([&] { return main.size() != before; }))
      << "the window manager did not resize the main window";
  ASSERT_TRUE(main.commands().empty()) << "input ran before the notice";

  main.update();
  const int paintings = main.paintings();
  {
    const auto notice = core::services().wait_notice("BLATTIX Neuindexierung", "Die Indexdateien werden erneuert!");
    EXPECT_TRUE(notice_stands());
    // The other pending events are handled: the main window has been painted.
    EXPECT_GT(main.paintings(), paintings);
    EXPECT_TRUE(main.commands().empty()) << "a command ran while the notice showed: " << main.commands().front();
  }
  // Nothing was lost: both commands run once the notice has gone.
  EXPECT_TRUE(QTest::qWaitFor([&] { return main.commands().size() == 2; }, kPatienceMs))
      << main.commands().size() << " commands ran";
  EXPECT_EQ(main.commands(), (std::vector<std::string>{"Knopf", "Taste"}));
}

}  // namespace
}  // namespace bx::test
