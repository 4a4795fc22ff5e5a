#include "platform/sys/numbers.h"

#include <charconv>

namespace bx::platform {

double text_value(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0.0;
  const std::size_t start = i;
  if (text[i] == '-' || text[i] == '+') ++i;
  bool point = false;
  bool digit = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') digit = true;
    else if (text[i] == '.' && !point) point = true;
    else break;
  }
  if (!digit) return 0.0;
  std::string_view number = text.substr(start, i - start);
  const bool negative = number.front() == '-';
  if (number.front() == '-' || number.front() == '+') number.remove_prefix(1);
  double value = 0.0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return negative ? -value : value;
}

}  // namespace bx::platform
