/*
 * Shows a text, and a picture if there is one, in a window that sizes itself to them and can count
 * down seconds in its caption. The constructor settles picture and caption, hands the text to
 * SETTEXT and only then starts the one-second timer. SETTEXT waits out the minimum time, wraps the
 * text into lines_ and lets lay_out place the labels. The end of the count-down, ENDWINDOW and the
 * close event ask QUERYCLOSE whether to end or merely hide. They share elapsed_: tick raises it,
 * RESETTIMER sets it back, the minimum wait reads it.
 */
#include "library/boxes/waitbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <algorithm>

#include "graphics/pictures/picture_source.h"
#include "library/functions/window_func.h"
#include "library/text/fast_string.h"
#include "library/text/line_breaks.h"
#include "platform/qt/qtext.h"
#include "platform/qt/ui/service.h"
#include "platform/qt/ui/whole_paths.h"
#include "platform/text/blanks.h"
#include "platform/window/coords.h"

namespace bx::library {

namespace {

constexpr int kMargin = 10;  // around the text, and between picture and text
constexpr int kIconSize = 32;

}  // namespace

WAITBOX::WAITBOX(QWidget* oOwner, std::optional<std::string> cTitle, std::optional<std::string> cText, int nSeconds,
                 std::optional<int> nWidth, WaitPicture xIcon, bool lFixedWidth, bool lIconRight, bool lHideOnClose,
                 int nMinSeconds)
    : QWidget(oOwner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      wrap_width_(std::max(nWidth.value_or(400), 100)),
      fixed_width_(lFixedWidth),
      icon_right_(lIconRight),
      hide_on_close_(lHideOnClose) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Base));
  setPalette(pal);
  setAutoFillBackground(true);
  // Set before the text label copies it and before any text is measured.
  setFont(QFont("Arial", 10));

  QIcon window_icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
  QPixmap picture;
  // A number that names an icon is replaced by that icon, so the next test handles both. One that
  // does not stays an int, matches neither branch and leaves the standard window icon without a
  // picture.
  if (const auto* number = std::get_if<int>(&xIcon); number != nullptr && *number > 0) {
    if (const auto icon = graphics::load_icon_resource(std::to_string(*number))) xIcon = *icon;
  }
  if (const auto* icon = std::get_if<QIcon>(&xIcon); icon != nullptr && !icon->isNull()) {
    window_icon = *icon;
    picture = icon->pixmap(kIconSize, kIconSize);
  } else if (const auto* bitmap = std::get_if<QPixmap>(&xIcon); bitmap != nullptr && !bitmap->isNull()) {
    picture = *bitmap;
  }
  setWindowIcon(window_icon);
  if (!picture.isNull()) {
    picture_ = new QLabel(this);  // owned by this window
    picture_->setPixmap(picture);
    picture_->resize(picture.deviceIndependentSize().toSize());
    picture_width_ = picture_->width();
    picture_height_ = picture_->height();
  }

  seconds_ = std::max(nSeconds, 0);
  title_ = cTitle.value_or("");
  // The separator becomes part of title_ because tick appends only the bare number: "Report" with
  // 5 seconds shows "Report -- 5". Without a title the number stands alone.
  if (seconds_ == 0 && !title_.empty()) {
    set_caption(title_);
  } else if (title_.empty()) {
    set_caption(std::to_string(seconds_));
  } else {
    title_ += " -- ";
    set_caption(title_ + std::to_string(seconds_));
  }

  text_ = new QLabel(this);  // owned by this window
  text_->setFont(font());
  text_->setTextFormat(Qt::PlainText);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text_->setContentsMargins(0, 0, 0, 0);
  text_->setIndent(0);

  if (cText) SETTEXT(cText);
  if (seconds_ > 0) {
    elapsed_ = 0;
    timer_ = platform::ui<platform::Clock>().start_timer(1000, [this] { tick(); });
  }
  // Taken only now, so the first text never waits.
  if (hide_on_close_ && nMinSeconds > 0 && nMinSeconds < seconds_) min_seconds_ = nMinSeconds;
}

// The timer's callback holds a plain pointer to this box, so the timer must be stopped before the
// object goes.
WAITBOX::~WAITBOX() { DESTROY(); }

WAITBOX& WAITBOX::DESTROY() {
  stop_timer();
  hide();
  return *this;
}

void WAITBOX::stop_timer() {
  if (timer_ != 0) platform::ui<platform::Clock>().kill_timer(timer_);
  timer_ = 0;
}

WAITBOX& WAITBOX::SHOW(std::optional<int> /*kShowState*/) {
  FENZENTRIEREN(*this);
  show();
  // Lets the box paint even when the caller goes straight on to long work without returning to the
  // event loop.
  platform::ui<platform::Clock>().process_events();
  return *this;
}

WAITBOX& WAITBOX::RESETTIMER() {
  // The running timer is not restarted, so its next tick may come at once. Starting from -1, that
  // tick brings elapsed_ to 0 and shows the full number once more.
  elapsed_ = -1;
  set_caption(title_ + std::to_string(seconds_));
  return *this;
}

// The floor matters with hide-on-close: the timer runs on after the box has hidden, and elapsed_
// passes seconds_.
int WAITBOX::TIMER() const { return std::max(seconds_ - elapsed_, 0); }

// On true the caller still has to stop the timer and take the window away; on false the box is
// already hidden and its timer keeps running, so RESETTIMER can begin a new count-down.
bool WAITBOX::QUERYCLOSE() {
  if (!hide_on_close_) return true;
  hide();
  return false;
}

void WAITBOX::ENDWINDOW() {
  if (!QUERYCLOSE()) return;
  stop_timer();
  hide();
}

void WAITBOX::closeEvent(QCloseEvent* event) {
  if (QUERYCLOSE()) {
    stop_timer();
    event->accept();
  } else {
    event->ignore();
  }
}

void WAITBOX::tick() {
  ++elapsed_;
  // With 3 seconds the ticks show 2, then 1, and the third ends the box.
  if (elapsed_ < seconds_)
    set_caption(title_ + std::to_string(seconds_ - elapsed_));
  else
    ENDWINDOW();
}

std::string WAITBOX::caption() const { return platform::from_qstring(windowTitle()); }

void WAITBOX::set_caption(const std::string& text) { setWindowTitle(platform::to_qstring(text)); }

int WAITBOX::text_width(const std::string& text) const {
  return QFontMetrics(font()).horizontalAdvance(platform::to_qstring(text));
}

void WAITBOX::wait_minimum_time() {
  if (!hide_on_close_ || min_seconds_ <= 0 || elapsed_ >= min_seconds_) return;
  // Measured on the monotonic clock, so midnight or a changed wall clock does not matter. The
  // box's own timer goes on ticking meanwhile.
  auto& clock = platform::ui<platform::Clock>();
  // Time is reckoned from the start of the count-down or the last RESETTIMER, not from the last
  // SETTEXT. With a minimum of 3 and one tick passed, 2000 ms remain; the -1 after a reset counts
  // as 0.
  const std::int64_t wait_ms = std::int64_t{min_seconds_ - std::max(elapsed_, 0)} * 1000;
  const std::int64_t start = clock.now_ms();
  for (std::int64_t passed = 0; passed < wait_ms; passed = clock.now_ms() - start)
    clock.process_events(static_cast<int>(wait_ms - passed));
}

WAITBOX& WAITBOX::SETTEXT(std::optional<std::string> cText) {
  wait_minimum_time();
  std::string text = cText.value_or("");
  if (platform::is_white_space(text)) text = "Wait!";
  text = unify_line_breaks(text);
  lines_ = wrap(text);
  lay_out();
  return *this;
}

// The output lines of a text: each source line (cut at LF, trimmed) wrapped word by word to the
// wrap width; each composed line keeps the blank after its last word. A word wider than the wrap
// width stands alone, shortened in its middle to "...". A path that a line names is one word
// however many blanks it holds (see whole_paths.h).
std::vector<std::string> WAITBOX::wrap(const std::string& text) const {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const auto lf = text.find('\n', from);
    // On the last line lf is npos; the count is then larger than what is left, and substr cuts it
    // to the rest.
    const std::string line = platform::all_trim(std::string_view(text).substr(from, lf - from));
    const std::vector<std::string> words =
        platform::words_keeping_paths(FASTTOKENWHITEARRAY(line, " ", static_cast<int>(line.size()) + 1));
    std::string cur;
    for (std::size_t j = 0;;) {
      // cur goes out even when empty, so a source line without words still takes up a line.
      if (j == words.size()) {
        out.push_back(cur);
        break;
      }
      const std::string& word = words[j];
      if (text_width(cur + word) <= wrap_width_) {
        cur += word + " ";
        ++j;
      } else if (!cur.empty()) {
        // The word is not used up here: j stays, and the next round tries it on an empty line,
        // where it either fits or is shortened.
        out.push_back(cur);
        cur.clear();
      } else {
        const std::size_t h = word.size() / 2;
        std::string left = word.substr(0, h);
        std::string right = word.substr(h);
        // Each round takes one byte from both sides of the cut: "abcdefgh" becomes "abc...fgh",
        // then "ab...gh". It stops at the latest when one half is empty.
        while (text_width(left + ",.," + right) > wrap_width_ && !left.empty() && !right.empty()) {
          left.pop_back();
          right.erase(0, 1);
        }
        out.push_back(left + "..." + right);
        ++j;
      }
    }
    if (lf == std::string::npos) break;
    from = lf + 1;
  }
  return out;
}

void WAITBOX::lay_out() {
  const int line_height = QFontMetrics(font()).height();
  int text_height = 0;
  int text_width_max = 0;
  std::string shown;
  for (const auto& line : lines_) {
    text_height += line_height;
    text_width_max = std::max(text_width_max, text_width(line));
    shown += line;
    shown += '\n';
  }
  // With a 200 wide text and a 32 wide picture the box is 200 + 20 + 32 + 10 = 262 wide; a picture
  // on the right starts at 220 and leaves the margin of 10.
  const int area_width = fixed_width_ ? wrap_width_ : text_width_max;
  int width = area_width + 2 * kMargin;
  int height = text_height + 2 * kMargin;
  int d = 0;
  if (picture_ != nullptr) {
    width += picture_width_ + kMargin;
    if (picture_height_ > height) {
      // A taller picture sets the height and fills it without margins; d moves the text to the
      // middle. For a text 16 high and a picture 64 high, d is (64 - 36) / 2 = 14.
      d = (picture_height_ - height) / 2;
      height = picture_height_;
    }
  }
  resize(width, height);

  const int text_x = picture_ != nullptr && !icon_right_ ? picture_width_ + 2 * kMargin : kMargin;
  const int text_y = kMargin + d;
  text_->setGeometry(text_x, platform::flip_y(text_y, text_height, height), text_width_max, text_height);
  text_->setText(platform::to_qstring(shown));
  text_->show();

  if (picture_ != nullptr) {
    const int x = icon_right_ ? area_width + 2 * kMargin : kMargin;
    const int y = kMargin + d + text_height / 2 - picture_height_ / 2;
    picture_->move(x, platform::flip_y(y, picture_height_, height));
    picture_->show();
  }
}

}  // namespace bx::library
