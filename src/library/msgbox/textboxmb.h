#pragma once
// A modal message box assembled at run time: caption, a text wrapped to a chosen width, an
// optional icon or picture left of the text and one to eight buttons in a band along the bottom
// edge. The caller shows it with SHOW and reads RESULT: the slot number (1 to 8) of the button
// pressed; any other value means no choice.

#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "library/msgbox/textbox_layout.h"

class QLabel;
class QPushButton;

namespace bx::library {

// A button's caption: a text, or a standard button id (IDYES ...) shown with the standard
// caption; nothing leaves the slot without button.
using TextBoxCaption = std::variant<std::monostate, std::string, int>;
// The picture left of the text: an icon number (1 information, 2 warning, 3 error, 4 question),
// an icon or a bitmap.
using TextBoxImage = std::variant<std::monostate, int, QIcon, QPixmap>;

struct TextBoxArgs {
  std::optional<std::string> caption;  // nothing: an empty caption
  std::optional<std::string> text;     // nothing: "Click!"
  std::string indent;                  // continuation indent of the paragraphs
  std::optional<int> text_width;       // default 400
  std::optional<int> button_width;     // default 100, also for values below 50
  TextBoxImage image;
  std::array<TextBoxCaption, 8> buttons;
  // The paths that the text names (CP1252), each kept whole on its line whatever it holds; the
  // text grows as wide as the widest of them, as far as the screen allows.
  std::vector<std::string> paths = {};
};

class TEXTBOXMB : public QDialog {
 public:
  // The numbers of the standard pictures that TextBoxArgs::image takes.
  static constexpr int kInformationIcon = 1;
  static constexpr int kWarningIcon = 2;
  static constexpr int kErrorIcon = 3;
  static constexpr int kQuestionIcon = 4;

  TEXTBOXMB(QWidget* owner, TextBoxArgs args = {});
  // The same with the arguments in their order: caption, text, continuation indent, text width,
  // button width, picture and the captions of slots 1 to 8. Each may be left out (nothing).
  TEXTBOXMB(QWidget* owner, std::optional<std::string> cCaption, std::optional<std::string> cText = std::nullopt,
            std::string cIndent = {}, std::optional<int> nTextWidth = std::nullopt,
            std::optional<int> nButtonWidth = std::nullopt, TextBoxImage uImage = {}, TextBoxCaption uButton1 = {},
            TextBoxCaption uButton2 = {}, TextBoxCaption uButton3 = {}, TextBoxCaption uButton4 = {},
            TextBoxCaption uButton5 = {}, TextBoxCaption uButton6 = {}, TextBoxCaption uButton7 = {},
            TextBoxCaption uButton8 = {});
  ~TEXTBOXMB() override { DESTROY(); }
  TEXTBOXMB(const TEXTBOXMB&) = delete;
  TEXTBOXMB& operator=(const TEXTBOXMB&) = delete;

  // Runs the box modally, then lets the windows beneath repaint. The show mode is taken for
  // compatibility and ignored: the box always runs modally.
  TEXTBOXMB& SHOW(int /*nShowMode*/ = 3);
  int RESULT() const { return result(); }

  // The button slots: each ends the box with its number.
  void BUT1() { done(1); }
  void BUT2() { done(2); }
  void BUT3() { done(3); }
  void BUT4() { done(4); }
  void BUT5() { done(5); }
  void BUT6() { done(6); }
  void BUT7() { done(7); }
  void BUT8() { done(8); }

  // Releases the picture controls, the pictures, the text and the buttons (in creation order);
  // the box shows nothing afterwards. Runs again, harmlessly, when the box is destroyed.
  void DESTROY();

  // The controls and pictures of the box: the buttons in creation order (highest slot first),
  // the text block, the icon or bitmap (at most one of them) with the control that shows it, and
  // the band along the bottom edge (widget coordinates).
  const std::vector<QPushButton*>& _ABUTTONS() const { return buttons_; }
  QWidget* _OTEXT() const { return text_block_; }
  const std::optional<QIcon>& _OICON() const { return icon_; }
  QLabel* _OFIXEDICON() const { return fixed_icon_; }
  const std::optional<QPixmap>& _OBITMAP() const { return bitmap_; }
  QLabel* _OFIXEDBITMAP() const { return fixed_bitmap_; }
  const QRect& _OBAND() const { return geometry_.band; }

  const TextBoxGeometry& box_geometry() const { return geometry_; }
  const QFont& text_font() const { return text_font_; }
  // The button of a slot (1 to 8), null for an empty slot.
  QPushButton* button(int slot) const;
  QWidget* text_block() const { return text_block_; }
  // The control that shows the icon or the bitmap; null without picture.
  QWidget* picture() const;

 protected:
  // EXPOSE: the dialog's own painting, then the band.
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont text_font_;
  TextBoxGeometry geometry_;
  std::vector<QPushButton*> buttons_;  // owned by the dialog
  QWidget* text_block_ = nullptr;      // owned by the dialog
  std::optional<QIcon> icon_;
  QLabel* fixed_icon_ = nullptr;  // owned by the dialog
  std::optional<QPixmap> bitmap_;
  QLabel* fixed_bitmap_ = nullptr;  // owned by the dialog
};

}  // namespace bx::library
