// The core's messages reach the user through the main window's real boxes.

#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include "library/statusbar/statusbar2.h"
#include "shell/main/shell_services.h"
#include "shell/message/dlgmsg.h"
#include "shell_fixture.h"

namespace bx::test {
namespace {

class ShellServicesTest : public ShellTest {
 protected:
  ShellServicesTest() { make_shell(); }
  shell::ShellServices services;
};

TEST_F(ShellServicesTest, HintsStatusTextsBoxesPointerAndSounds) {
  core::services().hint("Die Blattnummer ist ungültig!");
  ASSERT_NE(shell::oMeldung, nullptr);
  EXPECT_TRUE(shell::oMeldung->hint_box()->isVisible());
  EXPECT_EQ(sound.aliases, std::vector<std::string>{"SystemExclamation"});

  core::services().status(core::StatusKind::Control, "Index tkmenr wird erzeugt...");
  EXPECT_EQ(shell_->status_bar()->last_text(library::kMessageControl), "Index tkmenr wird erzeugt...");
  core::services().status(core::StatusKind::Permanent, "Bereit");
  EXPECT_EQ(shell_->status_bar()->last_text(library::kMessagePermanent), "Bereit");
  // A blank control text takes the control text away: the permanent text shows again.
  EXPECT_EQ(shell_->status_bar()->message_area(), "Index tkmenr wird erzeugt...");
  core::services().status(core::StatusKind::Control, "");
  EXPECT_EQ(shell_->status_bar()->message_area(), "Bereit");

  std::string caption;
  dialogs.answer = [&](QDialog& d) {
    caption = d.windowTitle().toStdString();
    d.done(1);
    return 1;
  };
  core::services().message_box("BLATTIX Service", "Das Programm wird beendet!", core::BoxIcon::Stop);
  EXPECT_EQ(dialogs.runs, 1);
  EXPECT_EQ(caption, "BLATTIX Service");

  auto notice_shown = [] {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::count_if(windows.begin(), windows.end(), [](const QWidget* w) {
      return w->isVisible() && w->windowTitle() == QStringLiteral("BLATTIX Notiz");
    });
  };
  {
    const auto notice = core::services().wait_notice("BLATTIX Notiz", "Datenbanken werden geöffnet");
    EXPECT_EQ(notice_shown(), 1);
  }
  EXPECT_EQ(notice_shown(), 0);

  core::services().pointer(core::Pointer::Hourglass);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  core::services().pointer(core::Pointer::Normal);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  core::services().sound("SystemHand");
  EXPECT_EQ(sound.aliases.back(), "SystemHand");
}

TEST_F(ShellServicesTest, TheNoticeBoxBelongsToTheMainWindow) {
  shell_->show();
  QPointer<QWidget> shown;
  {
    QWidget* box = nullptr;
    const auto notice = core::services().wait_notice("BLATTIX", "Die Indexdateien werden erneuert!");
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == QStringLiteral("BLATTIX")) box = w;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isWindow());
    EXPECT_EQ(box->parentWidget(), shell_.get());
    ASSERT_NE(box->windowHandle(), nullptr);
    EXPECT_EQ(box->windowHandle()->transientParent(), shell_->windowHandle());
    shown = box;
  }
  EXPECT_TRUE(shown.isNull());
  // A notice that outlives the main window ends quietly.
  auto late = core::services().wait_notice("BLATTIX", "Die Indexdateien werden erneuert!");
  shell_.reset();
  late.reset();
}

}  // namespace
}  // namespace bx::test
