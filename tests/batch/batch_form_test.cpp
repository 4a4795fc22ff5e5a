/*
 * Builds the two batch parameter forms from their definitions and checks the widgets that come
 * out: their number, texts, order on screen, the exclusive choice of format and the room for
 * status texts. Each test makes its own parentless form, finds widgets by name through control()
 * or the typed get<>(), and drops the form at the end of its scope. No form is shown and no
 * computation runs, so the checks rest on the layout given at construction.
 */
#include "batch/window/batch_form.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <string>

#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "support/qt_app.h"

namespace bx::batch {
namespace {

using platform::utf8_to_cp1252;

class BatchForm : public ::testing::Test {
 protected:
  // Qt needs the application object before the first widget, so the fixture fetches it before a
  // test body builds a form.
  QApplication& app_ = test::qt_app();
};

TEST_F(BatchForm, CornerFormIsBuiltWithNothingChosen) {
  BatchFormUI form(DTADATEIPARAECK_UI(), nullptr);
  EXPECT_EQ(form.controls().entries().size(), 35u);
  EXPECT_EQ(platform::from_qstring(form.get<QLabel>("TEXT3")->text()), "BLATTIX");
  for (const auto& e : form.controls().entries()) {
    if (auto* b = qobject_cast<QAbstractButton*>(e.widget)) {
      EXPECT_FALSE(b->isChecked()) << e.name;
    }
  }
  // From the upper to the lower edge the value boxes are WERT1 to WERT13, whatever their ids.
  int previous_y = -1;
  for (int n = 1; n <= 13; ++n) {
    const QWidget* box = form.control("WERT" + std::to_string(n));
    ASSERT_NE(box, nullptr);
    // Starting from -1 lets a first box at y = 0 pass; two boxes at the same height fail.
    EXPECT_GT(box->y(), previous_y) << n;
    previous_y = box->y();
  }
  // from_qstring() gives CP1252 bytes, where ü is the single byte FC; the UTF-8 literal has two
  // bytes for it and must be converted before comparing.
  EXPECT_EQ(platform::from_qstring(form.control("WERT10")->statusTip()),
            utf8_to_cp1252("UTM-Eckkoordinaten (ETRS89) im natürlichen Meridianstreifen auflisten"));
  EXPECT_EQ(platform::from_qstring(form.control("SCHALTDRUCKEN")->statusTip()), "Steuerdatei drucken");
  EXPECT_EQ(platform::from_qstring(form.control("WEIT5")->statusTip()),
            utf8_to_cp1252("Objektbeschreibungen aus den Datensätzen übernehmen "));
}

TEST_F(BatchForm, TheThreeFormatsAreOneChoiceInBothForms) {
  for (const BatchFormDef* def : {&DTADATEIPARAGEO_UI(), &DTADATEIPARAECK_UI()}) {
    BatchFormUI form(*def, nullptr);
    auto* columns = form.get<QAbstractButton>("FORMAT1");
    auto* rows = form.get<QAbstractButton>("FORMAT2");
    auto* csv = form.get<QAbstractButton>("FORMAT3");
    // The clicks go csv, columns, rows, csv, so each format in turn loses its tick to the next
    // one.
    csv->click();
    EXPECT_TRUE(csv->isChecked());
    columns->click();
    EXPECT_FALSE(csv->isChecked());
    rows->click();
    EXPECT_FALSE(columns->isChecked());
    csv->click();
    EXPECT_FALSE(rows->isChecked());
  }
}

TEST_F(BatchForm, GeodataFormHasItsSeventeenValues) {
  BatchFormUI form(DTADATEIPARAGEO_UI(), nullptr);
  EXPECT_EQ(form.controls().entries().size(), 39u);
  EXPECT_EQ(form.control("WERT8"), nullptr);
  // 1 to 18 without 8 makes the seventeen.
  for (int n : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})
    EXPECT_NE(form.get<QAbstractButton>("WERT" + std::to_string(n)), nullptr) << n;
  EXPECT_EQ(platform::from_qstring(form.get<QAbstractButton>("WERT7")->text()),
            utf8_to_cp1252("Zur TK 25 passende TK50 / TK100 / TKÜ200"));
  EXPECT_TRUE(form.get<QLineEdit>("FELDSTEUER")->isReadOnly());
}

// Every status text shows whole on one line in the status line's own font, and the status line
// covers no other control.
TEST_F(BatchForm, StatusTextsShowWholeOnOneLine) {
  // 2147483647 is the largest 32-bit int, so it stands for the widest line number.
  const std::vector<std::string> texts = {
      "BLATTIX", "Berechne Zeile 1", "Berechne Zeile 2147483647", "Berechnung beendet!", "Berechnung abgebrochen!",
      "Datei wird gedruckt!", "Drucken beendet!", "Drucken abgebrochen!"};
  for (const BatchFormDef* def : {&DTADATEIPARAGEO_UI(), &DTADATEIPARAECK_UI()}) {
    BatchFormUI form(*def, nullptr);
    auto* status = form.get<QLabel>("TEXT3");
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->wordWrap());
    EXPECT_TRUE(status->font().italic()) << "the form's font for the status line";
    const QFontMetrics metrics(status->font());
    EXPECT_GE(status->contentsRect().height(), metrics.height());
    for (const std::string& text : texts) {
      status->setText(QString::fromStdString(text));
      EXPECT_LE(metrics.horizontalAdvance(status->text()), status->contentsRect().width()) << text;
    }
    for (const auto& e : form.controls().entries()) {
      if (e.widget == status) continue;
      EXPECT_FALSE(status->geometry().intersects(e.widget->geometry())) << e.name;
    }
  }
}

}  // namespace
}  // namespace bx::batch
