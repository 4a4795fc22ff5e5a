// Both batch runs over a large control file made from the register sources (every object type,
// valid, bounding and faulty values), in every layout and with several sets of options. Each
// output is compared by its digest with the output that the earlier, separate batch computations
// wrote for the same file; the digests below were recorded with that code. A differing output is
// kept in the build folder (batch_reference/<name>.bxa) for comparison.
//
// Known changes since then, undone before the comparison: the UTMref text is now made from the
// UTM values of the position (PROJ, GRS80) instead of a second conversion (GeographicLib's UTM,
// which works on WGS84). The two differ by up to 0.13 mm, so a UTMref digit can change where a
// coordinate lies that close to a whole metre: one point of the file, whose northing is
// 5273567.99998 m on GRS80 and 5273568.0001 m on WGS84.
// And the UTMref of a UTM line is now made from its zone, easting and northing as entered. The
// earlier computation converted the entered pair to geographic and back, which for many whole
// metres came back a fraction below the metre and wrote the metre below it: the earlier outputs
// held the wrong metre there. Each such text must stand in its place holding the entered metres,
// and is put back to the earlier one for the comparison.
//
// To record outputs for a comparison by hand, set BLATTIX_BATCH_REFERENCE to a folder: every
// output is written there and its digest line printed.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/run/batch_run.h"
#include "batch/run/corner_run.h"
#include "batch/control_file/line_classifier.h"
#include "batch/geodata/formatberechnen.h"
#include "batch/run/geodata_run.h"
#include "core/current_position/kartenparameter.h"
#include "core/geodesy/conversions.h"
#include "core/position/position_computation.h"
#include "platform/sys/atomic_file.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"
#include "support/full_register.h"
#include "support/paths.h"
#include "support/register_fixture.h"

namespace bx::batch {
namespace {

namespace fs = std::filesystem;

class QuietHost final : public RunHost {
 public:
  void hint(std::string_view) override {}
  void error(std::string_view) override {}
  void status(std::string_view) override {}
  void process_events() override {}
  void open_output(const std::string&) override {}
};

// A fixed pseudo-random sequence, the same on every platform.
class Sequence {
 public:
  std::uint64_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return state_ >> 33;
  }
  // An integer in [low, high].
  long long in(long long low, long long high) {
    return low + static_cast<long long>(next() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool one_in(int n) { return next() % static_cast<std::uint64_t>(n) == 0; }

 private:
  std::uint64_t state_ = 0x5eed2026ULL;
};

// The fields of one line of a CSV file of the register sources (quoted fields without commas
// inside them suffice for the columns read here).
std::vector<std::string> csv_fields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) fields.emplace_back();
    else if (c != '\r') fields.back() += c;
  }
  return fields;
}

std::vector<std::vector<std::string>> csv_rows(const std::string& name) {
  std::ifstream in(test::register_sources_dir() / name);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);  // titles
  while (std::getline(in, line)) rows.push_back(csv_fields(line));
  return rows;
}

std::string digits(long long v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
  return s;
}

// A packed value ggmmss.z from its parts (minutes and seconds may exceed 59 on purpose).
std::string packed(long long deg, long long min, long long sec, long long tenth) {
  return digits(deg, 2) + digits(min, 2) + digits(sec, 2) + "." + std::to_string(tenth);
}

// The control file: CP1252, CR LF.
std::string make_control_file() {
  Sequence seq;
  std::vector<std::string> lines = {"* Steuerdatei des Vergleichs", ""};
  const auto add = [&lines, &seq](std::string line) {
    if (seq.one_in(9)) line = "//Objekt " + std::to_string(lines.size()) + "// " + line;
    if (line.size() <= 140) lines.push_back(std::move(line));
    if (seq.one_in(40)) lines.emplace_back(seq.one_in(2) ? "* Kommentar" : "");
  };
  // Values on and beside every bound, and faulty values.
  for (const char* line :
       {"50000 5600000", "9500000 5600000", "49999 5600000", "9500001 5600000", "3500000 0", "3500000 9800000",
        "3500000 9800001", "4353622 5648011", "3564409 5646344", "2999999 5650000", "5600000 5650000",
        "280000.0 500000.0", "280000.1 500000.0", "100000.0 890000.0", "100000.0 890000.1", "057000.0 505400.0",
        "055975.0 505400.0", "100000.0 505975.0", "100000.0 507000.0", "106570.0 503000.0", "000000.0 000000.0",
        "28.0 50.0", "28.5 50.0", "10.0 89.0", "10.0 89.5", "9,9166667 50,95", "9.99999 50.5", "0.0 0.0",
        "31200000 5600000", "35500000 5600000", "32500000 600", "32500000 599", "31199999 5600000",
        "32564391 5644665", "33400000 5900000", "5025", "502", "9999", "0000", "5025 1", "L5100", "L5924",
        "C5922", "CC6318", "CC5025", "L99", "l_Gotha", "c_Gotha", "cc_Erfurt", "l_Xyzzy", "Erfurt", "Xyzzy",
        "#Gotha", "#16051000", "#99999999", "#Xyzzy", "#Erfurt-Nord"})
    add(line);
  // Every sheet by number, every fifth by name, and points on, beside and inside it.
  const auto tk25 = csv_rows("tk25.csv");
  for (std::size_t i = 0; i < tk25.size(); ++i) {
    const std::string& nummer = tk25[i][0];
    add(nummer);
    if (i % 5 == 0) add(platform::utf8_to_cp1252(tk25[i][1]));
    if (i % 2 != 0) continue;
    const long long row = std::stoll(nummer.substr(0, 2)), col = std::stoll(nummer.substr(2, 2));
    // South-west corner: 5°40' + col * 10', 56°00' - (row + 1) * 6', in minutes.
    const long long west = 5 * 60 + 40 + col * 10, south = 56 * 60 - (row + 1) * 6;
    const long long dlon = seq.in(0, 10 * 60 * 10), dlat = seq.in(0, 6 * 60 * 10);  // tenths of seconds
    const bool exact = seq.one_in(6);  // on the corner or an edge
    const long long lon_t = (west * 60) * 10 + (exact ? 0 : dlon), lat_t = (south * 60) * 10 + (exact ? 0 : dlat);
    add(packed(lon_t / 36000, lon_t / 600 % 60, lon_t / 10 % 60, lon_t % 10) + " " +
        packed(lat_t / 36000, lat_t / 600 % 60, lat_t / 10 % 60, lat_t % 10));
    const double lon = static_cast<double>(lon_t) / 36000.0, lat = static_cast<double>(lat_t) / 36000.0;
    char dez[64];
    std::snprintf(dez, sizeof dez, seq.one_in(3) ? "%.6f %.6f" : "%.4f %.5f", lon, lat);
    std::string d = dez;
    if (seq.one_in(4))
      for (char& c : d)
        if (c == '.') c = ',';
    add(d);
    // Gauß-Krüger and UTM near the sheet, in the natural and a neighbouring strip or zone.
    const long long strip = (lon_t / 36000 + 1) / 3 + (seq.one_in(4) ? 1 : 0);
    const long long north = 6200000 - row * 11120 - seq.in(0, 11000);
    add(std::to_string(strip * 1000000 + 500000 + static_cast<long long>((lon - 3.0 * static_cast<double>(strip)) * 70000) +
                       seq.in(-500, 500)) +
        " " + std::to_string(north));
    const long long zone = static_cast<long long>(lon + 180) / 6 + 1 + (seq.one_in(5) ? 1 : 0);
    add(std::to_string(zone * 1000000 + 500000 +
                       static_cast<long long>((lon - (6.0 * static_cast<double>(zone) - 183.0)) * 70000) +
                       seq.in(-500, 500)) +
        " " + std::to_string(north - seq.in(0, 3000)));
  }
  // Smaller-scale sheets by number (also in small letters) and every fourth by name.
  const auto tkkl = csv_rows("tkkl.csv");
  for (std::size_t i = 0; i < tkkl.size(); ++i) {
    std::string nummer = tkkl[i][0];
    if (i % 3 == 0) nummer = platform::cp1252_lower(nummer);
    add(nummer);
    if (i % 4 != 0) continue;
    const std::string& n = tkkl[i][0];
    const std::string prefix = n.starts_with("CC") ? "cc" : n.starts_with("C") ? "c" : "l";
    add(prefix + "_" + platform::utf8_to_cp1252(tkkl[i][1]));
  }
  // Places by name and by municipality id, and place parts (not found among main places).
  const auto orte = csv_rows("orte.csv");
  for (std::size_t i = 0; i < orte.size(); i += 9) {
    add("#" + platform::utf8_to_cp1252(orte[i][0]));
    if (i % 4 == 0) add("#" + orte[i][1]);
  }
  const auto teile = csv_rows("ortsteile.csv");
  for (std::size_t i = 0; i < teile.size(); i += 40) add("#" + platform::utf8_to_cp1252(teile[i][0]));
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// FNV-1a over the bytes, with their count.
std::string digest(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%016llx/%zu", static_cast<unsigned long long>(h), bytes.size());
  return text;
}

// A text of an output line that the present computation writes differently, on purpose.
struct KnownChange {
  const char* output;
  std::size_t line;  // 1-based
  const char* before;
  const char* after;
};

const KnownChange kKnownChanges[] = {
    {"geo_alle_spalten", 9697, "32TMT2956873568", "32TMT2956873567"},
    {"geo_ohne_suche_spalten", 9697, "32TMT2956873568", "32TMT2956873567"},
    {"geo_alle_zeilen", 188730, "32T MT 29568 73568", "32T MT 29568 73567"},
    {"geo_alle_csv", 9696, "32T MT 29568 73568", "32T MT 29568 73567"},
    {"geo_ohne_suche_csv", 9696, "32T MT 29568 73568", "32T MT 29568 73567"},
    {"geo_utmref_zeilen", 18897, "32T MT 29568 73568", "32T MT 29568 73567"},
    {"geo_ohne_weitere_blaetter_csv", 9696, "32T MT 29568 73568", "32T MT 29568 73567"},
};

// The output with the known changes undone; each must be found where it is listed.
std::string without_known_changes(const std::string& name, std::string bytes) {
  for (const KnownChange& change : kKnownChanges) {
    if (name != change.output) continue;
    std::size_t start = 0;
    for (std::size_t n = 1; n < change.line && start != std::string::npos; ++n) {
      start = bytes.find('\n', start);
      if (start != std::string::npos) ++start;
    }
    const std::size_t end = start == std::string::npos ? start : bytes.find('\n', start);
    const std::size_t at =
        start == std::string::npos ? start : bytes.substr(start, end - start).find(change.after);
    EXPECT_NE(at, std::string::npos) << name << ", line " << change.line << ": " << change.after << " not found";
    if (at != std::string::npos) bytes.replace(start + at, std::string_view(change.after).size(), change.before);
  }
  return bytes;
}

// The UTMref texts of the UTM lines of a control file where the present computation differs from
// the earlier one, in the order of the lines.
struct UtmRefChange {
  std::string before, after;
  std::string ost, nord;  // as entered
};

std::vector<UtmRefChange> utm_ref_changes(const std::string& control, const core::PositionOptions& options) {
  std::vector<UtmRefChange> changes;
  std::size_t start = 0;
  for (std::size_t end = control.find("\r\n"); end != std::string::npos; end = control.find("\r\n", start)) {
    const ClassifiedLine line = classify_control_line(platform::all_trim(control.substr(start, end - start)));
    start = end + 2;
    if (line.kind != LineKind::object || line.type != ObjectType::UTMOST) continue;
    const std::string& ost = line.first;
    const std::string& nord = line.second;
    core::Kartenparameter k;
    if (!core::compute_position({core::InputKind::utm, core::Series::tk25, ost, nord}, options, k).ok()) continue;
    std::string before;
    core::GEOTOMELDE(k.fGeoLangGr, k.fGeoBreitGr, before);
    if (before != k.cUtmRef) changes.push_back({before, k.cUtmRef, ost, nord});
  }
  return changes;
}

// The text as the columns layout writes it, without blanks.
std::string without_blanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// The last five digits of an entered value.
std::string five_digits(const std::string& value) { return digits(std::stoll(value) % 100000, 5); }

// The output with the UTMref texts of the UTM lines put back to the earlier ones; each must be
// found in the order of the lines, holding the entered metres.
std::string with_earlier_utm_refs(const std::string& name, std::string bytes, const std::vector<UtmRefChange>& changes) {
  const bool columns = name.ends_with("_spalten");
  std::size_t from = 0;
  for (const UtmRefChange& c : changes) {
    EXPECT_EQ(c.after.substr(7), five_digits(c.ost) + " " + five_digits(c.nord)) << c.ost << " " << c.nord;
    const std::string after = columns ? without_blanks(c.after) : c.after;
    const std::string before = columns ? without_blanks(c.before) : c.before;
    const std::size_t at = bytes.find(after, from);
    EXPECT_NE(at, std::string::npos) << name << ": " << after << " of " << c.ost << " " << c.nord << " not found";
    if (at == std::string::npos) break;
    bytes.replace(at, after.size(), before);
    from = at + before.size();
  }
  return bytes;
}

// One run of the comparison: its name and its options.
struct Case {
  const char* name;
  std::function<void(GeoOptions&, CornerOptions&)> set;
  bool corner;
};

// The digests (FNV-1a, byte count) of the outputs that the earlier computations wrote.
const std::map<std::string, std::string> kRecorded = {
    {"geo_alle_spalten", "cc5d8a83f4a5912a/5424075"},
    {"geo_alle_zeilen", "50f451729eb3a148/10786570"},
    {"geo_alle_csv", "6a99d6a301606edf/4051355"},
    {"geo_ohne_suche_spalten", "f7e48dc510a4fbd7/2288590"},
    {"geo_ohne_suche_csv", "168eb9f1961fc463/1926492"},
    {"geo_utmref_zeilen", "f075dc85ef7ef587/643166"},
    {"geo_streifen_ohne_fehler_spalten", "9cd321ea3c9654b8/426428"},
    {"geo_ohne_weitere_blaetter_csv", "1c44b617cc33779f/3941768"},
    {"geo_orte_zeilen", "ece43a9579cb415a/4646927"},
    {"ecken_alle_spalten", "277927dc107be600/9521575"},
    {"ecken_alle_zeilen", "7db4480b1171cfad/14343498"},
    {"ecken_alle_csv", "2df492a352b2cf23/9148443"},
    {"ecken_utmref_zeilen", "34734b637b0056c0/1349105"},
    {"ecken_streifen_csv", "e9f27c24c29110cd/2118386"},
};

const char* format_name(Format f) { return f == Format::columns ? "spalten" : f == Format::rows ? "zeilen" : "csv"; }

void tick(std::array<bool, 19>& wert, std::initializer_list<int> numbers) {
  for (const int n : numbers) wert.at(static_cast<std::size_t>(n)) = true;
}

class BatchReference : public ::testing::Test {
 protected:
  void SetUp() override {
    test::open_full_register();
    if (IsSkipped() || HasFatalFailure()) return;
    opened_ = true;
    control_ = (dir_.path() / "vergleich.dat").string();
    control_text_ = make_control_file();
    ASSERT_TRUE(platform::write_file_atomically(control_, control_text_));
  }
  void TearDown() override {
    if (opened_) test::close_register();
  }

  // Runs the case and compares its output's digest with the recorded one.
  void run(const Case& c, const std::string& name) {
    const std::string output = (dir_.path() / "ausgabe.bxa").string();
    QuietHost host;
    if (c.corner) {
      CornerRun variant(corner_);
      BatchRun run(host, variant);
      EXPECT_EQ(run.SCHALTBERECHNEN({control_, output}), RunOutcome::finished) << name;
    } else {
      GeoRun variant(geo_);
      BatchRun run(host, variant);
      EXPECT_EQ(run.SCHALTBERECHNEN({control_, output}), RunOutcome::finished) << name;
    }
    std::string bytes;
    EXPECT_TRUE(platform::read_file(output, bytes));
    if (const char* folder = std::getenv("BLATTIX_BATCH_REFERENCE")) {
      EXPECT_TRUE(platform::write_file_atomically(fs::path(folder) / (name + ".bxa"), bytes));
    }
    // The geodata runs with UTMref ticked hold the UTMref of the UTM lines.
    if (!c.corner && geo_.WERT(13))
      bytes = with_earlier_utm_refs(name, bytes, utm_ref_changes(control_text_, geodata_position_options(geo_, false)));
    const std::string d = digest(without_known_changes(name, bytes));
    if (std::getenv("BLATTIX_BATCH_REFERENCE")) std::printf("    {\"%s\", \"%s\"},\n", name.c_str(), d.c_str());
    const auto recorded = kRecorded.find(name);
    EXPECT_TRUE(recorded != kRecorded.end() && recorded->second == d) << name << " gives " << d;
    if (recorded == kRecorded.end() || recorded->second != d) {
      const fs::path kept = fs::path(BLATTIX_BINARY_DIR) / "batch_reference";
      fs::create_directories(kept);
      platform::write_file_atomically(kept / (name + ".bxa"), bytes);
    }
  }

  GeoOptions geo_;
  CornerOptions corner_;
  std::string control_;
  std::string control_text_;
  test::TempDir dir_;
  bool opened_ = false;
};

TEST_F(BatchReference, OutputsOfALargeControlFileAreThoseOfTheEarlierComputation) {
  if (!opened_) return;
  const auto all_geo = [](GeoOptions& g, CornerOptions&) {
    for (int n = 1; n <= 18; ++n) g.wert.at(static_cast<std::size_t>(n)) = n != 8;
    g.weit.fill(true);
    g.weit[0] = false;
  };
  const auto all_corner = [](GeoOptions&, CornerOptions& c) {
    c.wert.fill(true);
    c.weit.fill(true);
  };
  const std::vector<std::pair<Case, std::vector<Format>>> cases = {
      {{"geo_alle", all_geo, false}, {Format::columns, Format::rows, Format::csv}},
      {{"geo_ohne_suche",
        [](GeoOptions& g, CornerOptions&) {
          tick(g.wert, {1, 2, 3, 4, 11, 12, 13, 14});
          g.weit = {false, true, true, true, true, true};
        },
        false},
       {Format::columns, Format::csv}},
      {{"geo_utmref",
        [](GeoOptions& g, CornerOptions&) {
          tick(g.wert, {13});
          g.weit.at(4) = true;
        },
        false},
       {Format::rows}},
      {{"geo_streifen_ohne_fehler", [](GeoOptions& g, CornerOptions&) { tick(g.wert, {1, 11}); }, false},
       {Format::columns}},
      {{"geo_ohne_weitere_blaetter",
        [&all_geo](GeoOptions& g, CornerOptions& c) {
          all_geo(g, c);
          g.wert.at(9) = false;
        },
        false},
       {Format::csv}},
      {{"geo_orte",
        [](GeoOptions& g, CornerOptions&) {
          tick(g.wert, {5, 6, 10, 15, 16, 17, 18});
          g.weit.at(4) = g.weit.at(5) = true;
        },
        false},
       {Format::rows}},
      {{"ecken_alle", all_corner, true}, {Format::columns, Format::rows, Format::csv}},
      {{"ecken_utmref",
        [](GeoOptions&, CornerOptions& c) {
          c.wert.at(13) = true;
          c.weit.at(4) = true;
        },
        true},
       {Format::rows}},
      {{"ecken_streifen",
        [](GeoOptions&, CornerOptions& c) {
          for (const int n : {1, 2, 3, 6, 10}) c.wert.at(static_cast<std::size_t>(n)) = true;
          c.weit.at(1) = true;
        },
        true},
       {Format::csv}},
  };
  for (const auto& [c, formats] : cases) {
    for (const Format f : formats) {
      geo_ = {};
      corner_ = {};
      c.set(geo_, corner_);
      geo_.format = corner_.format = f;
      const std::string name = std::string(c.name) + "_" + format_name(f);
      SCOPED_TRACE(name);
      run(c, name);
    }
  }
}

}  // namespace
}  // namespace bx::batch
