#include "platform/qt/ui/file_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <functional>

#include "platform/qt/ui/choice_dialogs.h"
#include "platform/qt/ui/file_list.h"
#include "platform/qt/ui/translation.h"
#include "support/paths.h"
#include "support/qt_app.h"

namespace bx::platform {
namespace {

// Acts on the file dialog as soon as it runs; the dialog never waits for a user.
void when_shown(const std::function<void(QFileDialog&)>& act) {
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog != nullptr && dialog->isVisible()) {
        act(*dialog);
        return;
      }
  });
}

class FileDialogsTest : public ::testing::Test {
 protected:
  // An empty file, or one holding `content`.
  QString make_file(const char* name, const QByteArray& content = {}) {
    const QString path = QString::fromStdString((dir.path() / name).string());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
  }

  QApplication& app = bx::test::qt_app();
  bx::test::TempDir dir;
};

TEST_F(FileDialogsTest, OpenDialogReturnsTheChosenFileAndTheFilterLeftSelected) {
  const QString chosen = make_file("gebiet.txt");
  FileDialogRequest request;
  request.title = QStringLiteral("BLATTIX -- Steuerdatei laden");
  request.folder = QString::fromStdString(dir.folder());
  request.filters = {{QStringLiteral("Steuerdateien"), QStringLiteral("*.dat;*.txt")},
                     {QStringLiteral("Alle Dateien"), QStringLiteral("*.*")}};
  request.filter_index = 2;
  request.file_must_exist = true;
  QStringList seen_filters;
  QFileDialog::FileMode mode{};
  when_shown([&](QFileDialog& d) {
    seen_filters = d.nameFilters();
    mode = d.fileMode();
    d.selectNameFilter(d.nameFilters()[0]);
    d.selectFile(chosen);
    static_cast<QDialog&>(d).accept();  // the file dialog checks the choice first
  });
  const auto result = FileDialogs::real().run(request);
  EXPECT_EQ(seen_filters, (QStringList{QStringLiteral("Steuerdateien (*.dat *.txt)"),
                                       QStringLiteral("Alle Dateien (*.*)")}));
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
  ASSERT_TRUE(result.accepted);
  EXPECT_EQ(result.files, QStringList{chosen});
  EXPECT_EQ(result.filter_index, 1);
}

TEST_F(FileDialogsTest, CancelledSaveDialogChoosesNothing) {
  FileDialogRequest request;
  request.open = false;
  request.folder = QString::fromStdString(dir.folder());
  request.file_name = QStringLiteral("ausgabe.bxa");
  request.overwrite_prompt = true;
  bool asks_before_overwrite = false;
  when_shown([&](QFileDialog& d) {
    asks_before_overwrite = !d.testOption(QFileDialog::DontConfirmOverwrite);
    d.reject();
  });
  const auto result = FileDialogs::real().run(request);
  EXPECT_TRUE(asks_before_overwrite);
  EXPECT_FALSE(result.accepted);
  EXPECT_TRUE(result.files.isEmpty());
}

// A file the program refuses to write (the demo control file) is never offered for replacing;
// any other existing file is, as the caller asked.
TEST_F(FileDialogsTest, SaveDialogNeverOffersToReplaceARefusedFile) {
  const QString demo = make_file("demo.dat");
  const QString other = make_file("andere.dat");
  for (const QString& chosen : {demo, other}) {
    FileDialogRequest request;
    request.open = false;
    request.folder = QString::fromStdString(dir.folder());
    request.overwrite_prompt = true;
    request.refused = [&](const QString& path) { return path == demo; };
    QString question;
    when_shown([&](QFileDialog& d) {
      // Qt's question, if it comes, is answered Yes.
      QTimer::singleShot(0, &d, [&question] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
            question = box->text();
            box->button(QMessageBox::Yes)->click();
          }
      });
      d.selectFile(chosen);
      static_cast<QDialog&>(d).accept();
    });
    const auto result = FileDialogs::real().run(request);
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(result.files, QStringList{chosen});
    EXPECT_EQ(question.isEmpty(), chosen == demo) << question.toStdString();
  }
}

// The message box that a dialog opens, answered with OK as soon as it shows; its text.
void answer_message(QObject* context, QString& text) {
  QTimer::singleShot(0, context, [&text] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
        text = box->text();
        box->button(QMessageBox::Ok)->click();
      }
  });
}

// A typed name in a folder that does not exist: while the path must exist the dialog says so and
// stays open (open and save dialogs alike); otherwise it takes the name.
TEST_F(FileDialogsTest, NameInAMissingFolderIsRefusedWithAMessageWhileThePathMustExist) {
  const QString missing = QString::fromStdString((dir.path() / "fehlt" / "ausgabe.bxa").string());
  struct Case {
    bool open;
    bool path_must_exist;
  };
  for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
    SCOPED_TRACE(testing::Message() << "open " << c.open << ", path must exist " << c.path_must_exist);
    FileDialogRequest request;
    request.open = c.open;
    request.folder = QString::fromStdString(dir.folder());
    request.path_must_exist = c.path_must_exist;
    QString message;
    bool stayed_open = false;
    when_shown([&](QFileDialog& d) {
      answer_message(&d, message);
      d.selectFile(QStringLiteral("fehlt/ausgabe.bxa"));
      static_cast<QDialog&>(d).accept();
      stayed_open = d.isVisible();
      if (stayed_open) d.reject();
    });
    const auto result = FileDialogs::real().run(request);
    EXPECT_EQ(stayed_open, c.path_must_exist);
    EXPECT_EQ(result.accepted, !c.path_must_exist);
    if (c.path_must_exist) {
      EXPECT_TRUE(message.contains(QDir::toNativeSeparators(QFileInfo(missing).path()))) << message.toStdString();
    } else {
      EXPECT_TRUE(message.isEmpty()) << message.toStdString();
      EXPECT_EQ(result.files, QStringList{missing});
    }
  }
}

// The size and date columns of the first row of a dialog's detailed list ("" when the folder
// was never read).
struct FirstRow {
  QString size;
  QString date;
};

FirstRow first_row(QFileDialog& d) {
  d.setViewMode(QFileDialog::Detail);
  const auto* view = d.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (view == nullptr) return {};
  const QAbstractItemModel* list = view->model();
  // The folder is read in the background; the list fills when it has been read.
  if (!QTest::qWaitFor([&] { return list->rowCount(view->rootIndex()) > 0; })) return {};
  const QModelIndex row = list->index(0, 0, view->rootIndex());
  return {row.siblingAtColumn(1).data().toString(), row.siblingAtColumn(3).data().toString()};
}

// The file list writes dates and sizes the German way, whatever the system's locale.
TEST_F(FileDialogsTest, FileListShowsDatesAndSizesInGerman) {
  const QString file = make_file("gebiet.txt");
  FileDialogRequest request;
  request.folder = QString::fromStdString(dir.folder());
  FirstRow row;
  QLocale dialog_locale;
  when_shown([&](QFileDialog& d) {
    dialog_locale = d.locale();
    row = first_row(d);
    d.reject();
  });
  FileDialogs::real().run(request);
  const QLocale german(QLocale::German, QLocale::Germany);
  EXPECT_EQ(dialog_locale, german);
  EXPECT_EQ(row.date.toStdString(), german.toString(QFileInfo(file).lastModified(), QLocale::ShortFormat).toStdString());
  EXPECT_EQ(row.size.toStdString(), "0 Bytes");
}

// A size is written in German: "Byte" for one byte alone, the decimal comma and the thousands
// point, binary units from 1024 bytes on.
TEST(FileSize, IsWrittenInGerman) {
  const struct {
    qint64 bytes;
    const char* text;
  } cases[] = {{0, "0 Bytes"},          {1, "1 Byte"},           {2, "2 Bytes"},
               {1023, "1.023 Bytes"},   {1024, "1,00 KiB"},      {1536, "1,50 KiB"},
               {1048576, "1,00 MiB"},   {1500000000, "1,40 GiB"}};
  for (const auto& c : cases) EXPECT_EQ(german_file_size(c.bytes).toStdString(), c.text) << c.bytes;
}

// The folder choice lists its folders with German dates too, and returns the folder chosen.
TEST_F(FileDialogsTest, FolderChoiceShowsGermanDatesAndReturnsTheChosenFolder) {
  const QString folder = QString::fromStdString((dir.path() / "karten").string());
  ASSERT_TRUE(QDir().mkpath(folder));
  FirstRow row;
  QLocale dialog_locale;
  when_shown([&](QFileDialog& d) {
    dialog_locale = d.locale();
    row = first_row(d);
    d.setDirectory(folder);  // the user opens the folder and chooses it
    static_cast<QDialog&>(d).accept();
  });
  const auto chosen = FolderDialog::real().choose(nullptr, QStringLiteral("Ordner wählen"),
                                                  QString::fromStdString(dir.folder()));
  const QLocale german(QLocale::German, QLocale::Germany);
  EXPECT_EQ(dialog_locale, german);
  EXPECT_EQ(row.date.toStdString(), german.toString(QFileInfo(folder).lastModified(), QLocale::ShortFormat).toStdString());
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(QFileInfo(*chosen).canonicalFilePath().toStdString(), QFileInfo(folder).canonicalFilePath().toStdString());
}

// The system's locale for the time of a test (Qt takes it from LANG at the start).
class SystemLocale {
 public:
  explicit SystemLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~SystemLocale() { QLocale::setDefault(previous_); }
  SystemLocale(const SystemLocale&) = delete;
  SystemLocale& operator=(const SystemLocale&) = delete;

 private:
  QLocale previous_;
};

// The detailed list of a shown file dialog, once it lists `rows` entries; nullptr when it never
// does.
QTreeView* detailed_list(QFileDialog& d, int rows) {
  d.setViewMode(QFileDialog::Detail);
  auto* view = d.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (view == nullptr) return nullptr;
  const QAbstractItemModel* list = view->model();
  // The folder is read in the background; the list fills when it has been read.
  if (!QTest::qWaitFor([&] { return list->rowCount(view->rootIndex()) == rows; })) return nullptr;
  return view;
}

// Column `column` of the row named `name` in a detailed list.
QString cell(const QTreeView& view, const QString& name, int column) {
  const QAbstractItemModel* list = view.model();
  for (int row = 0; row < list->rowCount(view.rootIndex()); ++row) {
    const QModelIndex index = list->index(row, 0, view.rootIndex());
    if (index.data().toString() == name) return index.siblingAtColumn(column).data().toString();
  }
  return QStringLiteral("(no row %1)").arg(name);
}

// File types are named in German whatever the system's locale (the shared MIME database's German
// comments), for a control file by its extension and by its contents alike.
TEST_F(FileDialogsTest, FileListNamesFileTypesInGermanWhateverTheSystemLocale) {
  auto write = [&](const char* name, const QByteArray& bytes) {
    QFile file(make_file(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  };
  write("gebiet.txt", "5025\r\n5026\r\n");
  write("punkte.dat", "3544123 5654321\r\n3545000 5655000\r\n");
  make_file("leer.dat");
  write("bild.dat", QByteArray("\x00\x01\x02\xff\xfe\x00\x10\x80", 8));
  const struct {
    QString name;
    QString type;
  } expected[] = {{QStringLiteral("gebiet.txt"), QStringLiteral("Einfaches Textdokument")},
                  {QStringLiteral("punkte.dat"), QStringLiteral("Einfaches Textdokument")},
                  {QStringLiteral("leer.dat"), QStringLiteral("Leeres Dokument")},
                  {QStringLiteral("bild.dat"), QStringLiteral("unbekannt")}};
  for (const QLocale& system : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                QLocale(QLocale::French, QLocale::France), german_locale()}) {
    SCOPED_TRACE(system.name().toStdString());
    const SystemLocale scope(system);
    FileDialogRequest request;
    request.folder = QString::fromStdString(dir.folder());
    QStringList types;
    when_shown([&](QFileDialog& d) {
      if (const QTreeView* view = detailed_list(d, 4))
        for (const auto& file : expected) types << cell(*view, file.name, 2);
      d.reject();
    });
    FileDialogs::real().run(request);
    QStringList wanted;
    for (const auto& file : expected) wanted << file.type;
    EXPECT_EQ(types.join(u'|').toStdString(), wanted.join(u'|').toStdString());
  }
}

// The size column writes sizes in German whatever the system's locale: one byte is "1 Byte".
TEST_F(FileDialogsTest, FileListWritesSizesInGermanWhateverTheSystemLocale) {
  const struct {
    const char* name;
    int bytes;
    const char* size;
  } files[] = {{"eins.dat", 1, "1 Byte"}, {"zwei.dat", 2, "2 Bytes"}, {"gross.dat", 1536, "1,50 KiB"}};
  for (const auto& f : files) {
    QFile file(make_file(f.name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(f.bytes, 'x')), f.bytes);
  }
  const SystemLocale scope(QLocale(QLocale::English, QLocale::UnitedStates));
  FileDialogRequest request;
  request.folder = QString::fromStdString(dir.folder());
  QStringList sizes;
  when_shown([&](QFileDialog& d) {
    if (const QTreeView* view = detailed_list(d, 3))
      for (const auto& f : files) sizes << cell(*view, QString::fromLatin1(f.name), 1);
    d.reject();
  });
  FileDialogs::real().run(request);
  EXPECT_EQ(sizes.join(u'|').toStdString(), "1 Byte|2 Bytes|1,50 KiB");
}

// Where a cell of a detailed list is cut off: its column is narrower than the cell's text needs,
// or the column lies outside the list's visible part. Empty when every cell shows whole.
QString cut_cells(const QTreeView& view) {
  QString cut;
  const QAbstractItemModel* list = view.model();
  for (int row = 0; row < list->rowCount(view.rootIndex()); ++row)
    for (int column = 0; column < list->columnCount(view.rootIndex()); ++column) {
      const QModelIndex index = list->index(row, column, view.rootIndex());
      const QRect shown = view.visualRect(index);
      const int needs = view.sizeHintForIndex(index).width();
      if (shown.width() < needs || !view.viewport()->rect().contains(shown))
        cut += QStringLiteral("'%1' %2 of %3 px at %4; ").arg(index.data().toString()).arg(shown.width()).arg(needs).arg(shown.x());
    }
  return cut;
}

// The file and folder dialogs open with the size, type and date columns wide enough for what
// they show, and wide enough to show them all.
TEST_F(FileDialogsTest, ColumnsOpenWideEnoughForTheirContent) {
  QFile text(make_file("gebiet.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  ASSERT_EQ(text.write(QByteArray(510, 'x')), 510);
  text.close();
  make_file("leer.dat");
  ASSERT_TRUE(QDir(QString::fromStdString(dir.folder())).mkdir(QStringLiteral("karten")));

  FileDialogRequest request;
  request.folder = QString::fromStdString(dir.folder());
  QString cut = QStringLiteral("(never listed)");
  when_shown([&](QFileDialog& d) {
    // What stays cut when the wait ends is in `cut`.
    if (const QTreeView* view = detailed_list(d, 3))
      static_cast<void>(QTest::qWaitFor([&] { return (cut = cut_cells(*view)).isEmpty(); }));
    d.reject();
  });
  FileDialogs::real().run(request);
  EXPECT_TRUE(cut.isEmpty()) << "file dialog: " << cut.toStdString();

  cut = QStringLiteral("(never listed)");
  when_shown([&](QFileDialog& d) {
    if (const QTreeView* view = detailed_list(d, 1))
      static_cast<void>(QTest::qWaitFor([&] { return (cut = cut_cells(*view)).isEmpty(); }));
    d.reject();
  });
  FolderDialog::real().choose(nullptr, QStringLiteral("Ordner wählen"), QString::fromStdString(dir.folder()));
  EXPECT_TRUE(cut.isEmpty()) << "folder dialog: " << cut.toStdString();
}

// A dialog over a window at the right edge of the screen (the control-file editor's place), which
// Qt puts as far right as the screen lets it, is widened for the long German names of its file
// types after Qt placed it: it stands wholly inside the screen's available area all the same.
// Offscreen, where nothing but the program places it (openbox keeps a window on the screen that
// resizes itself, where other window managers do not).
TEST_F(FileDialogsTest, AWidenedDialogStandsWhollyOnTheScreen) {
  for (const char* name : {"tabelle.xlsx", "brief.docx", "karten.tar.gz", "vortrag.pptx"}) make_file(name, "x");
  QWidget editor;
  editor.resize(320, 300);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  editor.move(area.right() + 1 - 320, area.top() + 20);
  editor.show();
  FileDialogRequest request;
  request.owner = &editor;
  request.folder = QString::fromStdString(dir.folder());
  request.file_must_exist = true;
  int placed_width = 0;
  int widened_width = 0;
  QRect frame;
  bool inside = false;
  when_shown([&](QFileDialog& d) {
    placed_width = d.width();
    inside = QTest::qWaitFor(
        [&] {
          frame = d.frameGeometry();
          return d.width() > placed_width && area.contains(frame);
        },
        10000);
    widened_width = d.width();
    d.reject();
  });
  FileDialogs::real().run(request);
  EXPECT_GT(widened_width, placed_width) << "the dialog was not widened: nothing here shows where a widened one stands";
  EXPECT_TRUE(inside) << "the dialog " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                      << " stands over the edge of the screen's area " << area.x() << "," << area.y() << " "
                      << area.width() << "x" << area.height();
}

// The file dialogs on a real X server with a window manager (ctest file_dialogs_xvfb), in German as
// the program runs them.
class FileDialogsOnAWindowManager : public FileDialogsTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
      GTEST_SKIP() << "needs an X server with a window manager: ctest file_dialogs_xvfb";
    ASSERT_TRUE(load_qt_german(german_)) << "Qt's German translation is missing";
    QApplication::installTranslator(&german_);
  }
  void TearDown() override { QApplication::removeTranslator(&german_); }

  QTranslator german_;
};

// In the save dialog the rule gives "Speichern" its Alt key; Qt sets the button's text anew as a
// name is typed, with a letter of its own. The button shows the rule's key again once painted, and
// that Alt key, pressed right after the last letter, saves under the name typed and types nothing
// into it.
TEST_F(FileDialogsOnAWindowManager, TheSaveKeyStaysWhileANameIsTyped) {
  FileDialogRequest request;
  request.open = false;
  request.title = QStringLiteral("BLATTIX -- Steuerdatei speichern");
  request.folder = QString::fromStdString(dir.folder());
  request.default_suffix = QStringLiteral("dat");
  request.filters = {{QStringLiteral("Steuerdateien"), QStringLiteral("*.dat")}};
  QString given, after_typing, typed;
  bool active = false;
  when_shown([&](QFileDialog& d) {
    active = QTest::qWaitForWindowActive(&d);
    auto* buttons = d.findChild<QDialogButtonBox*>();
    QPushButton* save = buttons != nullptr ? buttons->button(QDialogButtonBox::Save) : nullptr;
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!active || save == nullptr || name == nullptr) {
      d.reject();
      return;
    }
    given = save->text();
    name->setFocus();
    name->clear();
    QTest::keyClicks(name, QStringLiteral("kart"));
    // Qt has set the button's text anew meanwhile; the dialog is painted once more.
    static_cast<void>(QTest::qWaitFor([&] { return save->text() == given; }, 10000));
    after_typing = save->text();
    // The last letter and the Alt key at once, before the dialog is painted again.
    QTest::keyClick(name, Qt::Key_E);
    const QKeySequence key = QKeySequence::mnemonic(given);
    if (!key.isEmpty()) QTest::keyClick(name, key[0].key(), key[0].keyboardModifiers());
    // The button clicks itself a moment after its key.
    static_cast<void>(QTest::qWaitFor([&] { return !d.isVisible(); }, 10000));
    typed = name->text();
    if (d.isVisible()) d.reject();
  });
  const FileDialogResult result = FileDialogs::real().run(request);
  ASSERT_TRUE(active) << "the save dialog did not become active";
  EXPECT_EQ(given.toStdString(), "&Speichern");
  EXPECT_EQ(after_typing.toStdString(), given.toStdString()) << "the key changed as the name was typed";
  ASSERT_TRUE(result.accepted) << "the Alt key of \"" << given.toStdString() << "\" did not save; the name field held \""
                               << typed.toStdString() << "\"";
  EXPECT_EQ(result.files, QStringList{QString::fromStdString(dir.folder() + "karte.dat")});
}

// With Qt's German translation the standard dialogs speak German.
TEST_F(FileDialogsTest, StandardDialogsSpeakGermanWithQtsTranslation) {
  QTranslator german;
  if (!load_qt_german(german)) GTEST_SKIP() << "Qt's German translation (qtbase_de.qm) is not installed";
  QApplication::installTranslator(&german);
  QFileDialog dialog(nullptr, QStringLiteral("BLATTIX"), QString::fromStdString(dir.folder()));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  QStringList labels;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text().remove(QLatin1Char('&'));
  EXPECT_TRUE(labels.contains(QStringLiteral("Suchen in:"))) << labels.join(u'|').toStdString();
  EXPECT_TRUE(labels.contains(QStringLiteral("Dateiname:"))) << labels.join(u'|').toStdString();
  QApplication::removeTranslator(&german);
}

}  // namespace
}  // namespace bx::platform
