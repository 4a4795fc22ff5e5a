// The help pages as shipped in data/help: every link between them leads to a page that exists
// and to an anchor that page has, every page is reached from the contents page, every keyword of
// the keyword index leads to the place that explains it, the pages quote with German quotation
// marks, every message of the start and of the register, as the sources write it (quotation
// marks included), is explained on the messages page, and the worked examples of the pages are
// what the program computes on the full register.

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

#include <algorithm>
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

// A text as the pages are compared: the entities the pages use decoded, runs of white space made
// one blank, letters in lower case (ASCII and the German capitals).
std::string plain(std::string text) {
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

// The readable text of some HTML: tags dropped, the rest made plain.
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
  return plain(std::move(text));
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

// The pages quote in German, „…“, in their own text and in the messages they cite, never with
// the typewriter's quotation mark; examples of files and input (<pre>, <code>) and the English
// licence text (<blockquote>) show their characters as they are.
TEST_F(HelpPageFiles, TextQuotesWithGermanQuotationMarks) {
  for (const auto& [name, html] : pages_) {
    SCOPED_TRACE(name);
    std::string shown = html;
    for (const std::string element : {"pre", "code", "blockquote"}) {
      for (std::size_t at; (at = shown.find("<" + element)) != std::string::npos;) {
        const std::size_t end = shown.find("</" + element + ">", at);
        ASSERT_NE(end, std::string::npos) << "<" << element << "> without its end";
        shown.erase(at, end + element.size() + 3 - at);
      }
    }
    const std::string text = text_of(shown);  // tags and their attributes dropped, entities decoded
    const auto around = [&text](std::size_t at) { return text.substr(at < 40 ? 0 : at - 40, 80); };
    for (std::size_t at = 0; (at = text.find('"', at)) != std::string::npos; ++at)
      ADD_FAILURE() << "an ASCII quotation mark in: " << around(at);
    // „ opens a quotation and “ closes it, one at a time.
    bool open = false;
    for (std::size_t at = 0; (at = text.find("\xE2\x80", at)) != std::string::npos; at += 3) {
      const char mark = text[at + 2];
      if (mark == '\x9E') {
        EXPECT_FALSE(open) << "„ inside a quotation: " << around(at);
        open = true;
      } else if (mark == '\x9C') {
        EXPECT_TRUE(open) << "“ without its „: " << around(at);
        open = false;
      } else if (mark == '\x9D') {
        ADD_FAILURE() << "” in place of “: " << around(at);
      }
    }
    EXPECT_FALSE(open) << "a quotation without its “";
  }
}

// ---- the messages of the start and of the register, read from the sources ----

struct Literal {
  std::size_t at = 0;  // where the literal begins in the source
  std::string text;    // its characters, escapes decoded; adjacent literals joined
};

bool is_identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The characters of a string literal that begins at `at` (the opening quote); `at` ends behind
// the literal and its suffix (as in "..."_cp).
std::string literal_at(const std::string& src, std::size_t& at) {
  std::string text;
  if (at > 0 && src[at - 1] == 'R') {  // R"delimiter(...)delimiter"
    const std::size_t open = src.find('(', at);
    const std::string close = ")" + src.substr(at + 1, open - at - 1) + "\"";
    const std::size_t end = src.find(close, open);
    text = src.substr(open + 1, end - open - 1);
    at = end + close.size();
  } else {
    for (++at; at < src.size() && src[at] != '"'; ++at) {
      if (src[at] != '\\') {
        text += src[at];
        continue;
      }
      const char e = src[++at];
      if (e == 'x') {
        std::size_t digits = 0;
        text += static_cast<char>(std::stoi(src.substr(at + 1, 2), &digits, 16));
        at += digits;
      } else {
        text += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
      }
    }
    ++at;
  }
  while (at < src.size() && is_identifier_char(src[at])) ++at;
  return text;
}

// The string literals of a C++ source as the compiler sees them: comments, character literals
// and preprocessor lines left out.
std::vector<Literal> string_literals(const std::string& src) {
  std::vector<Literal> literals;
  bool line_start = true;
  for (std::size_t at = 0; at < src.size();) {
    const char c = src[at];
    if (c == '\n') line_start = true;
    else if (c != ' ' && c != '\t') line_start = line_start && c == '#';
    if ((c == '#' && line_start) || src.compare(at, 2, "//") == 0) {
      at = src.find('\n', at);
      if (at == std::string::npos) break;
    } else if (src.compare(at, 2, "/*") == 0) {
      at = src.find("*/", at) + 2;
    } else if (c == '\'' && (at == 0 || !std::isalnum(static_cast<unsigned char>(src[at - 1])))) {
      for (++at; src[at] != '\''; ++at)
        if (src[at] == '\\') ++at;
      ++at;
    } else if (c == '"') {
      const std::size_t begin = at;
      std::string text = literal_at(src, at);
      // "a" "b" is one literal "ab".
      for (std::size_t next = src.find_first_not_of(" \t\r\n", at); next != std::string::npos && src[next] == '"';
           next = src.find_first_not_of(" \t\r\n", at)) {
        at = next;
        text += literal_at(src, at);
      }
      literals.push_back({begin, std::move(text)});
    } else {
      ++at;
    }
  }
  return literals;
}

bool is_word(const std::string& token) {
  return token.size() >= 2 && std::all_of(token.begin(), token.end(), [](char c) {
           return std::isalpha(static_cast<unsigned char>(c)) != 0 || static_cast<unsigned char>(c) >= 0x80;
         });
}

// Whether a text holds two words in a row, as a sentence does and a file name, a field name or
// a key expression does not.
bool reads_as_words(const std::string& text) {
  std::istringstream in(text);
  bool word_before = false;
  for (std::string token; in >> token;) {
    const bool word = is_word(token);
    if (word && word_before) return true;
    word_before = word;
  }
  return false;
}

// The fixed parts of the texts a source shows: each literal split at its line breaks, each piece
// trimmed of blanks and of the punctuation that joins it to an inserted name or reason, kept
// when it reads as words. Quotation marks stay, so the page must quote as the message does. A
// literal of a statement that calls status( is a progress report in the status bar, not a
// message.
std::vector<std::string> message_parts(const std::string& src) {
  std::vector<std::string> parts;
  for (const Literal& literal : string_literals(src)) {
    const std::size_t statement = src.find_last_of(";{}", literal.at);
    if (src.substr(statement == std::string::npos ? 0 : statement, literal.at - statement).find("status(") !=
        std::string::npos)
      continue;
    std::istringstream lines(literal.text);
    for (std::string line; std::getline(lines, line);) {
      constexpr const char* kJoints = " \t\r():.,;";
      const std::size_t first = line.find_first_not_of(kJoints);
      if (first == std::string::npos) continue;
      line = line.substr(first, line.find_last_not_of(kJoints) - first + 1);
      if (reads_as_words(line)) parts.push_back(line);
    }
  }
  return parts;
}

// Where the start and the register compose what they show, and the texts there that never reach
// the user.
struct MessageSource {
  std::string path;  // a file, or a folder whose .cpp files all count
  std::set<std::string> not_shown;
};

const std::vector<MessageSource>& message_sources() {
  static const std::vector<MessageSource> sources{
      {"app/main.cpp", {}},
      {"src/shell/start", {}},
      {"src/core/register", {}},
      {"src/core/maintenance", {}},
      {"src/shell/settings/program_commands.cpp", {}},
      // The reasons of a register table that cannot be read, and of an index or settings file
      // that cannot be written or read. The table engine's copy steps serve the maintenance mode
      // only, whose messages name the step, not its reason.
      {"src/platform/table/dbf.cpp", {"die Tabelle hat keine Datei", "kein Feld", "fehlt in einer der beiden Tabellen"}},
      {"src/platform/sys/atomic_file.cpp", {}},
      // The reasons of an index file that cannot be written or read back. The others of the
      // table engine answer a caller that misuses it (no table open, records changed on a table
      // opened for reading), which the register never does.
      {"src/platform/table/ntx.cpp", {}},
      {"src/platform/table/table.cpp",
       {"keine Tabelle geöffnet", "kein Index mit der Nummer", "kein Index in Gebrauch", "nur zum Lesen geöffnet",
        "Datensätze ändern sich nur ohne geöffnete Indexe", "kein aktueller Datensatz", "passt nicht in Feld",
        "kein Feld", "die Zahl passt nicht in Feld"}},
      // The start's check of the coordinate library and its grid. A single conversion reports
      // through the library's error code, which the program reads at the start only.
      {"src/platform/trafo/grid_file.cpp", {}},
      {"src/platform/trafo/trafo_engine.cpp",
       {"liefert für diese Position keinen Wert; sie ist beschädigt", "TrafoLib: unbekannte Datumsangabe",
        "TrafoLib: Koordinaten sind keine gültigen Zahlen", "TrafoLib: Streifen oder Zone des Rechtswerts ist ungültig",
        "TrafoLib: unbekanntes Eingabesystem", "TrafoLib: Breite außerhalb von -90 bis 90 Grad",
        "TrafoLib: Meridianstreifen ist ungültig", "TrafoLib: UTM-Zone ist ungültig",
        "TrafoLib: UTMref gibt es nur in ETRS89", "TrafoLib: unbekanntes Ausgabesystem",
        "TrafoLib: Zur Position gibt es keine UTMref-Angabe", "TrafoLib: PROJ-Umrechnung nicht verfügbar",
        "TrafoLib: Die Koordinaten liegen außerhalb des Rechenbereichs"}},
  };
  return sources;
}

TEST_F(HelpPageFiles, EveryMessageOfTheStartAndTheRegisterIsExplained) {
  const fs::path root(BLATTIX_SOURCE_DIR);
  const std::string page = text_of(pages_.at("meldungen.html"));
  std::set<std::string> found;
  for (const MessageSource& source : message_sources()) {
    std::vector<fs::path> files;
    if (fs::is_directory(root / source.path)) {
      for (const auto& entry : fs::directory_iterator(root / source.path))
        if (entry.path().extension() == ".cpp") files.push_back(entry.path());
    } else {
      files.push_back(root / source.path);
    }
    ASSERT_FALSE(files.empty()) << source.path;
    std::set<std::string> left_out;
    for (const fs::path& file : files) {
      const std::string src = read_file(file);
      ASSERT_FALSE(src.empty()) << file;
      for (const std::string& part : message_parts(src)) {
        found.insert(part);
        if (source.not_shown.count(part)) {
          left_out.insert(part);
          continue;
        }
        EXPECT_NE(page.find(plain(part)), std::string::npos)
            << "meldungen.html does not explain \"" << part << "\" of " << fs::relative(file, root).string();
      }
    }
    // A text listed as never shown that the source no longer writes is a stale entry.
    for (const std::string& text : source.not_shown)
      EXPECT_TRUE(left_out.count(text)) << source.path << " no longer writes \"" << text << "\"";
  }
  // The scan finds the messages it is meant for: those of a table, of the index files, of the
  // folders of the start, and the texts joined from adjacent literals.
  for (const char* known : {"kann nicht geöffnet werden!", "kann nicht erzeugt werden!", "Error on copy files to",
                            "Die Dateigröße passt nicht zu den", "Bitte das Paket proj-data installieren oder "
                            "PROJ_DATA auf den Ordner der Datei setzen"})
    EXPECT_TRUE(found.count(known)) << known;
  // Status-bar texts are no messages.
  EXPECT_FALSE(found.count("wird erzeugt...")) << "a status text was taken for a message";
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
  // The mask page gives each field's example on its own.
  for (const std::string& value : {k.cGkRechts, k.cGkHoch, k.cGeoLangGr, k.cGeoBreitGr, k.cGeoLangDez,
                                   k.cGeoBreitDez, k.cUtmOst, k.cUtmNord, k.cUtmRef, k.cOrtsId})
    EXPECT_TRUE(shows("a_koordinatenmaske.html", value)) << value;
  EXPECT_TRUE(shows("a_koordinatenmaske.html", k.cBlattNummer1 + " " + k.cBlattName1));
  // The overview of notations says what the place gives in decimal degrees.
  EXPECT_TRUE(shows("grundlagen.html", pair(k.cGeoLangDez, k.cGeoBreitDez)));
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

// The last cell of each row of the first table at or behind an anchor, as text_of reads it.
std::vector<std::string> last_cells(const std::string& html, const std::string& anchor) {
  std::vector<std::string> cells;
  const std::size_t at = anchor_position(html, anchor);
  if (at == std::string::npos) return cells;
  const std::size_t table_end = html.find("</table>", html.find("<table", at));
  for (std::size_t row = html.find("<tr", at); row < table_end; row = html.find("<tr", row + 1)) {
    const std::size_t row_end = std::min(html.find("</tr>", row), table_end);
    const std::size_t cell = html.rfind("<td", row_end);
    if (cell == std::string::npos || cell < row) continue;  // a row of headings
    const std::size_t from = html.find('>', cell) + 1;
    cells.push_back(text_of(html.substr(from, html.find("</td>", from) - from)));
  }
  return cells;
}

// The overview of notations shows one point, the Gauß-Krüger pair of its first row, in every
// notation as the program computes it from that pair, and what the rounded ggmmss.z pair of that
// point gives in decimal degrees when it is typed in.
TEST_F(HelpExamples, TheOverviewOfNotationsIsOnePointAsTheProgramComputesIt) {
  const core::Kartenparameter& k = core::KARTENPARAMETER;
  const std::vector<std::string> shown = last_cells(pages_.at("grundlagen.html"), "notationen");
  ASSERT_EQ(shown.size(), 7u);
  ASSERT_EQ(shown[0].size(), 15u) << shown[0];
  ASSERT_TRUE(core::BERECHNEN("GKRECHTS", shown[0].substr(0, 7), shown[0].substr(8)));
  EXPECT_EQ(shown, (std::vector<std::string>{pair(k.cGkRechts, k.cGkHoch), pair(k.cGeoLangGr, k.cGeoBreitGr),
                                             pair(k.cGeoLangDez, k.cGeoBreitDez), pair(k.cUtmOst, k.cUtmNord),
                                             trimmed(k.cUtmRef), trimmed(k.cOrtsId), trimmed(k.cBlattNummer1)}));
  const std::string packed_lang = k.cGeoLangGr, packed_breit = k.cGeoBreitGr;  // the computation clears k
  ASSERT_TRUE(core::BERECHNEN("GEOLANGGR", packed_lang, packed_breit));
  EXPECT_TRUE(shows("grundlagen.html", pair(k.cGeoLangDez, k.cGeoBreitDez)));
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
