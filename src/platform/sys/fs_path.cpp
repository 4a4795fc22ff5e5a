/*
 * Converts path texts between CP1252 and UTF-8, one function for each direction.
 */
#include "platform/sys/fs_path.h"

#include "platform/text/cp1252.h"

namespace bx::platform {

std::filesystem::path fs_path(std::string_view cp1252) { return {cp1252_to_utf8(cp1252)}; }

std::string path_text(const std::filesystem::path& p) { return utf8_to_cp1252(p.string()); }

}  // namespace bx::platform
