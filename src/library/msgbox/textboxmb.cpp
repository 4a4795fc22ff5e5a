/*
 * Builds and runs a modal message box with wrapped text, an optional picture and up to eight
 * buttons. The constructor does all the work in a fixed order: it settles picture, text width and
 * captions, creates the buttons to learn how wide they must be, and only then has the layout
 * computed, because that needs the final button width and count. The resulting geometry places the
 * child widgets and later tells the paint handler where the button band lies. A click runs the
 * method of the button's slot.
 */
#include "library/msgbox/textboxmb.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <array>
#include <utility>

#include "library/controls/caption_room.h"
#include "library/controls/sys_colors.h"
#include "library/msgbox/msg_strings.h"
#include "platform/qt/qtext.h"
#include "platform/qt/ui/modal_dialogs.h"
#include "platform/qt/ui/screen.h"
#include "platform/qt/ui/service.h"

namespace bx::library {

namespace {

constexpr int kDefaultTextWidth = 400;
constexpr int kDefaultButtonWidth = 100;
constexpr int kMinButtonWidth = 50;
// What a window manager's frame may take of a box's width, left and right together.
constexpr int kFrameAllowance = 20;

// The lines of the text, one below the other at the line height.
class TextBlock final : public QWidget {
 public:
  // The font must be the one the lines were measured in, or they would no longer fit the rectangle
  // the layout gives this widget.
  TextBlock(QWidget* parent, const QFont& font, std::vector<std::string> lines, int line_height)
      : QWidget(parent), lines_(std::move(lines)), line_height_(line_height) {
    setFont(font);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // drawText takes the baseline, not the upper edge, hence the ascent: with line height 16 and
    // ascent 13 the third line is drawn at 2 * 16 + 13 = 45.
    const int ascent = fontMetrics().ascent();
    for (std::size_t i = 0; i < lines_.size(); ++i)
      painter.drawText(0, static_cast<int>(i) * line_height_ + ascent, platform::to_qstring(lines_[i]));
  }

 private:
  std::vector<std::string> lines_;
  int line_height_;
};

QIcon numbered_icon(int number) {
  QStyle* style = QApplication::style();
  switch (number) {
    case TEXTBOXMB::kInformationIcon: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case TEXTBOXMB::kWarningIcon: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case TEXTBOXMB::kErrorIcon: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case TEXTBOXMB::kQuestionIcon: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    // A number without a case here shows the application's own icon.
    default: return QApplication::windowIcon();
  }
}

// Qt may return a smaller pixmap than asked for, so the layout uses the size of the result and not
// this one.
QPixmap icon_picture(const QIcon& icon) {
  const int size = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  return icon.pixmap(size, size);
}

}  // namespace

TEXTBOXMB::TEXTBOXMB(QWidget* owner, TextBoxArgs args)
    : QDialog(owner), text_font_(QStringLiteral("Microsoft Sans Serif"), 10) {
  setModal(true);
  setWindowTitle(platform::to_qstring(args.caption.value_or(std::string())));
  std::string text = args.text.value_or("Click!");
  // The search resumes after the two characters just put in. Only the upper-case mark is replaced
  // here.
  for (auto pos = text.find("<LF>"); pos != std::string::npos; pos = text.find("<LF>", pos + 2))
    text.replace(pos, 4, "\r\n");
  int text_width = args.text_width.value_or(kDefaultTextWidth);
  // A width below the minimum falls back to the default and is not raised to the minimum: 40 gives
  // 100, while 50 stays 50.
  const int button_width =
      args.button_width && *args.button_width >= kMinButtonWidth ? *args.button_width : kDefaultButtonWidth;

  QPalette background = palette();
  background.setColor(QPalette::Window, sys_color(COLOR_WINDOW));
  setPalette(background);
  setAutoFillBackground(true);

  // The picture: a numbered icon, an icon or a bitmap.
  if (const int* number = std::get_if<int>(&args.image); number != nullptr && *number > 0)
    icon_ = numbered_icon(*number);
  else if (const QIcon* given = std::get_if<QIcon>(&args.image); given != nullptr && !given->isNull())
    icon_ = *given;
  else if (const QPixmap* bitmap = std::get_if<QPixmap>(&args.image); bitmap != nullptr && !bitmap->isNull())
    bitmap_ = *bitmap;
  // Stays null without a picture, and the null test below then leaves out both the room for it and
  // its label.
  const QPixmap shown = icon_ ? icon_picture(*icon_) : bitmap_.value_or(QPixmap());
  // A bitmap does not serve as window icon; the box then has the question icon, as it does without
  // a picture.
  setWindowIcon(icon_ ? *icon_ : numbered_icon(kQuestionIcon));

  // A path that the text names stands whole on its line, unshortened: the text is as wide as the
  // widest of them, as far as the screen leaves room for the box's margins, picture and frame.
  const FontMeasure measure(text_font_, this);
  // Without an owner the point is the origin, so the screen is looked up there.
  const QPoint at = owner != nullptr ? owner->window()->geometry().center() : QPoint();
  // With 1920 pixels available and a picture 32 wide, 1920 - 20 - 42 - 20 leaves 1838 for the
  // text.
  const int room = platform::ui<platform::Screen>().available_area(at).width() - 2 * kTextBoxMargin -
                   (shown.isNull() ? 0 : shown.width() + kTextBoxMargin) - kFrameAllowance;
  // Paths only ever widen the text, and those that don't occur in it are skipped. One wider than
  // the room is capped there and left for the wrapping to shorten.
  for (const std::string& path : args.paths)
    if (!path.empty() && text.find(path) != std::string::npos)
      text_width = std::max(text_width, std::min(measure.width(path) + 1, room));

  // The captions of the slots; without any, slot 1 says "Close".
  std::array<std::optional<std::string>, 8> captions;
  // Counts the slots that get a button. An empty caption counts too, such as the one GETMSGSTRING
  // returns for an unknown id; only a slot holding neither text nor id is left out.
  int count = 0;
  for (std::size_t s = 0; s < captions.size(); ++s) {
    if (const auto* caption = std::get_if<std::string>(&args.buttons[s]))
      captions[s] = *caption;
    else if (const int* id = std::get_if<int>(&args.buttons[s]))
      captions[s] = GETMSGSTRING(*id);
    count += captions[s] ? 1 : 0;
  }
  if (count == 0) {
    captions[0] = "Close";
    count = 1;
  }

  // The buttons, created from the highest slot to the lowest; each calls its slot's method. Each
  // is at least as wide as its caption needs, so the row is as wide as its widest caption asks.
  const QFont button_font(QStringLiteral("Microsoft Sans Serif"), 8);
  static constexpr std::array<void (TEXTBOXMB::*)(), 8> kSlots = {&TEXTBOXMB::BUT1, &TEXTBOXMB::BUT2, &TEXTBOXMB::BUT3,
                                                                   &TEXTBOXMB::BUT4, &TEXTBOXMB::BUT5, &TEXTBOXMB::BUT6,
                                                                   &TEXTBOXMB::BUT7, &TEXTBOXMB::BUT8};
  // Starts at the requested width and only grows, so one long caption widens all buttons of the
  // row alike.
  int row_button_width = button_width;
  for (int s = 8; s >= 1; --s) {
    const auto index = static_cast<std::size_t>(s - 1);
    if (!captions[index]) continue;
    auto* push = new QPushButton(platform::to_qstring(*captions[index]), this);
    // button() finds a slot's button by this name, since the position in buttons_ shifts when
    // slots are empty.
    push->setObjectName(QStringLiteral("BUT%1").arg(s));
    push->setFont(button_font);
    push->resize(button_width, kTextBoxButtonHeight);
    row_button_width = std::max(row_button_width, width_for_caption(*push));
    connect(push, &QPushButton::clicked, this, [this, slot = kSlots[index]] { (this->*slot)(); });
    buttons_.push_back(push);
  }

  // Text and paths are moved from here, so the path search above has to come first. The count
  // matches the buttons created, which gives each of them a rectangle.
  TextBoxGeometryInput input;
  input.text = std::move(text);
  input.indent = std::move(args.indent);
  input.paths = std::move(args.paths);
  input.text_width = text_width;
  input.button_width = row_button_width;
  if (!shown.isNull()) input.image = shown.size();
  input.buttons = count;
  geometry_ = layout_text_box(input, measure);
  setFixedSize(geometry_.client);
  setFont(text_font_);

  text_block_ = new TextBlock(this, text_font_, geometry_.lines, geometry_.line_height);
  text_block_->setGeometry(geometry_.text);

  // Placed right to left from the highest slot; empty slots leave no gap. The Tab key goes
  // from left to right, and the focus starts on the leftmost button, which Return presses.
  auto place = geometry_.buttons.rbegin();
  // The rectangles run left to right and buttons_ from the highest slot down, so one is walked
  // backwards. With slots 1, 3 and 6 in use, slot 6 takes the rightmost rectangle, 3 the middle
  // and 1 the leftmost.
  for (QPushButton* push : buttons_) push->setGeometry(*place++);
  QPushButton* previous = nullptr;
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
    QPushButton* push = *it;
    if (previous == nullptr) {
      push->setDefault(true);
      push->setFocus();
    } else {
      setTabOrder(previous, push);
    }
    previous = push;
  }

  if (!shown.isNull()) {
    auto* label = new QLabel(this);
    label->setPixmap(shown);
    label->setGeometry(geometry_.image);
    (icon_ ? fixed_icon_ : fixed_bitmap_) = label;
  }
}

// Packs the single arguments into TextBoxArgs and names no paths, so the text width is not widened
// for any.
TEXTBOXMB::TEXTBOXMB(QWidget* owner, std::optional<std::string> cCaption, std::optional<std::string> cText,
                     std::string cIndent, std::optional<int> nTextWidth, std::optional<int> nButtonWidth,
                     TextBoxImage uImage, TextBoxCaption uButton1, TextBoxCaption uButton2, TextBoxCaption uButton3,
                     TextBoxCaption uButton4, TextBoxCaption uButton5, TextBoxCaption uButton6,
                     TextBoxCaption uButton7, TextBoxCaption uButton8)
    : TEXTBOXMB(owner, TextBoxArgs{std::move(cCaption), std::move(cText), std::move(cIndent), nTextWidth, nButtonWidth,
                                   std::move(uImage),
                                   {std::move(uButton1), std::move(uButton2), std::move(uButton3), std::move(uButton4),
                                    std::move(uButton5), std::move(uButton6), std::move(uButton7),
                                    std::move(uButton8)}}) {}

// Null for a slot that got no button, and for every slot after DESTROY.
QPushButton* TEXTBOXMB::button(int slot) const {
  const QString name = QStringLiteral("BUT%1").arg(slot);
  for (QPushButton* b : buttons_)
    if (b->objectName() == name) return b;
  return nullptr;
}

QWidget* TEXTBOXMB::picture() const {
  if (fixed_icon_ != nullptr) return fixed_icon_;
  return fixed_bitmap_;
}

// Deletes the child widgets ahead of the dialog itself. Pointers and list are cleared along the
// way, so a second call finds nothing to delete and picture() returns null.
void TEXTBOXMB::DESTROY() {
  delete std::exchange(fixed_icon_, nullptr);
  icon_.reset();
  delete std::exchange(fixed_bitmap_, nullptr);
  bitmap_.reset();
  delete std::exchange(text_block_, nullptr);
  for (QPushButton* b : buttons_) delete b;
  buttons_.clear();
}

// Blocks while the dialog runs, then handles the events still pending before the caller goes on.
// The show mode has no effect.
TEXTBOXMB& TEXTBOXMB::SHOW(int /*nShowMode*/) {
  platform::ui<platform::ModalDialogs>().run(*this);
  QCoreApplication::processEvents();
  return *this;
}

// The band goes over the dialog's background; the buttons are child widgets and so appear on top
// of it.
void TEXTBOXMB::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  painter.fillRect(geometry_.band, sys_color(COLOR_MENU));
}

}  // namespace bx::library
