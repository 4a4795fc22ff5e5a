// Every form of the program: its window carries the form's name as its hyperlabel name and the
// form's caption, and its construction runs the form protocol with the arguments it was given:
// PREINIT before any control exists, the data server attached after the controls, POSTINIT last,
// both hooks with the same extra value.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "batch/dialogs/dlgtklandwahl.h"
#include "batch/editors/dtadateieditor_ui.h"
#include "batch/print/dlgdruckwahl.h"
#include "batch/window/batch_form.h"
#include "library/windows/form_windows.h"
#include "lists/forms/list_forms.h"
#include "lists/frame/list_form.h"
#include "mask/koordmaske/dtakoordmaske_ui.h"
#include "mask/weiteretk25/dtaweiteretk25_ui.h"
#include "platform/qt/qtext.h"
#include "platform/table/table.h"
#include "platform/text/cp1252.h"
#include "sheetviews/output/dlgfenout.h"
#include "shell/dialogs/dlgfarben.h"
#include "shell/dialogs/dlgliste.h"
#include "shell/dialogs/dlgurheber.h"
#include "support/qt_app.h"

namespace bx {
namespace {

using library::FormArgs;

// A form's controls carry their names; the window's own children (its form surface and scroll
// bars) carry none.
int named_controls(const QWidget& form) {
  int n = 0;
  // The search goes down through all levels, so a control inside a group box counts as well.
  for (const QWidget* w : form.findChildren<QWidget*>())
    if (!w->objectName().isEmpty()) ++n;
  return n;
}

// Null means either that no server is attached or that the form is a dialog, which has none.
// During construction dynamic_cast sees the object as the class whose constructor is running, so a
// hook gets the state of that moment.
const platform::Table* server_of(const QWidget& form) {
  const auto* data = dynamic_cast<const library::GDATAWINDOW*>(&form);
  return data != nullptr ? data->SERVER() : nullptr;
}

// What the construction shows its hooks.
class RecordingHooks final : public library::FormHooks {
 public:
  // The defaults differ from what a hook records: controls starts at -1, so a PREINIT that never
  // ran cannot pass for one that found 0 controls.
  struct Moment {
    int calls = 0;
    int controls = -1;
    const platform::Table* server = nullptr;
    int extra = 0;
  };
  Moment pre, post;

  void PREINIT(QWidget& form, const FormArgs& args) override { record(pre, form, args); }
  void POSTINIT(QWidget& form, const FormArgs& args) override { record(post, form, args); }

 private:
  // Takes a snapshot, since the form goes on changing after the hook returns. The extra value must
  // hold an int, otherwise any_cast throws. A second call would overwrite the snapshot but show up
  // as calls == 2.
  static void record(Moment& m, const QWidget& form, const FormArgs& args) {
    ++m.calls;
    m.controls = named_controls(form);
    m.server = server_of(form);
    m.extra = std::any_cast<int>(args.xExtra);
  }
};

// A data-window form built with the positional arguments owner, control id, server and extra.
using Positional = std::function<std::unique_ptr<library::GDATAWINDOW>(int, platform::Table*, std::any)>;

// One row of the table the tests run through. Whether positional is set also tells the tests if
// the form is a data window.
struct FormCase {
  const char* name;
  const char* caption;  // UTF-8
  std::function<std::unique_ptr<QWidget>(const FormArgs&)> make;
  Positional positional;  // empty for a dialog form
};

// Wraps the constructor taking FormArgs. Leading arguments go before args: none for a form with
// its own class, the control table for a batch or list form.
template <class Form, class... Leading>
auto from_args(Leading... leading) {
  return [=](const FormArgs& args) -> std::unique_ptr<QWidget> { return std::make_unique<Form>(leading..., args); };
}

// Wraps the constructor with separate arguments. The owner is always null here, and the leading
// arguments come first as in from_args.
template <class Form, class... Leading>
Positional positional(Leading... leading) {
  return [=](int id, platform::Table* server, std::any extra) -> std::unique_ptr<library::GDATAWINDOW> {
    return std::make_unique<Form>(leading..., nullptr, id, server, std::move(extra));
  };
}

// A form built on a table of its controls: a batch form or a list form.
template <class Form, class Table>
FormCase table_form(const char* name, const char* caption, const Table& table) {
  // std::cref makes both functions keep a reference instead of a copy, so the table passed in has
  // to live as long as kForms.
  return {name, caption, from_args<Form>(std::cref(table)), positional<Form>(std::cref(table))};
}

// Initialised before main and so before the application object exists, which is why it holds
// functions that build forms and no widgets. The six dialogs at the end have an empty positional.
const FormCase kForms[] = {
    {"DTAKOORDMASKE_UI", "Koordinatentransformation / Information", from_args<mask::DTAKOORDMASKE_UI>(),
     positional<mask::DTAKOORDMASKE_UI>()},
    {"DTAWEITERETK25_UI", "Daten der zur Koordinate passenden TK25", from_args<mask::DTAWEITERETK25_UI>(),
     positional<mask::DTAWEITERETK25_UI>()},
    {"DTADATEIEDITOR_UI", "Editor", from_args<batch::DTADATEIEDITOR_UI>(), positional<batch::DTADATEIEDITOR_UI>()},
    table_form<batch::BatchFormUI>("DTADATEIPARAGEO_UI", "Formatierung", batch::DTADATEIPARAGEO_UI()),
    table_form<batch::BatchFormUI>("DTADATEIPARAECK_UI", "Formatierung", batch::DTADATEIPARAECK_UI()),
    table_form<lists::LISTFORM>("DTATK25LISTELAND_UI", "TK25-Liste nach Bundesländern", lists::DTATK25LISTELAND_UI()),
    table_form<lists::LISTFORM>("DTATK25LISTEREGBEZ_UI", "TK25-Liste nach Regierungsbezirken",
                                lists::DTATK25LISTEREGBEZ_UI()),
    table_form<lists::LISTFORM>("DTATK25LISTEKREIS_UI", "TK25-Liste nach Kreisen / Landkreisen",
                                lists::DTATK25LISTEKREIS_UI()),
    table_form<lists::LISTFORM>("DTAORTSLISTELAND_UI", "Ortsliste nach Bundesländern", lists::DTAORTSLISTELAND_UI()),
    table_form<lists::LISTFORM>("DTAORTSLISTEREGBEZ_UI", "Ortsliste nach Regierungsbezirken",
                                lists::DTAORTSLISTEREGBEZ_UI()),
    table_form<lists::LISTFORM>("DTAORTSLISTEKREIS_UI", "Ortsliste nach Kreisen / Landkreisen",
                                lists::DTAORTSLISTEKREIS_UI()),
    {"DLGLISTE_UI", "Auswahl", from_args<shell::DLGLISTE_UI>(), {}},
    {"DLGFARBEN_UI", "Farben", from_args<shell::DLGFARBEN_UI>(), {}},
    {"DLGURHEBER_UI", "", from_args<shell::DLGURHEBER_UI>(), {}},
    {"DLGDRUCKWAHL_UI", "Ausdruck einer Datei", from_args<batch::DLGDRUCKWAHL_UI>(), {}},
    {"DLGTKLANDWAHL_UI", "Gruppe wählen", from_args<batch::DLGTKLANDWAHL_UI>(), {}},
    {"DLGSELECT_UI", "Auszugebende Fenster / Daten", from_args<sheetviews::DLGSELECT_UI>(), {}},
};

// server_ is never opened, because the tests compare only its address. As a member it outlives the
// forms, which are local to the tests.
class FormProtocol : public ::testing::Test {
 protected:
  QApplication& app_ = test::qt_app();
  platform::Table server_;
};

// The two window classes are tried in turn. The second cast is to a reference, so a form of
// neither class throws std::bad_cast instead of yielding null. The label belongs to the form and
// is valid only while that lives.
const library::HyperLabel& hyperlabel_of(const QWidget& form) {
  if (const auto* data = dynamic_cast<const library::GDATAWINDOW*>(&form)) return data->HYPERLABEL();
  return dynamic_cast<const library::GDIALOGWINDOW&>(form).HYPERLABEL();
}

TEST_F(FormProtocol, EachWindowCarriesItsFormsNameAndCaption) {
  for (const FormCase& c : kForms) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<QWidget> form = c.make(FormArgs{nullptr, 0, nullptr, 0});
    const library::HyperLabel& label = hyperlabel_of(*form);
    EXPECT_EQ(label.name, c.name);
    // The label keeps its caption in code page 1252 while the window title is Unicode, so the same
    // UTF-8 literal is converted in two ways. "Gruppe wählen" has 14 bytes in UTF-8 and 13 in the
    // code page.
    EXPECT_EQ(label.caption, platform::utf8_to_cp1252(c.caption));
    EXPECT_EQ(form->accessibleName(), QString::fromLatin1(c.name));
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
  }
}

TEST_F(FormProtocol, ConstructionRunsThePreInitHookFirstAndAttachesTheServerAfterTheControls) {
  for (const FormCase& c : kForms) {
    SCOPED_TRACE(c.name);
    RecordingHooks hooks;
    const bool data_window = static_cast<bool>(c.positional);
    // 7 and 42 differ from the defaults, so finding them again proves they were passed on. A
    // dialog is given no server.
    const std::unique_ptr<QWidget> form = c.make(FormArgs{nullptr, 7, data_window ? &server_ : nullptr, 42, &hooks});
    EXPECT_EQ(hooks.pre.calls, 1);
    EXPECT_EQ(hooks.pre.controls, 0);
    // The arguments already name the server at this point, so null shows that it has not yet been
    // attached to the window.
    EXPECT_EQ(hooks.pre.server, nullptr);
    EXPECT_EQ(hooks.pre.extra, 42);
    EXPECT_EQ(hooks.post.calls, 1);
    EXPECT_GT(hooks.post.controls, 0);
    EXPECT_EQ(hooks.post.extra, 42);
    if (data_window) {
      // Together with the null seen in PREINIT, this places the attaching between the two hooks.
      EXPECT_EQ(hooks.post.server, &server_);
      EXPECT_EQ(dynamic_cast<library::GDATAWINDOW&>(*form).CONTROLID(), 7);
    }
  }
}

TEST_F(FormProtocol, DataWindowFormsTakeOwnerControlIdServerAndExtra) {
  for (const FormCase& c : kForms) {
    if (!c.positional) continue;
    SCOPED_TRACE(c.name);
    const std::unique_ptr<library::GDATAWINDOW> with = c.positional(12, &server_, 1);
    EXPECT_EQ(with->CONTROLID(), 12);
    EXPECT_EQ(with->SERVER(), &server_);
    EXPECT_EQ(with->HYPERLABEL().name, c.name);
    // The same constructor must also cope with no server and an empty extra value.
    const std::unique_ptr<library::GDATAWINDOW> without = c.positional(0, nullptr, {});
    EXPECT_EQ(without->SERVER(), nullptr);
  }
}

}  // namespace
}  // namespace bx
