// Every form of the program as the user meets it at 96 dpi with the program's fonts: no caption
// cut by its control, no control on a line of a group box's frame and no Alt key that two controls
// share. The forms are built as the
// program builds them, with the texts they show at run time where those are longer than the
// form's own. With BLATTIX_FORM_PICTURES naming a folder, each form is also saved there as a
// PNG picture to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batch/dialogs/dlgtklandwahl.h"
#include "batch/editors/dtadateieditor_ui.h"
#include "batch/print/dlgdruckwahl.h"
#include "batch/window/batch_form.h"
#include "batch/window/batch_window.h"
#include "library/boxes/waitbox.h"
#include "library/msgbox/textboxmb.h"
#include "lists/forms/list_forms.h"
#include "lists/frame/list_form.h"
#include "mask/koordmaske/dtakoordmaske.h"
#include "mask/koordmaske/dtakoordmaske_ui.h"
#include "mask/weiteretk25/dtaweiteretk25_ui.h"
#include "platform/qt/qtext.h"
#include "platform/text/cp1252.h"
#include "sheetviews/output/dlgfenout.h"
#include "shell/dialogs/dlgfarben.h"
#include "shell/dialogs/dlgliste.h"
#include "shell/dialogs/dlgurheber.h"
#include "shell/globals.h"
#include "shell/main/profile.h"
#include "shell/message/dlgmsg.h"
#include "support/fake_clock.h"
#include "support/fake_sound.h"
#include "support/form_check.h"
#include "support/qt_app.h"

namespace bx::test {
namespace {

using platform::utf8_to_cp1252;

// The form is built only when make is called, so the list of forms can be written out before a
// single window exists. The name goes into each failure message and, when pictures are wanted,
// becomes the file name.
struct Form {
  std::string name;
  std::function<std::unique_ptr<QWidget>()> make;
};

// A shown window of the window output's list, with a caption as long as the program gives one.
class OutputWindows {
 public:
  // Makes one shown widget per output kind. The object name holds the kind, which is how sources()
  // finds the widget again. Every widget gets the same caption, whatever its kind, so each entry
  // of the dialog's list is tested with that long text.
  OutputWindows() {
    main_.setWindowTitle(QStringLiteral("BLATTIX 23.02"));
    for (const sheetviews::OutputKind& kind : sheetviews::output_kinds()) {
      auto& w = windows_.emplace_back(std::make_unique<QWidget>());
      w->setWindowTitle(platform::to_qstring(utf8_to_cp1252(batch::dateiparaeck_kind().caption)));
      // The length is passed explicitly, so the kind's text needs no terminating null.
      w->setObjectName(QString::fromUtf8(kind.kind.data(), static_cast<qsizetype>(kind.kind.size())));
      w->show();
    }
  }
  // The result points into this object: main_window is the address of main_, and the window
  // function captures this and hands out pointers that windows_ still owns. The OutputWindows must
  // therefore outlive each form built from these sources.
  sheetviews::OutputSources sources() {
    sheetviews::OutputSources s;
    s.main_window = &main_;
    s.window = [this](std::string_view kind) -> QWidget* {
      for (const auto& w : windows_)
        if (w->objectName().toStdString() == kind) return w.get();
      return nullptr;
    };
    // Stands in for the data sheet with a null pointer, whatever printing device it is given.
    s.data_sheet = [](std::shared_ptr<platform::PrintingDevice>) { return nullptr; };
    return s;
  }

 private:
  QWidget main_;
  std::vector<std::unique_ptr<QWidget>> windows_;
};

// Holds what the forms need before they are built. The members are initialised before the
// constructor body runs, and Qt demands an application object before the first widget, so app_
// comes first.
class Forms : public ::testing::Test {
 protected:
  // The copy follows the call, so the current colours are the standard ones as
  // set_standard_colours leaves them.
  Forms() {
    shell::set_standard_colours();
    shell::PROFIL.aFarben = shell::PROFIL.aFarbenStandard;
  }
  QApplication& app_ = qt_app();
  FakeClock clock_;
  FakeSound sound_;
};

TEST_F(Forms, EveryCaptionFitsAndNoControlLiesOnAFrame) {
  // Text widths in pixels depend on the resolution, so the test stops here on a screen with
  // another one instead of reporting misleading faults.
  ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0);
  // Declared before the list because two of its entries capture it by reference and call sources()
  // only when the loop builds their form.
  OutputWindows output;
  shell::DLGMSG messages;
  const std::vector<Form> forms = {
      {"Koordinatenmaske", [] { return std::make_unique<mask::DTAKOORDMASKE_UI>(nullptr); }},
      {"Weitere TK25", [] { return std::make_unique<mask::DTAWEITERETK25_UI>(nullptr); }},
      {"Nutzungsbedingungen", [] { return std::make_unique<library::TEXTBOXMB>(nullptr, mask::zustimmung_box()); }},
      {"Geodaten", [] { return std::make_unique<batch::BatchFormUI>(batch::DTADATEIPARAGEO_UI()); }},
      {"Eckkoordinaten", [] { return std::make_unique<batch::BatchFormUI>(batch::DTADATEIPARAECK_UI()); }},
      {"Editor", [] { return std::make_unique<batch::DTADATEIEDITOR_UI>(nullptr, true); }},
      {"Editor ohne Gruppe", [] { return std::make_unique<batch::DTADATEIEDITOR_UI>(nullptr, false); }},
      {"Gruppe wählen", [] { return std::make_unique<batch::DLGTKLANDWAHL>(nullptr); }},
      {"Ausdruck einer Datei", [] { return std::make_unique<batch::DLGDRUCKWAHL>(nullptr); }},
      {"TK25-Liste Land", [] { return std::make_unique<lists::LISTFORM>(lists::DTATK25LISTELAND_UI()); }},
      {"TK25-Liste RegBez", [] { return std::make_unique<lists::LISTFORM>(lists::DTATK25LISTEREGBEZ_UI()); }},
      {"TK25-Liste Kreis", [] { return std::make_unique<lists::LISTFORM>(lists::DTATK25LISTEKREIS_UI()); }},
      {"Ortsliste Land", [] { return std::make_unique<lists::LISTFORM>(lists::DTAORTSLISTELAND_UI()); }},
      {"Ortsliste RegBez", [] { return std::make_unique<lists::LISTFORM>(lists::DTAORTSLISTEREGBEZ_UI()); }},
      {"Ortsliste Kreis", [] { return std::make_unique<lists::LISTFORM>(lists::DTAORTSLISTEKREIS_UI()); }},
      {"Fenster drucken",
       [&output] {
         return std::make_unique<sheetviews::DLGFENOUT>(nullptr, sheetviews::OutputMode::Drucken, output.sources());
       }},
      {"Fenster speichern",
       [&output] {
         return std::make_unique<sheetviews::DLGFENOUT>(nullptr, sheetviews::OutputMode::Speichern, output.sources());
       }},
      {"Farben", [] { return std::make_unique<shell::DLGFARBEN>(nullptr); }},
      {"Auswahl",
       [] {
         return std::make_unique<shell::DLGLISTE>(
             nullptr, std::vector<std::string>{utf8_to_cp1252("Blattschnitt einer TK25"),
                                               utf8_to_cp1252("Parameterauswahl für die Auflistung von Geodaten")});
       }},
      {"Urheber und Informationen", [] { return std::make_unique<shell::DLGURHEBER>(nullptr); }},
  };
  // Null when the variable is not set, and then no picture is written. The folder has to exist
  // already, because saving a picture does not create it.
  const char* pictures = std::getenv("BLATTIX_FORM_PICTURES");
  // Reports each fault as a non-fatal failure, so one run lists the faults of all the forms
  // instead of ending at the first.
  const auto check = [pictures](QWidget& form, const std::string& name) {
    for (const std::string& fault : form_faults(form)) ADD_FAILURE() << name << ": " << fault;
    if (pictures != nullptr) form.grab().save(QString::fromStdString(std::string(pictures) + "/" + name + ".png"));
  };
  for (const Form& form : forms) {
    // The form is destroyed at the end of each turn, so no two forms of the list are open
    // together.
    const std::unique_ptr<QWidget> w = form.make();
    w->show();
    // Handles the pending show and layout events first, so the check sees the controls at their
    // final places and sizes.
    QApplication::processEvents();
    check(*w, form.name);
  }
  // The message boxes, one with a message of two lines.
  messages.MELDUNGFEHLER(utf8_to_cp1252("Der Gauß-Krüger-Rechtswert ist leer\noder ungültig!"));
  messages.MELDUNGHINWEIS(utf8_to_cp1252("Die Datei BLATTIX.LST ist nicht vorhanden!"));
  messages.MELDUNGERFOLG(utf8_to_cp1252("Der Druckauftrag wird bearbeitet!"));
  // The boxes belong to messages and are fetched only after the three calls above have given them
  // their texts. Each box's own caption serves as its name.
  for (library::WAITBOX* box : {messages.error_box(), messages.hint_box(), messages.success_box()})
    check(*box, box->caption());
}

}  // namespace
}  // namespace bx::test
