// The colour dialog (working copies, the direction cycle, the defaults, applying only a change
// and reaching the mask and every open window) and the about dialog (captions and the
// information block with the geodetic library's disclaimer).

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include "library/controls/gtransgroupbox.h"
#include "platform/qt/qtext.h"
#include "shell/dialogs/dlgfarben.h"
#include "shell/dialogs/dlgurheber.h"
#include "shell/main/profile.h"
#include "shell/message/dlgmsg.h"
#include "shell/web/maker_site.h"
#include "shell_fixture.h"
#include "support/fake_launcher.h"

namespace bx::test {
namespace {

using shell::PROFIL;

// Checks the colour and about dialogs against a test shell whose windows count the calls they get.
// The constructor builds the shell and hangs the mask into the global pointer, so a FARBENNEU sent
// to the mask can be counted like one sent to an open window. A colour choice takes its result
// from the answer set in the fake colour dialog beforehand; the colour dialog keeps it as a
// working copy, and only FARBWEITER carries it into PROFIL.
class ColourDialogTest : public ShellTest {
 protected:
  ColourDialogTest() {
    make_shell();
    shell::oKoordMaske = &mask;
  }
  // The global is cleared here because this body runs before the member mask is destroyed;
  // otherwise the pointer would outlive the window.
  ~ColourDialogTest() override { shell::oKoordMaske = nullptr; }
  TestWindow mask{"MASKE", nullptr};
  FakeColourDialog colours;
};

TEST(ColourDirection, EightPressesReturnToTheStartAndOtherValuesStay) {
  // Each step feeds the last result back in, so eight presses give nine entries. Starting at 7,
  // the values 0 to 7 each come up once before 7 returns.
  std::vector<int> seen{7};
  for (int i = 0; i < 8; ++i) seen.push_back(shell::next_direction(seen.back()));
  EXPECT_EQ(seen, (std::vector<int>{7, 0, 4, 2, 5, 1, 6, 3, 7}));
  // Values outside 0 to 7 are not part of the cycle and come back as they went in.
  EXPECT_EQ(shell::next_direction(9), 9);
  EXPECT_EQ(shell::next_direction(-1), -1);
}

TEST_F(ColourDialogTest, ApplyWithoutChangeTouchesNothing) {
  TestWindow* window = open("BLATTSCHNITT");
  const std::string before = PROFIL.cFarben;
  {
    shell::DLGFARBEN dialog(shell_.get());
    // Choosing a colour is not yet a change: the answer equals the field's colour, so changed()
    // must stay false and FARBWEITER has nothing to pass on.
    colours.answer = PROFIL.aFarben[0];  // the colour the field already has
    // The fields are numbered from 1, the colour arrays from 0: field 1 is aFarben[0], and field 4
    // in the next test is aFarben[3].
    dialog.EDITFOCUSCHANGE(1);
    EXPECT_FALSE(dialog.changed());
    dialog.FARBWEITER();
  }
  EXPECT_EQ(PROFIL.cFarben, before);
  EXPECT_EQ(mask.calls["FARBENNEU"], 0);
  EXPECT_EQ(window->calls["FARBENNEU"], 0);
}

TEST_F(ColourDialogTest, ApplyWritesTheSettingsAndReachesTheMaskAndEveryWindow) {
  TestWindow* a = open("BLATTSCHNITT");
  TestWindow* b = open("STEUER");
  shell::DLGFARBEN dialog(shell_.get());
  colours.answer = QColor(5, 40, 200);
  dialog.EDITFOCUSCHANGE(4);
  EXPECT_EQ(colours.presets.back(), PROFIL.aFarben[3]) << "preset to the field's colour";
  EXPECT_EQ(dialog.FARBFELD[3]->palette().base().color(), QColor(5, 40, 200));
  // One press moves the working direction on from 7 to 0; PROFIL.nGradDir receives it only with
  // FARBWEITER below.
  dialog.FARBRICHTUNG();
  EXPECT_EQ(PROFIL.aFarben[3], QColor(153, 204, 153)) << "nothing applied before Übernehmen";
  dialog.FARBWEITER();
  EXPECT_EQ(PROFIL.aFarben[3], QColor(5, 40, 200));
  // The brush is kept beside the colour in the profile, so applying has to renew both.
  EXPECT_EQ(PROFIL.aFarbPinsel[3].color(), QColor(5, 40, 200));
  EXPECT_EQ(PROFIL.nGradDir, 0) << "7 steps to 0";
  // The settings text holds the five colours one after the other, red, green and blue as three
  // digits each with leading zeros: QColor(5, 40, 200) becomes 005040200, the fourth group of nine
  // digits.
  EXPECT_EQ(PROFIL.cFarben, "220250235255225225255128128005040200222240222");
  // Colour and direction both changed, yet each receiver is told once per apply, not once per
  // setting.
  EXPECT_EQ(mask.calls["FARBENNEU"], 1);
  EXPECT_EQ(a->calls["FARBENNEU"], 1);
  EXPECT_EQ(b->calls["FARBENNEU"], 1);
}

TEST_F(ColourDialogTest, CancelDiscardsAndStandardResetsEverything) {
  // Strength and direction start away from the standard values 15 and 7, so that FARBSTANDARD
  // further down has something to reset in them as well as in the colours.
  PROFIL.nGradient = 25;
  PROFIL.nGradDir = 2;
  {
    shell::DLGFARBEN dialog(shell_.get());
    EXPECT_EQ(dialog.GRADIENTSLIDER->value(), 20) << "a strength above 20 shows the end position";
    colours.answer = QColor(1, 2, 3);
    dialog.EDITFOCUSCHANGE(2);
    dialog.FARBABBRECHEN();
  }
  EXPECT_EQ(PROFIL.aFarben[1], QColor(255, 225, 225));
  EXPECT_EQ(mask.calls["FARBENNEU"], 0);

  shell::DLGFARBEN dialog(shell_.get());
  // The fake still answers QColor(1, 2, 3), so field 2 really differs from the standard before
  // FARBSTANDARD takes it back.
  dialog.EDITFOCUSCHANGE(2);
  dialog.FARBSTANDARD();
  EXPECT_EQ(dialog.colours(), PROFIL.aFarbenStandard);
  EXPECT_EQ(dialog.strength(), 15);
  EXPECT_EQ(dialog.GRADIENTSLIDER->value(), 15);
  EXPECT_EQ(dialog.direction(), 7);
  dialog.FARBWEITER();
  EXPECT_EQ(PROFIL.nGradient, 15);
  EXPECT_EQ(PROFIL.nGradDir, 7);
  EXPECT_EQ(mask.calls["FARBENNEU"], 1) << "the change counts though it was undone";
}

// The strength slider carries one tick mark, at the standard strength 15, and no other.
TEST_F(ColourDialogTest, StrengthSliderHasOneTickAtTheStandard) {
  PROFIL.nGradient = 0;  // the thumb at the far left, clear of the tick
  shell::DLGFARBEN dialog(shell_.get());
  shell::TickSlider& slider = *dialog.GRADIENTSLIDER;
  EXPECT_EQ(slider.ticks(), std::vector<int>{15});
  const QImage image = slider.grab().toImage();
  QStyleOptionSlider option;
  // initFrom fills in only what every widget has, such as state, rectangle and palette. The range,
  // position and orientation must be set by hand, or the style would work out the groove and
  // handle of some other slider.
  option.initFrom(&slider);
  option.orientation = Qt::Horizontal;
  option.minimum = slider.minimum();
  option.maximum = slider.maximum();
  option.sliderPosition = option.sliderValue = slider.value();
  const QRect groove = slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider);
  const QRect handle = slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
  // The x position of the handle's centre for a value. The handle travels over the groove's width
  // less its own: with a groove of 210 pixels from x = 0 and a handle of 10, value 15 lies at 150
  // of 200, plus half a handle, so at 155.
  const auto column = [&](int value) {
    return groove.x() + handle.width() / 2 +
           QStyle::sliderPositionFromValue(0, 20, value, groove.width() - handle.width());
  };
  const QColor ink = slider.palette().color(QPalette::WindowText);
  const int y = image.height() - 2;
  EXPECT_EQ(image.pixelColor(column(15), y), ink) << "the tick at 15";
  // 5, 10 and 20 are where evenly spaced ticks would show. 0 is left out because the thumb stands
  // there.
  for (int value : {5, 10, 20}) EXPECT_NE(image.pixelColor(column(value), y), ink) << "no tick at " << value;
}

TEST_F(ColourDialogTest, PreviewPaintsTheWorkingBackgroundColour) {
  PROFIL.nGradient = 0;  // the plain background colour
  shell::DLGFARBEN dialog(shell_.get());
  dialog.show();
  // Showing only queues the painting; the events must be handled before the preview image is
  // looked at.
  QCoreApplication::processEvents();
  const QPoint corner(2, 2);
  ASSERT_FALSE(dialog.screen_image().isNull());
  EXPECT_EQ(dialog.screen_image().pixelColor(corner), PROFIL.aFarben[3]);
  colours.answer = QColor(5, 40, 200);
  dialog.EDITFOCUSCHANGE(4);
  // No events are handled since the choice, so the image has to be redrawn within EDITFOCUSCHANGE
  // itself.
  EXPECT_EQ(dialog.screen_image().pixelColor(corner), QColor(5, 40, 200)) << "the dialog previews the change";
  EXPECT_EQ(PROFIL.aFarben[3], QColor(153, 204, 153)) << "the program keeps its colour until Übernehmen";
  dialog.FARBABBRECHEN();
}

TEST(AboutInformation, BlockListsFoldersLibrariesSystemAndTheRewrappedDisclaimer) {
  shell::SystemFacts f;
  f.install_folder = "/Opt/Blattix/";
  f.user_folder = "/home/u/.local/share/blattix/";
  f.trafolib_version = "TrafoLib 3.1";
  f.graphics_version = 12.05;
  f.ui_version = 28;
  f.operating_system = "Debian GNU/Linux 12";
  f.memory_total = 2048.0 * 1024;
  // This is 1024.59 KB and must appear as 1025, just as the load of 49.6 appears as 50%: neither
  // is cut off to the whole number below.
  f.memory_available = 1024.0 * 1024 + 600;
  f.memory_load = 49.6;
  // The long last line names the library and has no breaks. The block must name BLATTIX in its
  // place and wrap it anew: its first two lines come to 49 and 41 characters, and the next word
  // would bring either to 53.
  f.disclaimer = "Kopfzeile\r\nTrafoLib (c) Hersteller\r\nDie Nutzung von TrafoLib erfolgt auf eigene Gefahr und "
                 "ohne Gewaehr fuer die Richtigkeit der Ergebnisse.";
  // The captions are found by their position, which is not the order of output, so an entry moved
  // here would label the wrong value. The # stands for a library's name and is filled in twice,
  // once per library.
  const std::vector<std::string> texts{"Urheber und Informationen",
                                       "Version",
                                       "Verwendet # Version",
                                       "Betriebssystem",
                                       "Frei",
                                       "Hinweis",
                                       "Auslastung",
                                       "Installationsverzeichnis",
                                       "Programmdatenverzeichnis",
                                       "Benutzerdatenverzeichnis",
                                       "Gesamt"};
  const std::string block = shell::urheber_info(f, texts);
  const std::string head =
      "Installationsverzeichnis:\r\n\t/Opt/Blattix/\r\n"
      "Programmdatenverzeichnis:\r\n\t/home/u/.local/share/blattix/\r\n"
      "Benutzerdatenverzeichnis:\r\n\t/home/u/.local/share/blattix/UserData/\r\n"
      "Verwendet TrafoLib Version:\r\n\tTrafoLib 3.1\r\n"
      "Verwendet Tessaly Version:\r\n\t12.05 UI28\r\n"
      "Betriebssystem:\r\n\tDebian GNU/Linux 12\r\n"
      "Gesamt:\r\n\t2048 KB\r\n"
      "Frei:\r\n\t1025 KB\r\n"
      "Auslastung:\r\n\t50%\r\n";
  EXPECT_EQ(block.substr(0, head.size()), head);
  const std::string tail =
      "\r\nTrafoLib (c) Hersteller\r\n"
      "Die Nutzung von BLATTIX erfolgt auf eigene Gefahr\r\n"
      "und ohne Gewaehr fuer die Richtigkeit der\r\n"
      "Ergebnisse.";
  // The sizes are unsigned: with a block shorter than the tail the subtraction would wrap around
  // and substr would throw instead of the test failing cleanly.
  ASSERT_GE(block.size(), tail.size());
  EXPECT_EQ(block.substr(block.size() - tail.size()), tail);
  EXPECT_NE(block.find("GeoBasis-DE / BKG"), std::string::npos) << "the data sources are named";
}

TEST_F(ColourDialogTest, AboutDialogCaptionsAndLinks) {
  FakeLauncher launcher;
  shell::DLGURHEBER dialog(shell_.get());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Urheber und Informationen"));
  EXPECT_EQ(dialog.TEXT1->text(), QStringLiteral("BLATTIX"));
  EXPECT_EQ(dialog.TEXT2->text(), QStringLiteral("Version 23.02"));
  EXPECT_NE(dialog.MULTILINEEDIT->toPlainText().indexOf(QStringLiteral("Verwendet TrafoLib Version:")), -1);
  EXPECT_EQ(dialog.URHEBEROK_BUTTON->text(), QStringLiteral("Weiter"));
  dialog.URHEBERINTERNET();
  dialog.URHEBEREMAIL();
  ASSERT_EQ(launcher.starts.size(), 2u);
  EXPECT_NE(launcher.starts[0].args[0].find("/home.de.htm"), std::string::npos);
  // rfind with position 0 looks at the start of the text only, so this asks whether the address
  // begins with mailto:.
  EXPECT_EQ(launcher.starts[1].args[0].rfind("mailto:", 0), 0u);
  // The order page and the e-mail say nothing when the desktop cannot open them; the web page
  // is reported as every address that cannot be opened.
  launcher.starts.clear();
  launcher.start_ok = false;
  dialog.URHEBERBESTELL();
  dialog.URHEBEREMAIL();
  ASSERT_EQ(launcher.starts.size(), 2u);
  EXPECT_NE(launcher.starts[0].args[0].find("/bestell/blx_be_d.htm"), std::string::npos);
  EXPECT_EQ(launcher.starts[1].args[0].rfind("mailto:", 0), 0u);
  // This must be asked before URHEBERINTERNET runs, whose failure does set the error state.
  EXPECT_FALSE(shell::oMeldung->STATUSFEHLER());
  dialog.URHEBERINTERNET();
  EXPECT_TRUE(shell::oMeldung->STATUSFEHLER());
}

// Return, wherever the focus is in the dialog, presses the dialog's default button.
TEST_F(ColourDialogTest, ReturnPressesTheDefaultButton) {
  shell::DLGFARBEN farben(shell_.get());
  shell::DLGURHEBER about(shell_.get());
  // The focus is put on a button other than the default one, so a Return that pressed the focused
  // button would leave the count at 0.
  const struct {
    QDialog* dialog;
    QPushButton* button;
    QWidget* focus;
  } cases[] = {{&farben, farben.FARBWEITER_BUTTON, farben.FARBSTANDARD_BUTTON},
               {&about, about.URHEBEROK_BUTTON, about.URHEBERBESTELL_BUTTON}};
  for (const auto& c : cases) {
    c.dialog->show();
    QApplication::processEvents();
    c.focus->setFocus();
    int pressed = 0;
    // The clicks are counted because a dialog that has closed does not show which button closed
    // it.
    QObject::connect(c.button, &QPushButton::clicked, c.dialog, [&pressed] { ++pressed; });
    QTest::keyClick(c.focus, Qt::Key_Return);
    EXPECT_EQ(pressed, 1) << c.button->text().toStdString();
    EXPECT_FALSE(c.dialog->isVisible()) << c.button->text().toStdString();
  }
}

// However the two dialogs end (a button, Esc, the close box), their closing steps run: the colour
// dialog drops its working colours, the about dialog its language tables, so that a later
// SPRACHE finds no caption to set.
TEST_F(ColourDialogTest, TheClosingStepsRunHoweverTheDialogsEnd) {
  struct Case {
    const char* what;
    void (*end_colours)(shell::DLGFARBEN&);
    void (*end_about)(shell::DLGURHEBER&);
  };
  const Case cases[] = {
      {"Abbrechen and Weiter", [](shell::DLGFARBEN& d) { d.FARBABBRECHEN_BUTTON->click(); },
       [](shell::DLGURHEBER& d) { d.URHEBEROK_BUTTON->click(); }},
      {"Übernehmen", [](shell::DLGFARBEN& d) { d.FARBWEITER_BUTTON->click(); },
       [](shell::DLGURHEBER& d) { d.URHEBEROK_BUTTON->click(); }},
      {"Esc", [](shell::DLGFARBEN& d) { QTest::keyClick(d.FARBSTANDARD_BUTTON, Qt::Key_Escape); },
       [](shell::DLGURHEBER& d) { QTest::keyClick(d.URHEBERBESTELL_BUTTON, Qt::Key_Escape); }},
      {"the close box", [](shell::DLGFARBEN& d) { d.close(); }, [](shell::DLGURHEBER& d) { d.close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each way of ending gets fresh dialogs, since the closing steps empty what a dialog holds.
    shell::DLGFARBEN farben(shell_.get());
    shell::DLGURHEBER about(shell_.get());
    farben.show();
    about.show();
    QApplication::processEvents();
    // Without valid colours at the start, the check for invalid ones after closing would prove
    // nothing.
    ASSERT_TRUE(farben.colours()[0].isValid());

    c.end_colours(farben);
    c.end_about(about);
    EXPECT_FALSE(farben.isVisible());
    EXPECT_FALSE(about.isVisible());
    for (const QColor& colour : farben.colours()) EXPECT_FALSE(colour.isValid());
    // This holds for Übernehmen too, as no colour was changed before it.
    EXPECT_EQ(PROFIL.aFarben, PROFIL.aFarbenStandard) << "the settings keep their own colours";
    // A title that no language table contains: if SPRACHE still had its tables, it would overwrite
    // this one.
    about.setWindowTitle(QStringLiteral("geschlossen"));
    about.SPRACHE(1);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("geschlossen"));
  }
}

TEST_F(ColourDialogTest, AboutDialogButtonsShowTheirWholeCaption) {
  shell::DLGURHEBER dialog(shell_.get());
  dialog.show();
  QApplication::processEvents();
  for (QPushButton* b : {dialog.URHEBEROK_BUTTON, dialog.URHEBEREMAIL_BUTTON, dialog.URHEBERBESTELL_BUTTON,
                         dialog.URHEBERINTERNET_BUTTON}) {
    // The caption with a little room on either side, inside the button and the dialog.
    EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 4, b->width()) << b->text().toStdString();
    // The button's corner is converted to the dialog's coordinates first, because its own position
    // counts from its direct parent.
    EXPECT_TRUE(dialog.rect().contains(QRect(b->mapTo(&dialog, QPoint(0, 0)), b->size()))) << b->text().toStdString();
  }
  EXPECT_EQ(dialog.URHEBERINTERNET_BUTTON->text().toStdString(), std::string(shell::kMakerHost));
}

}  // namespace
}  // namespace bx::test
