// The help display: every help topic the program names has its page among the program's help
// pages; the help window shows a topic's page (the contents page for a topic without one),
// follows links between pages and hands web links to the browser; the help commands.

#include <QApplication>
#include <QDialog>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <set>
#include <sstream>

#include "shell/help/help_display.h"
#include "shell/registry/window_kinds.h"
#include "shell_fixture.h"
#include "support/fake_launcher.h"

namespace bx::test {
namespace {

namespace fs = std::filesystem;

// Every topic string ("a_...") written in the program's sources.
std::set<std::string> topics_in_sources() {
  // A set, because the same topic may be written in several places and needs checking only once.
  std::set<std::string> topics;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(BLATTIX_SOURCE_DIR) / "src")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    // Each hit is the position of an opening quote; ++at steps past it, so the next search cannot
    // find the same hit again.
    for (std::size_t at = 0; (at = s.find("\"a_", at)) != std::string::npos; ++at) {
      // Scanning starts behind the three characters "a_ and runs over lower-case letters, digits
      // and underscores. The cast is needed because islower and isdigit are undefined for negative
      // values, which bytes above 127 can be in a plain char.
      std::size_t end = at + 3;
      while (end < s.size() && (std::islower(static_cast<unsigned char>(s[end])) ||
                                std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == '_'))
        ++end;
      // Counts only if the closing quote follows at once and something stands after "a_". For
      // "a_eckkoord" found at 0, end stops at 11 and substr(1, 10) yields the name without its
      // quotes.
      if (end < s.size() && s[end] == '"' && end > at + 3) topics.insert(s.substr(at + 1, end - at - 1));
    }
  }
  return topics;
}

TEST(HelpPages, EveryTopicOfTheProgramHasItsPage) {
  std::set<std::string> topics = topics_in_sources();
  // Topics of the window table are added to those of the scan, so a window kind's topic is checked
  // whichever way it is written in the sources.
  for (const shell::WindowKindInfo& info : shell::kWindowKindTable) topics.emplace(info.help_topic);
  // Two known topics guard the loop below, which would pass without checking anything if the set
  // were empty.
  EXPECT_TRUE(topics.count("a_koordinatenmaske") && topics.count("a_farbeinstellung")) << "the scan finds topics";
  const fs::path pages = fs::path(BLATTIX_SOURCE_DIR) / "data" / "help";
  // EXPECT rather than ASSERT, so one run names every topic whose page is missing.
  for (const std::string& t : topics) EXPECT_TRUE(fs::is_regular_file(pages / (t + ".html"))) << t;
  EXPECT_TRUE(fs::is_regular_file(pages / "index.html"));
  EXPECT_TRUE(fs::is_regular_file(pages / "stichwort.html"));
}

// Gives each test a small help folder of three pages under the test's home folder, written before
// the shell is made. "a_eckkoord" gets no page here, which the test of the contents fallback
// relies on; tests that need more pages write them themselves.
class HelpDisplayTest : public ShellTest {
 protected:
  HelpDisplayTest() {
    fs::create_directories(help);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything reads it.
    std::ofstream(help + "index.html") << "<html><body><a href=\"a_blattschnitt.html\">x</a></body></html>";
    std::ofstream(help + "stichwort.html") << "<html><body>Stichworte</body></html>";
    std::ofstream(help + "a_blattschnitt.html")
        << "<html><body><a href=\"https://example.org/seite\">web</a> <a href=\"index.html\">i</a></body></html>";
    make_shell();
  }
  // Ends in a slash, so a page's path is this string plus the file name, in the very form
  // current_page() is compared with.
  const std::string help = home.folder() + "help/";
  FakeLauncher launcher;
};

// Help asked for from a modal dialog ("Hilfe" of the colour or output dialog) can be used while
// the dialog runs: it takes the mouse, lies above the dialog, and stays open after the dialog.
TEST_F(HelpDisplayTest, HelpFromAModalDialogIsUsableWhileTheDialogRuns) {
  shell::HelpWindow& window = shell_->help_window();
  QDialog dialog(shell_.get());
  int clicks = 0;
  bool above_dialog = false;
  // exec() blocks, so the steps are queued beforehand and run once its event loop turns; accept()
  // at their end lets exec() return.
  QTimer::singleShot(0, &dialog, [&] {
    ASSERT_TRUE(shell::HELPDISPLAY("a_blattschnitt"));
    QApplication::processEvents();
    // A window of the dialog: the window manager keeps it above its dialog.
    above_dialog = window.isWindow() && window.window()->parentWidget() == &dialog;
    QWidget* viewport = window.browser().viewport();
    // Counts the presses that reach the browser's viewport. Returning false passes each event on,
    // so the window still handles it as usual.
    struct Counter : QObject {
      int& n;
      explicit Counter(int& c) : n(c) {}
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) ++n;
        return false;
      }
    } counter(clicks);
    viewport->installEventFilter(&counter);
    // Through the window system, where Qt drops input to windows a modal dialog blocks.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      viewport->mapTo(&window, viewport->rect().center()));
    // The filter is a local object of this callback, so it is taken off again before it goes out
    // of scope.
    viewport->removeEventFilter(&counter);
    dialog.accept();
  });
  dialog.exec();
  EXPECT_TRUE(above_dialog);
  EXPECT_EQ(clicks, 1) << "the help window takes input while the dialog runs";
  EXPECT_TRUE(window.isVisible()) << "the help stays open after the dialog";
  // While the dialog ran it was the help window's parent, and Qt destroys children with their
  // parent. The window must therefore be detached again to outlive the dialog.
  EXPECT_EQ(window.parentWidget(), nullptr);
  EXPECT_EQ(window.current_page(), help + "a_blattschnitt.html");
}

TEST_F(HelpDisplayTest, TopicPagesContentsAndIndexShowInTheHelpWindow) {
  shell::HelpWindow& window = shell_->help_window();
  EXPECT_TRUE(shell::HELPDISPLAY("a_blattschnitt"));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.current_page(), help + "a_blattschnitt.html");
  // The fallback counts as success: the call returns true although the topic has no page of its
  // own.
  EXPECT_TRUE(shell::HELPDISPLAY("a_eckkoord")) << "a topic without a page shows the contents";
  EXPECT_EQ(window.current_page(), help + "index.html");
  EXPECT_TRUE(shell_->run_command("HILHANDBUCHSCHLAGWORT"));
  EXPECT_EQ(window.current_page(), help + "stichwort.html");
  EXPECT_TRUE(shell_->run_command("HILHANDBUCHINDEX"));
  EXPECT_EQ(window.current_page(), help + "index.html");
  // Checked last, so it covers the two topics and both commands above.
  EXPECT_TRUE(launcher.starts.empty()) << "no browser for the program's own pages";
}

TEST_F(HelpDisplayTest, LinksBetweenPagesStayInTheWindowAndWebLinksGoToTheBrowser) {
  shell::HelpWindow& window = shell_->help_window();
  ASSERT_TRUE(window.show_contents());
  // Emitting the browser's signal stands in for the user's click on a link, so no position in the
  // laid-out page has to be found.
  emit window.browser().anchorClicked(QUrl(QStringLiteral("a_blattschnitt.html")));
  EXPECT_EQ(window.current_page(), help + "a_blattschnitt.html");
  emit window.browser().anchorClicked(QUrl(QStringLiteral("https://example.org/seite")));
  EXPECT_EQ(window.current_page(), help + "a_blattschnitt.html");
  // Exactly one start is expected, with the address as its only argument; the link between pages
  // before it must not have started anything.
  EXPECT_EQ(launcher.starts, (std::vector<FakeLauncher::Start>{{"xdg-open", {"https://example.org/seite"}}}));
}

TEST_F(HelpDisplayTest, BackForwardAndHomeMoveThroughThePagesShown) {
  std::ofstream(help + "a_eckkoord.html") << "<html><body><a href=\"a_blattschnitt.html\">b</a></body></html>";
  shell::HelpWindow& window = shell_->help_window();
  EXPECT_FALSE(window.back_button().isEnabled() || window.forward_button().isEnabled()) << "nothing shown yet";
  // Builds the history index, a_blattschnitt, a_eckkoord by three different routes: a direct call,
  // a link and a topic request. The window then stands at the end, so only back is enabled.
  ASSERT_TRUE(window.show_contents());
  emit window.browser().anchorClicked(QUrl(QStringLiteral("a_blattschnitt.html")));
  ASSERT_TRUE(shell::HELPDISPLAY("a_eckkoord"));
  EXPECT_TRUE(window.back_button().isEnabled());
  EXPECT_FALSE(window.forward_button().isEnabled());

  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << "the keys are shortcuts of the active window";
  window.back_button().click();
  EXPECT_EQ(window.current_page(), help + "a_blattschnitt.html");
  EXPECT_TRUE(window.forward_button().isEnabled());
  // The key goes back exactly one page, not once for the button and once for the browser.
  QTest::keyClick(&window.browser(), Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(window.current_page(), help + "index.html");
  EXPECT_FALSE(window.back_button().isEnabled()) << "the first page has nothing before it";
  // Called directly because the disabled button would swallow a click; at the first page the call
  // must change nothing.
  window.go_back();
  EXPECT_EQ(window.current_page(), help + "index.html");

  QTest::keyClick(&window.browser(), Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(window.current_page(), help + "a_blattschnitt.html");
  window.forward_button().click();
  EXPECT_EQ(window.current_page(), help + "a_eckkoord.html");
  EXPECT_FALSE(window.forward_button().isEnabled());

  // Pressed on a_eckkoord, Home adds the contents as a new step instead of jumping back to the
  // first one. Going back therefore leads to a_eckkoord and not to the start of the history.
  QTest::keyClick(&window.browser(), Qt::Key_Home, Qt::AltModifier);
  EXPECT_EQ(window.current_page(), help + "index.html") << "home is the contents page";
  window.go_back();
  EXPECT_EQ(window.current_page(), help + "a_eckkoord.html") << "home is a step of its own";
  EXPECT_TRUE(sound.aliases.empty());
}

TEST_F(HelpDisplayTest, ALinkToAnAnchorOfAnotherPageOpensThePageAtTheAnchor) {
  std::ofstream page(help + "a_regeln.html");
  page << "<html><body>";
  // The many paragraphs make the page much taller than the window, so that reaching the heading at
  // its end takes real scrolling.
  for (int i = 0; i < 200; ++i) page << "<p>Absatz " << i << "</p>";
  page << "<h2 id=\"ende\">Ende</h2><p>Text</p></body></html>";
  // Closing writes out what the stream still buffers; the browser reads the file while this object
  // is alive.
  page.close();
  shell::HelpWindow& window = shell_->help_window();
  ASSERT_TRUE(window.show_contents());
  emit window.browser().anchorClicked(QUrl(QStringLiteral("a_regeln.html#ende")));
  EXPECT_EQ(window.current_page(), help + "a_regeln.html");
  QScrollBar& scroll = *window.browser().verticalScrollBar();
  // A page that fits the window would have maximum 0 and fail here too, as 0 > 0 is false.
  EXPECT_GT(scroll.value(), scroll.maximum() / 2) << "scrolled down to the anchor";
  // Leaves the scrolled page first, so that the next link is a real change of page and not a
  // request for the one already shown.
  window.go_home();
  emit window.browser().anchorClicked(QUrl(QStringLiteral("a_regeln.html")));
  EXPECT_EQ(window.browser().verticalScrollBar()->value(), 0) << "without an anchor the page opens at its top";
}

TEST_F(HelpDisplayTest, WithoutPagesOrMainWindowTheRequestSounds) {
  // Takes away the contents page as well, so the request has nothing to fall back on and must
  // return false.
  fs::remove_all(help);
  EXPECT_FALSE(shell::HELPDISPLAY("a_blattschnitt"));
  // Destroys the main window; HELPDISPLAY is a free function and can still be called without it.
  shell_.reset();
  EXPECT_FALSE(shell::HELPDISPLAY("a_blattschnitt"));
  // One sound for each of the two refused requests, the same in both situations.
  EXPECT_EQ(sound.aliases, (std::vector<std::string>{"SystemExclamation", "SystemExclamation"}));
}

TEST_F(HelpDisplayTest, ContextHelpGoesToTheActiveWindowOrTheMask) {
  TestWindow mask("MASKE", nullptr);
  shell::oKoordMaske = &mask;
  EXPECT_TRUE(shell_->run_command("HILHANDBUCHSENSITIV"));
  EXPECT_EQ(mask.calls["HILHANDBUCHSENSITIV"], 1) << "no child window open";
  TestWindow* sheet = open("BLATTSCHNITT");
  // Set by hand, so the test does not depend on the window system activating the sheet.
  shell::oAktivesSubfenster = sheet;
  shell_->HILHANDBUCHSENSITIV();
  EXPECT_EQ(sheet->calls["HILHANDBUCHSENSITIV"], 1);
  // Still 1 from the first request: an active child window gets the call instead of the mask, not
  // in addition to it.
  EXPECT_EQ(mask.calls["HILHANDBUCHSENSITIV"], 1);
  // The global points to a local object, so it is cleared before mask goes out of scope and the
  // fixture is torn down.
  shell::oKoordMaske = nullptr;
}

}  // namespace
}  // namespace bx::test
