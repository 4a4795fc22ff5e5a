#include "shell/main/shell_services.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <exception>
#include <future>
#include <string>
#include <utility>

#include "library/boxes/waitbox.h"
#include "library/msgbox/msg_strings.h"
#include "library/msgbox/textboxmb.h"
#include "library/statusbar/statusbar2.h"
#include "platform/qt/ui/clock.h"
#include "platform/qt/ui/screen.h"
#include "platform/qt/ui/service.h"
#include "platform/qt/ui/sound.h"
#include "platform/text/blanks.h"
#include "shell/globals.h"
#include "shell/main/winshell.h"
#include "shell/message/dlgmsg.h"

namespace bx::shell {

namespace {

// Moves a notice of the shown main window over its client area, centred there, and never above
// the area's top: the menu bar and the tool bar stay in view. The window manager puts the
// notice's frame, its caption with it, where the notice is moved to. Over a main window that
// stands partly off the screen the notice stays wholly on it.
void place_on_client_area(QWidget& notice, const QMainWindow& main) {
  const QWidget* client = main.centralWidget();
  if (client == nullptr || !main.isVisible()) return;
  const QRect area(client->mapToGlobal(QPoint(0, 0)), client->size());
  const QSize size = notice.frameGeometry().size();
  const QPoint centred(area.center().x() - size.width() / 2, std::max(area.top(), area.center().y() - size.height() / 2));
  notice.move(platform::top_left_on_screen(centred, size));
}

// The notice box is owned by the main window, which deletes it if it is still alive, and is a
// dialog of that window, which the window manager keeps above it: a click on the main window's
// title does not hide the notice behind it. It is not modal: the main window takes a close given
// meanwhile, carried out once the work is done. It takes no keyboard: what the user types
// goes on to the window they work in (where it waits while the register's lock is held) rather
// than into the notice, where it would be lost.
class WaitBoxNotice final : public core::WaitNotice {
 public:
  WaitBoxNotice(WINSHELL* owner, std::string_view caption, std::string_view text)
      : box_(new library::WAITBOX(owner, std::string(caption), std::string(text))) {
    if (owner != nullptr) box_->setWindowFlag(Qt::Dialog);
    box_->setAttribute(Qt::WA_ShowWithoutActivating);
    box_->SHOW();
    if (owner != nullptr) place_on_client_area(*box_, *owner);
  }
  // A box whose owner has gone is gone with it.
  ~WaitBoxNotice() override { delete box_.data(); }
  WaitBoxNotice(const WaitBoxNotice&) = delete;
  WaitBoxNotice& operator=(const WaitBoxNotice&) = delete;

 private:
  QPointer<library::WAITBOX> box_;
};

// A notice made for a work run aside: it is removed on the thread of the windows too.
class HandedNotice final : public core::WaitNotice {
 public:
  using RunThere = std::function<void(std::function<void()>)>;
  HandedNotice(std::unique_ptr<core::WaitNotice> notice, RunThere run_there)
      : notice_(std::move(notice)), run_there_(std::move(run_there)) {}
  ~HandedNotice() override { run_there_([this] { notice_.reset(); }); }
  HandedNotice(const HandedNotice&) = delete;
  HandedNotice& operator=(const HandedNotice&) = delete;

 private:
  std::unique_ptr<core::WaitNotice> notice_;
  RunThere run_there_;
};

// How long the thread of the windows waits for a work run aside, or for what it hands over,
// before it handles the events that came meanwhile.
constexpr std::chrono::milliseconds kEventRound{10};

void show_status(core::StatusKind kind, std::string_view text) {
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
  on_window_thread([text = std::string(text)] { melde_hinweis(text); }, false);
}

void ShellServices::status(core::StatusKind kind, std::string_view text) {
  on_window_thread([kind, text = std::string(text)] { show_status(kind, text); }, false);
}

std::unique_ptr<core::WaitNotice> ShellServices::wait_notice(std::string_view caption, std::string_view text) {
  std::unique_ptr<core::WaitNotice> notice;
  on_window_thread([&] { notice = std::make_unique<WaitBoxNotice>(oShell, caption, text); }, true);
  if (on_window_thread()) return notice;
  return std::make_unique<HandedNotice>(std::move(notice), [this](std::function<void()> remove) {
    on_window_thread(std::move(remove), true);
  });
}

void ShellServices::message_box(std::string_view caption, std::string_view text, core::BoxIcon icon,
                                const std::vector<std::string>& paths) {
  on_window_thread(
      [&] {
        library::TextBoxArgs args;
        args.caption = std::string(caption);
        args.text = std::string(text);
        args.paths = paths;
        args.image = icon_number(icon);
        args.buttons[0] = static_cast<int>(library::IDOK);
        library::TEXTBOXMB box(oShell, std::move(args));
        box.SHOW();
      },
      true);
}

void ShellServices::pointer(core::Pointer p) {
  on_window_thread(
      [this, p] {
        const bool wait = p == core::Pointer::Hourglass;
        if (wait == wait_cursor_) return;
        wait_cursor_ = wait;
        if (wait)
          QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
          QGuiApplication::restoreOverrideCursor();
      },
      false);
}

void ShellServices::sound(std::string_view alias) {
  on_window_thread([alias = std::string(alias)] { platform::ui<platform::Sound>().play_alias(alias); }, false);
}

void ShellServices::waiting(std::chrono::milliseconds pause) {
  if (on_window_thread())
    platform::process_events_for(platform::ui<platform::Clock>(), static_cast<int>(pause.count()));
  else
    core::Services::waiting(pause);
}

void ShellServices::run_aside(const std::function<void()>& work) {
  if (!on_window_thread()) {
    work();
    return;
  }
  bool done = false;  // under mutex_
  std::exception_ptr thrown;
  std::jthread worker([&] {
    try {
      work();
    } catch (...) {
      thrown = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    done = true;
    handed_.notify_all();
  });
  platform::Clock& clock = platform::ui<platform::Clock>();
  for (;;) {
    carry_out_handed_calls();
    std::unique_lock lock(mutex_);
    if (done && calls_.empty()) break;
    lock.unlock();
    clock.process_events();
    lock.lock();
    handed_.wait_for(lock, kEventRound, [&] { return done || !calls_.empty(); });
  }
  worker.join();
  if (thrown) std::rethrow_exception(thrown);
}

void ShellServices::on_window_thread(std::function<void()> call, bool wait) {
  if (on_window_thread()) {
    call();
    return;
  }
  std::promise<void> ran;
  std::future<void> ran_there = ran.get_future();
  {
    const std::lock_guard lock(mutex_);
    if (wait)
      calls_.emplace_back([&call, &ran] {
        try {
          call();
          ran.set_value();
        } catch (...) {
          ran.set_exception(std::current_exception());
        }
      });
    else
      calls_.push_back(std::move(call));
    handed_.notify_all();
  }
  if (wait) ran_there.get();
}

void ShellServices::carry_out_handed_calls() {
  std::vector<std::function<void()>> calls;
  {
    const std::lock_guard lock(mutex_);
    calls.swap(calls_);
  }
  for (const std::function<void()>& call : calls) call();
}

}  // namespace bx::shell
