#include "core/maintenance/makedatabase.h"

#include <array>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/maintenance/source_tables.h"
#include "core/register/definitions.h"
#include "core/register/krypt.h"
#include "core/register/table_check.h"
#include "core/services.h"
#include "platform/sys/files.h"
#include "platform/sys/fs_path.h"
#include "platform/table/table.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::core {

namespace {

namespace fs = std::filesystem;
using platform::OpenMode;
using platform::Table;
using namespace platform::literals;

constexpr std::string_view kCrLf = "\r\n";

constexpr std::string_view kFailOpen = ": Fehler beim Öffnen!"_cp;
constexpr std::string_view kFailCopy = ": Fehler beim Kopieren!";
constexpr std::string_view kFailIndex = ": Fehler beim Indexieren!";
constexpr std::string_view kFailCreate = ": Fehler beim Anlegen!";
// The engine writes a changed table back when it is closed; a failed write is no success.
constexpr std::string_view kFailWrite = ": Fehler beim Schreiben!";
constexpr std::string_view kFailErase = ": Fehler beim Löschen!"_cp;

std::string cat(std::string_view a, std::string_view b, std::string_view c = {}, std::string_view d = {}) {
  std::string s;
  s.reserve(a.size() + b.size() + c.size() + d.size());
  return s.append(a).append(b).append(c).append(d);
}

// Str(n, width, decimals): right-aligned in width characters, asterisks when too wide.
std::string number_text(double n, int width, int decimals) {
  char buf[64];
  const int len = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, n);
  if (len < 0 || len > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(buf, static_cast<std::size_t>(len));
}

// The places are sorted by municipality id, type digit and name.
std::string place_key(const platform::RecordView& r) {
  return cat(r.get("AGS"), number_text(r.number("TYP"), 1, 0), r.get("ORT"));
}

// The fields of a list that the table has: copying with a field list passes over the others.
std::vector<std::string> fields_present(const Table& t, const std::vector<std::string>& fields) {
  std::vector<std::string> out;
  for (const std::string& f : fields)
    if (t.field_pos(f) != 0) out.push_back(f);
  return out;
}

void scramble_records(Table& t, const std::vector<std::size_t>& positions) {
  for (t.go_top(); !t.eof(); t.skip())
    for (const std::size_t p : positions) t.put(p, KRYPT(platform::r_trim_view(t.get(p))));
}

// The series of the smaller-scale sheets, each with its TKKLTYP value.
struct Series {
  SourceTable table;
  std::string_view type;
};

constexpr std::array<Series, 3> kSeries = {{
    {SourceTable::Tk50, "L "},
    {SourceTable::Tk100, "C "},
    {SourceTable::Tk200, "CC"},
}};

// The register tables copied from one source table each, in the order of their building.
constexpr std::array<std::pair<SourceTable, RegisterTable>, 4> kCopiedTables = {{
    {SourceTable::Kreis, RegisterTable::Kreis},
    {SourceTable::RegBez, RegisterTable::RegBez},
    {SourceTable::Land, RegisterTable::Land},
    {SourceTable::Tk25, RegisterTable::Tk25},
}};

// The six register tables in the order of their building.
constexpr std::array<std::string_view, 6> kBuiltTables = {"ORT", "KREIS", "REGBEZ", "LAND", "TKME", "TKKL"};

// The work folder of a run, inside the target folder (so that the finished tables move into the
// target by renaming, on one file system); removed with everything in it when the run ends.
constexpr std::string_view kStagingFolder = ".makedatabase";

// One run of the maintenance mode: the steps run while no earlier step failed; the first
// failure's message is kept for the closing box. The tables are built in a staging folder and
// replace the target's tables only when every step succeeded; a failed run leaves the target
// as it was.
class Run {
 public:
  explicit Run(const MaintenanceSettings& settings)
      : settings_(settings), staging_(settings.target / std::string(kStagingFolder)) {}
  ~Run() { remove_staging(); }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  bool ok() const { return !failed_; }
  const std::string& message() const { return message_; }

  void check_target() {
    if (!platform::FFILE(platform::path_text(settings_.target / std::string(kTargetMarker))))
      fail("Zielverzeichnis nicht gefunden!");
  }

  // Every source table that opens is checked before anything is written: one without a field
  // that the register takes from it (a table of another kind in its place) would give blank
  // values, one of another size than its header gives would lose the records beyond its count.
  // A table that does not open is reported by its own step.
  void check_sources() {
    status("Quelltabellen prüfen"_cp);
    for (const SourceTable source : kSourceTables) {
      const SourceTableLayout& layout = source_layout(source);
      Table t;
      if (!t.open(source_table(layout.name), OpenMode::SharedReadOnly)) continue;
      if (const std::string why = table_refusal(t, layout.fields); !why.empty())
        return fail(cat(layout.name, ": ", why));
    }
  }

  // A fresh staging folder; what an interrupted run left there goes first.
  void make_staging() {
    std::error_code ec;
    remove_staging();
    if (!fs::create_directory(staging_, ec)) fail(cat(platform::path_text(staging_), kFailCreate));
  }

  // Main places and place parts into TEMP, sorted through a temporary index into ORT.
  void build_places() {
    status("Tabelle ORTREF nach TEMP kopieren");
    {
      Table ortref;
      if (!ortref.open(source_table("ORTREF"), OpenMode::SharedReadOnly))
        return fail(cat("ORTREF", kFailOpen));
      if (!copy(ortref, field_names(source_layout(SourceTable::OrtRef).fields), work_file("TEMP.DBF")))
        return fail(cat("ORTREF", kFailCopy));
    }
    status("Tabelle ORTTLREF nach TEMP kopieren");
    Table temp;
    if (!temp.open(work_file("TEMP.DBF"), OpenMode::Exclusive)) return fail(cat("TEMP", kFailOpen));
    if (!append(temp, source_table("ORTTLREF"), field_names(source_layout(SourceTable::OrtTlRef).fields)))
      return fail(cat("TEMP", kFailCopy));
    status("Tabelle TEMP indexieren");
    if (!temp.create_index(work_file("temp.ntx"), "AGS + Str(TYP,1,0) + ORT", place_key))
      return fail(cat("TEMP", kFailIndex));
    temp.go_top();
    if (!temp.copy_to(work_file("ORT.DBF"), {})) return fail(cat("TEMP", kFailCopy));
  }

  // Runs whenever the staging folder was made.
  void erase_temp() {
    const fs::path temp = work_file("TEMP.DBF");
    std::error_code ec;
    if (!fs::is_regular_file(temp, ec)) return;
    status("Tabelle TEMP löschen"_cp);
    fs::remove(temp, ec);
    fs::remove(work_file("temp.ntx"), ec);
  }

  // Copies the listed fields of a source table into a new register table.
  void copy_table(std::string_view source, std::string_view alias, const std::vector<std::string>& fields) {
    status(cat("Tabelle ", source, " nach ", alias) + " kopieren");
    Table src;
    if (!src.open(source_table(source), OpenMode::SharedReadOnly)) return fail(cat(alias, kFailOpen));
    if (!copy(src, fields, work_file(cat(alias, ".DBF")))) return fail(cat(alias, kFailCopy));
  }

  // The scramble step: every listed field of every record becomes KRYPT of its value.
  void scramble(std::string_view alias, const std::vector<std::string>& fields) {
    status(cat("Datenbank ", alias, " verschlüsseln"_cp));
    Table t;
    if (!t.open(work_file(cat(alias, ".DBF")), OpenMode::Exclusive)) return fail(cat(alias, kFailOpen));
    std::vector<std::size_t> positions;
    for (const std::string& f : fields) {
      const std::size_t p = t.field_pos(f);
      if (p == 0) return fail(cat(alias, ": Fehlendes Datenfeld ", f, "!"));
      positions.push_back(p);
    }
    scramble_records(t, positions);
    if (!t.commit()) fail(cat(alias, kFailWrite));
  }

  // TKKL: created with three fields, filled from TK50, TK100 and TK200, then scrambled.
  void build_tkkl() {
    status("Tabelle TKKL erzeugen");
    Table tkkl;
    if (!tkkl.create(work_file("TKKL.DBF"), table_definition(RegisterTable::TkKl).fields))
      return fail(cat("TKKL", kFailCreate));
    for (const Series& s : kSeries) {
      const SourceTableLayout& layout = source_layout(s.table);
      status(cat("Tabelle ", layout.name, " nach TKKL kopieren"));
      Table src;
      if (!src.open(source_table(layout.name), OpenMode::SharedReadOnly)) return fail(cat(layout.name, kFailOpen));
      for (src.go_top(); !src.eof(); src.skip()) {
        tkkl.append_blank();
        tkkl.put(1, src.get(layout.fields[0].name));
        tkkl.put(2, src.get(layout.fields[1].name));
        tkkl.put(3, s.type);
      }
    }
    status("Datenbank TKKL verschlüsseln"_cp);
    scramble_records(tkkl, {1, 2, 3});
    if (!tkkl.commit()) fail(cat("TKKL", kFailWrite));
  }

  // Moves the finished tables into the target folder, one rename each (a table there in
  // another case of its name is replaced), and erases work files of earlier runs there.
  void install() {
    for (const std::string_view table : kBuiltTables) {
      const std::string file = cat(table, ".DBF");
      std::error_code ec;
      fs::rename(work_file(file), platform::resolve_file_nocase(settings_.target, file), ec);
      if (ec) return fail(cat(table, kFailWrite));
    }
    for (const std::string_view leftover : {"TEMP.DBF", "temp.ntx"}) {
      std::error_code ec;
      if (const auto found = platform::find_file_nocase(settings_.target, leftover)) fs::remove(*found, ec);
    }
  }

  // After new tables: a program start on this folder then rebuilds every index file.
  void erase_indexes() {
    status("Indexdateien im BLATTIX-Verzeichnis löschen"_cp);
    std::error_code ec;
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(settings_.target, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) &&
          platform::cp1252_lower(platform::path_text(it->path().filename())).ends_with(".ntx"))
        doomed.push_back(it->path());
    for (const fs::path& p : doomed)
      if (!fs::remove(p, ec) && ec) fail(cat(platform::path_text(p.filename()), kFailErase));
  }

 private:
  void fail(std::string message) {
    if (failed_) return;
    failed_ = true;
    message_ = std::move(message);
  }

  static void status(std::string_view text) { services().status(StatusKind::Permanent, text); }

  fs::path source_table(std::string_view name) const {
    return platform::resolve_file_nocase(settings_.source / platform::fs_path(name), cat(name, ".DBF"));
  }
  fs::path work_file(std::string_view name) const { return platform::resolve_file_nocase(staging_, name); }

  void remove_staging() {
    std::error_code ec;
    fs::remove_all(staging_, ec);
  }

  static bool copy(Table& src, const std::vector<std::string>& fields, const fs::path& to) {
    const auto present = fields_present(src, fields);
    return !present.empty() && src.copy_to(to, present);
  }

  static bool append(Table& dst, const fs::path& from, const std::vector<std::string>& fields) {
    Table src;
    if (!src.open(from, OpenMode::SharedReadOnly)) return false;
    std::vector<std::string> both;
    for (const std::string& f : fields_present(src, fields))
      if (dst.field_pos(f) != 0) both.push_back(f);
    return !both.empty() && dst.append_from(from, both);
  }

  const MaintenanceSettings& settings_;
  const fs::path staging_;
  bool failed_ = false;
  std::string message_;
};

}  // namespace

bool is_makedatabase_word(std::string_view arg) { return platform::cp1252_iequal(arg, "service:makedatabase"); }

bool MAKEDATABASE(const MaintenanceSettings& settings) {
  Services& ui = services();
  const std::string caption = settings.cProgName + " Service";
  ui.pointer(Pointer::Hourglass);
  auto notice = ui.wait_notice(
      caption, cat("Die Datenbanken werden generiert und verschlüsselt!"_cp, "\n\n", "Das nimmt etwas Zeit in Anspruch!"));

  Run run(settings);
  run.check_target();
  if (run.ok()) run.check_sources();
  if (run.ok()) run.make_staging();
  if (run.ok()) run.build_places();
  run.erase_temp();
  if (run.ok()) run.scramble("ORT", character_field_names(table_definition(RegisterTable::Lokal).fields));
  for (const auto& [from, to] : kCopiedTables) {
    const TableDefinition& table = table_definition(to);
    if (run.ok()) run.copy_table(source_layout(from).name, table.name(), field_names(table.fields));
    if (run.ok()) run.scramble(table.name(), character_field_names(table.fields));
  }
  if (run.ok()) run.build_tkkl();
  if (run.ok()) run.install();
  if (run.ok()) run.erase_indexes();

  notice.reset();
  ui.pointer(Pointer::Normal);
  if (!run.ok()) {
    ui.sound("SystemHand");
    ui.message_box(caption, cat(run.message(), kCrLf, "Das Programm wird beendet!"), BoxIcon::Stop);
  }
  return run.ok();
}

}  // namespace bx::core
