// The forms of the list windows: captions, the Tab order (never the unit list nor the sheet
// number), fonts, descriptions and the fixed texts as the forms hold them.

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "list_fixture.h"
#include "lists/forms/list_forms.h"
#include "platform/qt/qtext.h"

namespace bx::lists {
namespace {

class ListFormsTest : public test::ListTest {};

// The control names in Tab order, from the first control the Tab key visits.
std::vector<std::string> tab_order(const LISTFORM& form) {
  // Qt's focus chain is a ring that also holds widgets the Tab key skips. The walk starts at the
  // first control of the form's own list that takes Tab and collects names until it is back there.
  // If no control takes Tab, the result is empty.
  std::vector<std::string> out;
  QWidget* first = nullptr;
  for (const auto& c : form.spec().controls) {
    QWidget* w = form.control(c.spec.name);
    // Tests a single bit of the policy: StrongFocus contains TabFocus, ClickFocus does not.
    if (w->focusPolicy() & Qt::TabFocus) {
      first = w;
      break;
    }
  }
  for (QWidget* w = first; w != nullptr;) {
    out.push_back(form.name_of(w));
    // Takes at least one step, then passes over widgets without TabFocus. With a single Tab stop
    // it comes round to the start and the result holds one name.
    do {
      w = w->nextInFocusChain();
    } while (w != first && !(w->focusPolicy() & Qt::TabFocus));
    if (w == first) break;
  }
  return out;
}

TEST_F(ListFormsTest, CaptionsAndTabOrder) {
  struct Case {
    // open() is a template that returns the concrete window. The lambdas bring the six types down
    // to the common base so that one table can hold them.
    std::function<ListWindow&(ListFormsTest&)> open;
    std::string caption;  // UTF-8
    std::vector<std::string> tabs;
  };
  const std::vector<std::string> sheets_by_state{"BUNDESLAND", "BLATTNAME", "WERTEBERECHNEN", "HILFEANZEIGEN", "ORTSNAME"};
  const Case cases[] = {
      {[](ListFormsTest& t) -> ListWindow& { return t.open<DTATK25LISTELAND>(); }, "TK25-Liste nach Bundesländern",
       sheets_by_state},
      {[](ListFormsTest& t) -> ListWindow& { return t.open<DTATK25LISTEREGBEZ>(); }, "TK25-Liste nach Regierungsbezirken",
       {"REGBEZ", "BLATTNAME", "WERTEBERECHNEN", "HILFEANZEIGEN", "ORTSNAME"}},
      {[](ListFormsTest& t) -> ListWindow& { return t.open<DTATK25LISTEKREIS>(); }, "TK25-Liste nach Kreisen / Landkreisen",
       {"KREIS", "BLATTNAME", "WERTEBERECHNEN", "HILFEANZEIGEN", "ORTSNAME"}},
      {[](ListFormsTest& t) -> ListWindow& { return t.open<DTAORTSLISTELAND>(); }, "Ortsliste nach Bundesländern",
       {"BUNDESLAND", "ORTSNAME", "ORTSID", "FRAGMENT", "WERTEBERECHNEN", "HILFEANZEIGEN"}},
      {[](ListFormsTest& t) -> ListWindow& { return t.open<DTAORTSLISTEREGBEZ>(); }, "Ortsliste nach Regierungsbezirken",
       {"REGBEZ", "ORTSNAME", "ORTSID", "FRAGMENT", "WERTEBERECHNEN", "HILFEANZEIGEN"}},
      {[](ListFormsTest& t) -> ListWindow& { return t.open<DTAORTSLISTEKREIS>(); }, "Ortsliste nach Kreisen / Landkreisen",
       {"KREIS", "ORTSNAME", "ORTSID", "FRAGMENT", "WERTEBERECHNEN", "HILFEANZEIGEN"}},
  };
  // The windows stay open side by side until TearDown deletes them, so a later form is checked
  // while the earlier ones still exist.
  for (const Case& c : cases) {
    ListWindow& w = c.open(*this);
    EXPECT_EQ(w.windowTitle().toStdString(), c.caption);
    EXPECT_EQ(tab_order(w), c.tabs) << c.caption;
    // Labels, edits and the list in 8 points bold, the buttons in 10 points bold.
    for (const auto& control : w.spec().controls) {
      const QFont f = w.control(control.spec.name)->font();
      EXPECT_TRUE(f.bold()) << control.spec.name;
      // Push buttons are the exception to the 8 points, so the expected size is chosen by the
      // control's kind.
      EXPECT_EQ(f.pointSize(), control.spec.kind == library::ControlKind::PushButton ? 10 : 8) << control.spec.name;
    }
    // text() returns the ampersand as well; it marks the letter that works with Alt.
    EXPECT_EQ(w.button("WERTEBERECHNEN")->text(), QStringLiteral("&Berechnen"));
    EXPECT_EQ(w.button("HILFEANZEIGEN")->text(), QStringLiteral("&Hilfe"));
    // member() names the window's own unit edit (state, district or county), so one line serves
    // the six forms.
    EXPECT_FALSE(w.edit(w.member().unit_edit)->isReadOnly());
    for (QLineEdit* e : w._AAUSGABE) EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
  }
}

TEST_F(ListFormsTest, FixedTextsAndEditStyles) {
  DTATK25LISTELAND& sheets = open<DTATK25LISTELAND>();
  // The cast is unchecked and relies on this control being a QLabel. The leading blank is part of
  // the expected text.
  EXPECT_EQ(static_cast<QLabel*>(sheets.control("FESTERTEXT1"))->text(), QStringLiteral(" Bundesland der TK25"));
  EXPECT_FALSE(sheets.edit("BLATTNAME")->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_EQ(sheets.list("BUNDESLANDLISTE")->statusTip(), QString::fromUtf8("Auswahlliste für ein Bundesland"));
  DTAORTSLISTEKREIS& places = open<DTAORTSLISTEKREIS>();
  EXPECT_EQ(places.check("FRAGMENT")->text(), QStringLiteral("Ortsnamenfragment (zeitintensiv)"));
  // The fragment search is marked as time-consuming in its own caption, so it must start switched
  // off.
  EXPECT_FALSE(places.check("FRAGMENT")->isChecked());
  // The county form stacks the district field above the state field, each under its label.
  EXPECT_LT(places.edit("REGBEZ")->y(), places.edit("BUNDESLAND")->y());
  // y() counts downwards from the top of the parent, so a smaller value stands higher. Together
  // with the line above, the required order is label, district field, state field.
  EXPECT_LT(places.control("FESTERTEXT6")->y(), places.edit("REGBEZ")->y());
  EXPECT_EQ(static_cast<QLabel*>(places.control("FESTERTEXT6"))->text(), QStringLiteral("Regierungsbezirk"));
  EXPECT_EQ(places.edit("TK25")->statusTip(), QStringLiteral("Blattnummer und Blattname einer TK25"));
}

}  // namespace
}  // namespace bx::lists
