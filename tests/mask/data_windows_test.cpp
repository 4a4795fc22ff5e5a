// The mask's data windows on a small register: the matching-sheets window, the corner
// coordinates text, the addresses of the authorities and the printed data sheet (read back from
// its PDF file with pdftotext).

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <cstdio>

#include "support/fake_child_host.h"
#include "core/geodesy/conversions.h"
#include "core/position/berechnen.h"
#include "core/current_position/kartenparameter.h"
#include "core/register/globals.h"
#include "core/register/servers.h"
#include "library/controls/gtransgroupbox.h"
#include "library/controls/predefined_colours.h"
#include "library/windows/dialog_units.h"
#include "mask/datafenster/anschrift.h"
#include "mask/datafenster/eckkoord.h"
#include "mask/prntext/prntext.h"
#include "mask/weiteretk25/dtaweiteretk25.h"
#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "shell/globals.h"
#include "shell/main/profile.h"
#include "shell/web/maker_site.h"
#include "support/fake_print.h"
#include "support/fake_screen.h"
#include "support/paths.h"
#include "support/pdf_text.h"
#include "support/position_register.h"
#include "support/qt_app.h"

namespace bx::mask {
namespace {

using namespace platform::literals;
using core::KARTENPARAMETER;

// Computes a position into the shared record KARTENPARAMETER, or fills the record by hand, then
// checks what the data windows, the corner text and the printed sheet make of it. The windows read
// the record when they are made and again on AKTUALISIEREN, so each test has to prepare the record
// and the flag lPositionUngueltig first. Expected values come partly from the record itself and
// partly from fixed texts. The record, the flag, the colour profile and the shared printing device
// are globals that outlive a test, so the fixture and the tests put them back.
class NullFrameHost final : public shell::FrameHost {
 public:
  shell::ChildHost& child_host() override { return children; }
  std::string user_ini() const override { return ini; }
  void status_text(std::string_view) override {}
  void show_help(std::string_view) override {}
  // Declared before ini, because members are initialised in order of declaration and ini takes its
  // path from this folder.
  test::TempDir dir;
  std::string ini = dir.folder() + "blattix.ini";
  test::FakeChildHost children;
};

class DataWindowsTest : public test::PositionRegister {
 protected:
  // The order matters: the standard colours are filled in first, then copied to the colours in
  // use, and the brushes are made from that copy. Running this for each test also undoes a brush
  // that an earlier test replaced.
  DataWindowsTest() {
    shell::set_standard_colours();
    shell::PROFIL.aFarben = shell::PROFIL.aFarbenStandard;
    for (std::size_t i = 0; i < 5; ++i) shell::PROFIL.aFarbPinsel[i] = QBrush(shell::PROFIL.aFarben[i]);
  }
  // Some tests set the global flag to true. Left standing, it would make the windows of the next
  // test treat a good position as invalid.
  void TearDown() override {
    core::lPositionUngueltig = false;
    PositionRegister::TearDown();
  }
  // A failed ASSERT leaves this helper and not the calling test, so a test whose later lines
  // depend on the result checks the record again itself. The second value stays empty for fields
  // that need one value, such as a sheet number.
  static void berechnen(std::string_view feld, std::string_view w1, std::string_view w2 = "") {
    ASSERT_TRUE(core::BERECHNEN(feld, w1, w2)) << feld << " " << w1;
  }
  // Brings the field's Unicode text into the narrow encoding of the record's strings, so that both
  // sides of a comparison hold the same bytes.
  static std::string text(const QLineEdit* e) { return platform::from_qstring(e->text()); }

  // Initialised before any window of a test is made, since Qt widgets need an existing
  // QApplication.
  QApplication& app_ = test::qt_app();
  NullFrameHost host_;
};

// ---- matching sheets ----

TEST_F(DataWindowsTest, MatchingSheetsWindowShowsTheFourSheetsOfACorner) {
  berechnen("BLATTNUMMER", "5025");
  ASSERT_FALSE(KARTENPARAMETER.cBlattNummer4.empty()) << "a sheet number gives the sheets at its south-west corner";
  DTAWEITERETK25 w(host_);
  // A reference, so k shows the new values after the second computation below. The strings in
  // expected are copies and keep the first result.
  const core::Kartenparameter& k = KARTENPARAMETER;
  const std::array<std::array<std::string, 4>, 3> expected = {{
      {k.cBlattNummer1, k.cBlattNummer2, k.cBlattNummer3, k.cBlattNummer4},
      {k.cEckGkRechts1, k.cEckGkRechts2, k.cEckGkRechts3, k.cEckGkRechts4},
      {k.cEckUtmNord1, k.cEckUtmNord2, k.cEckUtmNord3, k.cEckUtmNord4},
  }};
  for (int n = 1; n <= 4; ++n) {
    // Sheets count from 1 in the window's interface and from 0 in the arrays.
    const auto i = static_cast<std::size_t>(n - 1);
    EXPECT_EQ(text(w.feld(EckFeld::Nummer, n)), expected[0][i]);
    EXPECT_EQ(text(w.feld(EckFeld::GkRechts, n)), expected[1][i]);
    EXPECT_EQ(text(w.feld(EckFeld::UtmNord, n)), expected[2][i]);
    EXPECT_FALSE(text(w.feld(EckFeld::Name, n)).empty());
  }
  EXPECT_EQ(text(w.feld(EckFeld::GeoLang, 1)), k.cEckGeoLangGr1);
  EXPECT_EQ(text(w.feld(EckFeld::Name, 1)), platform::cp1252_upper(k.cBlattName1)) << "names show in capitals";

  // A point inside one sheet: the groups of sheets 2 to 4 empty again.
  berechnen("GEOLANGGR", "095500.0", "505700.0");
  // Makes sure that the point really lies inside one sheet. On a sheet edge the record could name
  // more sheets, and the emptiness checks below would test nothing.
  ASSERT_TRUE(KARTENPARAMETER.cBlattNummer2.empty());
  // The window still holds the four sheets of the corner, so this call has to clear groups 2 to 4
  // as well as fill group 1.
  w.AKTUALISIEREN();
  EXPECT_EQ(text(w.feld(EckFeld::Nummer, 1)), KARTENPARAMETER.cBlattNummer1);
  // The inner loop turns 0 to kEckFelder - 1 into EckFeld values, which relies on the enumerators
  // being numbered from 0 without gaps.
  for (int n = 2; n <= 4; ++n)
    for (std::size_t f = 0; f < kEckFelder; ++f) EXPECT_TRUE(text(w.feld(static_cast<EckFeld>(f), n)).empty());
}

TEST_F(DataWindowsTest, MatchingSheetsWindowOpenedAfterAFailureIsEmpty) {
  core::LOESCHEN();
  // Planted after LOESCHEN so that the record is not empty. Blank fields then show that the flag
  // decides, not a lack of data.
  KARTENPARAMETER.cBlattNummer1 = "9999";  // never shown: the position is invalid
  core::lPositionUngueltig = true;
  DTAWEITERETK25 w(host_);
  for (int n = 1; n <= 4; ++n)
    for (std::size_t f = 0; f < kEckFelder; ++f) EXPECT_TRUE(text(w.feld(static_cast<EckFeld>(f), n)).empty());
}

// Without a stored placement the window opens at its form's place, 18, 17 in dialog units of its
// form's font, from the upper-left corner of the screen to its frame, with its form's size.
TEST_F(DataWindowsTest, MatchingSheetsWindowWithoutAPlacementOpensAtItsFormsPlace) {
  const test::FakeScreen screen;  // with room for the whole form
  DTAWEITERETK25 w(host_);
  w.show();
  // Lets Qt handle the events of showing the window, so that the frame geometry read below belongs
  // to the shown window.
  QApplication::processEvents();
  // Dialog units depend on the font, so the expected pixels are computed from the form's font and
  // not written down as fixed numbers.
  const library::DialogBaseUnits units = library::dialog_base_units(QFont(QStringLiteral("MS Shell Dlg"), 8));
  const QPoint form_place(library::dialog_x_to_pixels(18, units), library::dialog_y_to_pixels(17, units));
  // The place is compared with the frame, title bar included, while the size below is that of the
  // area inside the frame.
  EXPECT_EQ(w.frameGeometry().topLeft(), form_place);
  EXPECT_EQ(w.size(), w.form_surface().size());
}

TEST_F(DataWindowsTest, MatchingSheetsFormHas85ControlsAndItsColourFieldsLeaveOutUtm) {
  EXPECT_EQ(weiteretk25_controls().size(), 85u);
  // The _cp suffix is needed where a text has letters outside ASCII, as the two umlauts here. The
  // plain literals below are the same bytes in either encoding.
  EXPECT_EQ(DTAWEITERETK25_UI::description_of("GEOBREITECK3"), "Geographische Eckbreite der dritten TK25 (Süd-West-Ecke)"_cp);
  EXPECT_EQ(DTAWEITERETK25_UI::description_of("BLATTNUMMER3"), "Blattnummer der dritten TK25");
  // The blank at the end belongs to the expected text.
  EXPECT_EQ(DTAWEITERETK25_UI::description_of("BLATTNUMMER4"), "Blattnummer der vierten TK25 ");
  // A colour no standard field is expected to have, set before the window is made because the
  // fields take their brushes while it is built.
  shell::PROFIL.aFarbPinsel[1] = QBrush(QColor(1, 2, 3));
  DTAWEITERETK25 w(host_);
  EXPECT_EQ(w.feld(EckFeld::GkHoch, 4)->palette().brush(QPalette::Base), shell::PROFIL.aFarbPinsel[1]);
  // The counterpart to the check above: a UTM field must not follow brush 1, even though the
  // Gauß-Krüger field does.
  EXPECT_NE(w.feld(EckFeld::UtmOst, 1)->palette().brush(QPalette::Base), shell::PROFIL.aFarbPinsel[1]);
}

// Each value's field on the upper line stands directly above its partner on the lower line, in
// every sheet group, and the fields of one value stand in one column down the four groups.
TEST_F(DataWindowsTest, MatchingSheetsFieldsStandInColumns) {
  // The form is enough for the layout, so no host and no computed position are needed.
  DTAWEITERETK25_UI form(nullptr);
  // Each pair is the field on the upper line and the one below it.
  const std::pair<EckFeld, EckFeld> pairs[] = {{EckFeld::Nummer, EckFeld::Name},
                                               {EckFeld::GeoLang, EckFeld::GeoBreit},
                                               {EckFeld::GkRechts, EckFeld::GkHoch},
                                               {EckFeld::UtmOst, EckFeld::UtmNord}};
  for (int n = 1; n <= 4; ++n) {
    for (const auto& [upper, lower] : pairs) {
      SCOPED_TRACE("sheet " + std::to_string(n) + ", field " + std::to_string(static_cast<int>(upper)));
      EXPECT_EQ(form.feld(upper, n)->x(), form.feld(lower, n)->x());
      // Compares each group with group 1, so for n = 1 it holds trivially. Together with the check
      // above it ties the lower fields to the same column too.
      EXPECT_EQ(form.feld(upper, n)->x(), form.feld(upper, 1)->x());
    }
  }
}

// The sheet-group titles are drawn in colour number 4 and the sub-group titles in colour number 1,
// the shades every other form shows for these numbers.
TEST_F(DataWindowsTest, MatchingSheetsGroupTitlesInTheirColourNumbers) {
  DTAWEITERETK25_UI form(nullptr);
  // Draws the box into an image and looks for one pixel of exactly the given shade in the
  // caption's area. Blended pixels at the edges of smoothed letters do not match, so a title needs
  // at least one pixel in its full colour.
  const auto has_pixel_of = [](library::GTRANSGROUPBOX& box, QRgb colour) {
    const QImage image = box.grab().toImage();
    // Cut to the image because pixel() must not be asked for a point outside it. With nothing in
    // common the rectangle is empty, the loops do not run and the answer is false.
    const QRect room = box.caption_room() & image.rect();
    for (int y = room.top(); y <= room.bottom(); ++y)
      for (int x = room.left(); x <= room.right(); ++x)
        if (image.pixel(x, y) == colour) return true;
    return false;
  };
  // Both colours are checked for each title, so a box drawn in the other group's colour fails
  // twice, and a title in some third colour fails the first check.
  for (const char* name : {"GRUPPENFELD16", "GRUPPENFELD9", "GRUPPENFELD7", "GRUPPENFELD10"}) {
    auto& box = *form.controls().get<library::GTRANSGROUPBOX>(name);
    EXPECT_TRUE(has_pixel_of(box, library::kPredefinedColour4)) << name;
    EXPECT_FALSE(has_pixel_of(box, library::kPredefinedColour1)) << name;
  }
  for (const char* name : {"GRUPPENFELD17", "GRUPPENFELD6", "GRUPPENFELD14", "GRUPPENFELD23"}) {
    auto& box = *form.controls().get<library::GTRANSGROUPBOX>(name);
    EXPECT_TRUE(has_pixel_of(box, library::kPredefinedColour1)) << name;
    EXPECT_FALSE(has_pixel_of(box, library::kPredefinedColour4)) << name;
  }
}

// ---- corner coordinates ----

std::vector<std::string> zeilen(const std::string& text) {
  std::vector<std::string> out;
  // Splits at CR LF and keeps empty lines. The rest after the last break is added even when it is
  // empty: "a\r\nb" gives "a" and "b", "a\r\n" gives "a" and "", and an empty text gives one empty
  // line.
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) out.push_back(text.substr(from, at - from));
  out.push_back(text.substr(from));
  return out;
}

// Formats with one decimal, as the corner text shows metres: 3558000.04 becomes "3558000.0".
std::string eins(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

std::string paar(const std::string& a, const std::string& b) {
  std::string s = a;
  // Pads the left value to 20 characters, so the right one starts at index 20. "95000.0" has 7
  // characters and gets 13 blanks. A left value longer than 20 would be cut.
  s.resize(20, ' ');
  return s + b;
}

TEST_F(DataWindowsTest, CornerTextOfSheet5025) {
  berechnen("BLATTNUMMER", "5025");
  const auto text = eckkoord_text(KARTENPARAMETER, false);
  // The text comes as an optional, and the dereference below needs a value in it.
  ASSERT_TRUE(text);
  const std::vector<std::string> z = zeilen(*text);
  ASSERT_GT(z.size(), 20u);
  EXPECT_EQ(z[0], "Es werden Eckkoordinaten der Regelblattschnitte");
  EXPECT_EQ(z[4], "");
  const std::string kopf = "TK25 Blatt 5025 " + KARTENPARAMETER.cBlattName1;
  EXPECT_EQ(std::vector<std::string>(z.begin() + 5, z.begin() + 24),
            (std::vector<std::string>{kopf, "Graduelle Geographische Eckkoordinaten (Bessel)",
                                      paar("oben links", "oben rechts"), paar("95000.0", "100000.0"),
                                      paar("510000.0", "510000.0"), paar("unten links", "unten rechts"),
                                      paar("95000.0", "100000.0"), paar("505400.0", "505400.0"), "", kopf,
                                      "Dezimale Geographische Eckkoordinaten (Bessel)", paar("oben links", "oben rechts"),
                                      paar("9.8333", "10.0000"), paar("51.0000", "51.0000"),
                                      paar("unten links", "unten rechts"), paar("9.8333", "10.0000"),
                                      paar("50.9000", "50.9000"), "", kopf}));
  // Spells the padding out once, so that an error in paar itself cannot hide in both sides of the
  // comparison.
  EXPECT_EQ(z[8], "95000.0" + std::string(13, ' ') + "100000.0");
  // The Gauß-Krüger corners are the core's conversions of the packed corners.
  double r_ul = 0, h_ul = 0, r_ur = 0, h_ur = 0;
  core::GEOTOGK(95000.0, 505400.0, r_ul, h_ul);
  core::GEOTOGK(100000.0, 505400.0, r_ur, h_ur);
  // Two lines below the heading at 23: the heading, the block's title, then the strip.
  EXPECT_EQ(z[25], "Natürlicher Meridianstreifen"_cp);
  EXPECT_EQ(z[30], paar(eins(r_ul), eins(r_ur)));
  EXPECT_EQ(z[31], paar(eins(h_ul), eins(h_ur)));

  // The smaller-scale sections with the corners of their blocks; the text ends on the last
  // UTM line of the TKÜ200 section.
  for (const char* heading : {"TK50 Blatt L5124 Gotha", "TK100 Blatt C5122 Gotha"})
    EXPECT_NE(std::find(z.begin(), z.end(), heading), z.end()) << heading;
  const auto tk50 = std::find(z.begin(), z.end(), "TK50 Blatt L5124 Gotha");
  // The offsets below reach seven lines past the heading, so the section has to be at least that
  // long.
  ASSERT_LT(tk50 + 7, z.end());
  // Offset 3 holds the upper longitudes, 4 the upper latitudes and 7 the lower ones. The block
  // runs from 9°40' to 10°00' and from 50°48' to 51°00', twice the width and twice the height of
  // sheet 5025.
  EXPECT_EQ(tk50[3], paar("94000.0", "100000.0"));
  EXPECT_EQ(tk50[4], paar("510000.0", "510000.0"));
  EXPECT_EQ(tk50[7], paar("504800.0", "504800.0"));
  const auto tk200 = std::find(z.begin(), z.end(), "TKÜ200 Blatt CC5518 Fulda"_cp);
  ASSERT_NE(tk200, z.end());
  // From 8°40' to 10°00' is 80 minutes, the width of eight TK25 sheets.
  EXPECT_EQ(tk200[3], paar("84000.0", "100000.0"));
  EXPECT_EQ(tk200[7], paar("502400.0", "502400.0"));
  EXPECT_NE(text->substr(text->size() - 2), "\r\n");
  // The four sections are TK25, TK50, TK100 and TKÜ200.
  EXPECT_EQ(std::count(z.begin(), z.end(), "UTM-Eckkoordinaten (ETRS89)"), 4) << "one UTM block per section";
  EXPECT_EQ(std::count(z.begin(), z.end(), "Westlicher Meridianstreifen"), 4);
  // The last corner block ends with its caption and two rows of numbers, so the caption is the
  // third line from the end.
  EXPECT_EQ(z[z.size() - 3], paar("unten links", "unten rechts"));
}

TEST_F(DataWindowsTest, CornerTextAcrossAStripBoundaryHasBothStrips) {
  core::LOESCHEN();
  core::Kartenparameter& k = KARTENPARAMETER;
  // Any text will do here: without a right value the text is refused, as the gate test shows.
  k.cGkRechts = "2500000";
  k.cBlattNummer1 = "0000";  // no smaller-scale sheet has a name for it
  k.cBlattName1 = "Grenzblatt";
  k.nBlattNummer1 = 0;
  // A sheet is 10 minutes wide, so its left corners fall into strip 2 around 6° and its right
  // corners into strip 3 around 9°.
  k.fEckGeoLangGr1 = 72500.0;  // 7°25' to 7°35', across 7°30'
  k.fEckGeoBreitGr1 = 500000.0;
  const auto text = eckkoord_text(k, false);
  ASSERT_TRUE(text);
  const std::vector<std::string> z = zeilen(*text);
  // The eight blocks checked further down are these five, the two geographic ones and the UTM one.
  EXPECT_EQ(std::count(z.begin(), z.end(), "Gauß-Krüger-Eckkoordinaten (Bessel)"_cp), 5);
  const auto streifen2 = std::find(z.begin(), z.end(), "Meridianstreifen 2");
  const auto streifen3 = std::find(z.begin(), z.end(), "Meridianstreifen 3");
  const auto osten = std::find(z.begin(), z.end(), "Östlicher Meridianstreifen"_cp);
  ASSERT_NE(streifen2, z.end());
  ASSERT_NE(streifen3, z.end());
  ASSERT_NE(osten, z.end());
  // All corners in strip 2, then all in strip 3; the eastern block repeats strip 3.
  EXPECT_EQ(streifen2[2][0], '2');
  // Column 20 is where the right corner starts. It lies at 7°35', inside strip 3, but in this
  // block it must be expressed in strip 2, and the first digit of a Gauß-Krüger right value is the
  // strip number.
  EXPECT_EQ(streifen2[2].substr(20, 1), "2");
  EXPECT_EQ(streifen3[2][0], '3');
  // Six lines follow a strip's title: a caption and two rows for the upper corners, then the same
  // for the lower ones.
  EXPECT_EQ(std::vector<std::string>(osten + 1, osten + 7), std::vector<std::string>(streifen3 + 1, streifen3 + 7));
  // Eight blocks, each under the sheet's heading; with no smaller-scale sheet the text ends on the
  // last line of the TK25 section's UTM block, without a line break.
  EXPECT_EQ(std::count(z.begin(), z.end(), "TK25 Blatt 0000 Grenzblatt"), 8);
  EXPECT_EQ(std::count(z.begin(), z.end(), "UTM-Eckkoordinaten (ETRS89)"), 1);
  ASSERT_GE(z.size(), 3u);
  EXPECT_EQ(z[z.size() - 3], paar("unten links", "unten rechts"));
  EXPECT_NE(text->substr(text->size() - 2), "\r\n");
}

TEST_F(DataWindowsTest, CornerTextGate) {
  berechnen("BLATTNUMMER", "5025");
  // A copy this time, so fields can be emptied one by one while the global record stays whole for
  // the resets and for the window below.
  core::Kartenparameter k = KARTENPARAMETER;
  // The second argument says that the position is invalid. It refuses the text although the record
  // is complete.
  EXPECT_FALSE(eckkoord_text(k, true));
  k.cGkRechts.clear();
  EXPECT_FALSE(eckkoord_text(k, false));
  // Filled again, so that the missing sheet number alone has to cause the next refusal.
  k = KARTENPARAMETER;
  k.cBlattNummer1.clear();
  EXPECT_FALSE(eckkoord_text(k, false));

  DTAECKKOORD w(host_);
  const std::string shown = w.TextValue();
  EXPECT_EQ(shown, *eckkoord_text(KARTENPARAMETER, false));
  // The record is emptied and marked invalid, the state of a failed computation, before the open
  // window is told to refresh.
  core::LOESCHEN();
  core::lPositionUngueltig = true;
  w.AKTUALISIEREN();
  EXPECT_EQ(w.TextValue(), shown) << "an invalid position keeps the text";
  // A window made in the same state has no earlier text to keep and therefore starts empty.
  DTAECKKOORD empty(host_);
  EXPECT_EQ(empty.TextValue(), "");
}

// ---- addresses ----

TEST_F(DataWindowsTest, AddressesInStateNameOrder) {
  DTAANSCHRIFT w(host_);
  // Adjacent literals join into one before the suffix applies, so _cp converts the whole text,
  // including the middle part without it. Two blank lines separate the states, and the last one
  // ends without a line break.
  EXPECT_EQ(w.TextValue(),
            "Anschriften der Landesvermessungsbehörden:\r\n\r\n\r\n"_cp
            "Bundesland Hessen:\r\nHVBG\r\nSchaperstr. 16\r\n65195 Wiesbaden\r\n\r\nTelefon: 0611 1\r\nTelefax: 0611 2\r\n\r\n\r\n"
            "Bundesland Thüringen:\r\nTLBG\r\nHohenwindenstr. 13a\r\n99086 Erfurt\r\n\r\nTelefon: 0361 1\r\nTelefax: 0361 2"_cp);
  EXPECT_TRUE(w.text_field().isReadOnly());
  // Building the text walks the table of states to its end and leaves it there.
  EXPECT_TRUE(core::oDbLand->eof());
  EXPECT_EQ(core::oDbLand->order(), static_cast<std::size_t>(core::DBLAND::Order::Name))
      << "later walks without an order of their own see the states by name";
}

// ---- data sheet ----

TEST_F(DataWindowsTest, DataSheetRows) {
  core::LOESCHEN();
  DatenblattZeilen leer = datenblatt_zeilen(KARTENPARAMETER);
  EXPECT_EQ(leer.size(), 28u) << "one sheet without place";
  // Even with nothing to show, the row stays and its value is two blanks.
  EXPECT_EQ(leer[14], (std::pair<std::string, std::string>{"Zu den Koordinaten passende TK25:", "  "}));

  berechnen("BLATTNUMMER", "5025");
  core::Kartenparameter& k = KARTENPARAMETER;
  k.cOrtsName = "Erfurt";
  k.cOrtsId = "16051000";
  k.cRegBez = "Mittelthüringen"_cp;
  // 28 rows for the first sheet, 10 for each of the other three and 6 for the place make 64.
  EXPECT_EQ(datenblatt_zeilen(k).size(), 64u) << "four sheets and a full place block";
  // This text stands for a missing district and drops its row, which leaves 63. The sheets before
  // it do not move: the second one still starts at row 28 and the place at row 58.
  k.cRegBez = "nicht vorhanden";
  const DatenblattZeilen rows = datenblatt_zeilen(k);
  EXPECT_EQ(rows.size(), 63u);
  EXPECT_EQ(rows[28].first, "Daten der zweiten passenden TK25");
  EXPECT_EQ(rows[58].first, "Passende Ortschaft und politische Raumordnung");
  EXPECT_EQ(rows.back(), (std::pair<std::string, std::string>{"Bundesland:", k.cBundesland}));

  // Portrait: title on line 1 of 66, row k on line k + 3; the 64th row one line below the grid.
  const DatenblattSeite hoch = datenblatt_seite(1000, 1400, false);
  EXPECT_EQ(hoch.rows_per_page(), 64);
  EXPECT_EQ(hoch.y1, 1400 - 98);
  // The 66 lines have 65 steps between them. With a margin of 98 at top and bottom that is 1204 /
  // 65, which is 18 in whole units.
  EXPECT_EQ(hoch.zeilenhoehe, (1302 - 98) / 65);
  const DatenblattSeite quer = datenblatt_seite(1400, 1000, true);
  EXPECT_EQ(quer.rows_per_page(), 44);
  // The values start in the middle of the printable width: 98 + 1204 / 2 = 700.
  EXPECT_EQ(quer.x_wert, 98 + (1400 - 196) / 2);
}

// Made without a device, the data sheet prints on the program's shared device, which is created
// when it does not exist yet.
TEST_F(DataWindowsTest, DataSheetWithoutADevicePrintsOnTheSharedOne) {
  berechnen("BLATTNUMMER", "5025");
  test::FakePrintService no_printer;
  test::TempDir dir;
  // Dropped first, so that the next PRNTEXT has to create the shared device itself.
  shell::oDrucker.reset();
  {
    // This object ends with the block, but the device it created stays for the settings below.
    const PRNTEXT created;
    EXPECT_TRUE(shell::oDrucker.has_value());
  }
  // Set on the shared device before the second PRNTEXT is made, which is given no device or
  // settings of its own.
  shell::oDrucker->orientation = 2;
  shell::oDrucker->pdf_file = dir.folder() + "geteilt.pdf";
  PRNTEXT printer;
  ASSERT_TRUE(printer.IsValid());
  ASSERT_TRUE(printer.Start());
  // pdftotext delivers UTF-8 while the record holds CP1252, so the text is converted before names
  // with umlauts are searched for.
  const std::string text = platform::utf8_to_cp1252(test::pdf_text(dir.folder() + "geteilt.pdf"));
  // Removes the landscape setting and the file name, which later tests would otherwise find on the
  // shared device.
  shell::oDrucker.reset();
  EXPECT_NE(text.find("BLATTIX - Informationen"), std::string::npos) << text;
  EXPECT_NE(text.find(KARTENPARAMETER.cBlattName1), std::string::npos) << text;
  EXPECT_EQ(test::pdf_info(dir.folder() + "geteilt.pdf", "Pages"), "2") << "landscape, as the shared device";
}

// Four sheets with a full place block, the longest data sheet (64 rows), and one row less: a
// portrait page holds every row above its footer lines; across, the rows continue on a second
// page.
TEST_F(DataWindowsTest, DataSheetOf5025PrintedToPdf) {
  berechnen("BLATTNUMMER", "5025");
  test::FakePrintService no_printer;
  test::TempDir dir;
  // The first name gives 64 rows and the second 63, as its row is left out.
  for (const char* regbez : {"Mittelthüringen", "nicht vorhanden"}) {
    KARTENPARAMETER.cRegBez = platform::utf8_to_cp1252(regbez);
    for (const int orientation : {1, 2}) {
      SCOPED_TRACE(std::string(regbez) + ", orientation " + std::to_string(orientation));
      // A new device for each run, so no orientation or file name carries over from the run
      // before.
      auto device = std::make_shared<platform::PrintingDevice>();
      device->orientation = orientation;
      device->pdf_file = dir.folder() + "datenblatt" + std::to_string(orientation) + "-" +
                         std::to_string(KARTENPARAMETER.cRegBez.size()) + ".pdf";
      PRNTEXT printer(device);
      ASSERT_TRUE(printer.IsValid());
      ASSERT_TRUE(printer.Start());
      const std::string text = platform::utf8_to_cp1252(test::pdf_text(device->pdf_file));
      // A sample from the title, the first sheet, the fourth sheet, the place block and the
      // footer, so a part missing from the print shows up.
      for (const std::string& expected : {std::string("BLATTIX - Informationen"), KARTENPARAMETER.cBlattName1,
                                          KARTENPARAMETER.cEckGkRechts1, KARTENPARAMETER.cEckGeoBreitGr4,
                                          KARTENPARAMETER.cBezugsquelle, std::string("Bundesland:"),
                                          shell::cProgName + " " + shell::cVersion})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
      // Portrait has room for 64 rows, landscape for 44, so both row counts need a second page
      // there.
      EXPECT_EQ(test::pdf_info(device->pdf_file, "Pages"), orientation == 1 ? "1" : "2") << text;
      if (orientation != 1) continue;
      // The last row stands above the footer's maker line.
      const std::size_t land = text.find("Bundesland:");
      // The order in the extracted text stands in for the place on the page: what pdftotext gives
      // earlier is taken to stand higher.
      EXPECT_LT(land, text.find(shell::maker_line())) << text;
    }
  }
}

}  // namespace
}  // namespace bx::mask
