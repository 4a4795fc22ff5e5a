// The register opens behind a notice that lets pending input run, and takes no lock that a run of
// the maintenance mode would wait for. Input given while the notice stands (a close of the main
// window, a menu command, a close of another window, clicks and typing) waits until the opening is
// over: no question or dialog waits for the user meanwhile, and nothing reads the half-open
// register.
// None of it is lost where the register opens, and none of it is carried out where the program
// ends because it did not.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/register/globals.h"
#include "core/register/open_close.h"
#include "library/statusbar/statusbar2.h"
#include "platform/sys/file_lock.h"
#include "shell/main/shell_services.h"
#include "shell_fixture.h"
#include "support/deadline.h"
#include "support/register_fixture.h"

namespace bx::test {
namespace {

namespace fs = std::filesystem;

// A question or dialog, and whether a run could take the register's lock while it waited.
struct Asked {
  std::string text;
  bool lock_free;
  bool operator==(const Asked&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Asked& a) {
  return out << "{" << a.text << (a.lock_free ? ", lock free}" : ", lock held}");
}

class InputDuringTheOpening : public ShellTest {
 protected:
  InputDuringTheOpening() {
    shell::PFADE.cDaten = reg.data().string() + "/";
    shell::PFADE.cIndex = reg.index().string() + "/";  // empty: the opening renews every index file
    std::ofstream(reg.data() / std::string(core::kRegisterLock)).flush();  // a run's lock file
    make_shell().show();
    dialogs.answer = [this](QDialog& d) {
      const std::string text = box_text(d);
      asked.push_back({text.empty() ? d.windowTitle().toStdString() : text, lock_free()});
      d.done(answer);
      return answer;
    };
  }
  ~InputDuringTheOpening() override { core::DBSCHLIESSEN(); }

  // Whether a run of the maintenance mode could take the register's lock now.
  bool lock_free() const {
    platform::FileLock::Failure failure;
    return static_cast<bool>(platform::FileLock::try_lock(reg.data() / std::string(core::kRegisterLock),
                                                          platform::FileLock::Mode::Exclusive, failure));
  }

  // Gives `input` to the program where the notice lets pending events run: while the notice
  // stands (noted in input_behind_notice), the register's lock free all the while.
  void give_while_the_notice_stands(std::function<void()> input) {
    timer = clock.start_timer(1, [this, input = std::move(input)] {
      clock.kill_timer(timer);
      input_behind_notice.push_back(index_notice_stands() && lock_free());
      input();
    });
  }

  RegisterFixture reg;
  shell::ShellServices services;
  std::vector<Asked> asked;
  int answer = 2;  // No
  platform::Clock::TimerId timer = 0;
  std::vector<bool> input_behind_notice;
};

// A close of the main window and a menu command given at the start, while the register opens,
// run once it is open: the command's dialog and then "Programm beenden?" ask with the lock free.
TEST_F(InputDuringTheOpening, CloseAndCommandsOfTheMainWindowWaitUntilTheRegisterIsOpen) {
  give_while_the_notice_stands([this] {
    ASSERT_TRUE(shell_->run_command("HILURHEBERHINWEIS"));
    ASSERT_NE(shell_->windowHandle(), nullptr);
    shell_->windowHandle()->close();  // as the window manager asks for it
  });
  ASSERT_TRUE(shell_->open_register());
  EXPECT_EQ(input_behind_notice, std::vector<bool>{true}) << "the input did not come while the notice stood";
  EXPECT_TRUE(asked.empty()) << asked.front();
  EXPECT_TRUE(shell_->isVisible());

  QApplication::processEvents();
  EXPECT_EQ(asked, (std::vector<Asked>{{"Urheber und Informationen", true}, {"Programm beenden?", true}}));
  // Answered No: the program goes on with its register.
  EXPECT_TRUE(shell_->isVisible());
  EXPECT_EQ(shell::oShell, shell_.get());
  EXPECT_TRUE(core::oDbTk25);

  // Yes ends it, the question asked once more only for this close.
  answer = 1;
  asked.clear();
  give_while_the_notice_stands([this] { shell_->windowHandle()->close(); });
  core::DBSCHLIESSEN();
  for (const auto& entry : fs::directory_iterator(reg.index())) fs::remove(entry.path());
  ASSERT_TRUE(shell_->open_register());
  EXPECT_TRUE(asked.empty());
  QApplication::processEvents();
  EXPECT_EQ(asked, (std::vector<Asked>{{"Programm beenden?", true}}));
  EXPECT_FALSE(shell_->isVisible());
  EXPECT_EQ(shell::oShell, nullptr);
}

// The index files are renewed beside the event loop: while the work holds after an index was
// built, the window handles its events (a timer of the program ticks) and its status bar shows
// that index's progress text behind the notice, the register's lock free; the register's servers take
// their places only once the opening is over, and no progress text is left then.
TEST_F(InputDuringTheOpening, TheWindowHandlesItsEventsWhileTheIndexFilesAreRenewed) {
  using namespace std::chrono_literals;
  struct Seen {
    std::string status_text;
    bool notice;
    bool lock_free;
    bool a_server_in_its_global;
  };
  std::optional<Seen> seen;
  std::atomic<bool> ticked{false};
  const platform::Clock::TimerId ticks = clock.start_timer(1, [&] {
    const std::string text = shell_->status_bar()->message_area();
    if (ticked || !text.starts_with("Index ")) return;
    seen = Seen{text, index_notice_stands(), lock_free(),
                core::oDbTk25 || core::oDbLand || core::oDbLokal || core::oDbTkKl || core::oDbKreis || core::oDbRegBez};
    ticked = true;
  });
  bool opened = false;
  {
    const Deadline deadline("the opening that waits for a tick of the program's timer");
    opened = shell_->open_register({}, [&ticked](core::RegisterTable) {
      while (!ticked) std::this_thread::sleep_for(1ms);
    });
  }
  clock.kill_timer(ticks);
  ASSERT_TRUE(opened);
  ASSERT_TRUE(seen.has_value());
  EXPECT_TRUE(seen->status_text.ends_with(" wird erzeugt...")) << seen->status_text;
  EXPECT_TRUE(seen->notice);
  EXPECT_TRUE(seen->lock_free) << "the opening holds off a run";
  EXPECT_FALSE(seen->a_server_in_its_global) << "a server of the half-open register could be read";
  EXPECT_TRUE(core::oDbTk25 && core::oDbRegBez);
  EXPECT_FALSE(shell_->status_bar()->message_area().starts_with("Index ")) << "the progress text stays";
  EXPECT_FALSE(index_notice_stands());
}

// When the register does not open, the box says that the program ends; what was given meanwhile
// is dropped, and the program ends without a further question.
TEST_F(InputDuringTheOpening, InputGivenBeforeARefusalIsDropped) {
  fs::remove(reg.data() / "KREIS.DBF");
  give_while_the_notice_stands([this] {
    shell_->run_command("HILURHEBERHINWEIS");
    shell_->windowHandle()->close();
  });
  EXPECT_FALSE(shell_->open_register());
  EXPECT_EQ(input_behind_notice, std::vector<bool>{true});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].text.starts_with("Die Datenbank KREIS.DBF konnte nicht gefunden werden!")) << asked[0];
  EXPECT_TRUE(asked[0].lock_free);
  shell_->end_after_failure(false);
  QApplication::processEvents();
  EXPECT_EQ(asked.size(), 1u) << asked.back();
  EXPECT_EQ(shell::oShell, nullptr);
}

// The renewal of the index files reopens the register while the coordinate mask and the other
// windows stand: they take no input meanwhile, and a close asked of one of them is carried out
// once the register is open again.
TEST_F(InputDuringTheOpening, OtherWindowsTakeNoInputWhileTheIndexFilesAreRenewed) {
  ASSERT_TRUE(shell_->open_register());
  TestWindow* window = open("BLATTSCHNITT");
  window->show();
  QPointer<TestWindow> watched(window);
  answer = 1;  // Yes: renew the index files
  bool others_enabled = true;
  give_while_the_notice_stands([&] {
    others_enabled = window->isEnabled() || shell_->client_area().isEnabled();
    window->close();
  });
  shell_->PROINDEXNEU();
  EXPECT_EQ(input_behind_notice, std::vector<bool>{true});
  EXPECT_FALSE(others_enabled);
  ASSERT_FALSE(watched.isNull());
  EXPECT_TRUE(window->isVisible()) << "the close did not wait";
  EXPECT_TRUE(window->isEnabled());
  EXPECT_TRUE(shell_->client_area().isEnabled());

  QApplication::processEvents();
  flush_deletes();
  EXPECT_TRUE(watched.isNull()) << "the close was lost";
  EXPECT_TRUE(core::oDbTk25);
  EXPECT_TRUE(shell_->isVisible());
}

// Typing in the coordinate mask and a click on a button of another window, given while the
// register opens, are carried out once it is open, in their order and with the lock free: the
// keys go to the control that had the keyboard focus, the click to the button clicked.
TEST_F(InputDuringTheOpening, ClicksAndTypingGivenMeanwhileAreCarriedOutInTheirOrder) {
  auto* field = new QLineEdit(&shell_->client_area());  // where the mask's fields stand
  field->show();
  field->setFocus();
  TestWindow* window = open("BLATTSCHNITT");
  auto* button = new QPushButton("OK", window);
  window->show();
  struct Click {
    std::string typed_before;
    bool lock_free;
    bool operator==(const Click&) const = default;
  };
  std::vector<Click> clicks;
  QObject::connect(button, &QPushButton::clicked, [&] { clicks.push_back({field->text().toStdString(), lock_free()}); });

  give_while_the_notice_stands([&] {
    QTest::keyClick(shell_->windowHandle(), '5');
    QTest::keyClick(shell_->windowHandle(), '0');
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(shell_->windowHandle(), '2');
    QTest::keyClick(shell_->windowHandle(), '5');
  });
  ASSERT_TRUE(shell_->open_register());
  EXPECT_EQ(input_behind_notice, std::vector<bool>{true});
  EXPECT_TRUE(clicks.empty()) << "the click was carried out while the register opened";
  EXPECT_EQ(field->text(), "");

  QApplication::processEvents();
  EXPECT_EQ(field->text(), "5025") << "typing was lost";
  EXPECT_EQ(clicks, (std::vector<Click>{{"50", true}})) << "the click was lost or came out of its order";
  EXPECT_EQ(shell_->focusWidget(), field);
}

// After a failed renewal of the index files the program ends: a command given while the notice
// stood is dropped, and nothing but the box of the failure asks.
TEST_F(InputDuringTheOpening, InputGivenBeforeAFailedRenewalIsDropped) {
  ASSERT_TRUE(shell_->open_register());
  fs::remove(reg.data() / "KREIS.DBF");
  answer = 1;  // Yes: renew the index files
  give_while_the_notice_stands([this] { EXPECT_TRUE(shell_->run_command("HILURHEBERHINWEIS")); });
  ASSERT_TRUE(shell_->run_command("PROINDEXNEU"));
  EXPECT_EQ(input_behind_notice, std::vector<bool>{true});
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(asked[1].text.starts_with("Die Datenbank KREIS.DBF konnte nicht gefunden werden!")) << asked[1];

  QApplication::processEvents();
  EXPECT_EQ(asked.size(), 2u) << asked.back();
  EXPECT_EQ(shell::oShell, nullptr);
}

}  // namespace
}  // namespace bx::test
