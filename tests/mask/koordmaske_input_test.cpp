// The coordinate mask's own rules, with a computation that fills the record from a small table:
// the input lengths, the highlight, the pending field, Return, the busy flag, success and failure,
// the profile and the appearance.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>
#include <map>

#include "core/current_position/kartenparameter.h"
#include "library/controls/gformpushbutton.h"
#include "library/functions/ini_func.h"
#include "library/statusbar/statusbar2.h"
#include "mask/koordmaske/dtakoordmaske.h"
#include "shell/registry/key_forwarding.h"
#include "mask/mask_fixture.h"
#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "shell/busy_flag.h"
#include "support/position_register.h"
#include "support/qt_app.h"

namespace bx::mask {
namespace {

// One call of the computation. It owns its strings because the arguments are views that may not
// outlive the call.
struct Aufruf {
  std::string feld, wert1, wert2;
  // Memberwise equality lets a test compare a whole call at once. The parentheses around
  // Aufruf{...} in the tests keep the macro from splitting it at its commas.
  bool operator==(const Aufruf&) const = default;
};

// A computation that knows two positions (sheet 5025 and sheet 4933) under a few inputs; any
// other input fails with the field in error, as the core's computation does (a northing of "1"
// is the Gauß-Krüger northing in error).
class FakeRechner {
 public:
  // The call is noted before the lookup, so refused inputs appear in aufrufe too. A known input
  // fills the global record and returns true; any other sets the error globals and returns false,
  // which is all the mask gets to see of a failure.
  bool operator()(std::string_view feld, std::string_view w1, std::string_view w2) {
    aufrufe.push_back({std::string(feld), std::string(w1), std::string(w2)});
    core::LOESCHEN();
    // The key is the edited field and the first value; the second value plays no part in finding a
    // position. True stands for sheet 4933, false for 5025. "GKHOCH:4420000" holds an easting
    // after the northing's name because a pair is handed over easting first.
    static const std::map<std::string, bool> bekannt = {
        {"BLATTNUMMER:5025", false}, {"BLATTNUMMER:4933", true}, {"GKRECHTS:4420000", false},
        {"GKHOCH:4420000", false},   {"GKRECHTS:4400000", true}, {"UTMOST:32612345", false}};
    const auto it = bekannt.find(std::string(feld) + ":" + std::string(w1));
    if (it == bekannt.end()) {
      // For ("GKRECHTS", "1234567", "1") the error goes to GKHOCH although GKRECHTS was edited.
      // With any other second value the edited field itself is named.
      core::cFokusFeld = w2 == "1" ? "GKHOCH" : std::string(feld);
      core::lPositionUngueltig = true;
      return false;
    }
    const bool gotha = it->second;
    core::Kartenparameter& k = core::KARTENPARAMETER;
    k.cBlattNummer1 = gotha ? "4933" : "5025";
    k.cBlattName1 = gotha ? "Gotha" : "Erfurt";
    // The two positions differ in both coordinates as well as in the sheet, so going from one to
    // the other is a real move, while two inputs for the same sheet give exactly equal numbers.
    k.fGkRechts = gotha ? 4400000.0 : 4420000.0;
    k.fGkHoch = gotha ? 5650000.0 : 5646000.0;
    k.cGkRechts = gotha ? "4400000" : "4420000";
    k.cGkHoch = gotha ? "5650000" : "5646000";
    k.cWestHinweis = "Koordinaten passend";
    k.cOstHinweis = "Koord. umgerechnet";
    k.cWestGkRechts = k.cGkRechts;
    k.cOstGkRechts = "5000000";
    k.cUtmRef = "32U PB 00000 00000";
    k.cTkKlein = "L5132  C5130  CC5126";
    // Record texts are in code page 1252, so the umlaut is converted from the UTF-8 literal.
    k.cBundesland = platform::utf8_to_cp1252("Thüringen");
    k.cKreis = "Erfurt";
    k.cRegBez = "nicht vorhanden";
    core::lPositionUngueltig = false;
    return true;
  }
  std::vector<Aufruf> aufrufe;
};

// The mask lives on an open register: its refresh looks up the authority's address.
class KoordMaskeTest : public test::PositionRegister {
 protected:
  // The record, the error state and the busy flag are globals shared by all tests in the program,
  // so each test sets them to a known start.
  KoordMaskeTest() {
    core::LOESCHEN();
    core::lPositionUngueltig = false;
    core::cFokusFeld.clear();
    shell::lBerechnungAktiv = false;
  }
  // One test leaves the busy flag set on purpose; without this, computations in later tests of
  // other fixtures would be dropped.
  ~KoordMaskeTest() override { shell::lBerechnungAktiv = false; }

  // Builds the mask in a shown, active top window so that focus moves as for the user.
  void make_mask() {
    // The lambda goes through this to rechner_, so a test can clear or read the calls while the
    // mask is in use.
    mask_ = std::make_unique<DTAKOORDMASKE>(&top_, host_, [this](auto a, auto b, auto c) { return rechner_(a, b, c); });
    top_.resize(1000, 600);
    top_.show();
    top_.activateWindow();
    QApplication::processEvents();
  }
  QLineEdit& feld(std::string_view name) { return *mask_->edit(name); }
  std::string text(std::string_view name) { return platform::from_qstring(feld(name).text()); }
  // The user clicks into a field, replaces its text and leaves it with Return.
  void tippen(std::string_view name, const char* neu) {
    feld(name).setFocus();
    QApplication::processEvents();
    feld(name).selectAll();
    feld(name).insert(QString::fromUtf8(neu));
  }
  void return_taste(std::string_view name) {
    // The user presses the key in the field and lets it go.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&feld(name), &press);
    QApplication::sendEvent(&feld(name), &release);
    QApplication::processEvents();
  }
  // Base is the palette role behind a field's text, where the mask puts its colour brushes.
  QBrush brush(std::string_view name) { return feld(name).palette().brush(QPalette::Base); }

  QApplication& app_ = test::qt_app();
  // Released keys of text controls reach the window's TASTE, as in the program.
  shell::KeyForwarder keys_;
  test::FakeMaskHost host_;
  FakeRechner rechner_;
  QWidget top_;
  // Declared last and so destroyed first, while the window, host and computation it refers to
  // still exist.
  std::unique_ptr<DTAKOORDMASKE> mask_;
};

TEST_F(KoordMaskeTest, StartsOnSheet5025WithoutAStoredSheetAndShowsIt) {
  make_mask();
  ASSERT_FALSE(rechner_.aufrufe.empty());
  EXPECT_EQ(rechner_.aufrufe.front(), (Aufruf{"BLATTNUMMER", "5025", ""}));
  EXPECT_EQ(text("BLATTNUMMER"), "5025");
  EXPECT_EQ(text("GKRECHTS"), "4420000");
  // The two blanks separate the sheet number from a list of further sheets, which the fake
  // computation leaves empty.
  EXPECT_EQ(text("TKPASSENDE"), "5025  ");
  EXPECT_EQ(mask_->TEXTMERIOST->text(), QStringLiteral("Koord. umgerechnet"));
  // Exactly one filter call, with 1, is expected when the profile holds no filter.
  EXPECT_EQ(host_.filter_calls, std::vector<int>{1});
  EXPECT_TRUE(mask_->FILTER1->isChecked());
  // Filling the fields in a refresh must not count as user input, or Return right after the start
  // would compute from a value nobody typed.
  EXPECT_EQ(mask_->eingabefeld(), nullptr);
  EXPECT_EQ(mask_->markiert(), "") << "the refresh leaves no group highlighted";
  EXPECT_EQ(mask_->geometry(), host_.area);
}

TEST_F(KoordMaskeTest, FullFieldsDropOrOverwriteAsTheCaretSays) {
  make_mask();
  struct Case {
    const char* feld;
    const char* vorher;
    int caret;
    const char* getippt;
    const char* nachher;
    int caret_nachher;
  };
  const Case cases[] = {
      {"GKRECHTS", "3456789", 7, "1", "3456789", 7},        // an 8th digit at the end is ignored
      {"GKRECHTS", "3456789", 2, "0", "3406789", 3},        // inside: replaces the digit after the caret
      {"GKHOCH", "", 0, "123456789012", "1234567", 7},      // a paste keeps the first seven
      {"BLATTNUMMER", "5025", 4, "9", "5025", 4},
      {"ORTSID", "16051000", 8, "1", "16051000", 8},
      {"UTMOST", "32612345", 8, "6", "32612345", 8},
      {"GEOBREITDEZ", "50.123456", 9, "7", "50.123456", 9},
      {"BLATTNAME", "", 0, "Ein sehr langer Blattname mit mehr als zwanzig Zeichen", "Ein sehr langer Blattname mit mehr als zwanzig Zeichen", 54},
  };
  for (const Case& c : cases) {
    QLineEdit& e = feld(c.feld);
    e.setText(QString::fromUtf8(c.vorher));
    // Set after setText, which moves the caret to the end.
    e.setCursorPosition(c.caret);
    e.insert(QString::fromUtf8(c.getippt));
    EXPECT_EQ(e.text(), QString::fromUtf8(c.nachher)) << c.feld << " " << c.getippt;
    EXPECT_EQ(e.cursorPosition(), c.caret_nachher) << c.feld;
  }
}

TEST_F(KoordMaskeTest, TheEditedGroupIsHighlightedAlone) {
  make_mask();
  // A reference to the host's brushes: b[0] is the normal input colour, b[2] the highlight.
  const auto& b = host_.settings_.aFarbPinsel;
  // No focus is set here, so the highlight has to follow from the edit alone.
  feld("GEOLANGGR").insert("1");
  EXPECT_EQ(brush("GEOLANGGR"), b[2]);
  EXPECT_EQ(brush("GEOBREITGR"), b[2]);
  EXPECT_EQ(brush("GKRECHTS"), b[0]);
  feld("GEOBREITGR").insert("1");
  EXPECT_EQ(brush("GEOLANGGR"), b[2]) << "moving within the pair keeps it highlighted";
  EXPECT_EQ(brush("GEOBREITGR"), b[2]);
  feld("BLATTNUMMER").insert("1");
  EXPECT_EQ(brush("GEOLANGGR"), b[0]);
  EXPECT_EQ(brush("GEOBREITGR"), b[0]);
  EXPECT_EQ(brush("BLATTNUMMER"), b[2]);
  EXPECT_EQ(mask_->markiert(), "BLATTNUMMER");
}

TEST_F(KoordMaskeTest, ReturnHandsThePairEastingFirstWhicheverFieldWasEdited) {
  make_mask();
  // Drops the call made at the start, so that the count below covers Return only.
  rechner_.aufrufe.clear();
  tippen("GKRECHTS", "4420000");
  tippen("GKHOCH", "3400000");
  return_taste("GKHOCH");
  ASSERT_EQ(rechner_.aufrufe.size(), 1u);
  // The northing was edited last and gives the call its name, yet the easting still comes first
  // among the values.
  EXPECT_EQ(rechner_.aufrufe[0], (Aufruf{"GKHOCH", "4420000", "3400000"}));
  EXPECT_TRUE(mask_->BUTBERECHNEN_BUTTON->hasFocus());
  EXPECT_EQ(host_.hides, 1) << "the compute button hides the open message boxes";
}

TEST_F(KoordMaskeTest, NothingPendingGivesTheHintAndABusyComputationStartsNothing) {
  make_mask();
  rechner_.aufrufe.clear();
  // Called directly with no field pending, so the hint is the only result.
  mask_->BUTBERECHNEN();
  ASSERT_EQ(fake.hints.size(), 1u);
  EXPECT_EQ(platform::cp1252_to_utf8(fake.hints[0]),
            "Es ist kein Wert für die Berechnung neuer Kartenparameter eingetragen worden!");
  // Leaving early must not keep the flag set, or every later computation would be dropped without
  // a message.
  EXPECT_FALSE(shell::lBerechnungAktiv);

  // The same text as when the field got the focus records nothing either.
  tippen("BLATTNUMMER", "5025");
  return_taste("BLATTNUMMER");
  // The text was replaced by an equal one, so Return does reach the computation's start and gives
  // a second hint, but nothing is handed over.
  EXPECT_EQ(fake.hints.size(), 2u);
  EXPECT_TRUE(rechner_.aufrufe.empty());

  tippen("BLATTNUMMER", "4933");
  // Acts as if another computation were still running.
  shell::lBerechnungAktiv = true;
  return_taste("BLATTNUMMER");
  EXPECT_TRUE(rechner_.aufrufe.empty());
  EXPECT_EQ(fake.hints.size(), 2u) << "dropped without a message";
  // The flag belongs to the running computation, so a dropped request must leave it set.
  EXPECT_TRUE(shell::lBerechnungAktiv);
}

TEST_F(KoordMaskeTest, ReturnWithoutAnEditSinceTheRefreshDoesNothing) {
  make_mask();
  rechner_.aufrufe.clear();
  // The field gets the focus but no edit. Return then gives not even the hint, unlike a field
  // retyped with the same text.
  feld("BLATTNUMMER").setFocus();
  return_taste("BLATTNUMMER");
  EXPECT_TRUE(rechner_.aufrufe.empty());
  EXPECT_TRUE(fake.hints.empty());
}

TEST_F(KoordMaskeTest, AMovedPositionRefreshesAllWindowsAndTheSamePositionNone) {
  make_mask();
  tippen("GKRECHTS", "4400000");
  return_taste("GKRECHTS");
  // The start was sheet 5025 and 4400000 leads to 4933, so the position moved and one refresh is
  // due.
  EXPECT_EQ(host_.refreshes, 1);
  EXPECT_EQ(text("BLATTNAME"), "Gotha");
  // Never typed: the refresh takes it from the record.
  EXPECT_EQ(text("GKHOCH"), "5650000");
  EXPECT_EQ(mask_->eingabefeld(), nullptr);
  EXPECT_FALSE(shell::lBerechnungAktiv);

  // The start position again, from another field: nothing is refreshed and the field stays pending.
  tippen("GKRECHTS", "4420000");
  return_taste("GKRECHTS");
  // 4420000 leads back to 5025, a second move. The UTM input that follows finds 5025 again, so the
  // count stays at 2.
  EXPECT_EQ(host_.refreshes, 2);
  tippen("UTMOST", "32612345");
  return_taste("UTMOST");
  // The second value is empty because the fake computation fills no UTM fields and none was typed.
  EXPECT_EQ(rechner_.aufrufe.back(), (Aufruf{"UTMOST", "32612345", ""}));
  EXPECT_EQ(host_.refreshes, 2);
  EXPECT_EQ(mask_->eingabefeld(), &feld("UTMOST"));
  EXPECT_EQ(text("UTMOST"), "32612345");
}

TEST_F(KoordMaskeTest, AFailureFocusesTheFieldInErrorAndKeepsTheTypedTexts) {
  make_mask();
  // The wrong northing goes in first, so that the easting is the field edited last and the error
  // still names the other one.
  tippen("GKHOCH", "1");
  tippen("GKRECHTS", "1234567");
  return_taste("GKRECHTS");
  EXPECT_EQ(rechner_.aufrufe.back(), (Aufruf{"GKRECHTS", "1234567", "1"}));
  EXPECT_FALSE(mask_->BUTWEITERETK25_BUTTON->isEnabled());
  EXPECT_FALSE(mask_->controls_ein());
  EXPECT_EQ(text("GKRECHTS"), "1234567");
  EXPECT_EQ(text("GKHOCH"), "1");
  EXPECT_EQ(text("BLATTNUMMER"), "5025") << "the other fields keep what they show";
  EXPECT_EQ(host_.refreshes, 0);
  // The mask clears the name once it has moved the focus, so that it cannot affect a later
  // computation.
  EXPECT_TRUE(core::cFokusFeld.empty());
  EXPECT_TRUE(feld("GKHOCH").hasFocus()) << "the failing field of the pair";

  // The next successful computation switches the button on again.
  tippen("GKRECHTS", "4400000");
  return_taste("GKRECHTS");
  EXPECT_TRUE(mask_->BUTWEITERETK25_BUTTON->isEnabled());
}

TEST_F(KoordMaskeTest, ProfileRestoresTheFilterAndTheSheet) {
  struct Case {
    const char* filter;  // nullptr: no key
    const char* blatt;
    int expected_filter;
  };
  // Only "2" restores the second filter; an unknown number, zero, an empty value and a missing key
  // all give 1. An empty sheet counts as a missing one and leads to 5025.
  const Case cases[] = {{"2", "4933", 2}, {"7", nullptr, 1}, {"0", "", 1}, {"", nullptr, 1}, {nullptr, nullptr, 1}};
  for (const Case& c : cases) {
    // A new host for each case keeps entries apart: the second case writes no sheet and expects
    // 5025 although the first wrote 4933.
    test::FakeMaskHost host;
    FakeRechner rechner;
    if (c.filter != nullptr) library::WRITEINISTRING("KoordMaske", "Filter", c.filter, host.ini);
    if (c.blatt != nullptr) library::WRITEINISTRING("KoordMaske", "BlattNummer", c.blatt, host.ini);
    // The mask is declared after the host and the computation, so it is destroyed before them at
    // the end of each pass.
    DTAKOORDMASKE m(nullptr, host, [&](auto a, auto b, auto d) { return rechner(a, b, d); });
    EXPECT_EQ(host.filter, c.expected_filter) << (c.filter ? c.filter : "no key");
    EXPECT_EQ(m.FILTER2->isChecked(), c.expected_filter == 2);
    EXPECT_EQ(m.FILTER1->isChecked(), c.expected_filter == 1);
    const std::string blatt = c.blatt != nullptr && *c.blatt != 0 ? c.blatt : "5025";
    EXPECT_EQ(rechner.aufrufe.front(), (Aufruf{"BLATTNUMMER", blatt, ""}));
  }
}

TEST_F(KoordMaskeTest, ClosingAfterAFailureStoresAnEmptySheetAndTheFilter) {
  make_mask();
  // Set at the host and not through the mask's buttons, so the stored filter has to come from the
  // host.
  host_.ORTSFILTER(2);
  tippen("BLATTNUMMER", "9999");
  return_taste("BLATTNUMMER");
  // Destroying the mask writes the profile, so the entries can only be read after this.
  mask_.reset();
  // Neither the refused 9999 nor the earlier 5025 is kept.
  EXPECT_EQ(library::GETINISTRING("KoordMaske", "BlattNummer", host_.ini), "");
  EXPECT_EQ(library::GETINISTRING("KoordMaske", "Filter", host_.ini), "2");
  // The next start uses 5025 again.
  rechner_.aufrufe.clear();
  make_mask();
  EXPECT_EQ(rechner_.aufrufe.front(), (Aufruf{"BLATTNUMMER", "5025", ""}));
}

TEST_F(KoordMaskeTest, AStartSheetThatFailsLeavesTheMaskEmpty) {
  library::WRITEINISTRING("KoordMaske", "BlattNummer", "0000", host_.ini);
  make_mask();
  // A stored sheet that is refused does not fall back to 5025; that default is for a missing or
  // empty entry.
  EXPECT_EQ(text("BLATTNUMMER"), "");
  EXPECT_EQ(text("TKPASSENDE"), "") << "no first refresh (it would show two blanks)";
  EXPECT_EQ(core::cFokusFeld, "BLATTNUMMER") << "left for the next computation to use";
}

TEST_F(KoordMaskeTest, NewColoursReachEveryFieldTheHighlightAndTheComputeButton) {
  make_mask();
  // Highlights the UTM pair before the colours change, so FARBENNEU has to carry the highlight
  // over to the new brush.
  feld("UTMOST").insert("1");
  // Three clearly different brushes, so that a field given the wrong one cannot pass.
  host_.settings_.aFarbPinsel = {QBrush(QColor(1, 2, 3)), QBrush(QColor(4, 5, 6)), QBrush(QColor(7, 8, 9))};
  host_.settings_.background = QColor(10, 20, 30);
  mask_->FARBENNEU();
  EXPECT_EQ(brush("GKRECHTS"), QBrush(QColor(1, 2, 3)));
  EXPECT_EQ(brush("UTMOST"), QBrush(QColor(7, 8, 9)));
  EXPECT_EQ(brush("UTMNORD"), QBrush(QColor(7, 8, 9)));
  // KREIS and the address box take the second brush, unlike the coordinate fields, which take the
  // first.
  EXPECT_EQ(brush("KREIS"), QBrush(QColor(4, 5, 6)));
  EXPECT_EQ(mask_->BEZUGANSCHRIFT->palette().brush(QPalette::Base), QBrush(QColor(4, 5, 6)));
  EXPECT_EQ(mask_->BUTBERECHNEN_BUTTON->BACKGROUND().color(), QColor(10, 20, 30));
}

TEST_F(KoordMaskeTest, TheBackgroundIsPlainWithoutGradientStrengthAndShadedWithIt) {
  make_mask();
  // Kept as a reference, so the pixel checks after each PAINTNEW read the newly painted image and
  // not an old copy.
  const QImage& img = mask_->screen_image();
  // Two points just inside opposite corners, where shading across the image must give different
  // colours.
  const QPoint a(2, 2), b(img.width() - 3, img.height() - 3);
  host_.settings_.nGradient = 0;
  mask_->PAINTNEW();
  EXPECT_EQ(QColor(img.pixel(a)), host_.settings_.background);
  EXPECT_EQ(QColor(img.pixel(b)), host_.settings_.background);
  host_.settings_.nGradient = 20;
  mask_->PAINTNEW();
  EXPECT_NE(img.pixel(a), img.pixel(b)) << "the spot shades the background from corner to corner";
}

TEST_F(KoordMaskeTest, ToolTipsFollowTheSwitchOnEveryControl) {
  make_mask();
  host_.settings_.lTooltip = false;
  mask_->TOOLTIPNEU();
  // Goes through every registered control, so one that ignored the switch would be reported by its
  // name.
  for (const auto& e : mask_->controls().entries()) EXPECT_TRUE(e.widget->toolTip().isEmpty()) << e.name;
  host_.settings_.lTooltip = true;
  mask_->TOOLTIPNEU();
  EXPECT_EQ(mask_->BUTBERECHNEN_BUTTON->toolTip(), QStringLiteral("Alle Parameter anhand der eingegebenen Werte berechnen"));
  EXPECT_EQ(feld("GKRECHTS").toolTip(), QString::fromUtf8("Gauß-Krüger-Rechtswert (7-stellig)"));
  EXPECT_EQ(mask_->control("BUTBEENDEN")->toolTip(), QStringLiteral("Einstellungen speichern und Programm beenden"));
}

TEST_F(KoordMaskeTest, FilterButtonsAndHelpGoToTheMainWindow) {
  make_mask();
  // click() works as a real click does: it checks the radio button and sends its signal, which has
  // to reach the host.
  mask_->FILTER2->click();
  EXPECT_EQ(host_.filter, 2);
  EXPECT_TRUE(mask_->FILTER2->isChecked());
  mask_->FILTER1->click();
  EXPECT_EQ(host_.filter, 1);
  mask_->control_as<QPushButton>("BUTHILFE")->click();
  EXPECT_EQ(host_.helps, std::vector<std::string>{"a_koordinatenmaske"});
}

TEST_F(KoordMaskeTest, TheDescriptionOfTheControlUnderTheMouseReachesTheStatusBar) {
  test::FakeMaskHost host;
  FakeRechner rechner;
  QMainWindow main;
  auto* bar = new library::STATUSBAR2(&main);
  main.setStatusBar(bar);
  // The main window takes ownership through setCentralWidget, hence no delete. It is declared
  // after the host and the computation, so the mask goes while both still exist.
  auto* m = new DTAKOORDMASKE(&main, host, [&](auto a, auto b, auto d) { return rechner(a, b, d); });
  main.setCentralWidget(m);
  QEvent enter(QEvent::Enter);
  // The enter event is sent by hand, so the result does not depend on where the real mouse is.
  QApplication::sendEvent(m->control("UTMNORD"), &enter);
  EXPECT_EQ(bar->last_text(library::kMessageControl), "UTM-Nordwert (7-stellig)");
}

}  // namespace
}  // namespace bx::mask
