/*
 * Tests TEXTBOXMB, a message box with wrapped text, an optional picture and up to eight buttons,
 * together with the layout functions it uses. The first cases call the functions for paragraphs,
 * shortening and wrapping directly with a font measure; the later ones build whole boxes and check
 * their pixel geometry, focus order, painting and results. The fixture replaces modal execution
 * with a fake whose answer function plays the user, so SHOW returns at once. One case does without
 * the fixture and runs the real modal loop.
 */
#include "library/msgbox/textboxmb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "library/controls/caption_room.h"
#include "library/controls/sys_colors.h"
#include "library/msgbox/msg_strings.h"
#include "library/msgbox/textbox_layout.h"
#include "library/text/fast_string.h"
#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "support/fake_ui.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

using namespace platform::literals;

class TextBoxTest : public ::testing::Test {
 protected:
  // The application must exist before the font measure and the boxes are made, hence its place at
  // the top.
  QApplication& app = test::qt_app();
  test::FakeModalDialogs dialogs;
  QFont font{QStringLiteral("Microsoft Sans Serif"), 10};
  // Built from the font above it, so the order of these two members matters. It measures without a
  // widget; checks on a finished box use a measure made from that box's own font instead.
  FontMeasure measure{font};
};

// The two markers in a row produce an empty paragraph between the sentences, which the consent box
// case looks for.
const std::string kConsentText =
    "Die Kartendienste OpenTopoMap, Google Maps und Google Earth werden von ihren Anbietern unter "
    "deren eigenen Nutzungsbedingungen bereitgestellt.<LF><LF>Mit der Nutzung der Kartendienste "
    "erkennen Sie diese Bedingungen an. Sind Sie einverstanden?";

// Six of the eight slots are filled: standard buttons by id and others by caption. Slot numbers
// start at 1 while this array starts at 0, so IDYES is slot 1.
TextBoxArgs consent_box() {
  TextBoxArgs a;
  a.caption = "Nutzungsbedingungen der Kartendienste";
  a.text = kConsentText;
  a.text_width = 400;
  a.button_width = 125;
  a.image = TEXTBOXMB::kQuestionIcon;
  a.buttons = {IDYES, IDNO, std::string("Bedingungen"), std::string("Test Kartendienste"),
               std::string("Test Google Earth"), IDHELP, {}, {}};
  return a;
}

// Reads the order from the buttons' positions and not from their slots, so it shows what a user
// sees. Empty slots return null and are skipped, and sorting the pairs orders them by x first.
std::vector<std::string> captions_left_to_right(const TEXTBOXMB& box) {
  std::vector<std::pair<int, std::string>> found;
  for (int s = 1; s <= 8; ++s)
    if (const QPushButton* b = box.button(s)) found.emplace_back(b->geometry().x(), platform::from_qstring(b->text()));
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& [x, caption] : found) out.push_back(caption);
  return out;
}

// Markers count only when written all in upper or all in lower case, so "<Lf>" stays in the text.
// Blanks around a paragraph are removed, and an empty text still gives one empty paragraph.
TEST_F(TextBoxTest, ParagraphsBreakAtCrLfAndBothLineMarkers) {
  struct Case {
    std::string text;
    std::vector<std::string> paragraphs;
  };
  const std::vector<Case> cases = {
      {"Wort<LF><LF>Wort", {"Wort", "", "Wort"}},
      {"Wort<lf>Wort", {"Wort", "Wort"}},
      {"Wort\r\nWort", {"Wort", "Wort"}},
      {"Wort<Lf>Wort", {"Wort<Lf>Wort"}},
      {"  Wort  ", {"Wort"}},
      {"", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(text_paragraphs(c.text), c.paragraphs) << c.text;
}

TEST_F(TextBoxTest, OverWideWordKeepsItsBeginningAndEndAroundEllipsis) {
  const std::string word = "Donaudampfschifffahrtsgesellschaftskapitaensmuetze";
  for (const int width : {200, 120, 60}) {
    // The case only makes sense if the word really is too wide for the limit in this font.
    ASSERT_GT(measure.width(word), width);
    const std::string shown = shorten_word(word, width, measure);
    const auto dots = shown.find("...");
    ASSERT_NE(dots, std::string::npos) << shown;
    EXPECT_GT(dots, 0u) << shown;
    EXPECT_EQ(word.substr(0, dots), shown.substr(0, dots));
    const std::string end = shown.substr(dots + 3);
    // Whatever stands behind the dots must be the true end of the word. With "Donau...etze", for
    // example, the dots are at 5 and the end is "etze".
    EXPECT_EQ(word.substr(word.size() - end.size()), end);
    EXPECT_LE(measure.width(shown), width) << shown;
    // One character more on each side would not fit.
    const std::string wider = word.substr(0, dots + 1) + "..." + word.substr(word.size() - end.size() - 1);
    EXPECT_GT(measure.width(wider), width) << shown;
  }
}

// The dots are kept even where they are wider than the limit, as with width 0. At most one
// character may follow them, so shortening comes to an end for any word, even one of a single
// letter.
TEST_F(TextBoxTest, ShorteningStopsWhenNothingIsLeftBeforeTheEllipsis) {
  for (const std::string word : {"Kartenblatt", "Blatt", "Ab", "W"})
    for (const int width : {0, 1, 5}) {
      const std::string shown = shorten_word(word, width, measure);
      EXPECT_EQ(shown.substr(0, 3), "...") << word << " " << width;
      EXPECT_LE(shown.size(), 4u) << shown;
    }
}

// Each word keeps a blank behind it, so lines end in a blank, and further lines begin with the
// indent. The checks take these additions away again to compare the words themselves.
TEST_F(TextBoxTest, WrappedLinesFitAndContinuationLinesStartWithTheIndent) {
  const std::string paragraph =
      "Die Blattnummer einer Topographischen Karte besteht aus vier Ziffern, der Zeile und der Spalte";
  const int width = 150;
  const auto lines = wrap_paragraph(paragraph, "  ", width, measure);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 4), "Die ");
  std::string words;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string body = i == 0 ? lines[i] : lines[i].substr(2);
    if (i > 0) {
      EXPECT_EQ(lines[i].substr(0, 2), "  ") << lines[i];
    }
    EXPECT_NE(body.front(), ' ') << lines[i];
    // A line ends only when its next word would not fit; the first word of a further line is
    // measured without the indent.
    if (i + 1 < lines.size()) {
      // Takes the first word of the following line: it starts behind the two blanks of the indent
      // and ends at the next blank.
      const std::string next = lines[i + 1].substr(2, lines[i + 1].find(' ', 2) - 2);
      EXPECT_GT(measure.width(lines[i] + next), width) << lines[i] << "|" << next;
      // The blank at the end is not measured. A further line may be too wide by the width of its
      // indent, as that was not counted when its words were fitted.
      EXPECT_LE(measure.width(lines[i].substr(0, lines[i].size() - 1)), width + measure.width("  ")) << lines[i];
    }
    words += body;
  }
  // Putting the lines together again without indents gives the paragraph plus the blank behind its
  // last word, so no word was lost, doubled or split.
  EXPECT_EQ(words, paragraph + " ");
}

// The lines of a box with an OK button that shows `text`, `text_width` wide (where not given, as
// wide as a box is by default), keeping `paths` whole.
std::vector<std::string> box_lines(const std::string& text, std::optional<int> text_width = std::nullopt,
                                   std::vector<std::string> paths = {}) {
  TextBoxArgs args;
  args.text = text;
  args.text_width = text_width;
  args.paths = std::move(paths);
  args.buttons[0] = IDOK;
  // The box is a temporary that is never shown, as the layout is complete once it is constructed.
  // The lines are returned by value and outlive it.
  return TEXTBOXMB(nullptr, args).box_geometry().lines;
}
// Whether one of the lines holds `path` whole.
bool holds_whole(const std::vector<std::string>& lines, const std::string& path) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(path) != l.npos; });
}

// A path that the text names stays whole on one line of the box, blanks in it or not, wherever
// the words before it end: the line breaks before the path where it does not fit behind them. A
// path wider than the box stands on a line of its own, shortened in its middle.
TEST_F(TextBoxTest, APathStaysWholeOnItsLine) {
  // The literal is split because a hex escape takes in every hex digit that follows: in one piece
  // the b and e of "bersicht" would become part of the number. The text is in single-byte
  // Windows-1252, where \xDC is the letter Ü.
  const std::string path = "/home/anna/Meine Karten/\xDC" "bersicht.pdf";
  const std::string lead = "Die Datei kann nicht geschrieben werden, denn der Ordner ist voll und";
  // Puts ever more words before the path: none at first, then "Die" with cut 3, "Die Datei" with
  // cut 9, and so on up to all but the last word. The path thus starts at many different places in
  // its line, including those where it no longer fits.
  for (std::size_t cut = 0; cut != std::string::npos; cut = lead.find(' ', cut + 1)) {
    const std::string text = lead.substr(0, cut) + " " + path + " ist schreibgesch\xFCtzt.";
    SCOPED_TRACE(text);
    const std::vector<std::string> lines = box_lines(text);
    EXPECT_TRUE(holds_whole(lines, path)) << testing::PrintToString(lines);
    std::string words;
    for (const std::string& line : lines) words += line;
    // Compares the words and not the strings, because wrapping adds blanks of its own at the ends
    // of lines.
    EXPECT_EQ(FASTTOKENWHITEARRAY(words, " ", 100), FASTTOKENWHITEARRAY(text, " ", 100));
  }
  // Ninety letters in a row make the path wider than the default box, so it cannot be kept whole.
  const std::string wide = "/home/anna/" + std::string(90, 'x') + "/Meine Karten/Ende.pdf";
  const std::vector<std::string> lines = box_lines("Der Ordner " + wide + " fehlt.");
  ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
  EXPECT_EQ(lines[0], "Der Ordner ");
  EXPECT_EQ(lines[1].rfind("/home/anna/xx", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("xx...xx"), std::string::npos) << lines[1];
  // Fifteen is the length of "Karten/Ende.pdf". The shortened line ends with the path itself, and
  // the blank inside the path has not split it.
  EXPECT_EQ(lines[1].substr(lines[1].size() - 15), "Karten/Ende.pdf") << lines[1];
  EXPECT_EQ(lines[2], "fehlt. ");
}

// A path that the box was given stands whole on one line whatever words without "/" it holds, as
// does the folder above it; without it the words that hold no "/" are words of their own.
TEST_F(TextBoxTest, AGivenPathStaysWholeWhateverItHolds) {
  // Here "alten", "Karten" and "der" stand between blanks without any "/", so the text alone does
  // not show that they belong to the path. In "/home/anna/Meine Karten/Übersicht.pdf" both pieces
  // hold a "/", which is why the case above needs no given path.
  const std::string folder = "/home/anna/Meine alten Karten der Kartenstelle/register/";
  const std::string text = "Noch kein Register: der Ordner " + folder +
                           " fehlt.\nDas darf, wer in /home/anna/Meine alten Karten der Kartenstelle schreiben darf.";
  const std::vector<std::string> given = box_lines(text, 200, {folder});
  EXPECT_TRUE(holds_whole(given, folder)) << testing::PrintToString(given);
  // The second paragraph names the folder above the given one, without "register/". It must be
  // recognised as part of the given path and kept whole too.
  EXPECT_TRUE(holds_whole(given, "/home/anna/Meine alten Karten der Kartenstelle ")) << testing::PrintToString(given);
  const std::vector<std::string> unknown = box_lines(text, 200, {});
  EXPECT_FALSE(holds_whole(unknown, folder)) << "the box is too narrow to show what it was not given: "
                                       << testing::PrintToString(unknown);
}

// The row of six buttons is wider than the 400 pixels asked for and sets the width of the box. The
// text then wraps at what the picture leaves of the row.
TEST_F(TextBoxTest, SixButtonConsentBoxIsAsWideAsItsButtonRow) {
  TEXTBOXMB box(nullptr, consent_box());
  const auto& g = box.box_geometry();
  ASSERT_NE(box.picture(), nullptr);
  const int icon = box.picture()->width();
  // Six buttons of 125 pixels with gaps of 10 between them; the last gap is taken off again.
  const int row = 6 * (125 + 10) - 10;
  EXPECT_EQ(row, 800);
  EXPECT_EQ(g.wrap_width, row - icon - 10);
  EXPECT_EQ(g.box_width, row - icon - 10);
  // With a picture 32 pixels wide the text gets 800 - 32 - 10 = 758, and the box 758 + 20 + 32 +
  // 10 = 820. The picture's width cancels out, so the box is always the row plus 10 pixels on each
  // side.
  EXPECT_EQ(box.width(), g.wrap_width + 20 + icon + 10);

  const int line_height = FontMeasure(box.text_font(), &box).height("X");
  EXPECT_EQ(g.line_height, line_height);
  EXPECT_EQ(g.text_height, static_cast<int>(g.lines.size()) * line_height);
  // The 65 pixels are 10 above the text, 10 below it and 45 for the band, which itself holds a 25
  // pixel button with 10 above and below.
  EXPECT_EQ(box.height(), g.text_height + 65);
  const FontMeasure box_measure(box.text_font(), &box);
  for (const auto& line : g.lines) EXPECT_LE(box_measure.width(line), g.wrap_width) << line;
  // Holds only while the last paragraph fits on one line, which then leaves the empty paragraph as
  // the line before it.
  EXPECT_EQ(g.lines[g.lines.size() - 2], "") << "the empty paragraph between the two markers";

  // Buttons right-aligned, 10 pixels apart, slot 1 leftmost, 10 pixels above the lower edge.
  EXPECT_EQ(captions_left_to_right(box), (std::vector<std::string>{"Ja", "Nein", "Bedingungen", "Test Kartendienste",
                                                                   "Test Google Earth", "Hilfe"}));
  for (int s = 1; s <= 6; ++s) {
    const QRect r = box.button(s)->geometry();
    EXPECT_EQ(r.size(), QSize(125, 25));
    // QRect::right() is the last column inside the rectangle, hence the added 1. Slot 6 ends 10
    // pixels from the right edge; slot 1 ends at 820 - 10 - 675 = 135 and so begins at 10.
    EXPECT_EQ(r.right() + 1, box.width() - 10 - (6 - s) * 135) << s;
    EXPECT_EQ(r.bottom() + 1, box.height() - 10);
  }
  EXPECT_EQ(box.button(7), nullptr);

  // Text above the band, the icon centred on it at the left.
  EXPECT_EQ(box.text_block()->geometry(), QRect(10 + icon + 10, 10, g.text_width, g.text_height));
  EXPECT_EQ(box.picture()->geometry().x(), 10);
  // Halving odd heights can move a centre by a pixel, so a difference of 1 is allowed.
  EXPECT_LE(std::abs(box.picture()->geometry().center().y() - box.text_block()->geometry().center().y()), 1);
}

// A text that fits into the width of the single 100 pixel button leaves the box at that width.
// Once it does not, the box takes the full default of 400 and not the width of the text: a line
// between 100 and 400 wide still gives 420 with the margins.
TEST_F(TextBoxTest, BoxWidthFollowsTextOrButtonRow) {
  TextBoxArgs narrow;
  narrow.text = "Hallo";
  TEXTBOXMB one_word(nullptr, narrow);
  EXPECT_EQ(one_word.width(), 100 + 20);

  TextBoxArgs wider;
  wider.text = "Ein etwas längerer Satz für die Breite"_cp;
  // The blank is measured as well, because a wrapped line ends with one.
  const int line = measure.width(*wider.text + " ");
  ASSERT_GT(line, 100);
  ASSERT_LT(line, 400);
  TEXTBOXMB one_line(nullptr, wider);
  EXPECT_EQ(one_line.width(), 400 + 20);
}

// 50 is the smallest width accepted. A smaller one is not raised to 50 but replaced by the
// default, so 40 gives 100.
TEST_F(TextBoxTest, ButtonWidthBelowFiftyFallsBackToHundred) {
  struct Case {
    std::optional<int> given;
    int expected;
  };
  for (const Case c : {Case{40, 100}, Case{50, 50}, Case{std::nullopt, 100}, Case{125, 125}}) {
    TextBoxArgs a;
    a.button_width = c.given;
    a.buttons[0] = std::string("OK");
    TEXTBOXMB box(nullptr, a);
    EXPECT_EQ(box.button(1)->width(), c.expected);
  }
}

// A button is at least as wide as its caption: a caption wider than the button width asked for
// widens every button of the row alike, and the row stays right-aligned, 10 pixels apart.
TEST_F(TextBoxTest, EveryButtonHoldsItsWholeCaption) {
  for (const std::optional<int> width : {std::optional<int>(50), std::optional<int>(), std::optional<int>(125)}) {
    TextBoxArgs a = consent_box();
    a.button_width = width;
    TEXTBOXMB box(nullptr, a);
    const int bw = box.button(1)->width();
    // The width asked for is a lower limit; captions may only push it up.
    EXPECT_GE(bw, width.value_or(100));
    for (int s = 1; s <= 6; ++s) {
      const QPushButton& b = *box.button(s);
      SCOPED_TRACE(platform::from_qstring(b.text()));
      // Compares the width the caption needs with the room that the button's style leaves inside
      // its frame.
      EXPECT_LE(caption_width(b), caption_room(b).width());
      EXPECT_EQ(b.width(), bw);
      // The distance between buttons follows the widened width, so all of them must have been
      // widened before they were placed.
      EXPECT_EQ(b.geometry().right() + 1, box.width() - 10 - (6 - s) * (bw + 10));
    }
  }
}

// The focus starts on the leftmost button, which Return presses ("Ja" of the consent box, never
// its "Hilfe"), and the Tab key goes from left to right.
TEST_F(TextBoxTest, ReturnPressesTheLeftmostButtonAndTabGoesRight) {
  // Buttons are created from the highest slot down, so without an explicit order the focus would
  // run from right to left.
  TEXTBOXMB box(nullptr, consent_box());
  box.show();
  QApplication::processEvents();
  EXPECT_EQ(box.focusWidget(), box.button(1));
  // The next stop of the Tab key after each button.
  for (int s = 1; s <= 6; ++s) {
    QWidget* next = box.button(s)->nextInFocusChain();
    while (next != box.button(s) && (next->focusPolicy() & Qt::TabFocus) == 0) next = next->nextInFocusChain();
    // 6 % 6 + 1 is 1, so Tab leads from the last button back to the first.
    EXPECT_EQ(next, box.button(s % 6 + 1)) << s;
  }
  QTest::keyClick(&box, Qt::Key_Return);
  EXPECT_EQ(box.result(), 1);
}

TEST_F(TextBoxTest, EmptyBoxGetsACloseButtonAndMissingTextSaysClick) {
  TextBoxArgs a;
  TEXTBOXMB box(nullptr, a);
  ASSERT_NE(box.button(1), nullptr);
  EXPECT_EQ(box.button(1)->text(), QStringLiteral("Close"));
  EXPECT_EQ(box.button(1)->geometry().right() + 1, box.width() - 10);
  EXPECT_EQ(box.box_geometry().lines, std::vector<std::string>{"Click! "});
  EXPECT_EQ(box.windowTitle(), QString());

  // Stands in for the user: it finds the button by its object name, "BUT" followed by the slot
  // number, presses it and returns what the dialog then holds as its result.
  dialogs.answer = [](QDialog& d) {
    d.findChild<QPushButton*>(QStringLiteral("BUT1"))->click();
    return d.result();
  };
  EXPECT_EQ(box.SHOW().RESULT(), 1);
  // One run shows that SHOW went through the modal hook exactly once.
  EXPECT_EQ(dialogs.runs, 1);
}

// The owner alone, and the arguments in their order with any of them left out.
TEST_F(TextBoxTest, OwnerAloneOrArgumentsInTheirOrder) {
  TEXTBOXMB bare(nullptr);
  EXPECT_EQ(captions_left_to_right(bare), std::vector<std::string>{"Close"});
  EXPECT_EQ(bare.box_geometry().lines, std::vector<std::string>{"Click! "});
  EXPECT_EQ(bare.windowTitle(), QString());

  // The same box as consent_box(), with the arguments in the order caption, text, indent, text
  // width, button width, picture and buttons. The empty string is the indent.
  TEXTBOXMB positional(nullptr, "Nutzungsbedingungen der Kartendienste", kConsentText, "", 400, 125,
                       TEXTBOXMB::kQuestionIcon, IDYES, IDNO, "Bedingungen", "Test Kartendienste",
                       "Test Google Earth", IDHELP);
  const TEXTBOXMB built(nullptr, consent_box());
  EXPECT_EQ(positional.windowTitle(), built.windowTitle());
  EXPECT_EQ(positional.size(), built.size());
  EXPECT_EQ(positional.box_geometry().lines, built.box_geometry().lines);
  EXPECT_EQ(captions_left_to_right(positional), captions_left_to_right(built));
  ASSERT_NE(positional.picture(), nullptr);

  // Caption, text and indent given, the rest left out: default widths, no picture, "Close".
  const std::string words("eins zwei drei vier fünf sechs sieben acht neun zehn elf zwölf "_cp);
  // Three times the words is more than one line of 400 pixels can hold, so there are further lines
  // on which the indent can be seen.
  TEXTBOXMB indented(nullptr, "Hinweis", words + words + words, "  ");
  const auto& lines = indented.box_geometry().lines;
  ASSERT_GT(lines.size(), 1u);
  EXPECT_EQ(indented.picture(), nullptr);
  EXPECT_EQ(captions_left_to_right(indented), std::vector<std::string>{"Close"});
  EXPECT_EQ(indented.button(1)->width(), 100);
  EXPECT_EQ(indented.width(), 400 + 20);
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, 2), "  ") << lines[i];
}

// The result is the slot number and not the place in the row: the button in slot 5 is the second
// one shown and still returns 5.
TEST_F(TextBoxTest, EmptySlotsLeaveNoGapAndEachButtonGivesItsSlot) {
  TextBoxArgs a;
  a.buttons[1] = std::string("Zwei");
  a.buttons[4] = std::string("Fünf"_cp);
  a.buttons[6] = 8;  // no standard button: an empty caption
  for (const int pressed : {2, 5, 7}) {
    TEXTBOXMB box(nullptr, a);
    EXPECT_EQ(captions_left_to_right(box), (std::vector<std::string>{"Zwei", std::string("Fünf"_cp), ""}));
    // Slots 3 and 4 are empty and take no room, so the button of slot 5 starts 10 pixels after
    // that of slot 2.
    EXPECT_EQ(box.button(5)->geometry().left(), box.button(2)->geometry().right() + 1 + 10);
    dialogs.answer = [pressed](QDialog& d) {
      d.findChild<QPushButton*>(QStringLiteral("BUT%1").arg(pressed))->click();
      return d.result();
    };
    EXPECT_EQ(box.SHOW().RESULT(), pressed);
  }
  dialogs.answer = nullptr;  // closed without a button
  TEXTBOXMB box(nullptr, a);
  // 0 cannot be confused with a button, because slots are counted from 1.
  EXPECT_EQ(box.SHOW().RESULT(), 0);
}

TEST_F(TextBoxTest, IconOrBitmapIsShownByItsOwnControlAndDestroyReleasesEverything) {
  QPixmap bitmap(20, 12);
  bitmap.fill(Qt::red);
  struct Case {
    TextBoxImage image;
    bool icon, bitmap;
  };
  // The picture can be an icon id, a bitmap or nothing. The id 0 counts as nothing, just like an
  // empty value.
  for (const Case& c : {Case{TEXTBOXMB::kQuestionIcon, true, false}, Case{bitmap, false, true},
                        Case{std::monostate{}, false, false}, Case{0, false, false}}) {
    TextBoxArgs a;
    a.image = c.image;
    a.buttons[1] = std::string("Zwei");
    a.buttons[5] = std::string("Sechs");
    TEXTBOXMB box(nullptr, a);
    SCOPED_TRACE(std::to_string(c.icon) + std::to_string(c.bitmap));
    EXPECT_EQ(box._OICON().has_value(), c.icon);
    EXPECT_EQ(box._OFIXEDICON() != nullptr, c.icon);
    EXPECT_EQ(box._OBITMAP().has_value(), c.bitmap);
    EXPECT_EQ(box._OFIXEDBITMAP() != nullptr, c.bitmap);
    if (c.bitmap) {
      EXPECT_EQ(box._OFIXEDBITMAP()->size(), bitmap.size());
      EXPECT_FALSE(box.windowIcon().isNull()) << "the question icon stands in the caption";
    }
    // Created from the highest slot to the lowest.
    ASSERT_EQ(box._ABUTTONS().size(), 2u);
    EXPECT_EQ(box._ABUTTONS()[0]->objectName(), QStringLiteral("BUT6"));
    EXPECT_EQ(box._ABUTTONS()[1]->objectName(), QStringLiteral("BUT2"));
    // The band is the lowest 45 pixels over the whole width; the buttons stand on it.
    EXPECT_EQ(box._OBAND(), QRect(0, box.height() - 45, box.width(), 45));

    box.DESTROY();
    EXPECT_TRUE(box._ABUTTONS().empty());
    EXPECT_EQ(box._OTEXT(), nullptr);
    EXPECT_FALSE(box._OICON() || box._OBITMAP());
    EXPECT_EQ(box.picture(), nullptr);
    // The controls have to be gone as soon as DESTROY returns, with no event loop needed to remove
    // them.
    EXPECT_TRUE(box.findChildren<QWidget*>().isEmpty());
  }  // the destructor's second DESTROY finds nothing left to release
}

// Uses no fixture, so no fake stands between SHOW and the real event loop.
TEST(TextBoxModalTest, ShowRunsModallyUntilAButtonEndsTheBox) {
  test::qt_app();
  TextBoxArgs a;
  a.buttons = {IDYES, IDNO, {}, {}, {}, {}, {}, {}};
  TEXTBOXMB box(nullptr, a);
  // Has to be set up before SHOW, which blocks until the box ends. The timer fires inside that
  // modal loop and presses slot 2; without it the test would not return.
  QTimer::singleShot(0, &box, [&box] { box.button(2)->click(); });
  EXPECT_EQ(box.SHOW().RESULT(), 2);
  EXPECT_FALSE(box.isVisible());
}

TEST_F(TextBoxTest, StandardButtonsCarryTheGermanCaptionsWithoutHotKeys) {
  EXPECT_EQ(GETMSGSTRING(IDYES), "Ja");
  EXPECT_EQ(GETMSGSTRING(IDNO), "Nein");
  EXPECT_EQ(GETMSGSTRING(IDOK), "OK");
  EXPECT_EQ(GETMSGSTRING(IDCANCEL), "Abbrechen");
  EXPECT_EQ(GETMSGSTRING(IDHELP), "Hilfe");
  for (const int id : {IDABORT, IDRETRY, IDIGNORE}) {
    EXPECT_FALSE(GETMSGSTRING(id).empty()) << id;
    EXPECT_EQ(GETMSGSTRING(id).find('&'), std::string::npos) << id;
  }
  // An id without a caption gives an empty string and no failure. That is why a slot holding 8
  // becomes a button with an empty caption.
  EXPECT_EQ(GETMSGSTRING(0), "");
  EXPECT_EQ(GETMSGSTRING(8), "");
  EXPECT_EQ(GETMSGSTRING(10), "");
}

// grab() paints the box without showing it. Column 2 lies left of the text, the picture and the
// buttons, which start at 10, so only the background is sampled.
TEST_F(TextBoxTest, BandIsPaintedInTheMenuColourBelowTheWindowColouredText) {
  TEXTBOXMB box(nullptr, consent_box());
  const QImage shot = box.grab().toImage();
  EXPECT_EQ(shot.pixelColor(2, box.height() - 2), sys_color(COLOR_MENU));
  EXPECT_EQ(shot.pixelColor(2, 2), sys_color(COLOR_WINDOW));
  // The band begins at height - 45, so this is the last row above it and fixes the border to the
  // pixel.
  EXPECT_EQ(shot.pixelColor(2, box.height() - 46), sys_color(COLOR_WINDOW));
}

}  // namespace
}  // namespace bx::library
