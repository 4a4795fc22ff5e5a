// The dialogs of Qt's own that the program opens, as a user meets them in German: in each of them,
// and in each box or dialog they open in turn, every control's Alt key is its own, given by the
// rule of the program's menus; and a message box keeps the paths it names whole on their lines.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/qt/print/printing_device.h"
#include "platform/qt/qtext.h"
#include "platform/qt/ui/choice_dialogs.h"
#include "platform/qt/ui/file_dialogs.h"
#include "platform/qt/ui/font_dialog.h"
#include "platform/qt/ui/mnemonics.h"
#include "platform/qt/ui/qt_dialog_rules.h"
#include "platform/qt/ui/translation.h"
#include "platform/qt/ui/whole_paths.h"
#include "support/alt_keys.h"
#include "support/paths.h"
#include "support/qt_app.h"

// A Qt text as the test output shows it.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace bx::platform {
namespace {

using test::alt_key_captions;
using test::shared_alt_keys;

// The lines of a shown message box's text as they are painted.
std::vector<QString> painted_lines(const QMessageBox& box) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr) return {};
  label->grab();  // paints the label: its text is laid out at its width now
  const auto* document = label->findChild<QTextDocument*>();
  if (document == nullptr) return {QStringLiteral("(the label paints its text without a document)")};
  std::vector<QString> lines;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    for (int i = 0; i < block.layout()->lineCount(); ++i) {
      const QTextLine line = block.layout()->lineAt(i);
      lines.push_back(block.text().mid(line.textStart(), line.textLength()).trimmed());
    }
  return lines;
}

// German, as the program runs Qt's dialogs.
class DialogRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(load_qt_german(german_)) << "Qt's German translation is missing";
    QApplication::installTranslator(&german_);
  }
  void TearDown() override { QApplication::removeTranslator(&german_); }

  QApplication& app_ = test::qt_app();
  QTranslator german_;
};

// The rule on a window made for it: Qt's letters are dropped and each control takes the first
// free letter of its caption, the buttons of the button box first, then the others in their
// order; a letter that begins another caption is left to that caption; a control without a free
// letter goes without; a label without a buddy and a window inside the window keep theirs.
TEST_F(DialogRulesTest, EachControlTakesTheFirstFreeLetterOfItsCaption) {
  QDialog window;
  const auto labelled = [&window](const char* caption) {
    auto* label = new QLabel(QString::fromUtf8(caption), &window);
    label->setBuddy(new QLineEdit(&window));
    return label;
  };
  QLabel* name = labelled("&Name:");
  auto* properties = new QPushButton(QStringLiteral("&Eigenschaften"), &window);
  QLabel* file = labelled("Ausgabe&datei:");
  auto* type = new QLabel(QStringLiteral("&Typ:"), &window);
  auto* pages = new QGroupBox(QStringLiteral("&Seiten"), &window);
  auto* tabs = new QTabBar(&window);
  tabs->addTab(QStringLiteral("S&eite"));
  tabs->addTab(QStringLiteral("&Erweitert"));
  QLabel* none_free = labelled("&Ade");
  QLabel* ampersand = labelled("Fa&rbe && Stil");
  auto* buttons = new QDialogButtonBox(&window);
  QPushButton* print = buttons->addButton(QStringLiteral("&Drucken"), QDialogButtonBox::AcceptRole);
  QPushButton* options = buttons->addButton(QStringLiteral("&Einstellungen >>"), QDialogButtonBox::ResetRole);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  QDialog inner(&window);
  auto* inner_button = new QPushButton(QStringLiteral("&Drucken"), &inner);

  const std::vector<std::pair<std::function<QString()>, QString>> expected = {
      {[&] { return print->text(); }, QStringLiteral("&Drucken")},
      {[&] { return options->text(); }, QStringLiteral("&Einstellungen >>")},
      {[&] { return cancel->text(); }, QStringLiteral("Abbrechen")},
      {[&] { return name->text(); }, QStringLiteral("&Name:")},
      {[&] { return properties->text(); }, QStringLiteral("E&igenschaften")},  // e is taken, i is free
      {[&] { return file->text(); }, QStringLiteral("&Ausgabedatei:")},
      {[&] { return type->text(); }, QStringLiteral("&Typ:")},
      {[&] { return pages->title(); }, QStringLiteral("&Seiten")},
      {[&] { return tabs->tabText(0); }, QStringLiteral("Sei&te")},  // s, e, i are taken
      {[&] { return tabs->tabText(1); }, QStringLiteral("E&rweitert")},
      {[&] { return none_free->text(); }, QStringLiteral("Ade")},
      {[&] { return ampersand->text(); }, QStringLiteral("&Farbe && Stil")},
      {[&] { return inner_button->text(); }, QStringLiteral("&Drucken")},
  };
  // Given again, each time the window shows, the rule gives the same keys.
  for (const int round : {1, 2}) {
    unique_mnemonics(window);
    for (const auto& [caption, shown] : expected) EXPECT_EQ(caption(), shown) << "round " << round;
  }
  EXPECT_EQ(shared_alt_keys(window), std::vector<std::string>{});
}

// Each dialog window that shows while the object lives, looked at from the event loop it runs:
// its Alt keys (and, for a message box, its painted lines) are noted, then `act` works it.
class DialogsShown final : public QObject {
 public:
  struct Visit {
    std::string kind;   // the class of Qt's dialog
    std::string title;
    std::vector<QString> captions;     // with an Alt key
    std::vector<std::string> shared;   // Alt keys that controls share
    std::vector<QString> lines;        // a message box's text as painted
  };
  explicit DialogsShown(std::function<void(QDialog&)> act) : act_(std::move(act)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~DialogsShown() override { QCoreApplication::instance()->removeEventFilter(this); }
  DialogsShown(const DialogsShown&) = delete;
  DialogsShown& operator=(const DialogsShown&) = delete;

  std::vector<Visit> visits;

  // The visits of dialogs of that class.
  std::vector<Visit> of(const std::string& kind) const {
    std::vector<Visit> found;
    for (const Visit& v : visits)
      if (v.kind == kind) found.push_back(v);
    return found;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = event->type() == QEvent::Show ? qobject_cast<QDialog*>(watched) : nullptr;
    if (dialog != nullptr && dialog->isWindow()) QTimer::singleShot(0, dialog, [this, dialog] { visit(*dialog); });
    return false;
  }

 private:
  void visit(QDialog& dialog) {
    Visit v{dialog.metaObject()->className(), dialog.windowTitle().toStdString(), alt_key_captions(dialog),
            shared_alt_keys(dialog), {}};
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) v.lines = painted_lines(*box);
    visits.push_back(v);
    act_(dialog);
  }

  std::function<void(QDialog&)> act_;
};

// Closes a message box with No where it asks, else with OK.
void answer(QMessageBox& box) {
  QAbstractButton* button = box.button(QMessageBox::No);
  if (button == nullptr) button = box.button(QMessageBox::Ok);
  if (button != nullptr) button->click();
}

// Every dialog of Qt's that the program opens, each box and dialog these open in turn (the file
// dialog's missing folder and its question before replacing a file, the print dialog's
// properties and its refusals of a file), with the program's Alt keys: no window has two controls
// with one Alt key. Qt's German texts give the font dialog two such pairs ("&Schriftart" and
// "&Schriftsystem", "&Größe" and "Durch&gestrichen") and the colour dialog and the print dialog
// one each.
TEST_F(DialogRulesTest, NoDialogTheProgramOpensHasTwoControlsWithOneAltKey) {
  test::TempDir dir;
  const std::string existing = dir.folder() + "vorhanden.pdf";
  std::ofstream(existing) << "%PDF-1.4";
  const QString missing = to_qstring(dir.folder() + "fehlt/neu.pdf");

  // The file dialogs: a missing folder, then an existing file to be replaced, then cancelled.
  const auto file_dialog = [&](QFileDialog& d) {
    d.selectFile(d.acceptMode() == QFileDialog::AcceptSave ? to_qstring(existing) : missing);
    static_cast<QDialog&>(d).accept();
    if (d.isVisible()) d.reject();
  };
  // The print dialog: its properties, then a file in a missing folder and an existing file, each
  // refused with a box; then cancelled.
  const auto print_dialog = [&](QPrintDialog& d) {
    if (auto* properties = d.findChild<QPushButton*>(QStringLiteral("properties")); properties && properties->isEnabled())
      properties->click();
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* buttons = d.findChild<QDialogButtonBox*>();
    QPushButton* ok = buttons != nullptr ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    if (name != nullptr && ok != nullptr)
      for (const QString& file : {missing, to_qstring(existing)}) {
        name->setText(file);
        ok->click();
      }
    if (d.isVisible()) d.reject();
  };
  DialogsShown shown([&](QDialog& d) {
    if (auto* box = qobject_cast<QMessageBox*>(&d))
      answer(*box);
    else if (auto* file = qobject_cast<QFileDialog*>(&d); file != nullptr && file->fileMode() != QFileDialog::Directory)
      file_dialog(*file);
    else if (auto* print = qobject_cast<QPrintDialog*>(&d))
      print_dialog(*print);
    else
      d.reject();
  });

  FileDialogRequest open;
  open.folder = to_qstring(dir.folder());
  open.path_must_exist = true;
  FileDialogs::real().run(open);
  FileDialogRequest save = open;
  save.open = false;
  save.overwrite_prompt = true;
  FileDialogs::real().run(save);
  FolderDialog::real().choose(nullptr, QStringLiteral("Ordner wählen"), to_qstring(dir.folder()));
  ColourDialog::real().choose(nullptr, Qt::red);
  FontDialog::real().choose(FontDialogRequest{});
  for (const PrintSetup purpose : {PrintSetup::Printing, PrintSetup::SettingUp}) {
    PrintingDevice device;
    device.print_to_file = true;
    device.pdf_file = dir.folder() + "blatt.pdf";
    PrintService::real().setup(device, nullptr, "Datenblatt", purpose);
  }

  for (const auto& [kind, count] : std::vector<std::pair<std::string, std::size_t>>{
           {"QFileDialog", 3}, {"QColorDialog", 1}, {"QFontDialog", 1}, {"QPrintDialog", 2},
           {"QPrintPropertiesDialog", 2}, {"QMessageBox", 6}})
    EXPECT_EQ(shown.of(kind).size(), count) << kind;
  for (const DialogsShown::Visit& v : shown.visits) {
    SCOPED_TRACE(v.kind + " \"" + v.title + "\"");
    EXPECT_EQ(v.shared, std::vector<std::string>{});
  }

  // The two dialogs that shared keys, as the rule gives them: each control its first free letter.
  ASSERT_EQ(shown.of("QFontDialog").size(), 1u);
  EXPECT_EQ(shown.of("QFontDialog")[0].captions,
            (std::vector<QString>{QStringLiteral("&Schriftart"), QStringLiteral("S&chriftstil"),
                                  QString::fromUtf8("&Größe"), QStringLiteral("&Durchgestrichen"),
                                  QStringLiteral("&Unterstrichen"), QStringLiteral("Sc&hriftsystem")}));
  const auto printer = shown.of("QPrintDialog");
  ASSERT_EQ(printer.size(), 2u);
  EXPECT_EQ(printer[1].title, "Drucker einstellen");
  EXPECT_EQ(printer[1].captions,
            (std::vector<QString>{QStringLiteral("&Name:"), QStringLiteral("E&igenschaften"),
                                  QStringLiteral("&Ausgabedatei:"), QStringLiteral("&Einstellungen >>")}));
}

// The print dialog's box on a read-only file names the file typed into the dialog: the path stands
// whole on one painted line, however many of its words hold no "/".
TEST_F(DialogRulesTest, ThePrintDialogsBoxKeepsTheTypedPathWhole) {
  test::TempDir dir;
  const std::filesystem::path folder = dir.path() / "Meine alten Karten der Kartenstelle";
  std::filesystem::create_directory(folder);
  const std::string read_only = (folder / "Blatt eins.pdf").string();
  std::ofstream(read_only) << "%PDF-1.4";
  std::filesystem::permissions(read_only, std::filesystem::perms(0444));
  DialogsShown shown([&](QDialog& d) {
    if (auto* box = qobject_cast<QMessageBox*>(&d)) {
      answer(*box);
      return;
    }
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* buttons = d.findChild<QDialogButtonBox*>();
    QPushButton* ok = buttons != nullptr ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    if (name != nullptr && ok != nullptr) {
      name->setText(to_qstring(read_only));
      ok->click();  // returns once the box it shows is closed
    }
    if (d.isVisible()) d.reject();
  });
  PrintingDevice device;
  device.print_to_file = true;
  device.pdf_file = dir.folder() + "blatt.pdf";
  PrintService::real().setup(device, nullptr, "Datenblatt", PrintSetup::Printing);
  const auto boxes = shown.of("QMessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  QString all;
  for (const QString& line : boxes[0].lines) all += line + u'\n';
  EXPECT_TRUE(std::any_of(boxes[0].lines.begin(), boxes[0].lines.end(),
                          [&](const QString& line) { return line.contains(to_qstring(read_only)); }))
      << read_only << " is not whole on a line:\n" << all.toStdString();
}

// Which words of a line make one path.
TEST(PathsInMessages, APathIsOneWordHoweverManyBlanksItHolds) {
  using Words = std::vector<std::string>;
  const struct {
    Words words;
    Words kept;
  } cases[] = {
      {{"der", "Ordner", "/home/anna/Meine", "Karten/", "ist"}, {"der", "Ordner", "/home/anna/Meine Karten/", "ist"}},
      {{"Datei", "/a/b", "c/d.pdf:", "nicht"}, {"Datei", "/a/b c/d.pdf:", "nicht"}},
      {{"~/Meine", "Karten/x.dat"}, {"~/Meine Karten/x.dat"}},
      {{"(/home/anna", "Maria/)", "fehlt"}, {"(/home/anna Maria/)", "fehlt"}},
      {{"\x84/home/Meine", "Karten/\x93"}, {"\x84/home/Meine Karten/\x93"}},
      // A word that begins a path of its own is another path; a word without "/" ends the path.
      {{"/a/b", "/c/d"}, {"/a/b", "/c/d"}},
      {{"/home/anna", "Karten", "und/oder"}, {"/home/anna", "Karten", "und/oder"}},
      // "/" inside a word begins no path.
      {{"Hinweis/Warnung", "x/y"}, {"Hinweis/Warnung", "x/y"}},
      {{"~", "/a"}, {"~", "/a"}},
  };
  for (const auto& c : cases) EXPECT_EQ(words_keeping_paths(c.words), c.kept) << c.words.front();
}

// A path that the line was given is one word whatever it holds, behind a quote or "=" as well;
// the folders above it too. Words that spell only its beginning, or go on with letters, are not.
TEST(PathsInMessages, AGivenPathIsOneWordWhateverItHolds) {
  using Words = std::vector<std::string>;
  const std::string folder = "/home/anna/Meine alten Karten der Kartenstelle/register/";
  const struct {
    Words words;
    Words kept;
  } cases[] = {
      {{"der", "Ordner", "/home/anna/Meine", "alten", "Karten", "der", "Kartenstelle/register/", "fehlt."},
       {"der", "Ordner", folder, "fehlt."}},
      // A file in it, the folder above it, the path in quotes and after "=".
      {{"/home/anna/Meine", "alten", "Karten", "der", "Kartenstelle/register/TKME.DBF:", "fehlt"},
       {"/home/anna/Meine alten Karten der Kartenstelle/register/TKME.DBF:", "fehlt"}},
      {{"in", "/home/anna/Meine", "alten", "Karten", "der", "Kartenstelle", "schreiben"},
       {"in", "/home/anna/Meine alten Karten der Kartenstelle", "schreiben"}},
      {{"\x84/home/anna/Meine", "alten", "Karten", "der", "Kartenstelle/register/\x93"},
       {"\x84/home/anna/Meine alten Karten der Kartenstelle/register/\x93"}},
      {{"TARGET='/home/anna/Meine", "alten", "Karten", "der", "Kartenstelle/register/'", "blattix"},
       {"TARGET='/home/anna/Meine alten Karten der Kartenstelle/register/'", "blattix"}},
      // Only the beginning of the path, or a longer name.
      {{"/home/anna/Meine", "alten", "Kisten"}, {"/home/anna/Meine", "alten", "Kisten"}},
      {{"/home/anna/Meine", "alten", "Kartenstellen"}, {"/home/anna/Meine", "alten", "Kartenstellen"}},
  };
  for (const auto& c : cases) EXPECT_EQ(words_keeping_paths(c.words, {folder}), c.kept) << c.words.front();
}

// The lines of a Qt message box with that text as painted (the box shown while the program's
// rules for Qt's dialogs hold), and the width of its label.
struct Painted {
  std::vector<QString> lines;
  int label_width = 0;
};

Painted painted_box(const QString& text) {
  const QtDialogRules rules;
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Drucker einstellen"), text, QMessageBox::Ok);
  Painted painted;
  QTimer::singleShot(0, &box, [&] {
    painted.lines = painted_lines(box);
    painted.label_width = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->contentsRect().width();
    box.accept();
  });
  box.exec();
  return painted;
}

// Qt's own message box, whose label breaks a line after any "/", as the program shows it and as
// Qt's dialogs do while the program runs them: each path whole on one painted line, whatever the
// words before it, and nothing lost.
TEST_F(DialogRulesTest, AMessageBoxKeepsEachPathWholeOnItsLine) {
  const QString folder = QStringLiteral("/home/anna-maria/Dokumente/Karten/Sammlung/");
  const QString file = QStringLiteral("/home/anna/Meine Karten/Übersicht.pdf");
  const QString lead = QStringLiteral("Die Datei kann nicht geschrieben werden, denn");
  for (int words = 0; words < 8; ++words) {
    const QString text = lead.section(u' ', 0, words) + QStringLiteral(" der Ordner ") + folder +
                         QStringLiteral(" ist nicht beschreibbar (Keine Berechtigung).\nBitte ") + file +
                         QStringLiteral(" anders benennen.");
    SCOPED_TRACE(text.toStdString());
    const Painted box = painted_box(text);
    ASSERT_FALSE(box.lines.empty());
    QString all;
    for (const QString& line : box.lines) {
      EXPECT_LE(QFontMetrics(QApplication::font("QMessageBox")).horizontalAdvance(line), box.label_width)
          << line.toStdString();
      all += line + u' ';
    }
    for (const QString& path : {folder, file})
      EXPECT_TRUE(std::any_of(box.lines.begin(), box.lines.end(), [&](const QString& l) { return l.contains(path); }))
          << path.toStdString() << " is not whole on a line:\n" << all.toStdString();
    EXPECT_EQ(all.simplified(), text.simplified());
  }
}

// A path wider than the box's text: on a line of its own, the box as wide as it; wider than the
// screen lets the box grow: shortened in its middle.
TEST_F(DialogRulesTest, AMessageBoxShowsAWidePathAloneAndShortensOneTooWideForIt) {
  const QString wide = QStringLiteral("/home/anna/") + QString(50, u'x') + QStringLiteral("/Meine Karten/Ende.pdf");
  const Painted whole = painted_box(QStringLiteral("Der Ordner ") + wide + QStringLiteral(" fehlt."));
  EXPECT_EQ(whole.lines, (std::vector<QString>{QStringLiteral("Der Ordner"), wide, QStringLiteral("fehlt.")}));

  const QString too_wide = QStringLiteral("/home/anna/") + QString(200, u'x') + QStringLiteral("/Meine Karten/Ende.pdf");
  const Painted shortened = painted_box(QStringLiteral("Der Ordner ") + too_wide + QStringLiteral(" fehlt."));
  ASSERT_EQ(shortened.lines.size(), 3u);
  EXPECT_EQ(shortened.lines[0], QStringLiteral("Der Ordner"));
  const QString& line = shortened.lines[1];
  EXPECT_TRUE(line.startsWith(QStringLiteral("/home/anna/xx")) && line.contains(QStringLiteral("x…x")) &&
              line.endsWith(QStringLiteral("xx/Meine Karten/Ende.pdf")))
      << line.toStdString();
  EXPECT_EQ(shortened.lines[2], QStringLiteral("fehlt."));
}

}  // namespace
}  // namespace bx::platform
