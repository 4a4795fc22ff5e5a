// The help pages as shipped in data/help: every link between them leads to a page that exists
// and to an anchor that page has, every page is reached from the contents page, every keyword of
// the keyword index leads to the place that explains it, and the worked examples of the pages are
// what the program computes on the full register.

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "batch/editors/dtadateiregeln.h"
#include "batch/run/batch_run.h"
#include "batch/run/geodata_run.h"
#include "core/current_position/kartenparameter.h"
#include "core/position/berechnen.h"
#include "core/register/globals.h"
#include "core/register/servers.h"
#include "core/services.h"
#include "platform/sys/atomic_file.h"
#include "platform/text/cp1252.h"
#include "support/fake_services.h"
#include "support/full_register.h"
#include "support/paths.h"
#include "support/qt_app.h"
#include "support/register_fixture.h"

namespace bx::test {
namespace {

namespace fs = std::filesystem;

const fs::path& help_dir() {
  static const fs::path dir = fs::path(BLATTIX_SOURCE_DIR) / "data" / "help";
  return dir;
}

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Link {
  std::string page;      // target file name, empty for a link into the same page
  std::string fragment;  // anchor name, empty when the link names none
  std::string text;      // the link text as HTML
};

bool is_web_link(const std::string& href) {
  return href.rfind("http://", 0) == 0 || href.rfind("https://", 0) == 0 || href.rfind("mailto:", 0) == 0;
}

// The links of a page to the program's own pages (web links left out). The pages write their
// links as <a href="...">text</a>.
std::vector<Link> links_of(const std::string& html) {
  std::vector<Link> links;
  for (std::size_t at = 0; (at = html.find("<a ", at)) != std::string::npos; ++at) {
    const std::size_t tag_end = html.find('>', at);
    const std::size_t href = html.find("href=\"", at);
    const std::size_t close = html.find("</a>", at);
    if (tag_end == std::string::npos || close == std::string::npos) break;
    if (href == std::string::npos || href > tag_end) continue;  // an anchor without a link
    const std::string target = html.substr(href + 6, html.find('"', href + 6) - href - 6);
    if (is_web_link(target)) continue;
    const auto hash = target.find('#');
    links.push_back({target.substr(0, hash), hash == std::string::npos ? "" : target.substr(hash + 1),
                     html.substr(tag_end + 1, close - tag_end - 1)});
  }
  return links;
}

// Position of the element that carries the anchor (id or name), npos when the page has none.
std::size_t anchor_position(const std::string& html, const std::string& name) {
  for (const char* attribute : {" id=\"", " name=\""}) {
    const auto at = html.find(attribute + name + "\"");
    if (at != std::string::npos) return html.rfind('<', at);
  }
  return std::string::npos;
}

// The readable text of some HTML: tags dropped, the entities the pages use decoded, runs of
// white space made one blank, letters in lower case (ASCII and the German capitals).
std::string text_of(const std::string& html) {
  std::string text;
  bool in_tag = false;
  for (char c : html) {
    if (c == '<' || c == '>') {
      in_tag = c == '<';
      text += ' ';
    } else if (!in_tag) {
      text += c;
    }
  }
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"},
           {"\xC3\x84", "\xC3\xA4"}, {"\xC3\x96", "\xC3\xB6"}, {"\xC3\x9C", "\xC3\xBC"}})
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
      text.replace(at, from.size(), to);
  std::string out;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The anchor names that Qt's rich text (the help window's browser) finds in a page.
std::set<std::string> qt_anchors(const std::string& html) {
  qt_app();
  QTextDocument document;
  document.setHtml(QString::fromUtf8(html.data(), static_cast<int>(html.size())));
  std::set<std::string> names;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      for (const QString& name : it.fragment().charFormat().anchorNames()) names.insert(name.toStdString());
  return names;
}

class HelpPageFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const auto& entry : fs::directory_iterator(help_dir()))
      if (entry.path().extension() == ".html") pages_[entry.path().filename().string()] = read_file(entry.path());
  }
  static std::map<std::string, std::string> pages_;
};
std::map<std::string, std::string> HelpPageFiles::pages_;

TEST_F(HelpPageFiles, EveryLinkLeadsToAnExistingPageAndAnchor) {
  ASSERT_TRUE(pages_.count("index.html") && pages_.count("stichwort.html"));
  std::map<std::string, std::set<std::string>> shown_anchors;
  for (const auto& [name, html] : pages_) shown_anchors[name] = qt_anchors(html);
  for (const auto& [name, html] : pages_) {
    for (const Link& link : links_of(html)) {
      const std::string target = link.page.empty() ? name : link.page;
      ASSERT_TRUE(pages_.count(target)) << name << " links to the missing page " << target;
      if (!link.fragment.empty()) {
        EXPECT_NE(anchor_position(pages_.at(target), link.fragment), std::string::npos)
            << name << " links to " << target << "#" << link.fragment << ", which has no such anchor";
        EXPECT_TRUE(shown_anchors.at(target).count(link.fragment))
            << "the help window does not find the anchor " << target << "#" << link.fragment;
      }
    }
  }
}

TEST_F(HelpPageFiles, EveryPageIsReachedFromTheContentsPage) {
  std::set<std::string> reached{"index.html"};
  std::vector<std::string> todo{"index.html"};
  while (!todo.empty()) {
    const std::string page = todo.back();
    todo.pop_back();
    for (const Link& link : links_of(pages_.at(page)))
      if (!link.page.empty() && pages_.count(link.page) && reached.insert(link.page).second) todo.push_back(link.page);
  }
  for (const auto& [name, html] : pages_) EXPECT_TRUE(reached.count(name)) << name << " cannot be reached";
}

TEST_F(HelpPageFiles, EveryKeywordLeadsToTheSectionThatNamesIt) {
  const std::vector<Link> keywords = links_of(pages_.at("stichwort.html"));
  std::set<std::string> listed;
  for (const Link& keyword : keywords) {
    const std::string word = text_of(keyword.text);
    listed.insert(word);
    if (keyword.page.empty() || keyword.page == "index.html") continue;  // navigation of the index itself
    ASSERT_TRUE(pages_.count(keyword.page)) << word;
    const std::string& html = pages_.at(keyword.page);
    const std::size_t from = keyword.fragment.empty() ? 0 : anchor_position(html, keyword.fragment);
    ASSERT_NE(from, std::string::npos) << word << ": " << keyword.page << "#" << keyword.fragment;
    // The place ends where the next section of the page begins.
    const std::size_t to = html.find("<h2", from + 1);
    EXPECT_NE(text_of(html.substr(from, to == std::string::npos ? std::string::npos : to - from)).find(word),
              std::string::npos)
        << "the keyword \"" << word << "\" leads to " << keyword.page << "#" << keyword.fragment
        << ", whose section does not contain it";
  }
  // The index holds the terms a user of a map-sheet register looks up, not the contents again.
  for (const char* term : {"meridianstreifen", "blattschnitt", "utmref", "steuerdatei", "gauß-krüger-koordinaten",
                           "ggmmss.z", "gemeinde-id", "ortsfilter", "ausgabedatei", "kartenliste"})
    EXPECT_TRUE(listed.count(term)) << "the keyword index lacks \"" << term << "\"";
}

// The examples of the pages computed on the full register: a page must show the program's own
// results, so a user who types an example sees what the help says.
class HelpExamples : public HelpPageFiles {
 protected:
  void SetUp() override {
    open_full_register();
    if (IsSkipped() || HasFatalFailure()) return;
    opened_ = true;
    core::oDbLokal->FILTERTYP(1);
    previous_ = core::set_services(&services_);
  }
  void TearDown() override {
    if (!opened_) return;
    core::set_services(previous_);
    close_register();
  }
  // Whether a page shows a program text (CP1252), compared as text_of reads the page.
  static bool shows(const std::string& page, const std::string& cp1252) {
    return text_of(pages_.at(page)).find(text_of(platform::cp1252_to_utf8(cp1252))) != std::string::npos;
  }
  static std::string trimmed(const std::string& s) { return text_of(s); }
  static std::string pair(const std::string& a, const std::string& b) { return trimmed(a) + " " + trimmed(b); }

  FakeServices services_;
  core::Services* previous_ = nullptr;
  bool opened_ = false;
};

TEST_F(HelpExamples, FrankfurtAmMainIsShownAsTheProgramComputesIt) {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  ASSERT_TRUE(core::BERECHNEN("ORTSID", "06412000"));
  const std::string gk = pair(k.cGkRechts, k.cGkHoch);
  // The mask page gives each field's example on its own, the overview of notations each pair.
  for (const std::string& value : {k.cGkRechts, k.cGkHoch, k.cGeoLangGr, k.cGeoBreitGr, k.cGeoLangDez,
                                   k.cGeoBreitDez, k.cUtmOst, k.cUtmNord, k.cUtmRef, k.cOrtsId})
    EXPECT_TRUE(shows("a_koordinatenmaske.html", value)) << value;
  EXPECT_TRUE(shows("a_koordinatenmaske.html", k.cBlattNummer1 + " " + k.cBlattName1));
  for (const std::string& value : {gk, pair(k.cGeoLangGr, k.cGeoBreitGr), pair(k.cGeoLangDez, k.cGeoBreitDez),
                                   pair(k.cUtmOst, k.cUtmNord), k.cUtmRef, k.cOrtsId})
    EXPECT_TRUE(shows("grundlagen.html", value)) << value;
  EXPECT_TRUE(shows("a_koordinatenmaske.html", pair(k.cWestGkRechts, k.cWestGkHoch)));
  EXPECT_TRUE(shows("a_koordinatenmaske.html", pair(k.cOstGkRechts, k.cOstGkHoch)));
  EXPECT_EQ(trimmed(k.cOstHinweis), "koordinaten passend") << "the place lies west of its strip's meridian";

  // The same place typed in the western strip is moved into its natural strip, with the notice.
  const std::string west_rechts = k.cWestGkRechts, west_hoch = k.cWestGkHoch;  // the computation clears k
  ASSERT_TRUE(core::BERECHNEN("GKRECHTS", west_rechts, west_hoch));
  EXPECT_LE(std::abs(k.fGkRechts - std::stod(gk.substr(0, 7))), 1.0);
  EXPECT_LE(std::abs(k.fGkHoch - std::stod(gk.substr(8))), 1.0);
  ASSERT_FALSE(services_.hints.empty());
  EXPECT_TRUE(shows("a_koordinatenmaske.html", services_.hints.back()));
  EXPECT_TRUE(shows("meldungen.html", services_.hints.back()));
}

TEST_F(HelpExamples, SheetPlaceEdgeAndCornerExamplesAreTheProgramsResults) {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  ASSERT_TRUE(core::BERECHNEN("BLATTNUMMER", "5818"));
  EXPECT_TRUE(shows("a_koordinatenmaske.html", pair(k.cEckGkRechts1, k.cEckGkHoch1))) << "the sheet's corner";
  EXPECT_TRUE(shows("a_koordinatenmaske.html", k.cBlattNummer2 + ", " + k.cBlattNummer3 + ", " + k.cBlattNummer4));
  EXPECT_TRUE(shows("a_koordinatenmaske.html", k.cTkKlein));
  EXPECT_TRUE(shows("grundlagen.html", k.cBlattName1));
  for (const std::string page : {"a_koordinatenmaske.html", "kartenliste.html"})
    EXPECT_TRUE(shows(page, k.cBezugsquelle)) << page;
  EXPECT_TRUE(shows("kartenliste.html", k.cBlattNummer1 + " " + k.cBlattName1));

  ASSERT_TRUE(core::BERECHNEN("ORTSNAME", "Marburg"));
  EXPECT_TRUE(shows("a_koordinatenmaske.html", k.cOrtsName + " (Gemeinde-ID " + k.cOrtsId + ") auf Blatt " +
                                                    k.cBlattNummer1 + " " + k.cBlattName1));

  ASSERT_TRUE(core::BERECHNEN("GEOLANGGR", "084000.0", "500900.0"));
  EXPECT_TRUE(k.cBlattNummer3.empty()) << "a point on an edge lies on two sheets";
  EXPECT_TRUE(shows("a_koordinatenmaske.html", "zwischen " + k.cBlattNummer1 + " und " + k.cBlattNummer2));

  ASSERT_TRUE(core::BERECHNEN("GEOLANGGR", "095000.0", "505400.0"));
  EXPECT_TRUE(shows("a_koordinatenmaske.html", k.cBlattNummer1 + ", " + k.cBlattNummer2 + ", " + k.cBlattNummer3 +
                                                    " und " + k.cBlattNummer4));
  EXPECT_TRUE(shows("a_weiteretk25.html", k.cBlattNummer1 + " " + k.cBlattName1 + ", " + k.cBlattNummer2 + " " +
                                               k.cBlattName2 + ", " + k.cBlattNummer3 + " " + k.cBlattName3 +
                                               " und " + k.cBlattNummer4 + " " + k.cBlattName4));
}

// The text of the first <pre> block at or behind an anchor of a page, entities decoded; empty
// when the page has no such anchor.
std::string pre_block(const std::string& html, const std::string& anchor) {
  const std::size_t at = anchor_position(html, anchor);
  if (at == std::string::npos) return {};
  const std::size_t from = html.find('>', html.find("<pre", at)) + 1;
  const std::size_t to = html.find("</pre>", from);
  std::string block = html.substr(from, to - from);
  if (!block.empty() && block.front() == '\n') block.erase(0, 1);  // as HTML reads a <pre>
  for (const auto& [entity, plain] : std::vector<std::pair<std::string, std::string>>{
           {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
    for (std::size_t pos = 0; (pos = block.find(entity, pos)) != std::string::npos; pos += plain.size())
      block.replace(pos, entity.size(), plain);
  return block;
}

// Lines of a text with CR LF or LF ends, each without trailing blanks.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

class SilentRunHost final : public batch::RunHost {
 public:
  void hint(std::string_view) override {}
  void error(std::string_view text) override { errors.emplace_back(text); }
  void status(std::string_view) override {}
  void process_events() override {}
  void open_output(const std::string&) override {}
  std::vector<std::string> errors;
};

TEST_F(HelpExamples, TheOutputLayoutsOfTheControlFilePageAreWhatARunOfItsExampleWrites) {
  const std::string& html = pages_.at("steuerdatei.html");
  TempDir dir;
  const fs::path control = dir.path() / "beispiel.dat";
  ASSERT_TRUE(platform::write_file_atomically(control, platform::utf8_to_cp1252(pre_block(html, "beispiel"))));
  batch::GeoOptions options;  // as the page says: line numbers, descriptions, TK25 sheet, state
  options.weit.at(1) = options.weit.at(5) = true;
  options.wert.at(5) = options.wert.at(18) = true;
  for (const auto& [format, anchor] : {std::pair{batch::Format::columns, "spalten"},
                                       std::pair{batch::Format::rows, "zeilen"}, std::pair{batch::Format::csv, "csv"}}) {
    SCOPED_TRACE(anchor);
    options.format = format;
    SilentRunHost host;
    batch::GeoRun variant(options);
    batch::BatchRun run(host, variant);
    const fs::path output = dir.path() / "beispiel.bxa";
    ASSERT_EQ(run.SCHALTBERECHNEN({control.string(), output.string()}), batch::RunOutcome::finished);
    const std::vector<std::string> written = lines_of(platform::cp1252_to_utf8(read_file(output)));
    const std::vector<std::string> shown = lines_of(pre_block(html, anchor));
    ASSERT_LE(shown.size(), written.size());
    // The rows example stops after two records; the others show the whole file.
    if (format != batch::Format::rows) {
      EXPECT_EQ(shown.size(), written.size());
    }
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], written[i]) << "line " << i + 1;
  }
}

TEST_F(HelpPageFiles, TheRulesPageShowsTheRulesWindowsText) {
  EXPECT_EQ(lines_of(pre_block(pages_.at("a_regeln.html"), "text")),
            lines_of(platform::cp1252_to_utf8(batch::regeln_text())));
}

}  // namespace
}  // namespace bx::test
