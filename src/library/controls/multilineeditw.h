#pragma once
// A multi-line edit whose text passes in and out as UTF-16: the text accesses return, and the
// text assigns take, a byte string of the text's UTF-16 code units, two bytes each, low byte
// first, without a terminating zero. A text comes back with the line ends it was set with (CR LF,
// LF or CR alone); a line break the user types is CR LF, as a Windows edit makes it. Qt widgets
// hold their text as UTF-16 already, so the control never needs a second window.

#include <QPlainTextEdit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx::library {

// Window and edit styles the control takes.
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;   // lines are not wrapped
inline constexpr std::uint32_t ES_READONLY = 0x0800;
inline constexpr std::uint32_t WS_HSCROLL = 0x00100000;  // horizontal scroll bar; lines are not wrapped
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;

class MULTILINEEDITW : public QPlainTextEdit {
 public:
  // INIT: a child of owner with the control id, position and size. With a style the control has
  // the scroll bars it names (shown when needed) and no others, and is read-only and wraps lines
  // as its bits say; without one it wraps lines and shows scroll bars as needed. The caption
  // (CP1252) is the first text.
  MULTILINEEDITW(QWidget* owner, int nId, QPoint position, QSize size,
                 std::optional<std::uint32_t> nStyle = std::nullopt, std::string_view cCaption = {});

  int CONTROLID() const { return id_; }
  // The text as UTF-16LE bytes.
  std::string TEXTVALUE() const { return _GETTEXTW(); }
  std::string VALUE() const { return _GETTEXTW(); }
  std::string CURRENTTEXT() const { return _GETTEXTW(); }
  // Sets the text from UTF-16LE bytes and returns them. An odd last byte counts as a code unit
  // with a zero high byte.
  const std::string& TEXTVALUE(const std::string& value) { return _SETTEXTW(value); }
  const std::string& VALUE(const std::string& value) { return _SETTEXTW(value); }
  const std::string& CURRENTTEXT(const std::string& value) { return _SETTEXTW(value); }
  // Without a window (after DESTROY) the text stays as it is.
  const std::string& _SETTEXTW(const std::string& value);
  // After DESTROY: the text the control held when its window went.
  std::string _GETTEXTW() const;
  // The control's window holds wide characters; without a window there is none.
  bool ISUNICODE() const { return has_window_; }
  void FONT(const QFont& font) { setFont(font); }
  // Shows the control; without a window nothing.
  MULTILINEEDITW& SHOW();
  // The control's window goes: it leaves the screen and takes no text any more. Safe to call
  // again; a control deleted without it needs none.
  MULTILINEEDITW& DESTROY();

 private:
  void set_text(const QString& text);
  void follow_change(int from, int removed, int added);
  void fit_line_ends();

  int id_;
  bool has_window_ = true;
  std::vector<int> ends_;  // the line end after each line but the last
  QString shown_;          // the document's raw text when the line ends were last fitted
};

// UTF-16LE bytes of a text and back (an odd last byte is a unit with a zero high byte).
std::string utf16le_bytes(const QString& text);
QString from_utf16le_bytes(std::string_view bytes);

}  // namespace bx::library
