// The mask's searches on a small register with the core's own computation: the list entries,
// the limits of a prefix, the choice that becomes the position, and a choice that fails.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "core/position/berechnen.h"
#include "core/current_position/kartenparameter.h"
#include "mask/koordmaske/dtakoordmaske.h"
#include "shell/registry/key_forwarding.h"
#include "mask/mask_fixture.h"
#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "shell/dialogs/dlgliste.h"
#include "support/fake_ui.h"
#include "support/position_register.h"
#include "support/qt_app.h"

namespace bx::mask {
namespace {

using core::KARTENPARAMETER;

class KoordMaskeSearchTest : public test::PositionRegister {
 protected:
  void make_mask() {
    mask_ = std::make_unique<DTAKOORDMASKE>(&top_, host_, [this](auto a, auto b, auto c) {
      ++rechnungen_;
      if (wahl_scheitert_ && rechnungen_ > 2) return core::BERECHNEN("GEOLANGGR", "999999.9", "999999.9");
      return core::BERECHNEN(a, b, c);
    });
    top_.resize(1000, 600);
    top_.show();
    top_.activateWindow();
    QApplication::processEvents();
    // The user picks entry `wahl_` of the list (0: closes it with the close box).
    modal_.answer = [this](QDialog& d) {
      auto& liste = dynamic_cast<shell::DLGLISTE&>(d);
      eintraege_.clear();
      for (int i = 0; i < liste.COMBOBOX->count(); ++i)
        eintraege_.push_back(liste.COMBOBOX->item(i)->text().toStdString());
      if (wahl_ == 0) {
        liste.reject();
      } else {
        liste.COMBOBOX->setCurrentRow(wahl_ - 1);
        liste.WEITER();
      }
      return liste.result();
    };
  }
  // Types a text into a field and presses Return.
  void suchen(std::string_view name, const char* text) {
    QLineEdit& e = *mask_->edit(name);
    e.setFocus();
    QApplication::processEvents();
    e.selectAll();
    e.insert(QString::fromUtf8(text));
    // The user presses the key in the field and lets it go.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&e, &press);
    QApplication::sendEvent(&e, &release);
    QApplication::processEvents();
  }
  std::string text(std::string_view name) { return platform::cp1252_to_utf8(platform::from_qstring(mask_->edit(name)->text())); }

  QApplication& app_ = test::qt_app();
  // Released keys of text controls reach the window's TASTE, as in the program.
  shell::KeyForwarder keys_;
  test::FakeModalDialogs modal_;
  test::FakeMaskHost host_;
  QWidget top_;
  std::unique_ptr<DTAKOORDMASKE> mask_;
  int wahl_ = 1;
  bool wahl_scheitert_ = false;
  int rechnungen_ = 0;
  std::vector<std::string> eintraege_;
};

TEST_F(KoordMaskeSearchTest, APrefixOfASheetNumberOffersEverySheetAndTheChoiceBecomesThePosition) {
  make_mask();
  wahl_ = 3;
  suchen("BLATTNUMMER", "502");
  EXPECT_EQ(eintraege_, (std::vector<std::string>{"5024 Gotha [Thüringen]", "5025 Erfurt West [Thüringen]",
                                                  "5026 Erfurt Ost [Thüringen]"}));
  EXPECT_EQ(KARTENPARAMETER.cBlattNummer1, "5026");
  EXPECT_EQ(text("BLATTNUMMER"), "5026");
  EXPECT_EQ(text("BLATTNAME"), "Erfurt Ost");
  EXPECT_EQ(host_.refreshes, 1);
}

TEST_F(KoordMaskeSearchTest, TheFirstEntryOrTheCloseBoxKeepsTheFirstSheet) {
  for (int wahl : {1, 0}) {
    std::filesystem::remove(host_.ini);  // each round starts on sheet 5025
    make_mask();
    wahl_ = wahl;
    rechnungen_ = 0;
    suchen("BLATTNUMMER", "502");
    EXPECT_EQ(rechnungen_, 1) << "choice " << wahl << " computes nothing more";
    EXPECT_EQ(text("BLATTNUMMER"), "5024");
    mask_.reset();
  }
}

TEST_F(KoordMaskeSearchTest, EntriesOfSheetsNamesAndPlaces) {
  make_mask();
  struct Case {
    const char* feld;
    const char* text;
    std::vector<std::string> eintraege;
  };
  const Case cases[] = {
      // A state key missing in the state table leaves the state part out.
      {"BLATTNUMMER", "0", {"0699 Ostsee West", "0700 Frankfurt am Main West Nord [Hessen]"}},
      // Names are sought in upper case and listed with their numbers.
      {"BLATTNAME", "erfurt", {"Erfurt Ost (5026) [Thüringen]", "Erfurt West (5025) [Thüringen]"}},
      {"ORTSID", "16", {"16051000 Erfurt [Thüringen]", "16067006 Bad Tabarz [Thüringen]", "16067029 Gotha [Thüringen]"}},
  };
  for (const Case& c : cases) {
    eintraege_.clear();
    suchen(c.feld, c.text);
    EXPECT_EQ(eintraege_, c.eintraege) << c.feld << " " << c.text;
  }
  // Only one place begins with the text: no list.
  eintraege_.clear();
  modal_.runs = 0;
  suchen("ORTSNAME", "gotha");
  EXPECT_EQ(modal_.runs, 0);
  EXPECT_EQ(text("ORTSNAME"), "Gotha");
}

TEST_F(KoordMaskeSearchTest, AChosenPlaceBringsItsCoordinatesAndUnits) {
  make_mask();
  wahl_ = 3;
  suchen("ORTSID", "16");
  EXPECT_EQ(text("ORTSNAME"), "Gotha");
  EXPECT_EQ(text("ORTSID"), "16067029");
  EXPECT_EQ(text("GEOLANGGR"), "094205.5");
  EXPECT_EQ(text("GEOBREITGR"), "505650.0");
  EXPECT_EQ(text("KREIS"), "Gotha");
  EXPECT_EQ(text("BUNDESLAND"), "Thüringen");
}

TEST_F(KoordMaskeSearchTest, PlaceSearchesFollowThePlaceFilter) {
  make_mask();
  host_.ORTSFILTER(2);
  modal_.runs = 0;
  suchen("ORTSNAME", "erfurt");
  EXPECT_EQ(modal_.runs, 0) << "only the place part Erfurt-Nord is visible";
  EXPECT_EQ(text("ORTSNAME"), "Erfurt-Nord");
}

TEST_F(KoordMaskeSearchTest, AChoiceThatCannotBeComputedIsAFailure) {
  make_mask();
  wahl_ = 2;
  wahl_scheitert_ = true;
  suchen("ORTSID", "16");
  EXPECT_TRUE(core::lPositionUngueltig);
  EXPECT_TRUE(KARTENPARAMETER.cOrtsName.empty()) << "no place fields in the emptied record";
  EXPECT_TRUE(KARTENPARAMETER.cBundesland.empty());
  EXPECT_EQ(host_.refreshes, 0) << "no window refreshed with an invalid position";
  EXPECT_FALSE(mask_->BUTWEITERETK25_BUTTON->isEnabled());
  EXPECT_EQ(text("ORTSID"), "16") << "the typed text stays";
}

}  // namespace
}  // namespace bx::mask
