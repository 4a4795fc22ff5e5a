#include "platform/ini/private_profile.h"

#include <cerrno>
#include <system_error>

#include "platform/sys/error_text.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"

namespace bx::platform::ini {

using namespace literals;

namespace {

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The UTF-8 byte-order mark that some editors put at the start of a file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The file's lines without their line ends (CR LF or LF alone); a byte-order mark at its start
// is no part of the first line.
std::vector<std::string> split_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  while (!bytes.empty()) {
    const auto lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (lf == std::string_view::npos) break;
    bytes.remove_prefix(lf + 1);
  }
  return lines;
}

// The section name of a header line, or nullopt for any other line.
std::optional<std::string_view> header_name(std::string_view line) {
  line = trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  return trim(line.substr(0, line.find(']')));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> key_line(std::string_view line) {
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return KeyLine{trim(line.substr(0, eq)), trim(line.substr(eq + 1))};
}

// Index of the header line of the first section of that name, or npos.
std::size_t find_section(const std::vector<std::string>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = header_name(lines[i]);
    if (name && cp1252_iequal(*name, trim(section))) return i;
  }
  return std::string::npos;
}

// One past the last line of the section whose header stands at `header`.
std::size_t section_end(const std::vector<std::string>& lines, std::size_t header) {
  std::size_t i = header + 1;
  while (i < lines.size() && !header_name(lines[i])) ++i;
  return i;
}

std::size_t find_key(const std::vector<std::string>& lines, std::size_t header, std::size_t end,
                     std::string_view key) {
  for (std::size_t i = header + 1; i < end; ++i) {
    const auto kl = key_line(lines[i]);
    if (kl && cp1252_iequal(kl->key, trim(key))) return i;
  }
  return std::string::npos;
}

bool read_ini(const std::filesystem::path& file, std::string& bytes) {
  std::string error;
  return read_file(file, bytes, kMaxIniFileSize, error);
}

bool has_line_break(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> find_value(std::string_view bytes, std::string_view section, std::string_view key) {
  const auto lines = split_lines(bytes);
  const auto header = find_section(lines, section);
  if (header == std::string::npos) return std::nullopt;
  const auto at = find_key(lines, header, section_end(lines, header), key);
  if (at == std::string::npos) return std::nullopt;
  return std::string(key_line(lines[at])->value);
}

std::vector<std::string> find_section_names(std::string_view bytes) {
  std::vector<std::string> names;
  for (const auto& line : split_lines(bytes))
    if (const auto name = header_name(line)) names.emplace_back(*name);
  return names;
}

std::optional<std::string> read_problem(const std::filesystem::path& file) {
  std::string bytes, error;
  if (read_file(file, bytes, kMaxIniFileSize, error) || errno == ENOENT) return std::nullopt;
  return error;
}

std::optional<std::string> read_value(const std::filesystem::path& file, std::string_view section,
                                      std::string_view key) {
  std::string bytes;
  if (!read_ini(file, bytes)) return std::nullopt;
  return find_value(bytes, section, key);
}

std::vector<std::string> section_names(const std::filesystem::path& file) {
  std::string bytes;
  if (!read_ini(file, bytes)) return {};
  return find_section_names(bytes);
}

namespace {

// A name as a message shows it: line breaks and zero bytes as \r, \n and \0, so that the
// message keeps its lines.
std::string visible(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\0') {
      out += "\\0";
    } else {
      out += c;
    }
  }
  return out;
}

// Why key=value cannot go into section without breaking the line structure, naming the entry;
// nothing when it can.
std::optional<std::string> refusal(const std::filesystem::path& file, std::string_view section, std::string_view key,
                                   std::string_view value) {
  const auto named = [&](std::string why) {
    return why + std::string(" (Schlüssel „"_cp) + visible(key) + std::string("“ im Abschnitt ["_cp) + visible(section) +
           "])";
  };
  if (trim(section).empty() || has_line_break(section) || section.find(']') != std::string_view::npos)
    return named(std::string("Ungültiger Abschnittsname für "_cp) + path_text(file));
  if (trim(key).empty() || has_line_break(key) || key.find('=') != std::string_view::npos ||
      trim(key).front() == '[')
    return named(std::string("Ungültiger Schlüsselname für "_cp) + path_text(file));
  if (has_line_break(value))
    return named("Ein Wert mit Zeilenumbruch kann nicht in " + path_text(file) + " gespeichert werden");
  return std::nullopt;
}

bool blank_line_before(const std::vector<std::string>& lines, std::string_view section, NewSection placement) {
  if (placement == NewSection::Adjoin) return false;
  bool any = false;
  for (const auto& line : lines) {
    const auto name = header_name(line);
    if (!name) continue;
    if (name->find(section) != std::string_view::npos) return false;
    any = true;
  }
  return any;
}

void set_entry(std::vector<std::string>& lines, std::string_view section, const Entry& e, NewSection placement) {
  std::string entry = e.key + "=" + e.value;
  const auto header = find_section(lines, section);
  if (header == std::string::npos) {
    if (blank_line_before(lines, section, placement) && !lines.empty() && !trim(lines.back()).empty())
      lines.emplace_back();
    lines.push_back("[" + std::string(section) + "]");
    lines.push_back(std::move(entry));
    return;
  }
  const auto end = section_end(lines, header);
  const auto at = find_key(lines, header, end, e.key);
  if (at != std::string::npos) {
    lines[at] = std::move(entry);
  } else {
    auto pos = end;
    while (pos > header + 1 && trim(lines[pos - 1]).empty()) --pos;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pos), std::move(entry));
  }
}

}  // namespace

WriteStatus write_values(const std::filesystem::path& file, std::string_view section,
                         const std::vector<Entry>& entries, NewSection placement, std::chrono::milliseconds lock_wait) {
  std::optional<std::string> refused;
  std::vector<const Entry*> accepted;
  for (const Entry& e : entries) {
    if (auto why = refusal(file, section, e.key, e.value)) {
      if (!refused) refused = std::move(why);
    } else {
      accepted.push_back(&e);
    }
  }
  const auto outcome = [&refused] { return refused ? WriteStatus::failure(*refused) : WriteStatus::success(); };
  if (accepted.empty()) return outcome();

  // The file that is written: the end of a symbolic link, whose links stay as they are. Its
  // place is found once, its folder held: the lock, the clean-up, the read and the write all
  // go by this answer, and what is read is the file that was judged.
  std::string error;
  const auto place = find_place(file, LastLink::Follow, error);
  if (!place) return WriteStatus::failure(error);
  const FileLock lock = FileLock::lock_for_change(*place, error, lock_wait);
  if (!lock) return WriteStatus::failure(error);
  remove_leftover_temporaries(*place);
  Replaced old;
  if (!find_replaced(*place, Replace::Writable, old, error)) return WriteStatus::failure(error);
  std::vector<std::string> lines;
  if (old.exists()) {
    std::string bytes;
    if (!old.read(bytes, kMaxIniFileSize, error)) return WriteStatus::failure("Lesefehler " + error);
    lines = split_lines(bytes);
  }
  for (const Entry* e : accepted) set_entry(lines, section, *e, placement);

  std::string bytes;
  for (const auto& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  if (auto written = write_file_atomically(*place, old, bytes); !written) return written;
  // The replacement survives a power cut (settings are written seldom, so this costs little).
  sync_folder(place->folder);
  return outcome();
}

WriteStatus write_value(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value, NewSection placement, std::chrono::milliseconds lock_wait) {
  return write_values(file, section, {Entry{std::string(key), std::string(value)}}, placement, lock_wait);
}

WriteStatus remove_file(const std::filesystem::path& file) {
  // Found once, as for a write: the lock, the check and the removal go by this answer.
  std::string error;
  const auto place = find_place(file, LastLink::Follow, error);
  if (!place) return WriteStatus::failure(error);
  const FileLock lock = FileLock::lock_for_change(*place, error);
  if (!lock) return WriteStatus::failure(error);
  // A file that a write would not replace is not removed either.
  Replaced old;
  const std::string shown = path_text(place->path());
  if (!find_replaced(*place, Replace::Writable, old, error)) {
    // The reason that a write would give, after the file's name.
    for (const std::string_view after : {" kann nicht geschrieben werden: ", " kann nicht ersetzt werden: ", ": "})
      if (error.starts_with(shown + std::string(after))) {
        error.erase(0, shown.size() + after.size());
        break;
      }
    return WriteStatus::failure(shown + std::string(" kann nicht gelöscht werden: "_cp) + error);
  }
  remove_leftover_temporaries(*place);
  if (old.exists() && !platform::remove_file(*place) && errno != ENOENT)
    return WriteStatus::failure(shown + std::string(" kann nicht gelöscht werden: "_cp) + error_text(errno));
  sync_folder(place->folder);
  return WriteStatus::success();
}

}  // namespace bx::platform::ini
