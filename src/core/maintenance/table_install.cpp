#include "core/maintenance/table_install.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <set>
#include <system_error>

#include "platform/sys/atomic_file.h"
#include "platform/sys/error_text.h"
#include "platform/sys/files.h"
#include "platform/sys/fs_path.h"
#include "platform/table/table_stamp.h"
#include "platform/text/cp1252.h"

namespace bx::core {

namespace {

namespace fs = std::filesystem;
using namespace platform::literals;
using Step = InstallFailure::Step;

constexpr std::string_view kAside = ".makedatabase-old";
constexpr std::string_view kAsideComplete = ".makedatabase-old-complete";
constexpr std::string_view kDone = ".makedatabase-done";
// The record of the new tables inside the aside folder; its temporary files begin with its name.
constexpr std::string_view kRecord = ".new-tables";

InstallFailure failure(Step step, std::string file, std::string reason) {
  InstallFailure f;
  f.step = step;
  f.file = std::move(file);
  f.reason = std::move(reason);
  return f;
}

InstallFailure failure(Step step, std::string file, const fs::path& path, const std::error_code& ec) {
  return failure(step, std::move(file), platform::path_text(path) + ": " + platform::error_text(ec.value()));
}

bool is_record(std::string_view name) { return name.starts_with(kRecord); }

// Whether a text of lines ending in "\n" holds a line that `pick` picks.
template <class Pick>
bool any_line(std::string_view text, Pick pick) {
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string_view::npos; at = end + 1)
    if (pick(text.substr(at, end - at))) return true;
  return false;
}

bool has_line(std::string_view text, std::string_view line) {
  return any_line(text, [line](std::string_view l) { return l == line; });
}

// What identifies a table's contents in the record: its size and the checksum of its bytes.
bool fingerprint(const fs::path& file, std::string& print, std::string& error) {
  std::string bytes;
  if (!platform::read_file(file, bytes, platform::kReadLimit, error)) return false;
  char text[48];
  std::snprintf(text, sizeof text, "%zu %016" PRIx64, bytes.size(), platform::fnv1a(bytes));
  print = text;
  return true;
}

// What identifies the file itself in the record: its device and inode, which a rename keeps and
// a copy does not. A symbolic link is a file of its own here, not the file it leads to.
bool file_id(const fs::path& file, std::string& id, std::string& error) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) {
    error = platform::path_text(file) + ": " + platform::error_text(errno);
    return false;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%" PRIu64 " %" PRIu64, static_cast<std::uint64_t>(st.st_dev),
                static_cast<std::uint64_t>(st.st_ino));
  id = text;
  return true;
}

// The record's line for a table (without its line end): its name, size, checksum, device and
// inode.
bool record_line(const std::string& table, const fs::path& file, std::string& line, std::string& error) {
  std::string print, id;
  if (!file_id(file, id, error) || !fingerprint(file, print, error)) return false;
  line = table + " " + print + " " + id;
  return true;
}

// Whether a record was written by an earlier version, whose lines held a table's name, size and
// checksum only: by those it cannot show which file the install moved in.
bool names_no_files(std::string_view record) {
  return any_line(record, [](std::string_view line) { return std::count(line.begin(), line.end(), ' ') == 2; });
}

std::string name_of(const fs::path& p) { return platform::path_text(p.filename()); }

// The names of the regular files of a folder that `wanted` picks.
template <class Pick>
std::vector<fs::path> files_in(const fs::path& folder, Pick wanted, std::error_code& ec) {
  std::vector<fs::path> out;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_regular_file(kind) && wanted(name_of(it->path()))) out.push_back(it->path().filename());
  }
  return out;
}

// A state recorded by a folder's name is flushed to disk with the steps before it, so that it
// survives a power cut together with them. Only for durability: the order of the steps holds
// without it.
using platform::sync_folder;

}  // namespace

TableInstall::TableInstall(fs::path folder, std::vector<std::string> tables, std::vector<std::string> leftovers,
                           Announce announce, BeforeChange before_change)
    : folder_(std::move(folder)),
      tables_(std::move(tables)),
      leftovers_(std::move(leftovers)),
      announce_(std::move(announce)),
      before_change_(std::move(before_change)) {}

void TableInstall::announce(InstallPhase phase) const {
  if (announce_) announce_(phase);
}

void TableInstall::before_change() const {
  if (before_change_) before_change_();
}

fs::path TableInstall::inside(std::string_view name) const { return folder_ / platform::fs_path(name); }

const std::string* TableInstall::table_of(std::string_view name) const {
  const auto t = std::find_if(tables_.begin(), tables_.end(),
                              [name](const std::string& table) { return platform::cp1252_iequal(table, name); });
  return t == tables_.end() ? nullptr : &*t;
}

bool TableInstall::goes_aside(std::string_view name) const {
  return table_of(name) || platform::cp1252_lower(name).ends_with(".ntx") ||
         std::any_of(leftovers_.begin(), leftovers_.end(),
                     [name](const std::string& l) { return platform::cp1252_iequal(l, name); });
}

std::vector<fs::path> TableInstall::table_files_in(const fs::path& folder, std::error_code& ec) const {
  auto files = files_in(folder, [this](std::string_view n) { return table_of(n) != nullptr; }, ec);
  std::sort(files.begin(), files.end());  // named in a message in this order
  return files;
}

std::set<std::string> TableInstall::tables_in(const fs::path& folder, std::error_code& ec) const {
  std::set<std::string> tables;
  for (const fs::path& name : table_files_in(folder, ec)) tables.insert(*table_of(name_of(name)));
  return tables;
}

std::optional<InstallFailure> TableInstall::state_problem(std::string_view state) const {
  const fs::path path = inside(state);
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  if (st.type() == fs::file_type::not_found) return std::nullopt;
  if (ec) return failure(Step::State, std::string(state), path, ec);
  if (st.type() == fs::file_type::directory) return std::nullopt;
  return failure(Step::State, std::string(state), platform::path_text(path) + ": ist kein Ordner");
}

std::optional<InstallFailure> TableInstall::states_together() const {
  std::error_code ec;
  std::optional<std::string_view> first;
  for (const std::string_view state : {kAsideComplete, kAside, kDone}) {
    if (!fs::exists(fs::symlink_status(inside(state), ec))) continue;
    if (!first) {
      first = state;
      continue;
    }
    return failure(Step::State, std::string(state),
                   platform::path_text(inside(state)) + ": liegt neben " + platform::path_text(inside(*first)));
  }
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::unproven_new(const std::vector<fs::path>& fresh) const {
  const fs::path complete = inside(kAsideComplete);
  const fs::path record_file = complete / std::string(kRecord);
  std::error_code ec;
  // An aside folder left by a version that wrote no record has none: then only its old copies
  // show which tables are new.
  const bool recorded = fs::exists(record_file, ec);
  if (ec) return failure(Step::State, std::string(kAsideComplete), record_file, ec);
  std::string record, error;
  if (recorded && !platform::read_file(record_file, record, platform::kReadLimit, error))
    return failure(Step::State, std::string(kAsideComplete), error);
  std::set<std::string> old;
  if (!recorded) old = tables_in(complete, ec);
  if (ec) return failure(Step::State, std::string(kAsideComplete), complete, ec);
  // A record of an earlier version shows contents only, which a copy made by hand may share.
  const bool earlier = recorded && names_no_files(record);
  std::string unproven;
  for (const fs::path& name : fresh) {
    const std::string& table = *table_of(name_of(name));
    std::string line;
    const bool proven = recorded ? !earlier && record_line(table, folder_ / name, line, error) && has_line(record, line)
                                 : old.count(table) > 0;
    if (!proven) unproven += (unproven.empty() ? "" : ", ") + name_of(name);
  }
  if (unproven.empty()) return std::nullopt;
  const std::string_view why =
      !recorded ? " im Zielordner weder die alte Fassung noch einen Vermerk als neue Tabelle"_cp
      : earlier ? " im Zielordner nur einen Vermerk einer früheren Version, ohne Gerät und Inode der Dateien"_cp
                : " im Zielordner keinen Vermerk als neue Tabelle (Datei oder Inhalt anders als vermerkt)"_cp;
  return failure(Step::State, std::string(kAsideComplete),
                 platform::path_text(complete) + std::string(": enthält für "_cp) + unproven + std::string(why));
}

std::optional<InstallFailure> TableInstall::take_new_out() {
  const fs::path complete = inside(kAsideComplete);
  std::error_code ec;
  const auto fresh = table_files_in(folder_, ec);
  if (ec) return failure(Step::RemoveNew, platform::path_text(folder_), folder_, ec);
  if (auto f = unproven_new(fresh)) return f;
  for (const fs::path& name : fresh) {
    before_change();
    if (fs::remove(folder_ / name, ec); ec) return failure(Step::RemoveNew, name_of(name), folder_ / name, ec);
  }
  sync_folder(folder_);
  // No new table is left: from here on the old files may come back, which the name "-old" says.
  before_change();
  if (fs::rename(complete, inside(kAside), ec); ec)
    return failure(Step::RemoveNew, std::string(kAsideComplete), complete, ec);
  sync_folder(folder_);
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::put_back() {
  const fs::path aside = inside(kAside);
  std::error_code ec;
  // Only files ever go aside.
  const auto old = files_in(aside, [](std::string_view n) { return !is_record(n); }, ec);
  if (ec) return failure(Step::PutBack, std::string(kAside), aside, ec);
  // The folder holds no table of the install here: one that is there came from elsewhere and is
  // not replaced by the old copy.
  const std::set<std::string> present = tables_in(folder_, ec);
  if (ec) return failure(Step::PutBack, platform::path_text(folder_), folder_, ec);
  for (const fs::path& name : old)
    if (const std::string* table = table_of(name_of(name)); table && present.count(*table))
      return failure(Step::State, std::string(kAside),
                     platform::path_text(folder_ / *table) +
                         ": liegt schon im Zielordner, die alte Fassung in " + platform::path_text(aside));
  for (const fs::path& name : old) {
    before_change();
    if (fs::rename(aside / name, folder_ / name, ec); ec)
      return failure(Step::PutBack, name_of(name), folder_ / name, ec);
  }
  sync_folder(folder_);
  // The record goes with the folder.
  for (const fs::path& name : files_in(aside, is_record, ec)) {
    before_change();
    if (fs::remove(aside / name, ec); ec) return failure(Step::PutBack, std::string(kAside), aside / name, ec);
  }
  before_change();
  if (fs::remove(aside, ec); ec) return failure(Step::PutBack, std::string(kAside), aside, ec);
  sync_folder(folder_);
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::recover() {
  for (const std::string_view state : {kAsideComplete, kAside, kDone})
    if (auto f = state_problem(state)) return f;
  if (auto f = states_together()) return f;
  std::error_code ec;
  const bool complete = fs::exists(inside(kAsideComplete), ec);
  if (complete || fs::exists(inside(kAside), ec)) announce(InstallPhase::PutBack);
  if (complete)
    if (auto f = take_new_out()) return f;
  if (fs::exists(inside(kAside), ec))
    if (auto f = put_back()) return f;
  const fs::path done = inside(kDone);
  if (fs::exists(done, ec)) {
    announce(InstallPhase::RemoveOld);
    before_change();
    if (fs::remove_all(done, ec); ec) return failure(Step::RemoveOld, std::string(kDone), done, ec);
  }
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::record_of(const fs::path& work, std::string& record) const {
  for (const std::string& table : tables_) {
    std::string line, error;
    if (!record_line(table, platform::resolve_file_nocase(work, table), line, error))
      return failure(Step::Record, table, error);
    record += line + "\n";
  }
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::move_aside(const std::string& record) {
  announce(InstallPhase::Aside);
  std::error_code ec;
  const fs::path aside = inside(kAside);
  before_change();
  if (!fs::create_directory(aside, ec))
    return failure(Step::AsideFolder, std::string(kAside), aside,
                   ec ? ec : std::make_error_code(std::errc::file_exists));
  // Written whole before "-old-complete" can exist (the folder is flushed below).
  before_change();
  if (const platform::WriteStatus written = platform::write_file_atomically(aside / std::string(kRecord), record);
      !written)
    return failure(Step::Record, std::string(kAside), written.error());
  const auto old = files_in(folder_, [this](std::string_view n) { return goes_aside(n); }, ec);
  if (ec) return failure(Step::Aside, platform::path_text(folder_), folder_, ec);
  for (const fs::path& name : old) {
    before_change();
    if (fs::rename(folder_ / name, aside / name, ec); !ec) continue;
    // A table is named as the run knows it, whatever the case of its file name.
    const std::string file = name_of(name);
    const std::string* table = table_of(file);
    return failure(Step::Aside, table ? *table : file, folder_ / name, ec);
  }
  sync_folder(aside);
  sync_folder(folder_);
  // From here on every old table is aside: the new ones may come in.
  const fs::path complete = inside(kAsideComplete);
  before_change();
  if (fs::rename(aside, complete, ec); ec) return failure(Step::Aside, std::string(kAside), complete, ec);
  sync_folder(folder_);
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::move_in(const fs::path& work) {
  announce(InstallPhase::In);
  std::error_code ec;
  for (const std::string& table : tables_) {
    const fs::path to = inside(table);
    before_change();
    if (fs::rename(platform::resolve_file_nocase(work, table), to, ec); ec) return failure(Step::In, table, to, ec);
  }
  sync_folder(folder_);
  const fs::path done = inside(kDone);
  before_change();
  if (fs::rename(inside(kAsideComplete), done, ec); ec)
    return failure(Step::Commit, std::string(kAsideComplete), done, ec);
  sync_folder(folder_);
  return std::nullopt;
}

std::optional<InstallFailure> TableInstall::install(const fs::path& work) {
  if (auto f = recover()) return f;
  std::string record;
  if (auto f = record_of(work, record)) return f;
  auto f = move_aside(record);
  if (!f) f = move_in(work);
  if (!f) {
    // The old files are no longer needed; what cannot be removed now goes with the next run.
    announce(InstallPhase::RemoveOld);
    before_change();
    std::error_code ec;
    fs::remove_all(inside(kDone), ec);
    return std::nullopt;
  }
  // The aside folder's name tells how far the install came, as after a run cut off there.
  if (auto back = recover()) {
    // The old files leave "-old-complete" only by its rename to "-old".
    std::error_code ec;
    const fs::path complete = inside(kAsideComplete);
    f->recovery = std::move(*back);
    f->kept = fs::exists(complete, ec) ? complete : inside(kAside);
  }
  return f;
}

}  // namespace bx::core
