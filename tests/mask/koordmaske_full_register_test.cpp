// The coordinate mask on the whole register built from the public sources, with the core's own
// computation: the start sheet, a pair in the neighbouring strip, a refused input, a prefix list
// and the place filter restored at start.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

#include "core/lookup/lookups.h"
#include "core/position/berechnen.h"
#include "core/current_position/kartenparameter.h"
#include "core/register/globals.h"
#include "core/register/open_close.h"
#include "library/functions/ini_func.h"
#include "mask/koordmaske/dtakoordmaske.h"
#include "shell/registry/key_forwarding.h"
#include "mask/mask_fixture.h"
#include "platform/qt/qtext.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"
#include "platform/trafo/trafolib.h"
#include "shell/dialogs/dlgliste.h"
#include "support/fake_services.h"
#include "support/fake_ui.h"
#include "support/full_register.h"
#include "support/register_fixture.h"
#include "support/qt_app.h"

namespace bx::mask {
namespace {

using core::KARTENPARAMETER;

// Each test builds the mask itself through make_mask, after the register is open and after any
// profile entries it wants the constructor to read. Input then runs as for a user: tippen changes
// a field, return_taste starts the computation, and the test reads the fields, the global record
// KARTENPARAMETER and the hints collected in ui_.
class KoordMaskeFullRegister : public ::testing::Test {
 protected:
  void SetUp() override {
    test::open_full_register();
    // A skip or a fatal failure inside the helper only leaves the helper, so it has to be asked
    // for here. TearDown runs even then, and with opened_ still false it does not close a register
    // that was never opened.
    if (IsSkipped() || HasFatalFailure()) return;
    opened_ = true;
  }
  void TearDown() override {
    // The mask is destroyed while the register is still open. Left to the fixture's own
    // destruction, it would go only after close_register.
    mask_.reset();
    if (!opened_) return;
    test::close_register();
    // The name of a field in error is a global and would otherwise reach the next test.
    core::cFokusFeld.clear();
  }
  void make_mask() {
    // The mask is a child of top_ but is owned by the unique_ptr. This works because a child
    // deleted first removes itself from its parent, so top_ does not delete it again.
    mask_ = std::make_unique<DTAKOORDMASKE>(&top_, host_, [](auto a, auto b, auto c) { return core::BERECHNEN(a, b, c); });
    top_.resize(1000, 600);
    top_.show();
    // Qt gives keyboard focus only in the active window; without this and the event loop run
    // below, hasFocus would stay false.
    top_.activateWindow();
    QApplication::processEvents();
  }
  // The focus comes before the change because the mask compares a field with the text it had on
  // getting the focus. With everything selected, insert replaces the old text instead of adding to
  // it.
  void tippen(std::string_view name, const std::string& text) {
    QLineEdit& e = *mask_->edit(name);
    e.setFocus();
    QApplication::processEvents();
    e.selectAll();
    e.insert(platform::to_qstring(text));
  }
  // sendEvent delivers each key at once, and processEvents then runs whatever the handlers have
  // posted. The release is needed as well as the press, since it is what keys_ passes on.
  void return_taste(std::string_view name) {
    // The user presses the key in the field and lets it go.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(mask_->edit(name), &press);
    QApplication::sendEvent(mask_->edit(name), &release);
    QApplication::processEvents();
  }
  std::string text(std::string_view name) { return platform::from_qstring(mask_->edit(name)->text()); }

  // Comes before the widget members because a QWidget may only be built once a QApplication
  // exists.
  QApplication& app_ = test::qt_app();
  // Released keys of text controls reach the window's TASTE, as in the program.
  shell::KeyForwarder keys_;
  test::FakeServices ui_;
  test::FakeModalDialogs modal_;
  test::FakeMaskHost host_;
  QWidget top_;
  std::unique_ptr<DTAKOORDMASKE> mask_;
  bool opened_ = false;
};

TEST_F(KoordMaskeFullRegister, Sheet5025FillsEveryFieldFromTheRecord) {
  make_mask();
  const core::Kartenparameter& k = KARTENPARAMETER;
  // The comparisons below are about this sheet, so the test stops if the start led elsewhere.
  ASSERT_EQ(k.cBlattNummer1, "5025");
  // Pairs each field name with the record string it must show; pointers keep the table free of
  // copies.
  const std::pair<const char*, const std::string*> felder[] = {
      {"GKRECHTS", &k.cGkRechts},         {"GKHOCH", &k.cGkHoch},           {"GEOLANGGR", &k.cGeoLangGr},
      {"GEOBREITGR", &k.cGeoBreitGr},     {"GEOLANGDEZ", &k.cGeoLangDez},   {"GEOBREITDEZ", &k.cGeoBreitDez},
      {"UTMOST", &k.cUtmOst},             {"UTMNORD", &k.cUtmNord},         {"BLATTNUMMER", &k.cBlattNummer1},
      {"BLATTNAME", &k.cBlattName1},      {"ORTSNAME", &k.cOrtsName},       {"ORTSID", &k.cOrtsId},
      {"GKRECHTSWEST", &k.cWestGkRechts}, {"GKHOCHWEST", &k.cWestGkHoch},   {"GKRECHTSOST", &k.cOstGkRechts},
      {"GKHOCHOST", &k.cOstGkHoch},       {"UTMMELDE", &k.cUtmRef},         {"TKKLEIN", &k.cTkKlein},
      {"BUNDESLAND", &k.cBundesland},     {"KREIS", &k.cKreis},             {"REGBEZ", &k.cRegBez},
  };
  for (const auto& [name, wert] : felder) {
    // Checked first because an empty field would equal an empty record string and prove nothing.
    EXPECT_FALSE(wert->empty()) << name;
    EXPECT_EQ(text(name), *wert) << name;
  }
  EXPECT_EQ(text("TKPASSENDE"), "5025  " + k.cWeitereTk25);
  EXPECT_EQ(platform::from_qstring(mask_->TEXTMERIWEST->text()), k.cWestHinweis);
  EXPECT_EQ(platform::from_qstring(mask_->TEXTMERIOST->text()), k.cOstHinweis);
  QString address = platform::to_qstring(core::ADRESSEAUSNUMMER("5025"));
  // The register's address has CR LF line ends, while toPlainText gives back a single LF, so the
  // expected text is brought to that form.
  address.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  EXPECT_FALSE(address.isEmpty());
  EXPECT_EQ(mask_->BEZUGANSCHRIFT->toPlainText(), address);
  // The record agrees with the register's own answers.
  EXPECT_EQ(k.cBlattName1, core::NAMEAUSNUMMER("5025"));
  // The place id carries its region in its leading digits: an id such as 16051000 gives "16" for
  // the Bundesland and "16051" for the Kreis.
  EXPECT_EQ(k.cBundesland, core::LANDAUSID(k.cOrtsId.substr(0, 2)));
  EXPECT_EQ(k.cKreis, core::KREISAUSID(k.cOrtsId.substr(0, 5)));
  EXPECT_TRUE(mask_->BUTWEITERETK25_BUTTON->isEnabled());
  EXPECT_TRUE(ui_.hints.empty());
}

TEST_F(KoordMaskeFullRegister, APairInTheNeighbouringStripShowsTheHintAndTheNaturalStrip) {
  make_mask();
  // A copy, not a reference, because the computation started by Return overwrites the global
  // record.
  const core::Kartenparameter vorher = KARTENPARAMETER;
  // The first digit of a Gauß-Krüger easting is the number of its strip. If both began alike, the
  // typed pair would not lie in a neighbouring strip and no conversion would be due.
  ASSERT_NE(vorher.cOstGkRechts.substr(0, 1), vorher.cGkRechts.substr(0, 1)) << "the eastern strip is another one";
  tippen("GKRECHTS", vorher.cOstGkRechts);
  tippen("GKHOCH", vorher.cOstGkHoch);
  return_taste("GKHOCH");
  ASSERT_EQ(ui_.hints.size(), 1u);
  // Hints arrive in code page 1252 and the literal is UTF-8, so the umlaut matches only after
  // conversion.
  EXPECT_EQ(platform::cp1252_to_utf8(ui_.hints[0]), "Koordinatenpaar wurde in den natürlichen Meridianstreifen umgerechnet!");
  // The fields show the pair in the natural strip: the start position's, to the metre.
  EXPECT_EQ(text("GKRECHTS").substr(0, 1), vorher.cGkRechts.substr(0, 1));
  // The pair was typed from rounded text and converted back, so an exact match cannot be expected.
  EXPECT_NEAR(std::atof(text("GKRECHTS").c_str()), vorher.fGkRechts, 1.0);
  EXPECT_NEAR(std::atof(text("GKHOCH").c_str()), vorher.fGkHoch, 1.0);
  EXPECT_EQ(text("BLATTNUMMER"), "5025");
}

TEST_F(KoordMaskeFullRegister, APairOnNoSheetShowsNoAuthorityAddress) {
  make_mask();
  ASSERT_FALSE(mask_->BEZUGANSCHRIFT->toPlainText().isEmpty()) << "the start sheet's authority";
  tippen("GKRECHTS", "1234567");
  tippen("GKHOCH", "1234567");
  return_taste("GKHOCH");
  // This pair is accepted, unlike a refused one: the record is valid but names no sheet, so the
  // fields are refreshed and the old address has to go.
  ASSERT_FALSE(core::lPositionUngueltig);
  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "");
  EXPECT_EQ(KARTENPARAMETER.cBezugsquelle, "");
  EXPECT_EQ(text("BUNDESLAND"), "");
  EXPECT_EQ(mask_->BEZUGANSCHRIFT->toPlainText(), QString());
}

TEST_F(KoordMaskeFullRegister, ARefusedInputFocusesItsFieldAndKeepsTheTypedTexts) {
  make_mask();
  tippen("GKHOCH", "9900000");
  tippen("GKRECHTS", "3500000");
  // Return is pressed in the easting, which is in range, while the wrong northing is in the other
  // field. The focus check below therefore proves that the focus moved to the field in error.
  return_taste("GKRECHTS");
  ASSERT_EQ(ui_.hints.size(), 1u);
  EXPECT_EQ(platform::cp1252_to_utf8(ui_.hints[0]), "Der Gauß-Krüger-Hochwert ist zu klein, zu groß oder ungültig!");
  EXPECT_TRUE(core::lPositionUngueltig);
  EXPECT_TRUE(mask_->edit("GKHOCH")->hasFocus()) << platform::cp1252_to_utf8(ui_.hints[0]);
  EXPECT_EQ(text("GKRECHTS"), "3500000");
  EXPECT_EQ(text("GKHOCH"), "9900000");
  EXPECT_EQ(text("BLATTNUMMER"), "5025");
  EXPECT_FALSE(mask_->BUTWEITERETK25_BUTTON->isEnabled());
  EXPECT_EQ(host_.refreshes, 0);
}

TEST_F(KoordMaskeFullRegister, FiftyOffersThe50xxSheetsAndEntryThreeBecomesThePosition) {
  make_mask();
  std::vector<std::string> eintraege;
  // Runs in place of the user while the list is open. The texts are copied into the test's own
  // vector for the checks after the dialog is done; the reference cast throws if some other dialog
  // appears.
  modal_.answer = [&](QDialog& d) {
    auto& liste = dynamic_cast<shell::DLGLISTE&>(d);
    for (int i = 0; i < liste.COMBOBOX->count(); ++i)
      eintraege.push_back(platform::from_qstring(liste.COMBOBOX->item(i)->text()));
    // Rows count from zero, so row 2 is the third entry, the one read back as eintraege[2] below.
    liste.COMBOBOX->setCurrentRow(2);
    liste.WEITER();
    return liste.result();
  };
  tippen("BLATTNUMMER", "50");
  return_taste("BLATTNUMMER");
  ASSERT_GE(eintraege.size(), 3u);
  EXPECT_LE(eintraege.size(), 400u);
  for (const std::string& e : eintraege) {
    EXPECT_TRUE(e.starts_with("50")) << e;
    // An entry is the four-digit number, a blank, the sheet name without trailing blanks, then "
    // [" and a closing part. Cutting at " [" leaves the number and name to compare with the
    // register's answer.
    EXPECT_EQ(e.substr(0, 4) + " " + platform::r_trim(core::NAMEAUSNUMMER(e.substr(0, 4))), e.substr(0, e.find(" [")))
        << e;
    EXPECT_TRUE(e.ends_with("]")) << e;
  }
  EXPECT_LT(eintraege[0].substr(0, 4), eintraege[1].substr(0, 4)) << "in sheet-number order";
  const std::string dritte = eintraege[2].substr(0, 4);
  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, dritte);
  EXPECT_EQ(text("BLATTNUMMER"), dritte);
  EXPECT_EQ(host_.refreshes, 1);
}

TEST_F(KoordMaskeFullRegister, Filter2RestoresThePlacePartsAtStart) {
  // Written before make_mask because the mask reads its profile while it is being built.
  library::WRITEINISTRING("KoordMaske", "Filter", "2", host_.ini);
  make_mask();
  EXPECT_EQ(core::DBLOKAL::nLetzterFilter, 2);
  EXPECT_TRUE(mask_->FILTER2->isChecked());
  EXPECT_FALSE(mask_->FILTER1->isChecked());
  // The place table shows place parts only: the sheet's reference place search finds parts.
  core::oDbLokal->go_top();
  // Makes sure the filter left at least one record before TYP is read from it.
  ASSERT_FALSE(core::oDbLokal->eof());
  EXPECT_GE(core::oDbLokal->TYP(), 5.0);
}

}  // namespace
}  // namespace bx::mask
