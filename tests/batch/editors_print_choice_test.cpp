// The print choice: each button ends the dialog with its number, closing it without a button
// gives 0; the buttons stand left to right "Steuerdatei", "Ausgabedatei", "Fensterinhalt",
// "Abbrechen".

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "batch/print/dlgdruckwahl.h"
#include "support/fake_ui.h"
#include "support/qt_app.h"

namespace bx::batch {
namespace {

TEST(PrintChoiceTest, EachButtonGivesItsNumber) {
  test::qt_app();
  test::FakeModalDialogs modal;
  // Pointers to members let the table name the buttons before a dialog exists; each round applies
  // its pointer to a new dialog.
  const struct {
    QPushButton* DLGDRUCKWAHL_UI::*button;
    int result;
  } cases[] = {{&DLGDRUCKWAHL_UI::STEUERDATEI, 1},
               {&DLGDRUCKWAHL_UI::AUSGABEDATEI, 2},
               {&DLGDRUCKWAHL_UI::FENSTERINHALT, 3},
               {&DLGDRUCKWAHL_UI::ABBRECHEN, 0}};
  for (const auto& c : cases) {
    // Clicks the real button and returns the result the dialog then holds, so the number comes
    // from the button's own handling and not from the test.
    modal.answer = [&](QDialog& d) {
      auto& dialog = dynamic_cast<DLGDRUCKWAHL&>(d);
      (dialog.*c.button)->click();
      return dialog.result();
    };
    DLGDRUCKWAHL dialog(nullptr);
    EXPECT_EQ(dialog.SHOW(), c.result);
  }
  // Without an answer no button is pressed. The result is 0, as for ABBRECHEN, so a caller cannot
  // tell the two apart.
  modal.answer = nullptr;
  DLGDRUCKWAHL closed(nullptr);
  EXPECT_EQ(closed.SHOW(), 0);
  EXPECT_EQ(closed.windowTitle(), QStringLiteral("Ausdruck einer Datei"));
  EXPECT_LT(closed.STEUERDATEI->x(), closed.AUSGABEDATEI->x());
  EXPECT_LT(closed.AUSGABEDATEI->x(), closed.FENSTERINHALT->x());
  EXPECT_LT(closed.FENSTERINHALT->x(), closed.ABBRECHEN->x());
  for (QPushButton* b : {closed.STEUERDATEI, closed.AUSGABEDATEI, closed.FENSTERINHALT, closed.ABBRECHEN})
    EXPECT_FALSE(b->isDefault());
}

TEST(DlgDruckwahl, EveryButtonLiesWholeInsideTheDialog) {
  test::qt_app();
  DLGDRUCKWAHL dialog(nullptr);
  dialog.show();
  // Lets pending layout and show events run, so that the positions read below are final.
  QApplication::processEvents();
  for (QPushButton* b : {dialog.STEUERDATEI, dialog.AUSGABEDATEI, dialog.FENSTERINHALT, dialog.ABBRECHEN}) {
    // Maps the corner into the dialog's coordinates, since a button's own position is relative to
    // its direct parent.
    const QRect place(b->mapTo(&dialog, QPoint(0, 0)), b->size());
    // QRect's bottom is top + height - 1: in a dialog 100 high, a button 30 high fits at y 70 but
    // not at 71.
    EXPECT_TRUE(dialog.rect().contains(place)) << b->text().toStdString() << ": " << place.bottom() << " of "
                                               << dialog.rect().bottom();
    // Tall enough for its caption in its font, frame included.
    EXPECT_GE(b->height(), b->fontMetrics().height() + 4) << b->text().toStdString();
  }
}

}  // namespace
}  // namespace bx::batch
