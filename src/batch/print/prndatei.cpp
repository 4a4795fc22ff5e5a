#include "batch/print/prndatei.h"

#include <algorithm>
#include <istream>
#include <sstream>
#include <string_view>
#include <utility>

#include "batch/control_file/text_encoding.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/fs_path.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"
#include "shell/print/page_text.h"
#include "shell/print/print_job.h"

namespace bx::batch {

std::vector<std::string> print_lines(const std::string& bytes) {
  // Read as a control file is read: the encoding decided once, each line in Windows-1252.
  EncodingGuess guess;
  guess.feed(bytes);
  const ControlFileEncoding encoding = guess.encoding();
  std::string_view text = std::string_view(bytes).substr(guess.text_start());
  std::vector<std::string> lines;
  while (const auto end = find_line_end(text, encoding)) {
    lines.push_back(line_to_cp1252(text.substr(0, end->length), encoding));
    text.remove_prefix(end->next);
  }
  // The last line is printed also without its line end.
  if (!text.empty()) lines.push_back(line_to_cp1252(text, encoding));
  return lines;
}

LinePiece line_piece(const std::string& line, std::size_t column, std::size_t width) {
  // The line ends at its last non-blank: trailing blanks never make a further printed line.
  const std::size_t end = platform::r_trim_view(line).size();
  if (column >= end) return {{}, line.size()};
  if (end - column <= width) return {line.substr(column, end - column), line.size()};
  const std::size_t blank = line.rfind(' ', column + width);
  if (blank != std::string::npos && blank > column) return {line.substr(column, blank - column), blank + 1};
  return {line.substr(column, width), column + width};
}

PRNDATEI::PRNDATEI(std::istream& file, std::string cTitel, std::string cPfad)
    : PRNDATEI(file, std::move(cTitel), std::move(cPfad), shell::shared_printing_device()) {}

PRNDATEI::PRNDATEI(std::istream& file, std::string cTitel, std::string cPfad,
                   std::shared_ptr<platform::PrintingDevice> device)
    : Printer("BLATTIX-Datei", std::move(device)), file_(file), titel_(std::move(cTitel)), pfad_(std::move(cPfad)) {}

bool PRNDATEI::PrinterExpose(int nPage) {
  const QSize area = CanvasArea();
  const int h = area.height();
  const shell::TextPage g = shell::text_page(area.width(), h, device().orientation == 2);
  const int f = g.zeilenhoehe;
  const auto centred = [&](const std::string& text, int y, const QFont& font) {
    shell::print_centred(*this, text, g.rand_h, g.breite, y, h, font);
  };

  int y = g.y1 + f;
  if (nPage == 1) {
    file_.clear();
    file_.seekg(0, std::ios::beg);
    // Copied through the stream buffer as a whole: GCC 12's optimiser takes the inlined
    // character-by-character iterator copy for a possible null pointer dereference.
    std::ostringstream whole;
    whole << file_.rdbuf();
    const std::string bytes = std::move(whole).str();
    // An empty file prints nothing, not even a footer.
    if (bytes.empty()) return false;
    lines_ = print_lines(bytes);
    line_ = 0;
    column_ = 0;
    y -= f;
    centred("BLATTIX - " + titel_, y, platform::PrinterFont(13, true));
    y -= 2 * f;
    centred("Dateipfad: " + pfad_, y, platform::PrinterFont(10, false));
    y -= 2 * f;
  }
  y -= 2 * f;

  const QFont body = platform::PrinterFont(1, false);
  // The body font is fixed-pitch: a line wider than the page goes on in pieces of this many.
  const int glyph = std::max(1, TextWidth("0", body));
  const auto per_line = static_cast<std::size_t>(std::max(1, g.breite / glyph));
  // A page answers that another follows until it runs out of lines itself: a file whose last line
  // ends exactly on a page's last body line gets one further page with only its number and footer.
  bool more = true;
  while (y >= g.rand_v + 2 * f) {
    if (line_ >= lines_.size()) {
      more = false;
      break;
    }
    const std::string& line = lines_[line_];
    // Positions count upward from the lower edge; the device counts downward from the upper one.
    const LinePiece piece = line_piece(line, column_, per_line);
    TextPrint(piece.text, g.rand_h, h - y, body);
    y -= f;
    column_ = piece.next;
    if (column_ >= line.size()) {
      ++line_;
      column_ = 0;
    }
  }

  centred("Seite " + std::to_string(nPage), g.rand_v - f, platform::PrinterFont(9, true));
  shell::print_window_footer(*this, g.rand_h, g.breite, h);
  return more;
}

std::function<void()> PRNDATEI::page_start() {
  return [this, line = line_, column = column_] {
    line_ = line;
    column_ = column;
  };
}

detail::OpenFile::OpenFile(const std::string& cPfad) {
  std::string bytes;
  if (platform::read_file(platform::fs_path(cPfad), bytes)) stream.str(std::move(bytes));
}

PRNDATEIFILE::PRNDATEIFILE(const std::string& cPfad, std::string cTitel, std::shared_ptr<platform::PrintingDevice> device)
    : OpenFile(cPfad), PRNDATEI(stream, std::move(cTitel), cPfad, std::move(device)) {}

}  // namespace bx::batch
