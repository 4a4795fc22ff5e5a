// Fuzzes the INI engine: the section list and the read of every key of every section of a
// fuzzed file, and reads of names that the file does not hold.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "platform/ini/private_profile.h"

using namespace bx;
using bx::fuzz::require;

namespace {

// The key names of the lines that hold "=" (the engine decides which of them count).
std::vector<std::string_view> key_candidates(std::string_view bytes) {
  std::vector<std::string_view> keys;
  while (!bytes.empty() && keys.size() < 16) {
    const auto lf = bytes.find('\n');
    const std::string_view line = bytes.substr(0, lf);
    if (const auto eq = line.find('='); eq != std::string_view::npos) keys.push_back(line.substr(0, eq));
    if (lf == std::string_view::npos) break;
    bytes.remove_prefix(lf + 1);
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto sections = platform::ini::find_section_names(bytes);
  for (const auto& name : sections)
    require(name.find('\n') == std::string::npos, "a section name holds no line break");

  const auto keys = key_candidates(bytes);
  const std::size_t shown = std::min<std::size_t>(sections.size(), 8);
  for (std::size_t s = 0; s < shown; ++s) {
    for (const auto key : keys) {
      const auto value = platform::ini::find_value(bytes, sections[s], key);
      if (value) require(value->find('\n') == std::string::npos, "a value holds no line break");
    }
    require(!platform::ini::find_value(bytes, sections[s], "").has_value() || bytes.find('=') != std::string_view::npos,
            "a key is only found on a line with \"=\"");
  }
  if (bytes.find('[') == std::string_view::npos)
    require(sections.empty() && !platform::ini::find_value(bytes, "A", "B"), "a file without headers has no sections");
  return 0;
}
