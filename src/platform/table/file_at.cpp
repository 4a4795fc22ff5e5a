/*
 * Sends each read or write to the held place when there is one, otherwise to the path, passing the
 * other arguments unchanged.
 */
#include "platform/table/file_at.h"

namespace bx::platform {

bool FileAt::read(std::string& bytes, std::string& error) const {
  return place_ ? read_file(*place_, bytes, kReadLimit, error) : read_file(shown_, bytes, kReadLimit, error);
}

WriteStatus FileAt::write(std::string_view bytes, Replace replace) const {
  return place_ ? write_file_atomically(*place_, bytes, replace) : write_file_atomically(shown_, bytes, replace);
}

}  // namespace bx::platform
