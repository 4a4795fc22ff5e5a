/*
 * Builds a small form from a FormSpec table and checks the resulting widgets. The table's
 * rectangles are in dialog units and turn into pixels through the base units of the form font, its
 * order decides the radio groups and the tab order, and its ids and names lead to the widgets
 * through FormControls. The fixture builds a fresh form for each test, so no checked button or
 * focus carries over.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

#include "library/controls/gformpushbutton.h"
#include "library/controls/gtransgroupbox.h"
#include "library/windows/dialog_units.h"
#include "library/windows/form_builder.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

// Each row gives id, name, kind, text and a rectangle as x, y, width and height; alignment and tab
// stop may follow. The order of rows matters: moving RADIO3 above GRUPPE2 would put it among the
// buttons of GRUPPE1.
FormSpec sample_form() {
  QFont font("Liberation Sans");
  font.setPixelSize(11);
  using K = ControlKind;
  return {QSize(200, 120), font,
          {
              {100, "GRUPPE1", K::GroupBox, "Gauß", {2, 2, 98, 49}},
              {101, "TEXT1", K::Text, "Rechts", {5, 14, 32, 10}, Qt::AlignRight},
              {102, "RECHTS", K::Edit, "", {40, 13, 50, 12}},
              {103, "AUSGABE", K::ReadOnlyEdit, "x", {40, 28, 50, 12}},
              {104, "RADIO1", K::RadioButton, "Orte", {5, 30, 30, 10}},
              {105, "RADIO2", K::RadioButton, "Teile", {5, 40, 30, 10}},
              {106, "GRUPPE2", K::GroupBox, "Filter", {102, 2, 90, 49}},
              {107, "RADIO3", K::RadioButton, "Alle", {105, 30, 30, 10}},
              {108, "HOCH", K::Edit, "", {140, 13, 50, 12}},
              {109, "BERECHNEN", K::ShapedButton, "Berechnen", {105, 60, 60, 14}},
              {110, "KARTE", K::CheckBox, "Karte", {105, 80, 60, 10}, Qt::AlignLeft, ControlSpec::TabStop::No},
          }};
}

class FormBuilderTest : public ::testing::Test {
 protected:
  FormBuilderTest() {
    test::qt_app();
    surface_ = std::make_unique<QWidget>();
    form_ = build_form(*surface_, spec_);
    // Has to use the font of the form; base units of another font would not match the pixels that
    // build_form placed the controls at.
    units_ = dialog_base_units(spec_.font);
  }
  FormSpec spec_ = sample_form();
  std::unique_ptr<QWidget> surface_;
  FormControls form_;
  DialogBaseUnits units_;
};

TEST_F(FormBuilderTest, PlacesControlsInDialogUnitsOfTheFormFont) {
  EXPECT_EQ(surface_->size(), QSize(dialog_x_to_pixels(200, units_), dialog_y_to_pixels(120, units_)));
  EXPECT_EQ(form_.entries().size(), spec_.controls.size());
  for (const char* name : {"TEXT1", "RECHTS", "AUSGABE", "RADIO1", "HOCH", "KARTE"}) {
    // The result is used without a check, so each name in the list has to be in the table.
    const auto it = std::find_if(spec_.controls.begin(), spec_.controls.end(),
                                 [&](const ControlSpec& c) { return c.name == name; });
    EXPECT_EQ(form_.by_name(name)->geometry(), dialog_to_pixels(it->dlu, units_)) << name;
  }
  // The group box keeps the form's rectangle and draws one pixel right and two below it.
  const QRect group = dialog_to_pixels({2, 2, 98, 49}, units_);
  auto* box = form_.get<GTRANSGROUPBOX>("GRUPPE1");
  ASSERT_NE(box, nullptr);
  // Just the right and bottom edges move, so the box grows by 1 and 2 pixels and its top left
  // corner stays in place.
  EXPECT_EQ(box->geometry(), group.adjusted(0, 0, 1, 2));
  auto* button = form_.get<GFORMPUSHBUTTON>("BERECHNEN");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->geometry(), dialog_to_pixels({105, 60, 60, 14}, units_));
  EXPECT_EQ(form_.by_id(101), form_.by_name("TEXT1"));
  EXPECT_EQ(form_.by_id(999), nullptr);
  EXPECT_EQ(form_.get<QLabel>("TEXT1")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_TRUE(form_.get<QLineEdit>("AUSGABE")->isReadOnly());
  EXPECT_EQ(form_.get<QLabel>("TEXT1")->text(), QStringLiteral("Rechts"));
  EXPECT_EQ(box->font(), spec_.font) << "controls take the form font";
}

TEST_F(FormBuilderTest, EachGroupBoxStartsANewRadioGroup) {
  auto* r1 = form_.get<QRadioButton>("RADIO1");
  auto* r2 = form_.get<QRadioButton>("RADIO2");
  auto* r3 = form_.get<QRadioButton>("RADIO3");
  // Qt makes radio buttons with the same parent exclude each other by default, so the two staying
  // checked together shows that they are in separate groups.
  r1->setChecked(true);
  r3->setChecked(true);
  EXPECT_TRUE(r1->isChecked()) << "a radio button of another group does not clear it";
  r2->setChecked(true);
  EXPECT_FALSE(r1->isChecked());
  EXPECT_TRUE(r3->isChecked());
}

TEST_F(FormBuilderTest, TabOrderFollowsTheTableOverTabStopsOnly) {
  EXPECT_EQ(form_.by_name("RECHTS")->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(form_.by_name("AUSGABE")->focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(form_.by_name("KARTE")->focusPolicy(), Qt::ClickFocus);
  // In the table AUSGABE, the radio buttons and the second group box stand between these two edit
  // fields; the chain has to pass over them.
  EXPECT_EQ(form_.by_name("RECHTS")->nextInFocusChain(), form_.by_name("HOCH"));
  EXPECT_EQ(form_.by_name("HOCH")->nextInFocusChain(), form_.by_name("BERECHNEN"));
}

}  // namespace
}  // namespace bx::library
