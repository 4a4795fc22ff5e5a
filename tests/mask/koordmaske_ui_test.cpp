/*
 * Builds the coordinate form alone, without a parent window, and compares what its constructor
 * made with the values the form should have. The fixture makes a fresh form for each test, and the
 * tests find controls by name or walk the registered entries in order. One group covers ids,
 * names, read-only state and tab order; another covers captions, status tips, fonts and shortcuts.
 * The last two tests compute what they expect, positions from the form font's dialog units and the
 * icon's pixels from the icon itself.
 */
#include "mask/koordmaske/dtakoordmaske_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <set>

#include "library/controls/gformpushbutton.h"
#include "library/controls/gtransgroupbox.h"
#include "library/windows/dialog_units.h"
#include "platform/qt/qtext.h"
#include "shell/title/icon.h"
#include "support/qt_app.h"

namespace bx::mask {
namespace {

class KoordMaskeFormTest : public ::testing::Test {
 protected:
  // Qt needs an application object before the first widget, so app_ is declared ahead of form_:
  // members are initialised in the order of their declaration.
  KoordMaskeFormTest() : app_(test::qt_app()), form_(nullptr) {}
  QApplication& app_;
  DTAKOORDMASKE_UI form_;
};

TEST_F(KoordMaskeFormTest, HasTheSeventyThreeControlsInIdOrder) {
  const auto& entries = form_.controls().entries();
  ASSERT_EQ(entries.size(), 73u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Ids run without a gap from 100: entry 0 has id 100 and entry 72 has id 172, so a control
    // inserted midway shifts all later ones.
    EXPECT_EQ(entries[i].id, 100 + static_cast<int>(i));
    EXPECT_EQ(entries[i].widget->objectName(), platform::to_qstring(entries[i].name));
    names.insert(entries[i].name);
  }
  // The set swallows duplicates, so one name used twice would leave 72 here although the entry
  // count above still held.
  EXPECT_EQ(names.size(), 73u) << "control names are unique";
  for (std::string_view name : kEingaben) {
    auto* e = form_.edit(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_FALSE(e->isReadOnly()) << name;
  }
  for (std::string_view name : kAusgaben) {
    // This output is checked through its own member instead of edit(), and the loop then skips the
    // tab stop check for it.
    if (name == "BEZUGANSCHRIFT") {
      ASSERT_NE(form_.BEZUGANSCHRIFT, nullptr);
      EXPECT_TRUE(form_.BEZUGANSCHRIFT->isReadOnly());
      continue;
    }
    auto* e = form_.edit(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_TRUE(e->isReadOnly()) << name;
    // Only the tab bit is tested, so an output may still accept focus by a click.
    EXPECT_EQ(e->focusPolicy() & Qt::TabFocus, 0) << name << " is no tab stop";
  }
}

TEST_F(KoordMaskeFormTest, TabVisitsInputsAndButtonsInIdOrder) {
  const std::vector<std::string> expected = {
      "GKRECHTS",    "GKHOCH",    "GEOLANGGR", "GEOBREITGR",     "GEOLANGDEZ",       "GEOBREITDEZ",
      "UTMOST",      "UTMNORD",   "BUTBERECHNEN", "BLATTNUMMER", "BLATTNAME",        "ORTSNAME",
      "ORTSID",      "BUTWEITERETK25", "BUTHILFE", "BUTMAPSERVICEOTM", "BUTMAPSERVICEGM", "BUTMAPSERVICEGE",
      "BUTBEENDEN",  "BUTMAPSERVICEINFO", "BUTDRUCKEN", "BUTORVELIN"};
  std::vector<std::string> visited;
  QWidget* w = form_.control("GKRECHTS");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    visited.push_back(platform::from_qstring(w->objectName()));
    // Steps at least once, then passes over labels, outputs and other widgets without the tab bit.
    // Qt's focus chain is a ring, so the walk comes back to the start instead of reaching an end.
    do {
      w = w->nextInFocusChain();
    } while (w != nullptr && (w->focusPolicy() & Qt::TabFocus) == 0);
  }
  EXPECT_EQ(visited, expected);
  for (const char* name : {"FILTER1", "FILTER2"})
    EXPECT_EQ(form_.control(name)->focusPolicy() & Qt::TabFocus, 0) << name;
}

TEST_F(KoordMaskeFormTest, CaptionsDescriptionsAndFontsAsTheFormSays) {
  struct Case {
    const char* name;
    const char* caption;      // UTF-8; nullptr: not checked
    const char* description;  // UTF-8
    const char* face;
    int points;
    bool bold;
  };
  // A null caption skips the caption check, whereas an empty description demands an empty status
  // tip.
  const Case cases[] = {
      {"GKRECHTS", nullptr, "Gauß-Krüger-Rechtswert (7-stellig)", "Arial", 8, true},
      {"TKKLEIN", nullptr, "TK50, TK100 und TKÜ200, auf der die TK25 liegt", "Arial", 8, true},
      {"FESTERTEXT25", "7-stellig", "", "Small Fonts", 7, true},
      {"FESTERTEXT32", "Zone Ost Nord", "", "Small Fonts", 7, true},
      {"FESTERTEXT7", "Länge", "", "Arial", 8, true},
      {"FESTERTEXT34", "BLATTIX", "", "Arial Black", 10, true},
      {"FESTERTEXT31", "LLRKKGGG (Land Regbez. Kreis Gem.) ", "", "Arial", 8, true},
      {"BUTBERECHNEN", nullptr, "Alle Parameter anhand der eingegebenen Werte berechnen", "Arial", 12, true},
      {"BUTMAPSERVICEINFO", nullptr,
       "Hinweis zur Nutzung der Kartendienste OpenTopoMap, Google Maps und Google Earth ", "Courier New", 12, true},
      {"BUTHILFE", "Hilfe anzeigen", "Hilfe zur Verwendung den Hauptfensters anzeigen", "Arial", 8, false},
      {"FILTER1", "Hauptorte verwenden", "Nur Städte und Gemeinden, keine Stadt- und Gemeindeteile verwenden", "Arial", 8, true},
      {"FILTER2", "Ortsteile verwenden", "Alle Stadt- und Gemeindeteile verwenden", "Arial", 8, true},
  };
  for (const Case& c : cases) {
    QWidget* w = form_.control(c.name);
    ASSERT_NE(w, nullptr) << c.name;
    if (c.caption != nullptr) {
      // Stays empty for a control that is neither label nor button, so a caption expected of such
      // a control fails.
      QString text;
      if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
      if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
      EXPECT_EQ(text, QString::fromUtf8(c.caption)) << c.name;
    }
    EXPECT_EQ(w->statusTip(), QString::fromUtf8(c.description)) << c.name;
    // QFont reports the family that was asked for, not the substitute drawn, so this holds on
    // systems without these fonts.
    EXPECT_EQ(w->font().family(), QString::fromLatin1(c.face)) << c.name;
    EXPECT_EQ(w->font().pointSize(), c.points) << c.name;
    EXPECT_EQ(w->font().bold(), c.bold) << c.name;
  }
  const auto* festertext = form_.control_as<QLabel>("FESTERTEXT34");
  ASSERT_NE(festertext, nullptr);
  EXPECT_TRUE(festertext->font().italic());
  EXPECT_EQ(form_.TEXTMERIWEST->text(), QStringLiteral("Koordinaten passend"));
  EXPECT_EQ(form_.TEXTMERIOST->text(), QStringLiteral("Koord. umgerechnet"));
  EXPECT_EQ(form_.windowTitle(), QStringLiteral("Koordinatentransformation / Information"));
}

TEST_F(KoordMaskeFormTest, OnlyZeigenHasAHotKey) {
  for (const auto& e : form_.controls().entries()) {
    auto* b = qobject_cast<QAbstractButton*>(e.widget);
    if (b == nullptr) continue;
    if (e.name == "BUTWEITERETK25")
      EXPECT_EQ(b->shortcut(), QKeySequence(QStringLiteral("Alt+Z")));
    else
      EXPECT_TRUE(b->shortcut().isEmpty()) << e.name;
  }
}

TEST_F(KoordMaskeFormTest, PlacesFollowTheDialogUnitsOfTheFormFont) {
  // Dialog units scale with the font, so the expected pixels are computed from the form's own font
  // instead of being written down as fixed numbers.
  const library::DialogBaseUnits units = library::dialog_base_units(koordmaske_form().font);
  for (const char* name : {"GKRECHTS", "BLATTNAME", "BEZUGANSCHRIFT", "BUTHILFE", "FILTER2", "TEXTMERIOST"}) {
    QRect dlu;
    // The rectangle comes from the table of controls, searched by name; a name that is not in it
    // leaves dlu null.
    for (const MaskControl& c : koordmaske_controls())
      if (c.spec.name == name) dlu = c.spec.dlu;
    EXPECT_EQ(form_.control(name)->geometry(), library::dialog_to_pixels(dlu, units)) << name;
  }
  EXPECT_EQ(form_.size(), QSize(library::dialog_x_to_pixels(485, units), library::dialog_y_to_pixels(222, units)));
  // The picture button shows the bitmap in place of its caption.
  EXPECT_FALSE(form_.BUTORVELIN_BUTTON->icon().isNull());
  EXPECT_EQ(BMPORVELIN().image().size(), QSize(152, 116));
}

TEST_F(KoordMaskeFormTest, TheProgramsIconStandsBesideItsName) {
  auto* icon = form_.control_as<library::GTRANSFIXEDICON>("FESTESSYMBOL2");
  ASSERT_NE(icon, nullptr);
  // Grabbing renders the widget into a pixmap, so the form need not be shown.
  const QImage drawn = icon->grab().toImage();
  const QImage wanted = shell::ICOAPP_UI().pixmap(icon->icon_width(), icon->icon_height()).toImage();
  // Must hold before the loop, which reads both images at the same coordinates.
  ASSERT_EQ(drawn.size(), wanted.size());
  // Every opaque pixel of the icon is drawn as it is.
  int opaque = 0;
  int differing = 0;
  for (int y = 0; y < wanted.height(); ++y)
    for (int x = 0; x < wanted.width(); ++x) {
      // Translucent pixels mix with the background behind the icon and cannot be compared.
      if (qAlpha(wanted.pixel(x, y)) != 255) continue;
      ++opaque;
      // The mask drops the alpha byte and compares red, green and blue only.
      if ((drawn.pixel(x, y) & 0xFFFFFFu) != (wanted.pixel(x, y) & 0xFFFFFFu)) ++differing;
    }
  // Keeps an almost transparent icon from passing with hardly a pixel compared: at 32 by 32, more
  // than 512 must be opaque.
  EXPECT_GT(opaque, wanted.width() * wanted.height() / 2);
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace bx::mask
