// The program's file dialogs on a real X server with a window manager (ctest file_dialogs_xvfb):
// where they stand once framed and widened, and the Alt keys a user presses in them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <string>

#include "platform/qt/ui/file_dialogs.h"
#include "platform/qt/ui/translation.h"
#include "support/paths.h"
#include "support/qt_app.h"

namespace bx::platform {
namespace {

// Acts on the file dialog as soon as it runs.
void when_shown(const std::function<void(QFileDialog&)>& act) {
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog != nullptr && dialog->isVisible()) {
        act(*dialog);
        return;
      }
  });
}

// German, as the program runs its dialogs.
class FileDialogsOnAWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
      GTEST_SKIP() << "needs an X server with a window manager: ctest file_dialogs_xvfb";
    ASSERT_TRUE(load_qt_german(german_)) << "Qt's German translation is missing";
    QApplication::installTranslator(&german_);
  }
  void TearDown() override { QApplication::removeTranslator(&german_); }

  void make_file(const char* name) {
    QFile file(QString::fromStdString((dir.path() / name).string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
  }

  QApplication& app = test::qt_app();
  QTranslator german_;
  test::TempDir dir;
};

// An open dialog over a window at the right edge of the screen (the control-file editor's place)
// is widened for the long German names of its file types after Qt placed it; it stands wholly on
// the screen all the same, its frame included.
TEST_F(FileDialogsOnAWindowManager, AWidenedDialogStandsWhollyOnTheScreen) {
  for (const char* name : {"tabelle.xlsx", "brief.docx", "karten.tar.gz", "vortrag.pptx", "gebiet.dat"}) make_file(name);
  QWidget editor;
  editor.setWindowTitle(QStringLiteral("Steuerdatei-Editor"));
  editor.resize(320, 400);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  editor.move(area.right() + 1 - 330, area.top() + 40);
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));

  FileDialogRequest request;
  request.owner = &editor;
  request.title = QStringLiteral("BLATTIX -- Steuerdatei zum Editieren öffnen");
  request.folder = QString::fromStdString(dir.folder());
  request.file_must_exist = true;
  int shown_width = 0;
  int widened_width = 0;
  QRect frame;
  bool inside = false;
  when_shown([&](QFileDialog& d) {
    shown_width = d.width();
    // Until it is framed, widened for its columns and wholly inside the screen's area.
    inside = QTest::qWaitFor(
        [&] {
          frame = d.frameGeometry();
          return frame != d.geometry() && d.width() > shown_width && area.contains(frame);
        },
        60000);
    widened_width = d.width();
    d.reject();
  });
  FileDialogs::real().run(request);
  EXPECT_GT(widened_width, shown_width) << "the dialog was not widened: nothing here shows where a widened one stands";
  EXPECT_TRUE(inside) << "the dialog's frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                      << frame.height() << " stands over the edge of the screen's area " << area.width() << "x"
                      << area.height();
}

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

}  // namespace
}  // namespace bx::platform
