#include "batch/run/batch_run.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "batch/run/corner_run.h"
#include "batch/run/geodata_run.h"
#include "core/current_position/number_text.h"
#include "core/geodesy/conversions.h"
#include "core/lookup/lookups.h"
#include "core/current_position/kartenparameter.h"
#include "core/register/globals.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/door.h"
#include "platform/text/cp1252.h"
#include "shell/busy_flag.h"
#include "shell/globals.h"
#include "support/deadline.h"
#include "support/paths.h"
#include "support/position_register.h"
#include "utf16_bytes.h"

namespace bx::batch {
namespace {

namespace fs = std::filesystem;
using platform::utf8_to_cp1252;

class FakeRunHost final : public RunHost {
 public:
  void hint(std::string_view text) override { hints.emplace_back(text); }
  void error(std::string_view text) override { errors.emplace_back(text); }
  void status(std::string_view text) override { statuses.emplace_back(text); }
  void process_events() override {
    ++events;
    if (on_events) on_events(events);
  }
  void open_output(const std::string& path) override { opened.push_back(path); }

  std::vector<std::string> hints, errors, statuses, opened;
  int events = 0;
  std::function<void(int)> on_events;
};

std::string read(const fs::path& file) {
  std::string bytes;
  EXPECT_TRUE(platform::read_file(file, bytes)) << file;
  return bytes;
}

class BatchRunTest : public test::PositionRegister {
 protected:
  void SetUp() override {
    PositionRegister::SetUp();
    for (int n = 1; n <= 18; ++n) options_.wert.at(static_cast<std::size_t>(n)) = n != 8;
    for (int n = 1; n <= 5; ++n) options_.weit.at(static_cast<std::size_t>(n)) = true;
  }

  RunOutcome run(const std::string& control, const std::string& output) {
    GeoRun variant(options_);
    BatchRun run(host_, variant);
    run_ = &run;
    const RunOutcome outcome = run.SCHALTBERECHNEN({control, output});
    run_ = nullptr;
    return outcome;
  }
  // A control file with these bytes in the scratch folder.
  std::string control(const std::string& bytes, const std::string& name = "steuer.dat") {
    const fs::path file = dir_.path() / name;
    EXPECT_TRUE(platform::write_file_atomically(file, bytes));
    return file.string();
  }
  std::string output() const { return (dir_.path() / "ausgabe.bxa").string(); }

  GeoOptions options_;
  FakeRunHost host_;
  BatchRun* run_ = nullptr;
  test::TempDir dir_;
};

TEST_F(BatchRunTest, WholeRunInEachLayoutMatchesItsFixture) {
  const std::string steuer = (test::fixtures_dir() / "batch" / "geodaten.dat").string();
  for (const auto& [format, fixture] : {std::pair{Format::columns, "geodaten_spalten.bxa"},
                                        std::pair{Format::rows, "geodaten_zeilen.bxa"},
                                        std::pair{Format::csv, "geodaten_csv.bxa"}}) {
    SCOPED_TRACE(fixture);
    options_.format = format;
    host_ = {};
    ASSERT_EQ(run(steuer, output()), RunOutcome::finished);
    const std::string got = read(output());
    const std::string expected = read(test::fixtures_dir() / "batch" / fixture);
    EXPECT_EQ(got, expected);
    if (got != expected) platform::write_file_atomically(fs::path(BLATTIX_BINARY_DIR) / fixture, got);
    EXPECT_EQ(host_.opened, std::vector<std::string>{output()});
    EXPECT_TRUE(host_.errors.empty());
    EXPECT_EQ(host_.statuses.back(), "Berechnung beendet!");
    // One chance for events before every line, and the status names the line.
    EXPECT_EQ(host_.events, 21);
    EXPECT_EQ(host_.statuses[2], "Berechne Zeile 3");
  }
}

// The run reads lines ahead and computes their points before their turn; a value ticked while it
// runs still shows from the next line on, exactly as in a run that had it ticked from the start.
TEST_F(BatchRunTest, AValueTickedDuringTheRunShowsFromTheNextLineOn) {
  std::string lines;
  for (int n = 0; n < 40; ++n) {
    double r = 0, h = 0;
    core::GEOTOGK(94000 + 50 * n, 504800 + 30 * n, r, h);
    lines += core::zahl_text(r, 7, 0) + " " + core::zahl_text(h, 7, 0) + " //Punkt//\r\n";
  }
  const std::string steuer = control(lines);
  options_.format = Format::csv;
  ASSERT_EQ(run(steuer, output()), RunOutcome::finished);
  const std::string ticked = read(output());

  options_.wert[13] = false;  // no UTMref
  host_ = {};
  host_.on_events = [this](int n) {
    // All lines are read at the first; a pause lets the points of the next ones be computed ahead.
    if (n == 2) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (n == 10) options_.wert[13] = true;
  };
  ASSERT_EQ(run(steuer, output()), RunOutcome::finished);
  const std::string changed = read(output());

  // Records by their line number: the first nine lack UTMref, the others are those of the run
  // that had it from the start.
  const auto records = [](const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = text.find("\r\n") + 2; at < text.size(); at = text.find("\r\n", at) + 2)
      out.push_back(text.substr(at, text.find("\r\n", at) - at));
    return out;
  };
  const std::vector<std::string> want = records(ticked), got = records(changed);
  ASSERT_EQ(got.size(), 40u);
  ASSERT_EQ(want.size(), 40u);
  for (std::size_t i = 0; i < 40; ++i) {
    SCOPED_TRACE(i + 1);
    if (i < 9) EXPECT_NE(got[i], want[i]);
    else EXPECT_EQ(got[i], want[i]);
  }
  EXPECT_NE(want[20].find("32U "), std::string::npos);
}

TEST_F(BatchRunTest, CancelRestoresPositionAndPlaceFilter) {
  // A position in every saved field and the place parts chosen before the run.
  const auto& fields = core::kartenparameter_fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::visit(
        [&](auto member) {
          auto& value = core::KARTENPARAMETER.*member;
          using T = std::remove_reference_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::string>) value = "Feld " + std::to_string(i);
          else value = static_cast<T>(i + 1);
        },
        fields[i].member);
  }
  const core::Kartenparameter before = core::KARTENPARAMETER;
  core::oDbLokal->FILTERTYP(2);

  host_.on_events = [this](int n) {
    if (n == 6) run_->cancel();
  };
  const std::string steuer = (test::fixtures_dir() / "batch" / "geodaten.dat").string();
  options_.format = Format::csv;
  EXPECT_EQ(run(steuer, output()), RunOutcome::cancelled);
  EXPECT_EQ(host_.statuses.back(), "Berechnung abgebrochen!");
  EXPECT_TRUE(host_.opened.empty());
  EXPECT_FALSE(shell::lBerechnungAktiv);

  // Every one of the 95 saved fields is back (the first four, the pair as read, are not saved).
  for (std::size_t i = 4; i < fields.size(); ++i) {
    SCOPED_TRACE(fields[i].name);
    std::visit([&](auto member) { EXPECT_EQ(core::KARTENPARAMETER.*member, before.*member); }, fields[i].member);
  }
  // The place parts are still chosen: a place part is found, a main place is not.
  EXPECT_EQ(core::DBLOKAL::nLetzterFilter, 2);
  double lon = 0, lat = 0;
  EXPECT_EQ(core::GEOAUSORT("Erfurt-Nord", lon, lat), "Erfurt-Nord");
  EXPECT_EQ(core::GEOAUSORT("Gotha", lon, lat), "");

  // The output keeps the records of the five lines before the cancel.
  const std::string got = read(output());
  const std::string all = read(test::fixtures_dir() / "batch" / "geodaten_csv.bxa");
  std::size_t end = 0;
  for (int line = 0; line < 6; ++line) end = all.find("\r\n", end) + 2;  // header, comment, empty, 3 records
  EXPECT_EQ(got, all.substr(0, end));

  // The next run starts normally.
  host_ = {};
  EXPECT_EQ(run(steuer, output()), RunOutcome::finished);
}

// The user may switch the place filter in the main window while the run lets events through:
// afterwards the table filters as the main window now shows, not as before the run.
TEST_F(BatchRunTest, AFilterChosenInTheMainWindowDuringTheRunIsInForceAfterIt) {
  struct Case {
    int before, during;
  };
  for (const Case c : {Case{1, 2}, Case{2, 1}, Case{2, 2}}) {
    SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.during));
    shell::nOrtsFilter = c.before;
    core::oDbLokal->FILTERTYP(c.before);
    host_ = {};
    host_.on_events = [&](int n) {
      if (n != 3) return;
      // What the main window's ORTSFILTER does.
      shell::nOrtsFilter = c.during;
      core::oDbLokal->FILTERTYP(c.during);
    };
    EXPECT_EQ(run(control("5025\r\n5026\r\n4622\r\n5024\r\n"), output()), RunOutcome::finished);
    EXPECT_EQ(core::DBLOKAL::nLetzterFilter, c.during);
    double lon = 0, lat = 0;
    EXPECT_EQ(core::GEOAUSORT("Erfurt-Nord", lon, lat), c.during == 2 ? "Erfurt-Nord" : "");
    EXPECT_EQ(core::GEOAUSORT("Gotha", lon, lat), c.during == 1 ? "Gotha" : "");
  }
  shell::nOrtsFilter = 0;
}

TEST_F(BatchRunTest, ChecksRefuseBeforeAnyFileIsTouched) {
  const std::string old = "alte Ausgabe\r\n";
  ASSERT_TRUE(platform::write_file_atomically(output(), old));
  const std::string steuer = control("5025\r\n");
  struct Case {
    std::string name;
    std::function<void()> prepare;
    std::string control, output;
    bool error;
    std::string message;  // UTF-8
  };
  GeoOptions only_further;
  only_further.weit = {false, true, false, false, false, true};
  const std::string missing = (dir_.path() / "fehlt.dat").string();
  const std::string empty = control("", "leer.dat");
  const std::string no_folder = (dir_.path() / "fehlt" / "a.bxa").string();
  const Case cases[] = {
      {"no value", [&] { options_ = only_further; }, steuer, output(), false,
       "Es sind keine auszugebenden Werte zur Berechnung gewählt worden!"},
      {"no control file", {}, "", output(), false, "Es ist noch keine Steuerdatei zur Bearbeitung ausgewählt worden!"},
      {"missing", {}, missing, output(), true, "Fehler beim Öffnen der Datei\n" + missing},
      {"empty", {}, empty, output(), false, "Die Steuerdatei\n" + empty + "\nenthält keine Daten!"},
      {"no folder", {}, steuer, no_folder, true, "Fehler beim Anlegen der Datei\n" + no_folder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options_.wert.at(1) = true;
    if (c.prepare) c.prepare();
    host_ = {};
    EXPECT_EQ(run(c.control, c.output), RunOutcome::not_started);
    const auto& boxes = c.error ? host_.errors : host_.hints;
    EXPECT_EQ(boxes, std::vector<std::string>{utf8_to_cp1252(c.message)});
    EXPECT_EQ(host_.statuses, std::vector<std::string>{"Berechnung abgebrochen!"});
    EXPECT_EQ(host_.events, 0);
    EXPECT_FALSE(shell::lBerechnungAktiv);
    EXPECT_EQ(read(output()), old);
  }

  // While another computation runs, nothing happens at all.
  host_ = {};
  shell::lBerechnungAktiv = true;
  EXPECT_EQ(run(steuer, output()), RunOutcome::not_started);
  shell::lBerechnungAktiv = false;
  EXPECT_TRUE(host_.statuses.empty() && host_.hints.empty() && host_.errors.empty());
  EXPECT_EQ(read(output()), old);
}

TEST_F(BatchRunTest, OutputNeverOverwritesTheControlFile) {
  const std::string bytes = "5025\r\n";
  const std::string steuer = control(bytes);
  fs::create_symlink(steuer, dir_.path() / "verweis.dat");
  for (const std::string& out : {steuer, (dir_.path() / "verweis.dat").string(), dir_.folder() + "./steuer.dat",
                                 dir_.folder() + "../" + dir_.path().filename().string() + "/steuer.dat"}) {
    SCOPED_TRACE(out);
    host_ = {};
    EXPECT_EQ(run(steuer, out), RunOutcome::not_started);
    EXPECT_EQ(host_.errors, std::vector<std::string>{"Die Ausgabedatei darf nicht die Steuerdatei sein!\n" + out});
    EXPECT_EQ(read(steuer), bytes);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 2);
}

// Something else than a regular file in the place of the control or the output file is named
// with its kind, at once: a pipe would wait for a writer.
TEST_F(BatchRunTest, APipeInPlaceOfItsFilesIsNamedAtOnce) {
  const std::string steuer = control("5025\r\n");
  const fs::path pipe = dir_.path() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const std::string shown = platform::no_regular_file(pipe, S_IFIFO);
  struct Case {
    std::string control, output, error;
  };
  for (const Case& c : {Case{pipe.string(), output(), utf8_to_cp1252("Fehler beim Öffnen der Datei\n") + shown},
                        Case{steuer, pipe.string(), "Fehler beim Anlegen der Datei\n" + shown}}) {
    SCOPED_TRACE(c.error);
    host_ = {};
    const test::Deadline deadline("a batch run with a pipe as one of its files");
    EXPECT_EQ(run(c.control, c.output), RunOutcome::not_started);
    EXPECT_EQ(host_.errors, std::vector<std::string>{c.error});
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_FALSE(fs::exists(output()));
}

TEST_F(BatchRunTest, FailedWriteEndsTheRunAndKeepsTheOldOutput) {
  const std::string old = "alte Ausgabe\r\n";
  ASSERT_TRUE(platform::write_file_atomically(output(), old));
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += "5025\r\n";
  const std::string steuer = control(bytes);

  // Files of this process may grow to 4 KiB only: the output needs more.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const RunOutcome outcome = run(steuer, output());
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(outcome, RunOutcome::failed);
  EXPECT_EQ(host_.errors, std::vector<std::string>{"Fehler beim Schreiben der Datei\n" + output()});
  EXPECT_EQ(host_.statuses.back(), "Berechnung abgebrochen!");
  EXPECT_TRUE(host_.opened.empty());
  EXPECT_EQ(read(output()), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 2);
  EXPECT_FALSE(shell::lBerechnungAktiv);
}

TEST_F(BatchRunTest, ControlFileShortenedDuringTheRunIsAReadErrorAndKeepsTheOldOutput) {
  const std::string old = "alte Ausgabe\r\n";
  ASSERT_TRUE(platform::write_file_atomically(output(), old));
  // Comment lines far beyond what the reader takes from the file at once.
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += "* Zeile " + std::string(130, 'x') + "\r\n";
  for (const std::uintmax_t shortened : {std::uintmax_t{0}, std::uintmax_t{142 * 3}}) {
    SCOPED_TRACE(shortened);
    const std::string steuer = control(bytes);
    host_ = {};
    host_.on_events = [&](int n) {
      if (n == 2) fs::resize_file(steuer, shortened);
    };
    EXPECT_EQ(run(steuer, output()), RunOutcome::failed);
    EXPECT_EQ(host_.errors, std::vector<std::string>{"Fehler beim Lesen der Datei\n" + steuer});
    EXPECT_EQ(host_.statuses.back(), "Berechnung abgebrochen!");
    EXPECT_TRUE(host_.opened.empty());
    EXPECT_EQ(read(output()), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 2);
    EXPECT_FALSE(shell::lBerechnungAktiv);
  }
}

TEST_F(BatchRunTest, LineTooLongEndsTheRunKeepingWhatWasWritten) {
  options_ = {};
  options_.wert.at(5) = true;
  options_.format = Format::csv;
  const std::string steuer = control("5025\r\n" + std::string(151, 'a') + "\r\n5026\r\n");
  EXPECT_EQ(run(steuer, output()), RunOutcome::cancelled);
  EXPECT_EQ(host_.errors,
            std::vector<std::string>{utf8_to_cp1252("Fehler in der Steuerdatei!\nDie maximale Zeilenlänge geträgt 150 Zeichen!")});
  EXPECT_EQ(host_.statuses.back(), "Berechnung abgebrochen!");
  EXPECT_TRUE(host_.opened.empty());
  EXPECT_EQ(read(output()), "\"Blattnummer und Blattname TK25\"\r\n\"5025 Erfurt West\"\r\n");
}

TEST_F(BatchRunTest, OneByteFileGivesTheHeaderOnly) {
  options_ = {};
  options_.wert.at(1) = true;
  options_.format = Format::csv;
  EXPECT_EQ(run(control("*"), output()), RunOutcome::finished);
  EXPECT_EQ(read(output()), "\"GKp (Bessel) R/H\"\r\n");
  EXPECT_EQ(host_.statuses.back(), "Berechnung beendet!");
  EXPECT_EQ(host_.opened.size(), 1u);
}

// A control file from an editor that writes a byte order mark: its first line is a comment and
// its second a sheet number, as without the mark, whether the file is UTF-8 or Windows-1252
// further on.
TEST_F(BatchRunTest, AByteOrderMarkLeavesTheFirstLineAsItIs) {
  options_ = {};
  options_.wert.at(5) = true;
  options_.weit.at(2) = true;
  options_.format = Format::csv;
  for (const char* bytes : {"\xEF\xBB\xBF* Pr\xC3\xBC" "fung\r\n5025\r\n", "\xEF\xBB\xBF* Pr\xFC" "fung\r\n5025\r\n"}) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(run(control(bytes), output()), RunOutcome::finished);
    EXPECT_EQ(read(output()),
              utf8_to_cp1252("\"Blattnummer und Blattname TK25\"\r\n* Prüfung\r\n\"5025 Erfurt West\"\r\n"));
  }
}

// A control file saved as UTF-16 gives the output of the same file in Windows-1252: in either byte
// order, with a byte order mark or recognised without one, with CR LF or LF alone.
TEST_F(BatchRunTest, Utf16ControlFilesGiveTheOutputOfTheWindows1252File) {
  using test::Utf16Bytes;
  options_.format = Format::csv;
  const std::string text = read(test::fixtures_dir() / "batch" / "geodaten.dat");
  const std::string expected = read(test::fixtures_dir() / "batch" / "geodaten_csv.bxa");
  std::string lf = text;
  for (std::size_t at = 0; (at = lf.find("\r\n", at)) != std::string::npos;) lf.erase(at, 1);
  const struct {
    std::string bytes;
    const char* what;
  } files[] = {
      {test::utf16_of(text, Utf16Bytes::little_endian, true), "LE with mark"},
      {test::utf16_of(text, Utf16Bytes::big_endian, true), "BE with mark"},
      {test::utf16_of(text, Utf16Bytes::little_endian, false), "LE without mark"},
      {test::utf16_of(lf, Utf16Bytes::big_endian, false), "BE without mark, LF alone"},
      {test::utf16_of(lf, Utf16Bytes::little_endian, true), "LE with mark, LF alone"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    host_ = {};
    ASSERT_EQ(run(control(f.bytes), output()), RunOutcome::finished);
    EXPECT_EQ(read(output()), expected);
    EXPECT_TRUE(host_.errors.empty());
    EXPECT_EQ(host_.statuses.back(), "Berechnung beendet!");
  }
}

// A broken UTF-16 file runs to its end: a surrogate without its partner and an odd last byte show
// as "?", as the same lines written with "?" in Windows-1252 do; nothing is left out.
TEST_F(BatchRunTest, BrokenUtf16ControlFileShowsQuestionMarks) {
  options_.format = Format::csv;
  const std::u16string units = u"\uFEFF#K" + std::u16string(1, char16_t{0xD800}) + u"ln\r\n5025\r\n";
  ASSERT_EQ(run(control(test::utf16_units(units, test::Utf16Bytes::little_endian) + "x"), output()),
            RunOutcome::finished);
  const std::string broken = read(output());
  ASSERT_EQ(run(control("#K?ln\r\n5025\r\n?\r\n"), output()), RunOutcome::finished);
  EXPECT_EQ(broken, read(output()));
  // The place name is not found, and the odd byte is a line of its own, no sheet name either.
  EXPECT_NE(broken.find("Zum Ortsnamen ist kein passender Eintrag gefunden worden!"), std::string::npos) << broken;
  EXPECT_NE(broken.find("Zum Blattnamen ist keine Topographische Karte TK25 vorhanden!"), std::string::npos) << broken;
}

TEST_F(BatchRunTest, CornerRunInEachLayoutMatchesItsFixture) {
  CornerOptions corner;
  corner.wert.fill(true);
  corner.weit.fill(true);
  const std::string steuer = (test::fixtures_dir() / "batch" / "ecken.dat").string();
  for (const auto& [format, fixture] : {std::pair{Format::columns, "ecken_spalten.bxa"},
                                        std::pair{Format::rows, "ecken_zeilen.bxa"},
                                        std::pair{Format::csv, "ecken_csv.bxa"}}) {
    SCOPED_TRACE(fixture);
    corner.format = format;
    host_ = {};
    CornerRun variant(corner);
    BatchRun run(host_, variant);
    ASSERT_EQ(run.SCHALTBERECHNEN({steuer, output()}), RunOutcome::finished);
    const std::string got = read(output());
    const std::string expected = read(test::fixtures_dir() / "batch" / fixture);
    EXPECT_EQ(got, expected);
    if (got != expected) platform::write_file_atomically(fs::path(BLATTIX_BINARY_DIR) / fixture, got);
  }
}

TEST_F(BatchRunTest, CornerRunHeadAndLineLengthHint) {
  CornerOptions corner;
  corner.wert.at(2) = true;
  corner.weit.at(1) = true;
  const std::string steuer = control("*\r\n*\r\n5025\r\n" + std::string(151, 'a') + "\r\n");
  const std::string head = "Blattecken: links unten / rechts unten / rechts oben / links oben\r\n"
                           "Koordinatenpaare: Ostwert / Nordwert\r\n";
  const std::pair<Format, std::string> cases[] = {
      {Format::columns, head + "\r\nZeile  Bl.-Nr.\r\n-------------\r\n00003  5025  \r\n"},
      {Format::csv, head + "\"Zeile\";\"Blattnummer\"\r\n\"3\";\"5025\"\r\n"},
      {Format::rows, head + "Zeilennummer:                3\r\nBlattnummer:                 5025\r\n\r\n"},
  };
  for (const auto& [format, expected] : cases) {
    corner.format = format;
    host_ = {};
    CornerRun variant(corner);
    BatchRun run(host_, variant);
    EXPECT_EQ(run.SCHALTBERECHNEN({steuer, output()}), RunOutcome::cancelled);
    EXPECT_EQ(read(output()), expected);
    EXPECT_EQ(host_.hints, std::vector<std::string>{utf8_to_cp1252("Die maximale Zeilenlänge in der Steuerdatei geträgt 150 Zeichen!")});
    EXPECT_TRUE(host_.errors.empty());
    EXPECT_TRUE(host_.opened.empty());
  }
  // Only further outputs: the no-values hint, no file touched.
  corner = {};
  corner.weit.at(1) = corner.weit.at(5) = true;
  host_ = {};
  CornerRun variant(corner);
  BatchRun run(host_, variant);
  EXPECT_EQ(run.SCHALTBERECHNEN({steuer, (dir_.path() / "neu.bxa").string()}), RunOutcome::not_started);
  EXPECT_FALSE(fs::exists(dir_.path() / "neu.bxa"));
}

}  // namespace
}  // namespace bx::batch
