#include "shell/main/shell_services.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <string>

#include "library/boxes/waitbox.h"
#include "library/msgbox/msg_strings.h"
#include "library/msgbox/textboxmb.h"
#include "library/statusbar/statusbar2.h"
#include "platform/qt/ui/clock.h"
#include "platform/qt/ui/service.h"
#include "platform/qt/ui/sound.h"
#include "platform/text/blanks.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "shell/message/dlgmsg.h"

namespace bx::shell {

namespace {

// The notice box is owned by the main window, which deletes it if it is still alive. It takes no
// keyboard: what the user types goes on to the window they work in (where it waits while the
// register's lock is held) rather than into the notice, where it would be lost.
class WaitBoxNotice final : public core::WaitNotice {
 public:
  WaitBoxNotice(QWidget* owner, std::string_view caption, std::string_view text)
      : box_(new library::WAITBOX(owner, std::string(caption), std::string(text))) {
    box_->setAttribute(Qt::WA_ShowWithoutActivating);
    box_->SHOW();
  }
  // A box whose owner has gone is gone with it.
  ~WaitBoxNotice() override { delete box_.data(); }
  WaitBoxNotice(const WaitBoxNotice&) = delete;
  WaitBoxNotice& operator=(const WaitBoxNotice&) = delete;

 private:
  QPointer<library::WAITBOX> box_;
};

int icon_number(core::BoxIcon icon) {
  switch (icon) {
    case core::BoxIcon::Information: return 1;
    case core::BoxIcon::Exclamation: return 2;
    case core::BoxIcon::Stop: return 3;
  }
  return 1;
}

}  // namespace

ShellServices::ShellServices() : previous_(core::set_services(this)) {}

ShellServices::~ShellServices() {
  if (wait_cursor_) QGuiApplication::restoreOverrideCursor();
  core::set_services(previous_);
}

void ShellServices::hint(std::string_view text) {
  melde_hinweis(text);
}

void ShellServices::status(core::StatusKind kind, std::string_view text) {
  if (oShell == nullptr || oShell->status_bar() == nullptr) return;
  const int rank = kind == core::StatusKind::Control ? library::kMessageControl
                   : kind == core::StatusKind::Error ? library::kMessageError
                                                      : library::kMessagePermanent;
  // The bar keeps a transient text against a blank one; the core's blank control text ends its own.
  if (rank == library::kMessageControl && platform::is_white_space(text))
    oShell->status_bar()->end_text(rank);
  else
    oShell->status_bar()->SETMESSAGE(text, rank);
}

std::unique_ptr<core::WaitNotice> ShellServices::wait_notice(std::string_view caption, std::string_view text) {
  return std::make_unique<WaitBoxNotice>(oShell, caption, text);
}

void ShellServices::message_box(std::string_view caption, std::string_view text, core::BoxIcon icon) {
  library::TextBoxArgs args;
  args.caption = std::string(caption);
  args.text = std::string(text);
  args.image = icon_number(icon);
  args.buttons[0] = static_cast<int>(library::IDOK);
  library::TEXTBOXMB box(oShell, std::move(args));
  box.SHOW();
}

void ShellServices::pointer(core::Pointer p) {
  const bool wait = p == core::Pointer::Hourglass;
  if (wait == wait_cursor_) return;
  wait_cursor_ = wait;
  if (wait)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

void ShellServices::sound(std::string_view alias) { platform::ui<platform::Sound>().play_alias(alias); }

void ShellServices::waiting(std::chrono::milliseconds pause) {
  platform::process_events_for(platform::ui<platform::Clock>(), static_cast<int>(pause.count()));
}

}  // namespace bx::shell
