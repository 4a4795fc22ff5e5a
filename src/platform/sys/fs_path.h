#pragma once
// The boundary between the program's CP1252 path texts and the file system's UTF-8 names.

#include <filesystem>
#include <string>
#include <string_view>

namespace bx::platform {

// The file-system path of a CP1252 path text.
std::filesystem::path fs_path(std::string_view cp1252);
// The CP1252 path text of a file-system path (characters CP1252 cannot hold become "?").
std::string path_text(const std::filesystem::path& p);

}  // namespace bx::platform
