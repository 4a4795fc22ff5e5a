#pragma once
// PRNDATEI: the printout of a text file (a control file, an output file, the map list): on page 1
// the title "BLATTIX - " + kind of file and the file's path, then the file's lines in a
// fixed-pitch font, page after page, each page ending with its number and two centred footer
// lines. Lines end at CR LF or LF; a last line without line end is printed, and a line wider
// than the page continues on the next printed line, broken at a blank where there is one
// (trailing blanks are not printed, so they never continue a line). A UTF-8 file is printed in
// its characters. The page that prints the last line is the last page, unless that line fills it:
// a file whose last line ends on a page's last body line gets one further page with only its
// number and the footer lines (a full page asks for the next one before it looks for a further
// line).

#include <functional>
#include <iosfwd>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/qt/print/printer.h"

namespace bx::batch {

// The lines of a text file as printed (CP1252), read as the batch reads a control file: split at
// CR LF or LF, a UTF-8 or UTF-16 file converted, a byte order mark left out.
std::vector<std::string> print_lines(const std::string& bytes);

// The piece of `line` that one printed line holds, from `column` on, at most `width` characters
// (width >= 1): a longer rest breaks at its last blank within the width, which is left out,
// or, without a blank, after `width` characters. The line's trailing blanks count as nothing:
// a rest of blanks is no further piece. `next` is where the next piece begins (the line's size
// after its last piece).
struct LinePiece {
  std::string text;
  std::size_t next = 0;
};
LinePiece line_piece(const std::string& line, std::size_t column, std::size_t width);

class PRNDATEI : public platform::Printer {
 public:
  // The job "BLATTIX-Datei" over an open file on the program's shared printing device oDrucker
  // (created for the default printer when missing); cTitel "Steuerdatei", "Ausgabedatei", ...;
  // cPfad the file's path. The caller keeps the file open while the job runs.
  PRNDATEI(std::istream& file, std::string cTitel, std::string cPfad);
  // The same job on a given device.
  PRNDATEI(std::istream& file, std::string cTitel, std::string cPfad, std::shared_ptr<platform::PrintingDevice> device);

  bool PrinterExpose(int nPage) override;
  // Written to a file, the printout is called after the kind of file it prints.
  std::string file_title() const override { return titel_; }

 protected:
  // A page printed again starts at the line (and the piece of it) where it first began.
  std::function<void()> page_start() override;

 private:
  // Not owned: the open file, which the caller (PRNDATEIFILE: its own base) keeps open while the
  // job lives.
  std::istream& file_;
  std::string titel_;
  std::string pfad_;
  std::vector<std::string> lines_;  // read on page 1
  std::size_t line_ = 0;            // the next line to print
  std::size_t column_ = 0;          // where the next piece of a wrapped line begins
};

namespace detail {
// Holds the file's bytes for the printout that reads them (a base, so it is read before the
// printout), read whole through the door: a pipe, device or folder in its place reads as nothing.
struct OpenFile {
  explicit OpenFile(const std::string& cPfad);
  std::istringstream stream;
};
}  // namespace detail

// PRNDATEI over a file it reads itself (the map list's printout). A file that cannot be read
// prints as an empty file: the caller checks that it opens first.
class PRNDATEIFILE : private detail::OpenFile, public PRNDATEI {
 public:
  PRNDATEIFILE(const std::string& cPfad, std::string cTitel, std::shared_ptr<platform::PrintingDevice> device);
};

}  // namespace bx::batch
