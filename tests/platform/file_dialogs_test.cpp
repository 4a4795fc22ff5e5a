#include "platform/qt/ui/file_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <functional>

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
  QString make_file(const char* name) {
    const QString path = QString::fromStdString((dir.path() / name).string());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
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

}  // namespace
}  // namespace bx::platform
