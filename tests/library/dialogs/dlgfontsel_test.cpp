/*
 * Checks how DLGFONTSEL prepares a LOGFONT from a face name or a packed description string, what
 * it hands to the font dialog and what it reports afterwards. A fake dialog records the requests
 * and returns the font that a test put into its answer, or cancels when there is none. The
 * accessors, FONT and FONTTOSTRING read the confirmed choice, so the answer has to be set before
 * SHOW and the values read after it. Cancel and AXIT both empty that choice.
 */
#include "library/dialogs/dlgfontsel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <string>

#include "platform/qt/qtext.h"
#include "support/fake_ui.h"
#include "support/qt_app.h"

namespace bx::library {
namespace {

class FontSelTest : public ::testing::Test {
 protected:
  QFont chosen(const char* face, int pixels, QFont::Weight weight, bool italic) {
    QFont f{QString::fromLatin1(face)};
    f.setPixelSize(pixels);
    f.setWeight(weight);
    f.setItalic(italic);
    return f;
  }

  // Members are built in this order and destroyed in reverse. Qt needs the application before a
  // QWidget exists, so this line has to stay above the owner.
  QApplication& app = test::qt_app();
  // No test passes the fake to a DLGFONTSEL; it takes effect by being alive while SHOW runs.
  test::FakeFontDialog dialog;
  QWidget owner;
};

// One constructor call and the LOGFONT it has to prepare. With no style given, a plain face name
// gets weight 400 and stays upright.
struct Prepared {
  std::string font;
  std::optional<int> style;
  std::string face;
  int weight;
  bool italic;
  std::optional<int> height;  // nothing: 10 points at the owner's resolution
  int width;
};

TEST_F(FontSelTest, PreparesTheFontFromFaceAndStyleCodeOrFromADescriptionString) {
  // Text that starts with a digit is read as a description: four characters each for weight,
  // height and width, then T or F for italic, then the face. So 0700-0130007TArial splits into
  // 0700, -013, 0007, T and Arial, and a style code beside such a text has no effect. This also
  // catches 3D Grafik: its first four characters give weight 3, and the text ends before a face
  // could begin.
  const std::vector<Prepared> cases = {
      {"", std::nullopt, "Times New Roman", 400, false, std::nullopt, 0},
      {"Arial", 12, "Arial", 700, true, std::nullopt, 0},
      {"Arial", 11, "Arial", 300, true, std::nullopt, 0},
      {"Arial", 10, "Arial", 400, true, std::nullopt, 0},
      {"Arial", 20, "Arial", 400, true, std::nullopt, 0},
      {"Arial", 3, "Arial", 400, false, std::nullopt, 0},
      {"Arial", 1, "Arial", 300, false, std::nullopt, 0},
      {"Arial", 2, "Arial", 700, false, std::nullopt, 0},
      {"Arial", std::nullopt, "Arial", 400, false, std::nullopt, 0},
      {"040000200000FCourier New", 12, "Courier New", 400, false, 20, 0},
      {"0700-0130007TArial", std::nullopt, "Arial", 700, true, -13, 7},
      {"12", 2, "", 12, false, 0, 0},
      {"3D Grafik", std::nullopt, "", 3, false, 0, 0},
  };
  const int ten_points = font_height_for_points(10, owner.logicalDpiY());
  for (const auto& c : cases) {
    const DLGFONTSEL sel(&owner, c.font, c.style);
    const LOGFONT& lf = *sel.logfont();
    SCOPED_TRACE(c.font + " / " + (c.style ? std::to_string(*c.style) : "-"));
    EXPECT_STREQ(lf.lfFaceName, c.face.c_str());
    EXPECT_EQ(lf.lfWeight, c.weight);
    EXPECT_EQ(lf.lfItalic != 0, c.italic);
    EXPECT_EQ(lf.lfHeight, c.height.value_or(ten_points));
    EXPECT_EQ(lf.lfWidth, c.width);
    EXPECT_EQ(sel.flags(), 0x2441u);
  }
  // The result is rounded and negative: 10 * 96 / 72 = 13.3 gives -13, and 10 * 120 / 72 = 16.7
  // gives -17.
  EXPECT_EQ(font_height_for_points(10, 96), -13);
  EXPECT_EQ(font_height_for_points(10, 120), -17);
}

TEST_F(FontSelTest, DescriptionStringsRoundTrip) {
  struct Case {
    QFont font;
    std::string text;
  };
  const std::vector<Case> cases = {
      {chosen("Times New Roman", 13, QFont::Bold, false), "0700-0130000FTimes New Roman"},
      {chosen("Courier New", 20, QFont::Normal, true), "0400-0200000TCourier New"},
      {chosen("Arial", 8, QFont::Light, false), "0300-0080000FArial"},
  };
  for (const auto& c : cases) {
    dialog.answer = c.font;
    DLGFONTSEL sel(&owner, "Arial", 0);
    ASSERT_TRUE(sel.SHOW());
    EXPECT_EQ(sel.FONTTOSTRING(), c.text);
    // Reading the text back must give the same five values. A chosen pixel size of 13 becomes
    // height -13 and is written as -013, so the sign survives in the four-character field.
    const DLGFONTSEL again(&owner, sel.FONTTOSTRING());
    EXPECT_EQ(again.logfont()->lfHeight, sel.HEIGHT());
    EXPECT_EQ(again.logfont()->lfWidth, sel.WIDTH());
    EXPECT_EQ(again.logfont()->lfWeight, sel.WEIGHT());
    EXPECT_EQ(again.logfont()->lfItalic != 0, sel.ITALIC());
    EXPECT_EQ(std::string(again.logfont()->lfFaceName), sel.FONTNAME());
  }
}

TEST_F(FontSelTest, ConfirmedChoiceAndItsFontObject) {
  dialog.answer = chosen("Liberation Serif", 16, QFont::DemiBold, true);
  DLGFONTSEL sel(&owner, "Times New Roman", 2);
  ASSERT_TRUE(sel.SHOW());
  EXPECT_EQ(sel.FONTNAME(), "Liberation Serif");
  EXPECT_EQ(sel.WEIGHT(), 600);
  EXPECT_TRUE(sel.ITALIC());
  EXPECT_EQ(sel.HEIGHT(), -16);
  EXPECT_EQ(sel.WIDTH(), 0);
  const auto font = sel.FONT();
  ASSERT_TRUE(font.has_value());
  const LOGFONT lf = font->GETLOGFONTSTRUCT();
  EXPECT_EQ(lf.lfWeight, 400);  // between light and bold: normal
  EXPECT_EQ(lf.lfHeight, -16);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_STREQ(lf.lfFaceName, "Liberation Serif");

  struct Switch {
    QFont::Weight chosen;
    int weight;
  };
  // Weights lighter than light and heavier than bold are pulled in to 300 and 700. The same object
  // is shown again each time, so each SHOW has to replace the previous choice.
  for (const Switch s : {Switch{QFont::ExtraLight, 300}, Switch{QFont::Light, 300}, Switch{QFont::Bold, 700},
                         Switch{QFont::Black, 700}}) {
    dialog.answer = chosen("Arial", 12, s.chosen, false);
    ASSERT_TRUE(sel.SHOW());
    EXPECT_EQ(sel.FONT()->GETLOGFONTSTRUCT().lfWeight, s.weight) << s.chosen;
  }

  // A second SHOW opens with the last confirmed font.
  EXPECT_EQ(dialog.requests.back().initial.family(), QStringLiteral("Arial"));
}

TEST_F(FontSelTest, CancelLeavesEveryAccessEmptyEvenAfterAnEarlierChoice) {
  dialog.answer = chosen("Arial", 12, QFont::Bold, true);
  DLGFONTSEL sel(&owner, "Arial");
  ASSERT_TRUE(sel.SHOW());
  ASSERT_TRUE(sel.FONT().has_value());
  // With no answer the fake cancels. The bold italic choice from the first SHOW must not show
  // through, so the accessors fall back to zero, false or empty text.
  dialog.answer.reset();
  EXPECT_FALSE(sel.SHOW());
  EXPECT_EQ(sel.FONTNAME(), "");
  EXPECT_EQ(sel.WEIGHT(), 0);
  EXPECT_FALSE(sel.ITALIC());
  EXPECT_EQ(sel.HEIGHT(), 0);
  EXPECT_EQ(sel.WIDTH(), 0);
  EXPECT_FALSE(sel.FONT().has_value());
  EXPECT_EQ(sel.FONTTOSTRING(), "");
}

TEST_F(FontSelTest, NarrowingReachesTheDialog) {
  DLGFONTSEL plain(&owner, "Arial", 12);
  plain.SHOW();
  const auto& first = dialog.requests.back();
  EXPECT_FALSE(first.scalable_only);
  EXPECT_FALSE(first.fixed_pitch_only);
  EXPECT_EQ(first.min_points, 4);
  EXPECT_EQ(first.max_points, 22);
  EXPECT_EQ(first.initial.family(), QStringLiteral("Arial"));
  EXPECT_EQ(first.initial.weight(), QFont::Bold);
  EXPECT_TRUE(first.initial.italic());
  EXPECT_EQ(first.initial.pointSize(), 10);

  DLGFONTSEL narrowed(&owner, "Courier New");
  narrowed.TRUETYPEFONTS().FIXEDPITCHFONTS().VARIABLEPITCHFONTS();
  EXPECT_EQ(narrowed.flags(), 0x2441u | CF_TTONLY | CF_FIXEDPITCHONLY);
  // The two lowest bits hold the pitch, 1 for fixed and 2 for variable, so asking for both gives
  // 3. The variable request leaves CF_FIXEDPITCHONLY set and adds no flag of its own.
  EXPECT_EQ(narrowed.logfont()->lfPitchAndFamily & 3, 3);
  narrowed.SHOW();
  EXPECT_TRUE(dialog.requests.back().scalable_only);
  EXPECT_TRUE(dialog.requests.back().fixed_pitch_only);

  DLGFONTSEL variable(&owner, "Arial");
  variable.VARIABLEPITCHFONTS().SHOW();
  EXPECT_FALSE(dialog.requests.back().fixed_pitch_only);
}

TEST_F(FontSelTest, AxitFreesTheBlocksAndLeavesAnObjectThatShowsNothing) {
  dialog.answer = chosen("Arial", 12, QFont::Bold, false);
  DLGFONTSEL sel(&owner, "Arial");
  ASSERT_TRUE(sel.SHOW());
  const std::size_t shown = dialog.requests.size();
  EXPECT_EQ(&sel.AXIT(), &sel);
  EXPECT_EQ(sel.logfont(), nullptr);
  EXPECT_EQ(sel.flags(), 0u);
  // The confirmed choice went with the font description.
  EXPECT_EQ(sel.FONTNAME(), "");
  EXPECT_EQ(sel.WEIGHT(), 0);
  EXPECT_FALSE(sel.FONT().has_value());
  EXPECT_EQ(sel.FONTTOSTRING(), "");
  // Narrowing and showing afterwards do nothing; a second AXIT is harmless.
  sel.TRUETYPEFONTS().FIXEDPITCHFONTS().VARIABLEPITCHFONTS();
  EXPECT_FALSE(sel.SHOW());
  EXPECT_EQ(dialog.requests.size(), shown) << "no dialog without its blocks";
  sel.AXIT();
  EXPECT_EQ(sel.logfont(), nullptr);
}

TEST_F(FontSelTest, LongFaceNameReachesTheDialogCutTo31Characters) {
  // LOGFONT has 32 characters for the face including the closing zero, which leaves room for 31 of
  // these 41.
  const std::string face = "Eine sehr lange Schriftbezeichnung mit 40";
  ASSERT_GE(face.size(), 40u);
  DLGFONTSEL sel(&owner, face);
  sel.SHOW();
  EXPECT_EQ(platform::from_qstring(dialog.requests.back().initial.family()), face.substr(0, 31));
}

}  // namespace
}  // namespace bx::library
