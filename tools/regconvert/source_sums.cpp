/*
 * Reads the checksum list of a source folder, turns it into a map from file name to sum and
 * compares the files with it. The required names are looked up before a file is hashed, so an
 * incomplete list fails early. A failure leaves as a SourceError, and a normal return means that
 * each listed file matched.
 */
#include "source_sums.h"

#include <algorithm>
#include <map>

#include "csv.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/sha256.h"

namespace bx::tools {

namespace {

bool is_hex_sum(std::string_view s) {
  return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Only A to F change, so a letter such as G stays as it is and is_hex_sum rejects it.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// File name -> sum, from the lines of the list.
std::map<std::string, std::string, std::less<>> parse_sums(std::string_view text) {
  const std::string list(kSourceSums);
  std::map<std::string, std::string, std::less<>> sums;
  std::size_t line = 0;
  while (!text.empty()) {
    ++line;
    const std::size_t lf = text.find('\n');
    std::string_view row = text.substr(0, lf);
    // A last line without a line feed takes all that is left; npos + 1 would wrap to 0, remove
    // nothing and loop forever.
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    if (row.ends_with('\r')) row.remove_suffix(1);
    if (row.empty()) continue;
    // "<sum>  <name>" (text mode) or "<sum> *<name>" (binary mode).
    const std::string sum = lower(row.substr(0, 64));
    // 67 is 64 digits, two separators and at least one character of the name. The size is tested
    // first, so row[64] and row[65] exist.
    if (row.size() < 67 || !is_hex_sum(sum) || row[64] != ' ' || (row[65] != ' ' && row[65] != '*'))
      throw SourceError(list, line, "not a line of the form \"<sum>  <file>\"");
    const std::string name(row.substr(66));
    if (!sums.emplace(name, sum).second) throw SourceError(list, line, name + " is listed twice");
  }
  return sums;
}

}  // namespace

void check_source_sums(const std::filesystem::path& folder, const std::vector<std::string>& required) {
  std::string text, error;
  if (!platform::read_file(folder / kSourceSums, text, std::uint64_t{1} << 20, error))
    throw SourceError(kSourceSums, 0, "cannot be read (" + error + ")");
  const auto sums = parse_sums(text);
  for (const std::string& name : required)
    if (!sums.contains(name)) throw SourceError(name, 0, "not listed in " + std::string(kSourceSums));
  // This goes through the whole list, so a listed file that is not required must be present and
  // match too.
  for (const auto& [name, sum] : sums) {
    std::string bytes;
    if (!platform::read_file(folder / name, bytes, platform::kReadLimit, error))
      throw SourceError(name, 0, "cannot be read (" + error + ")");
    if (platform::sha256_hex(bytes) != sum)
      throw SourceError(name, 0, "differs from its checksum in " + std::string(kSourceSums) + " (changed or incomplete)");
  }
}

}  // namespace bx::tools
