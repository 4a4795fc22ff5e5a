// The main window: greeting time, settings read with their defaults, the question before
// closing, the ordered close with the whole section Config written, and the child windows
// following a minimise and restore.

#include <sys/resource.h>
#include <unistd.h>

#include <QDialog>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "support/change_lock.h"
#include "graphics/devices/memory_device.h"
#include "library/functions/ini_func.h"
#include "library/functions/window_func.h"
#include "platform/sys/file_lock.h"
#include "platform/text/cp1252.h"
#include "shell/main/profile.h"
#include "shell_fixture.h"
#include "support/fake_screen.h"

namespace bx::test {
namespace {

using shell::PROFIL;

// The "key=value" lines of one section of an INI file, in file order.
std::vector<std::string> section_lines(const std::string& file, const std::string& section) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      inside = line == "[" + section + "]";
      continue;
    }
    if (inside && !line.empty()) lines.push_back(line);
  }
  return lines;
}

class MainWindowTest : public ShellTest {
 protected:
  // The greeting picture of a main window shown anew.
  QImage shown_greeting() {
    make_shell().SHOW();
    QApplication::processEvents();
    shell_->canvas().repaint();
    return static_cast<const shell::GreetingCanvas&>(shell_->canvas()).picture();
  }
  void answer_close(bool yes) {
    dialogs.answer = [yes](QDialog& d) {
      d.done(yes ? 1 : 2);
      return d.result();
    };
  }
};

TEST_F(MainWindowTest, GreetingKeepsTheWindowDisabledForItsTime) {
  for (const auto& [setting, rounds] : {std::pair{"T", 40}, std::pair{"F", 5}}) {
    ASSERT_TRUE(library::WRITEINISTRING("Config", "Begruessung", setting, shell::user_ini()));
    make_shell();
    std::vector<bool> enabled_while_waiting;
    clock.start_timer(50, [&] { enabled_while_waiting.push_back(shell_->isEnabled()); });
    const int before = clock.processed;
    shell_->SHOW();
    EXPECT_EQ(clock.processed - before, rounds) << setting;
    ASSERT_FALSE(enabled_while_waiting.empty());
    EXPECT_TRUE(std::none_of(enabled_while_waiting.begin(), enabled_while_waiting.end(), [](bool b) { return b; }));
    EXPECT_TRUE(shell_->isEnabled());
    shell_.reset();
  }
}

TEST_F(MainWindowTest, SettingsReadTheirDefaultsAndOddValues) {
  const std::string ini = shell::user_ini();
  shell::load_profile(ini);
  EXPECT_EQ(PROFIL.nGradient, 15);
  EXPECT_EQ(PROFIL.nGradDir, 7);
  EXPECT_TRUE(PROFIL.lTooltip && PROFIL.lBegruessung && PROFIL.lEndeNachfrage);
  EXPECT_FALSE(PROFIL.lQuadrat);
  EXPECT_EQ(PROFIL.aFarben[3], QColor(153, 204, 153));
  EXPECT_FALSE(PROFIL.cFontName.has_value());
  EXPECT_EQ(PROFIL.cDateiPfadB, home.folder() + "UserData/");

  for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
           {"Farben", "255000010220250235001"}, {"Gradient", "abc"}, {"GradDir", "003"}, {"Quadrat", "T"},
           {"EndeNachfrage", "F"}, {"GraphikFont", "T12Times New Roman"}, {"DateiPfadB", "/no/such/folder/"},
           {"Ansicht", "00100002000060000400"}})
    ASSERT_TRUE(library::WRITEINISTRING("Config", key, value, ini));
  const library::Placement placement = shell::load_profile(ini);
  EXPECT_EQ(placement, (library::Placement{100, 200, 600, 400}));
  EXPECT_EQ(PROFIL.aFarben[0], QColor(255, 0, 10));
  EXPECT_EQ(PROFIL.aFarben[1], QColor(220, 250, 235));
  EXPECT_EQ(PROFIL.aFarben[2], QColor(1, 0, 0));  // digits missing from here on read as 0
  EXPECT_EQ(PROFIL.aFarben[4], QColor(0, 0, 0));
  EXPECT_EQ(PROFIL.nGradient, 0);
  EXPECT_EQ(PROFIL.nGradDir, 3);
  EXPECT_TRUE(PROFIL.lQuadrat);
  EXPECT_FALSE(PROFIL.lEndeNachfrage);
  EXPECT_EQ(PROFIL.cFontName, "Times New Roman");
  EXPECT_EQ(PROFIL.nFontStil, 12);
  EXPECT_EQ(PROFIL.cDateiPfadB, home.folder() + "UserData/");
}

TEST_F(MainWindowTest, CloseWritesTheWholeSectionWithItsDefaults) {
  make_shell().SHOW();
  EXPECT_TRUE(shell::oDrucker.has_value());
  open("WEITERETK25");
  open("BLATTSCHNITT");
  const std::string ansicht = shell::placement_text(library::window_placement(*shell_));
  answer_close(true);
  EXPECT_TRUE(shell_->close());
  EXPECT_EQ(dialogs.runs, 1);
  EXPECT_EQ(section_lines(shell::user_ini(), "Config"),
            (std::vector<std::string>{"Farben=", "Gradient=015", "GradDir=007", "Ansicht=" + ansicht, "Tooltip=T",
                                      "GraphikFont=", "Quadrat=F", "Begruessung=T", "EndeNachfrage=T",
                                      "DateiPfadB=" + home.folder() + "UserData/",
                                      "FensOffen=WEITERETK25 BLATTSCHNITT"}));
  flush_deletes();
  EXPECT_EQ(shell::oShell, nullptr);
  EXPECT_EQ(shell::oMeldung, nullptr);
  EXPECT_FALSE(shell::oDrucker.has_value());
}

TEST_F(MainWindowTest, AStoredPlacementComesBackAndIsStoredUnchanged) {
  const std::string ansicht = "00030000400062000410";
  ASSERT_TRUE(library::WRITEINISTRING("Config", "Ansicht", ansicht, shell::user_ini()));
  for (int run = 1; run <= 2; ++run) {
    make_shell().SHOW();
    EXPECT_EQ(shell::placement_text(library::window_placement(*shell_)), ansicht) << run;
    answer_close(true);
    ASSERT_TRUE(shell_->close());
    EXPECT_EQ(library::GETINISTRING("Config", "Ansicht", shell::user_ini()), ansicht) << run;
    shell_.reset();
    flush_deletes();
  }
}

// The client area holds what it was asked to hold (the coordinate mask) from the first show on;
// the window cannot be made smaller than that.
TEST_F(MainWindowTest, TheClientAreaHoldsWhatItWasAskedToHoldAndCannotShrink) {
  FakeScreen screen;  // room for the whole mask
  shell::WINSHELL& s = make_shell();
  const QSize mask(820, 400);
  s.fit_client_area(mask);
  s.SHOW();
  EXPECT_GE(s.client_area().width(), mask.width());
  EXPECT_GE(s.client_area().height(), mask.height());
  const library::Placement p = library::window_placement(s);
  EXPECT_EQ(QSize(p.width, p.height), s.standard_size()) << "the first start opens at the standard size";

  s.resize(600, 300);
  QCoreApplication::processEvents();
  EXPECT_GE(s.client_area().width(), mask.width());
  EXPECT_GE(s.client_area().height(), mask.height());
}

// A screen lower than the window with the whole mask: the window fits the screen (the mask then
// scrolls) and cannot be made larger than the screen by its minimum size.
TEST_F(MainWindowTest, OnAScreenWithoutRoomForTheMaskTheWindowFitsTheScreen) {
  FakeScreen screen;
  screen.primary = screen.whole = QSize(900, 380);
  shell::WINSHELL& s = make_shell();
  const QSize mask(820, 400);
  s.fit_client_area(mask);
  s.SHOW();
  const library::Placement p = library::window_placement(s);
  EXPECT_TRUE(QRect(0, 0, 900, 380).contains(QRect(p.x, p.y, p.width, p.height)))
      << p.x << " " << p.y << " " << p.width << " " << p.height;
  EXPECT_LT(s.client_area().minimumHeight(), mask.height());
  EXPECT_GE(s.client_area().width(), mask.width()) << "the width has room";
}

// Settings that cannot be stored at the end are not lost in silence: before the program ends, a
// box names the file and the reason, in German.
struct UnwritableCase {
  const char* name;
  // Makes the user's folder refuse the settings until the returned undo runs.
  std::function<void()> (*refuse)(const std::string& folder);
  const char* reason;
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class SettingsNotSaved : public MainWindowTest, public ::testing::WithParamInterface<UnwritableCase> {};

// Whether a box's text names `file` (or a file named after it, as its lock file): whole, or
// shortened in the middle as the box shortens a path too long for its width
// ("/tmp/blattix-h.../blattix.ini"), whose length depends on where the test's scratch folders lie.
bool names_file(const std::string& text, const std::string& file) {
  if (text.find(file) != std::string::npos) return true;
  const std::size_t dots = text.find("...");
  if (dots == std::string::npos) return false;
  const std::size_t start = text.rfind(' ', dots) + 1;  // 0 where no blank comes before
  const std::string head = text.substr(start, dots - start);
  std::string name = "/";
  name.append(file, file.rfind('/') + 1);
  const std::size_t name_at = text.find(name, dots);
  if (head.empty() || name_at == std::string::npos || text.find(' ', dots) < name_at) return false;
  const std::string tail = text.substr(dots + 3, name_at + name.size() - dots - 3);
  return head.size() + tail.size() < file.size() && file.starts_with(head) && file.ends_with(tail);
}

TEST_P(SettingsNotSaved, AreReportedBeforeTheProgramEnds) {
  ASSERT_TRUE(library::WRITEINISTRING("Config", "EndeNachfrage", "F", shell::user_ini()));
  make_shell().SHOW();
  std::vector<std::string> texts;
  dialogs.answer = [&texts](QDialog& d) {
    texts.push_back(box_text(d));
    d.done(1);
    return 1;
  };
  const auto undo = GetParam().refuse(home.folder());
  const bool closed = shell_->close();
  undo();
  EXPECT_TRUE(closed);
  EXPECT_EQ(shell::oShell, nullptr) << "the program ends all the same";
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("Die Einstellungen konnten nicht gespeichert werden!", 0), 0u) << texts[0];
  EXPECT_TRUE(names_file(texts[0], shell::user_ini())) << texts[0];
  EXPECT_NE(texts[0].find(platform::utf8_to_cp1252(GetParam().reason)), std::string::npos) << texts[0];
  EXPECT_EQ(section_lines(shell::user_ini(), "Config"), std::vector<std::string>{"EndeNachfrage=F"});
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, SettingsNotSaved,
    ::testing::Values(
        // A disk that takes no more bytes: the file-size limit of the process stands in for it.
        UnwritableCase{"FullDisk",
                       [](const std::string&) -> std::function<void()> {
                         rlimit old{};
                         getrlimit(RLIMIT_FSIZE, &old);
                         const auto previous = std::signal(SIGXFSZ, SIG_IGN);
                         rlimit limited = old;
                         limited.rlim_cur = 8;
                         setrlimit(RLIMIT_FSIZE, &limited);
                         return [old, previous] {
                           setrlimit(RLIMIT_FSIZE, &old);
                           std::signal(SIGXFSZ, previous);
                         };
                       },
                       "kann nicht geschrieben werden: Datei zu groß"},
        // A folder standing where the settings file is: it cannot be read back and rewritten
        // (a refusal that holds for root too, whom no access right stops).
        UnwritableCase{"FolderInPlaceOfTheFile",
                       [](const std::string&) -> std::function<void()> {
                         const std::filesystem::path ini = shell::user_ini();
                         const std::filesystem::path aside = ini.string() + ".aside";
                         std::filesystem::rename(ini, aside);
                         std::filesystem::create_directory(ini);
                         return [ini, aside] {
                           std::filesystem::remove_all(ini);
                           std::filesystem::rename(aside, ini);
                         };
                       },
                       "keine gewöhnliche Datei"},
        // A settings file that the user made read-only is not replaced (by root neither).
        UnwritableCase{"ReadOnlyFile",
                       [](const std::string&) -> std::function<void()> {
                         const std::filesystem::path ini = shell::user_ini();
                         std::filesystem::permissions(ini, std::filesystem::perms::owner_write,
                                                      std::filesystem::perm_options::remove);
                         return [ini] {
                           std::filesystem::permissions(ini, std::filesystem::perms::owner_write,
                                                        std::filesystem::perm_options::add);
                         };
                       },
                       "kann nicht geschrieben werden: schreibgeschützt"},
        // Another program that holds the settings file's lock and never lets go (stopped in a
        // debugger): the end waits its bounded time for it and then says so.
        UnwritableCase{"LockHeldByAnotherProgram",
                       [](const std::string&) -> std::function<void()> {
                         std::string error;
                         auto held = std::make_shared<std::optional<platform::FileLock>>(
                             bx::test::change_lock(shell::user_ini(), error));
                         EXPECT_TRUE(*held) << error;
                         return [held]() mutable { held.reset(); };
                       },
                       "blattix.ini.lock: ein anderes Programm hält die Sperre"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(MainWindowTest, AnsweringNoKeepsTheProgramRunning) {
  make_shell().SHOW();
  answer_close(false);
  EXPECT_FALSE(shell_->close());
  EXPECT_TRUE(shell_->isVisible());
  EXPECT_EQ(shell::oShell, shell_.get());
  EXPECT_TRUE(section_lines(shell::user_ini(), "Config").empty());
}

TEST_F(MainWindowTest, AWindowThatRefusesToCloseStopsTheShutdown) {
  ASSERT_TRUE(library::WRITEINISTRING("Config", "EndeNachfrage", "F", shell::user_ini()));
  make_shell().SHOW();
  open("BLATTSCHNITT");
  TestWindow* editor = open("STEUER");
  editor->refuse_close = true;
  open("REGELN");
  EXPECT_FALSE(shell_->close());
  flush_deletes();
  EXPECT_EQ(dialogs.runs, 0);  // no question with the setting off
  // Nothing of section Config is written while the program goes on.
  EXPECT_EQ(section_lines(shell::user_ini(), "Config"), std::vector<std::string>{"EndeNachfrage=F"});
  EXPECT_TRUE(shell_->isVisible());
  EXPECT_EQ(shell_->WINGET("STEUER"), editor);
  EXPECT_NE(shell::oMeldung, nullptr);

  editor->refuse_close = false;
  EXPECT_TRUE(shell_->close());
  EXPECT_EQ(shell::oShell, nullptr);
}

TEST_F(MainWindowTest, ChildWindowsFollowMinimiseAndRestore) {
  make_shell().SHOW();
  TestWindow* a = open("BLATTSCHNITT");
  TestWindow* b = open("VIERBLATT");
  a->show();
  b->showMinimized();  // minimised by the user before
  shell_->setWindowState(Qt::WindowMinimized);
  EXPECT_TRUE(a->isMinimized());
  EXPECT_TRUE(b->isMinimized());
  shell_->setWindowState(Qt::WindowNoState);
  EXPECT_FALSE(a->isMinimized());
  EXPECT_FALSE(b->isMinimized());
}

TEST_F(MainWindowTest, GreetingIsDrawnOnceAndTheCaptionNamesTheVersion) {
  make_shell().SHOW();
  EXPECT_EQ(shell_->windowTitle(), QStringLiteral("BLATTIX 23.02"));
  QApplication::processEvents();
  shell_->canvas().repaint();
  EXPECT_TRUE(shell_->greeting_painted());
  const auto* canvas = static_cast<const shell::GreetingCanvas*>(&shell_->canvas());
  const QImage first = canvas->picture();
  EXPECT_FALSE(first.isNull());
  shell_->resize(shell_->width() + 40, shell_->height());
  QApplication::processEvents();
  shell_->canvas().repaint();
  EXPECT_EQ(canvas->picture(), first);  // nothing drawn anew
}

TEST_F(MainWindowTest, GreetingBackgroundIsTheSpotGradientFromGreenToBlack) {
  const QImage picture = shown_greeting();
  ASSERT_FALSE(picture.isNull());
  graphics::GMEMORY reference(graphics::PictureSource{2.0}, picture.width(), picture.height());
  reference.graphics()->SETBACKGROUNDCOLOR(graphics::Color(153, 204, 153)).SETGRADIENTCOLOR(16.0);
  reference.graphics()->PAINTSPOTCANVAS(10.0, 7);
  const QImage wanted = reference.bitmap()->convertToFormat(QImage::Format_RGB32);
  // The texts stand in the middle and at the lower right; the left edge and the top rows show the
  // background alone.
  int differing = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < 8; ++x) differing += picture.pixel(x, y) != wanted.pixel(x, y);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < picture.width(); ++x) differing += picture.pixel(x, y) != wanted.pixel(x, y);
  EXPECT_EQ(differing, 0);
  // The gradient runs from the green toward black.
  EXPECT_EQ(QColor(picture.pixel(0, 0)), QColor(153, 204, 153));
  const int middle = picture.height() / 2;
  EXPECT_LT(qGreen(picture.pixel(picture.width() - 1, middle)), qGreen(picture.pixel(0, middle)) / 2);
}

// The title stands above the centre, the three lines below it (white over black shadows, which
// the gradient has nowhere), and the maker's line at the lower right.
TEST_F(MainWindowTest, GreetingTextsStandWhereTheyBelong) {
  const QImage picture = shown_greeting();
  ASSERT_FALSE(picture.isNull());
  const int w = picture.width();
  const int h = picture.height();
  // White and black pixels in a band of rows (top to bottom) and columns.
  const auto count = [&](int y0, int y1, int x0, int x1, QRgb colour) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) n += (picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
  };
  const QRgb white = qRgb(255, 255, 255);
  const QRgb black = qRgb(0, 0, 0);
  const int title = h / 2 - h / 4;  // world y 0.25 H above the centre
  EXPECT_GT(count(title - 10, title + 10, w / 4, 3 * w / 4, white), 0) << "title";
  EXPECT_GT(count(title - 10, title + 16, w / 4, 3 * w / 4, black), 0) << "title shadow";
  for (const double line : {0.05, -0.05, -0.15}) {
    const int y = h / 2 - static_cast<int>(line * h);
    EXPECT_GT(count(y - 6, y + 6, w / 4, 3 * w / 4, white), 0) << line;
  }
  // The maker's line ends at 0.95 W and 0.1 H above the lower edge.
  const int base = h - h / 10;
  EXPECT_GT(count(base - 20, base, w / 2, w * 95 / 100 + 1, white), 0) << "maker";
  EXPECT_EQ(count(base - 20, base, w * 95 / 100 + 2, w, white), 0) << "nothing right of the maker's line";
  EXPECT_EQ(count(0, h / 10, 0, w, white), 0) << "nothing along the top";
}

}  // namespace
}  // namespace bx::test
