#include "batch/run/object_checks.h"

#include "batch/output/layout.h"
#include "platform/sys/numbers.h"
#include "platform/text/blanks.h"

namespace bx::batch {

bool value_in_range(std::string_view text, double& value, double low, double high) {
  value = platform::text_value(text);
  return !platform::is_blank(text) && value >= low && value <= high;
}

bool minutes_or_seconds_above_59(std::string_view packed) {
  return packed.size() >= 6 &&
         (platform::text_value(packed.substr(2, 2)) > 59 || platform::text_value(packed.substr(4, 2)) > 59);
}

void write_refusal(OutputFile& out, const RunOptions& options, std::string_view message) {
  if (options.WEIT(4)) write_error(out, options.format, message);
}

}  // namespace bx::batch
