#include "library/statusbar/statusbar2.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QTimer>

#include "library/statusbar/message_field.h"
#include "platform/qt/qtext.h"
#include "platform/qt/ui/service.h"
#include "platform/qt/ui/sound.h"
#include "platform/text/blanks.h"

namespace bx::library {

STATUSBAR2::STATUSBAR2(QMainWindow* owner)
    : QStatusBar(owner), owner_(owner), message_(new MessageField(this)), clock_(new QTimer(this)) {
  if (owner_ != nullptr) owner_->installEventFilter(this);
  // The texts go into a field of their own rather than the platform's message line, which cuts
  // a long text off where the date and time begin.
  addWidget(message_, 1);
  clock_->setInterval(1000);
  connect(clock_, &QTimer::timeout, this, [this] {
    update_clock(QDateTime::currentDateTime());
    timeout_tick();
  });
  clock_->start();
}

STATUSBAR2::~STATUSBAR2() {
  if (owner_ != nullptr) owner_->removeEventFilter(this);
}

void STATUSBAR2::SETMESSAGE(std::string_view text, int kind) {
  if (kind < kMessagePermanent || kind > kMessageError) return;
  last_[index(kind)] = std::string(text);
  if (kind == kMessageError && error_beep_) {
    if (!platform::is_blank(text)) platform::ui<platform::Sound>().play_alias("SystemDefault");  // the simple beep
  }
  const bool present = kind == kMessagePermanent || !platform::is_white_space(text);
  if (present) slots_[index(kind)] = std::string(text);

  if (kind >= shown_kind_) {
    if (present) {
      show_text(std::string(text), kind);
    } else {
      // Fall back from the shown kind to the first one whose slot holds a text.
      int k = shown_kind_;
      while (k > kMessageNone && (!slots_[index(k)] || slots_[index(k)]->empty())) --k;
      show_text(k > kMessageNone ? *slots_[index(k)] : std::string(), k);
    }
  }
  if (kind >= kMessageMenu && timeout_ >= 1) timeout_running_ = true;
}

void STATUSBAR2::show_text(const std::string& text, int kind) {
  message_->set_message(platform::to_qstring(text));
  shown_kind_ = kind;
  timeout_count_ = 0;
}

void STATUSBAR2::timeout_tick() {
  if (!timeout_running_) return;
  if (++timeout_count_ < timeout_) return;
  show_permanent();
}

void STATUSBAR2::end_text(int kind) {
  if (kind == shown_kind_ && kind > kMessagePermanent) show_permanent();
}

void STATUSBAR2::show_permanent() {
  timeout_running_ = false;
  // A failure must not vanish before it is read: it stays until the next text replaces it.
  if (shown_kind_ == kMessageError) {
    shown_kind_ = kMessagePermanent;
    return;
  }
  const auto& permanent = slots_[index(kMessagePermanent)];
  show_text(permanent.value_or(std::string()), permanent ? kMessagePermanent : kMessageNone);
}

std::string STATUSBAR2::message_area() const { return platform::from_qstring(message_->message()); }

void STATUSBAR2::add_date_item(const QDate& today) {
  if (date_ != nullptr) return;
  // German date order with four-digit years.
  date_ = new QLabel(today.toString(QStringLiteral("dd.MM.yyyy")), this);
  date_->setObjectName(QStringLiteral("SB_DATE"));
  date_->setMinimumWidth(65);
  addPermanentWidget(date_);
}

void STATUSBAR2::show_time(bool on) {
  if (on && time_ == nullptr) {
    time_ = new QLabel(this);
    addPermanentWidget(time_);
    update_clock(QDateTime::currentDateTime());
  } else if (!on && time_ != nullptr) {
    removeWidget(time_);
    delete time_;
    time_ = nullptr;
  }
}

void STATUSBAR2::update_clock(const QDateTime& now) {
  if (time_ != nullptr) time_->setText(now.toString(QStringLiteral("HH:mm:ss")));  // 24-hour time
}

std::string STATUSBAR2::date_text() const { return date_ ? platform::from_qstring(date_->text()) : std::string(); }
std::string STATUSBAR2::time_text() const { return time_ ? platform::from_qstring(time_->text()) : std::string(); }

bool STATUSBAR2::menu_tracking() const {
  if (QApplication::activePopupWidget() != nullptr) return true;
  const auto* bar = owner_ != nullptr ? owner_->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  return bar != nullptr && bar->activeAction() != nullptr;
}

bool STATUSBAR2::eventFilter(QObject* watched, QEvent* event) {
  // The owner shows status tips in its status bar; here they take their ranked way instead.
  if (watched == owner_ && event->type() == QEvent::StatusTip) {
    const auto* tip = static_cast<QStatusTipEvent*>(event);
    // A menu sends a blank tip when its highlighted entry goes (it closed, or its command was
    // chosen by mouse or keyboard): the entry's description goes with it, as after its time-out.
    if (tip->tip().isEmpty() && shown_kind_ == kMessageMenu) {
      end_text(kMessageMenu);
      return true;
    }
    SETMESSAGE(platform::from_qstring(tip->tip()), menu_tracking() ? kMessageMenu : kMessageControl);
    return true;
  }
  return QStatusBar::eventFilter(watched, event);
}

}  // namespace bx::library
