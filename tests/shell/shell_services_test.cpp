// The core's messages reach the user through the main window's real boxes.

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "library/functions/ini_func.h"
#include "library/functions/window_func.h"
#include "library/statusbar/message_field.h"
#include "library/statusbar/statusbar2.h"
#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "shell/main/profile.h"
#include "shell/main/shell_services.h"
#include "shell/message/dlgmsg.h"
#include "shell_fixture.h"
#include "support/deadline.h"

namespace bx::test {
namespace {

class ShellServicesTest : public ShellTest {
 protected:
  ShellServicesTest() { make_shell(); }
  shell::ShellServices services;
};

// The shown top-level windows with that caption.
long shown_windows(const QString& caption) {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::count_if(windows.begin(), windows.end(),
                       [&caption](const QWidget* w) { return w->isVisible() && w->windowTitle() == caption; });
}

TEST_F(ShellServicesTest, HintsStatusTextsBoxesPointerAndSounds) {
  core::services().hint("Die Blattnummer ist ungültig!");
  ASSERT_NE(shell::oMeldung, nullptr);
  EXPECT_TRUE(shell::oMeldung->hint_box()->isVisible());
  EXPECT_EQ(sound.aliases, std::vector<std::string>{"SystemExclamation"});

  core::services().status(core::StatusKind::Control, "Index tkmenr wird erzeugt...");
  EXPECT_EQ(shell_->status_bar()->last_text(library::kMessageControl), "Index tkmenr wird erzeugt...");
  core::services().status(core::StatusKind::Permanent, "Bereit");
  EXPECT_EQ(shell_->status_bar()->last_text(library::kMessagePermanent), "Bereit");
  // A blank control text takes the control text away: the permanent text shows again.
  EXPECT_EQ(shell_->status_bar()->message_area(), "Index tkmenr wird erzeugt...");
  core::services().status(core::StatusKind::Control, "");
  EXPECT_EQ(shell_->status_bar()->message_area(), "Bereit");

  std::string caption;
  dialogs.answer = [&](QDialog& d) {
    caption = d.windowTitle().toStdString();
    d.done(1);
    return 1;
  };
  core::services().message_box("BLATTIX Service", "Das Programm wird beendet!", core::BoxIcon::Stop, {});
  EXPECT_EQ(dialogs.runs, 1);
  EXPECT_EQ(caption, "BLATTIX Service");

  auto notice_shown = [] { return shown_windows(QStringLiteral("BLATTIX Notiz")); };
  {
    const auto notice = core::services().wait_notice("BLATTIX Notiz", "Datenbanken werden geöffnet");
    EXPECT_EQ(notice_shown(), 1);
  }
  EXPECT_EQ(notice_shown(), 0);

  core::services().pointer(core::Pointer::Hourglass);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  core::services().pointer(core::Pointer::Normal);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  core::services().sound("SystemHand");
  EXPECT_EQ(sound.aliases.back(), "SystemHand");
}

TEST_F(ShellServicesTest, TheNoticeBoxBelongsToTheMainWindow) {
  shell_->show();
  QPointer<QWidget> shown;
  {
    QWidget* box = nullptr;
    const auto notice = core::services().wait_notice("BLATTIX", "Die Indexdateien werden erneuert!");
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == QStringLiteral("BLATTIX")) box = w;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isWindow());
    EXPECT_EQ(box->parentWidget(), shell_.get());
    ASSERT_NE(box->windowHandle(), nullptr);
    EXPECT_EQ(box->windowHandle()->transientParent(), shell_->windowHandle());
    shown = box;
  }
  EXPECT_TRUE(shown.isNull());
  // A notice that outlives the main window ends quietly.
  auto late = core::services().wait_notice("BLATTIX", "Die Indexdateien werden erneuert!");
  shell_.reset();
  late.reset();
}

// Work run aside runs on a thread of its own while the window's thread handles its events (a
// timer of the program ticks there): what the work gives reaches the windows on their thread, in
// its order and before run_aside returns; a status text and a notice that the work waits to see
// shown, and a box whose answer it waits for. What the work throws comes out of run_aside.
TEST_F(ShellServicesTest, WorkRunAsideGoesOnBesideTheWindowsEvents) {
  using namespace std::chrono_literals;
  const std::thread::id window_thread = std::this_thread::get_id();
  std::atomic<bool> text_seen{false};
  std::atomic<bool> notice_seen{false};
  const platform::Clock::TimerId timer = clock.start_timer(1, [&] {
    if (shell_->status_bar()->message_area() == "Index tkmenr wird erzeugt...") text_seen = true;
    if (shown_windows(QStringLiteral("BLATTIX Notiz")) == 1) notice_seen = true;
  });
  std::vector<std::thread::id> box_threads;
  dialogs.answer = [&box_threads](QDialog& d) {
    box_threads.push_back(std::this_thread::get_id());
    d.done(1);
    return 1;
  };
  std::thread::id work_thread;
  {
    const Deadline deadline("work run aside that waits for what the window's thread shows");
    core::services().run_aside([&] {
      work_thread = std::this_thread::get_id();
      core::services().status(core::StatusKind::Control, "Index tkmenr wird erzeugt...");
      while (!text_seen) std::this_thread::sleep_for(1ms);
      {
        const auto notice = core::services().wait_notice("BLATTIX Notiz", "Die Indexdateien werden erneuert!");
        while (!notice_seen) std::this_thread::sleep_for(1ms);
      }
      core::services().message_box("BLATTIX Service", "Die Indexdateien sind erneuert.", core::BoxIcon::Information, {});
      core::services().status(core::StatusKind::Control, "Index tkmename wird erzeugt...");
    });
  }
  clock.kill_timer(timer);
  EXPECT_NE(work_thread, window_thread);
  EXPECT_EQ(box_threads, std::vector<std::thread::id>{window_thread});
  EXPECT_EQ(shell_->status_bar()->message_area(), "Index tkmename wird erzeugt...");
  EXPECT_EQ(shown_windows(QStringLiteral("BLATTIX Notiz")), 0) << "the notice outlived its handle";
  EXPECT_THROW(core::services().run_aside([] { throw std::runtime_error("Lesefehler"); }), std::runtime_error);
}

// A setting that cannot be saved, at the main window's default width: the status bar shows what
// happened and why with the file's name, beside the date and the time, and the whole text with
// the path as the tip. New, it is not hidden by descriptions; it outlasts the time-out and gives
// way to the next text.
TEST_F(ShellServicesTest, AnUnsavedSettingIsReadableInTheStatusBarUntilTheNextText) {
  using namespace platform::literals;
  shell_->SHOW();
  ASSERT_EQ(library::window_placement(*shell_).width, shell::kStandardWidth);
  const std::string ini = shell::user_ini();
  ASSERT_TRUE(library::WRITEINISTRING("BLATTSCHNITT", "Ansicht", "10 10 300 200", ini));
  // Made read-only by the user: not replaced, also for root.
  std::filesystem::permissions(ini, std::filesystem::perms::all, std::filesystem::perm_options::remove);
  std::filesystem::permissions(ini, std::filesystem::perms::owner_read, std::filesystem::perm_options::add);
  EXPECT_FALSE(library::WRITEINISTRING("BLATTSCHNITT", "Ansicht", "20 20 300 200", ini));
  std::filesystem::permissions(ini, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  QApplication::processEvents();

  library::STATUSBAR2& bar = *shell_->status_bar();
  const std::string whole =
      "Einstellung nicht gespeichert: " + ini + std::string(" kann nicht geschrieben werden: schreibgeschützt"_cp);
  EXPECT_EQ(bar.message_area(), whole);
  EXPECT_EQ(bar.shown_kind(), library::kMessageError);
  const library::MessageField& field = bar.message_field();
  const QString shown = field.text();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("Einstellung nicht gespeichert: "))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("blattix.ini kann nicht geschrieben werden: schreibgeschützt")))
      << shown.toStdString();
  EXPECT_LE(field.fontMetrics().horizontalAdvance(shown), field.contentsRect().width());
  const auto* date = bar.findChild<QLabel*>(QStringLiteral("SB_DATE"));
  ASSERT_NE(date, nullptr);
  EXPECT_LT(field.geometry().right(), date->geometry().left());
  EXPECT_EQ(platform::from_qstring(field.toolTip()), whole) << "the tip holds the whole path";

  bar.CONTROLTEXT("Rechtswert eingeben");
  for (int second = 0; second < 30; ++second) bar.timeout_tick();
  EXPECT_EQ(bar.message_area(), whole);
  bar.CONTROLTEXT("Hochwert eingeben");
  EXPECT_EQ(bar.message_area(), "Hochwert eingeben");
}

// The notice of the renewed index files on a real X server with a window manager: its frame
// stands centred over the main window's client area and leaves the menu bar free, wherever the
// main window stands: with its menu bar across the middle of the screen, where a notice centred on
// the screen would cover it, and in the screen's corner. Runs on an X server (ctest
// wait_notice_xvfb starts one); skipped elsewhere.
class WaitNoticeOnAWindowManager : public ShellServicesTest {};

TEST_F(WaitNoticeOnAWindowManager, StandsOverTheClientAreaBelowTheMenuBar) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: ctest wait_notice_xvfb";
  // Whether the window manager has framed a window: its frame reaches above its client area.
  const auto framed = [](const QWidget& w) { return w.frameGeometry().top() < w.geometry().top(); };
  const auto global = [](const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); };
  shell_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shell_.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return framed(*shell_); }, 60000)) << "the main window was not framed";
  const QMenuBar* bar = shell_->menuBar();
  ASSERT_TRUE(bar != nullptr && bar->isVisible());
  const QRect screen = shell_->screen()->availableGeometry();
  const int above_bar = shell_->geometry().top() - shell_->frameGeometry().top() + bar->y() + bar->height() / 2;
  const struct {
    const char* name;
    QPoint at;  // the main window's frame
  } places[] = {
      {"its menu bar across the middle of the screen",
       QPoint(screen.center().x() - shell_->frameGeometry().width() / 2, screen.center().y() - above_bar)},
      {"in the corner of the screen", screen.topLeft()},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    shell_->move(place.at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell_->frameGeometry().topLeft() == place.at; }, 60000))
        << "the main window did not move";
    const QRect menu = global(*bar);
    const QRect client = global(*shell_->centralWidget());
    const auto notice = core::services().wait_notice("BLATTIX", "Die Indexdateien werden erneuert!");
    QWidget* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == QStringLiteral("BLATTIX")) box = w;
    ASSERT_NE(box, nullptr);
    // Where the window manager has put the notice once it has handled the program's requests.
    const auto placed = [&] {
      const QRect frame = box->frameGeometry();
      return framed(*box) && !frame.intersects(menu) && frame.top() >= client.top() &&
             std::abs(frame.center().x() - client.center().x()) <= 1;
    };
    EXPECT_TRUE(QTest::qWaitFor(placed, 60000))
        << "the notice's frame " << box->frameGeometry().x() << "," << box->frameGeometry().y() << " "
        << box->frameGeometry().width() << "x" << box->frameGeometry().height() << ", the menu bar " << menu.x()
        << "," << menu.y() << " " << menu.width() << "x" << menu.height() << ", the client area " << client.x()
        << "," << client.y() << " " << client.width() << "x" << client.height();
  }
}

// The X windows from bottom to top, as the window manager stacks them.
std::vector<WId> stacking_order() {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  if (!xprop.waitForFinished(60000)) return {};
  const QString said = QString::fromLocal8Bit(xprop.readAllStandardOutput());
  std::vector<WId> order;
  for (const QString& id : said.section(u'#', 1).split(u',', Qt::SkipEmptyParts)) {
    bool number = false;
    const WId window = id.trimmed().toULongLong(&number, 16);
    if (number) order.push_back(window);
  }
  return order;
}

// Where `window` stands in `order`, from the bottom; -1 where it does not.
long stacked_at(const std::vector<WId>& order, const QWidget& window) {
  const auto at = std::find(order.begin(), order.end(), window.winId());
  return at == order.end() ? -1 : at - order.begin();
}

// The notice belongs to the main window: a click on the main window's title raises the main
// window above the other windows and leaves the notice above it, not hidden behind it.
TEST_F(WaitNoticeOnAWindowManager, StaysAboveTheMainWindowWhoseTitleIsClicked) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: ctest wait_notice_xvfb";
  const auto framed = [](const QWidget& w) {
    return w.isVisible() && w.frameGeometry().top() < w.geometry().top();
  };
  shell_->move(shell_->screen()->availableGeometry().topLeft());
  shell_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(shell_.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return framed(*shell_); }, 60000)) << "the main window was not framed";
  // A window of its own, shown later, stands above the main window until the click raises it.
  QWidget other;
  other.setWindowTitle(QStringLiteral("Anderes Fenster"));
  other.resize(200, 100);
  other.move(shell_->screen()->availableGeometry().bottomRight() - QPoint(300, 200));
  other.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return framed(other); }, 60000)) << "the other window was not framed";
  const auto notice = core::services().wait_notice("BLATTIX", "Die Indexdateien werden erneuert!");
  QWidget* box = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == QStringLiteral("BLATTIX")) box = w;
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return framed(*box); }, 60000)) << "the notice was not framed";
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const auto order = stacking_order();
        return stacked_at(order, *shell_) >= 0 && stacked_at(order, *shell_) < stacked_at(order, other) &&
               stacked_at(order, *box) >= 0;
      },
      60000))
      << "the other window did not come above the main window, or the notice was not stacked";

  // A click on the middle of the main window's title, where the notice does not reach.
  const QRect frame = shell_->frameGeometry();
  const QPoint title(frame.center().x(), (frame.top() + shell_->geometry().top()) / 2);
  ASSERT_FALSE(box->frameGeometry().contains(title));
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(title.x()),
                                                          QString::number(title.y()), QStringLiteral("click"),
                                                          QStringLiteral("1")}),
            0);
  std::vector<WId> order;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        order = stacking_order();
        return stacked_at(order, *shell_) > stacked_at(order, other);
      },
      60000))
      << "the click did not raise the main window";
  EXPECT_GT(stacked_at(order, *box), stacked_at(order, *shell_)) << "the notice went behind the main window";
}

}  // namespace
}  // namespace bx::test
