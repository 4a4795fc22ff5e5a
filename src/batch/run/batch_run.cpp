#include "batch/run/batch_run.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <filesystem>
#include <system_error>

#include "batch/control_file/line_reader.h"
#include "batch/output/file_message.h"
#include "batch/output/layout.h"
#include "core/current_position/kartenparameter.h"
#include "core/register/globals.h"
#include "core/register/servers.h"
#include "platform/sys/fs_path.h"
#include "platform/text/cp1252.h"
#include "shell/busy_flag.h"
#include "shell/globals.h"

namespace bx::batch {

using namespace platform::literals;

namespace {

constexpr std::string_view kAbgebrochen = "Berechnung abgebrochen!";
constexpr std::string_view kBeendet = "Berechnung beendet!";
constexpr std::string_view kBerechneZeile = "Berechne Zeile ";

// A message of two or three parts (CP1252).
std::string text(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string s(a);
  s += b;
  s += c;
  return s;
}

// The current position is saved for the run and restored afterwards.
class SavedPosition {
 public:
  SavedPosition() { core::VARSICHERN(); }
  ~SavedPosition() { core::VARZURUECK(); }
  SavedPosition(const SavedPosition&) = delete;
  SavedPosition& operator=(const SavedPosition&) = delete;
};

// The run looks places up among main places only. Afterwards the main window's choice is in
// force again: the user may change it while the run lets events through, and the table must not
// then filter otherwise than the main window shows. Before any choice the earlier filter returns.
class MainPlacesOnly {
 public:
  MainPlacesOnly() : previous_(core::DBLOKAL::nLetzterFilter) {
    if (core::oDbLokal) core::oDbLokal->FILTERTYP(1);
  }
  ~MainPlacesOnly() {
    if (!core::oDbLokal) return;
    const int chosen = shell::nOrtsFilter == 1 || shell::nOrtsFilter == 2 ? shell::nOrtsFilter : previous_;
    if (chosen == 1 || chosen == 2) {
      core::oDbLokal->FILTERTYP(chosen);
    } else {
      core::oDbLokal->FILTERTYP(3);
      core::DBLOKAL::nLetzterFilter = previous_;
    }
  }
  MainPlacesOnly(const MainPlacesOnly&) = delete;
  MainPlacesOnly& operator=(const MainPlacesOnly&) = delete;

 private:
  int previous_;
};

// The lines of the control file read ahead of the one being computed, up to kAhead of them, read
// a group at a time; the variant sees each object as it is read, and the group's end. Reading
// stops at the first line that is no line (end, too long, a read error), which then waits in
// turn like any other.
class LinesAhead {
 public:
  struct Line {
    ReadStatus status = ReadStatus::end;
    ClassifiedLine line;
    int number = 0;  // the line's number in the file
    int shown = 0;   // the number the status shows while the line is computed
  };

  LinesAhead(ControlFileReader& reader, RunVariant& variant) : reader_(reader), variant_(variant) {}

  // The next line in turn.
  const Line& next() {
    if (count_ <= kAhead / 2 && !ended_) read_group();
    return lines_[first_];
  }
  void pop() {
    first_ = (first_ + 1) % kAhead;
    --count_;
  }

 private:
  static constexpr std::size_t kAhead = 256;

  void read_group() {
    while (count_ < kAhead && !ended_) {
      Line& l = lines_[(first_ + count_) % kAhead];
      l.shown = reader_.line_number() + 1;
      LineRead read = reader_.next();
      l.status = read.status;
      l.number = reader_.line_number();
      if (read.status == ReadStatus::line) {
        l.line = classify_control_line(read.text);
        if (l.line.kind == LineKind::object) variant_.look_ahead(l.line, l.number);
      } else {
        ended_ = true;
      }
      ++count_;
    }
    variant_.looked_ahead();
  }

  ControlFileReader& reader_;  // the run's reader and variant, which outlive this look-ahead of the run
  RunVariant& variant_;
  std::array<Line, kAhead> lines_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  bool ended_ = false;
};

// Whether two path texts name one file: the same file reached through links, or through another
// spelling on a file system that ignores case.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec) && !ec;
}

}  // namespace

void BatchRun::refuse_start(bool as_error, std::string_view text) {
  if (as_error) host_.error(text);
  else host_.hint(text);
  host_.status(kAbgebrochen);
}

RunOutcome BatchRun::SCHALTBERECHNEN(const RunFiles& files) {
  if (shell::lBerechnungAktiv) return RunOutcome::not_started;
  shell::BusyScope busy;

  if (!variant_.any_value()) {
    refuse_start(false, "Es sind keine auszugebenden Werte zur Berechnung gewählt worden!"_cp);
    return RunOutcome::not_started;
  }
  if (files.control.empty()) {
    refuse_start(false, "Es ist noch keine Steuerdatei zur Bearbeitung ausgewählt worden!"_cp);
    return RunOutcome::not_started;
  }
  const std::filesystem::path control = platform::fs_path(files.control);
  const std::filesystem::path output = platform::fs_path(files.output);
  ControlFileReader reader;
  std::string reason;
  if (!reader.open(control, reason)) {
    const int e = errno;
    refuse_start(true, text("Fehler beim Öffnen der Datei\n"_cp, file_in_message(files.control, reason, e)));
    return RunOutcome::not_started;
  }
  if (reader.size() == 0) {
    refuse_start(false, text("Die Steuerdatei\n", files.control, "\nenthält keine Daten!"_cp));
    return RunOutcome::not_started;
  }
  // The output must never overwrite the control file that is being read.
  if (!files.output.empty() && same_file(control, output)) {
    refuse_start(true, text("Die Ausgabedatei darf nicht die Steuerdatei sein!\n", files.output));
    return RunOutcome::not_started;
  }
  OutputFile out;
  if (files.output.empty() || !out.create(output)) {
    const int e = errno;
    refuse_start(true, text("Fehler beim Anlegen der Datei\n", file_in_message(files.output, out.error(), e)));
    return RunOutcome::not_started;
  }

  variant_.begin(out);
  bool read_failed = false;
  {
    SavedPosition position;
    MainPlacesOnly places;
    _LABBRUCH = false;
    std::string status(kBerechneZeile);
    LinesAhead ahead(reader, variant_);
    for (;;) {
      host_.process_events();
      if (_LABBRUCH) {
        host_.status(kAbgebrochen);
        break;
      }
      const LinesAhead::Line& next = ahead.next();
      status.resize(kBerechneZeile.size());
      char digits[16];
      status.append(digits, std::to_chars(digits, digits + sizeof digits, next.shown).ptr);
      host_.status(status);
      if (next.status == ReadStatus::end) {
        host_.status(kBeendet);
        break;
      }
      if (next.status == ReadStatus::too_long) {
        variant_.line_too_long(host_);
        host_.status(kAbgebrochen);
        _LABBRUCH = true;
        break;
      }
      if (next.status == ReadStatus::failed) {
        host_.error(text("Fehler beim Lesen der Datei\n", files.control));
        host_.status(kAbgebrochen);
        read_failed = true;
        break;
      }
      write_line(next.line, next.number, out);
      ahead.pop();
      if (out.failed()) break;
    }
  }
  reader.close();

  // A failed write ends the run: the error names the file, the old file of that name stays.
  if (read_failed || out.failed() || !out.commit()) {
    out.discard();
    if (!read_failed) host_.error(text("Fehler beim Schreiben der Datei\n", files.output));
    host_.status(kAbgebrochen);
    _LABBRUCH = false;
    return RunOutcome::failed;
  }
  const bool cancelled = _LABBRUCH;
  if (!cancelled) host_.open_output(files.output);
  _LABBRUCH = false;
  return cancelled ? RunOutcome::cancelled : RunOutcome::finished;
}

void BatchRun::write_line(const ClassifiedLine& line, int number, OutputFile& out) {
  const RunOptions& o = variant_.options();
  switch (line.kind) {
    case LineKind::comment:
      if (o.WEIT(2)) write_plain(out, line.text);
      break;
    case LineKind::empty:
      if (o.WEIT(3)) write_plain(out, {});
      break;
    case LineKind::error:
      if (o.WEIT(4)) write_error(out, o.format, line.text);
      break;
    case LineKind::object:
      variant_.object(line, number, out);
      break;
  }
}

}  // namespace bx::batch
