#pragma once
// The checksum list that comes with the register sources (SHA256SUMS, as sha256sum writes it:
// "<64 hex digits>  <file name>" per line). The set-up converts only sources that match it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bx::tools {

inline constexpr std::string_view kSourceSums = "SHA256SUMS";

// Checks every file that folder/SHA256SUMS lists against its sum and that each of `required`
// is listed; throws SourceError naming the first file that is missing, unlisted or differs.
void check_source_sums(const std::filesystem::path& folder, const std::vector<std::string>& required);

}  // namespace bx::tools
