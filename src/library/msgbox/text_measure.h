#pragma once
// Measuring a text in a font, as the message box lays its text out.

#include <QFont>
#include <QFontMetrics>
#include <string_view>

class QPaintDevice;

namespace bx::library {

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // Width and height in pixels of a CP1252 text.
  virtual int width(std::string_view text) const = 0;
  virtual int height(std::string_view text) const = 0;
};

// Measures in a font on a paint device (the screen when none is given).
class FontMeasure final : public TextMeasure {
 public:
  explicit FontMeasure(const QFont& font, QPaintDevice* device = nullptr);
  int width(std::string_view text) const override;
  int height(std::string_view text) const override;

 private:
  QFontMetrics metrics_;
};

}  // namespace bx::library
