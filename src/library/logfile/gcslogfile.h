#pragma once
// A text log file: opens or creates one file, appends entries (optionally stamped with date and
// time, optionally ended with CR LF) and reads it back line by line. An entry that cannot be
// written in full stays pending and goes out in front of the next one; the file never keeps a
// part of it.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace bx::library {

class GCSLOGFILE {
 public:
  // Local date and time for the stamps; tests put a fixed moment in.
  using StampSource = std::function<std::tm()>;

  // INIT: opens the file (append) or creates it, emptying an existing one (no append). The
  // object is usable either way; ISOPEN tells whether the file is open. LASTERROR holds the
  // system's error code as it stood before, or the code of the failed open (EINVAL or EISDIR
  // where no regular file stands in its place). The name (CP1252) goes through the door
  // (platform/sys/door.h).
  explicit GCSLOGFILE(std::string cFile = "Test.log", bool lCrLf = true, bool lDate = false, bool lTime = false,
                      bool lAppend = true, std::uint32_t nLineLength = 256);
  ~GCSLOGFILE();  // releases the handle; pending text is written only by CLOSE
  GCSLOGFILE(const GCSLOGFILE&) = delete;
  GCSLOGFILE& operator=(const GCSLOGFILE&) = delete;

  const std::string& BUFFER() const { return _CBUFFER; }
  bool ISOPEN() const { return _LOPEN; }
  std::uint32_t LASTERROR() const { return _NLASTERROR; }
  const std::string& FILENAME() const { return _CFILENAME; }

  // Writes pending text out once, commits and closes. FALSE (and still open) when the pending
  // text fails; FALSE (closed) when its flush to disk or the close fails.
  bool CLOSE();
  // Lines from the current position to the end; the position is left at the end.
  long LINECOUNT();
  // The next line without its line end, at most the line length in characters; the rest of a
  // longer line comes with the next call (a line of exactly that length leaves nothing behind).
  std::string READLINE();
  void GOTOP();
  void GOBOTTOM();
  bool EOF_() const;
  // Length of the file in bytes (-1 without a file); the position is left at the end.
  long long SIZE();
  // Moves the position (origin 0 start, 1 current, 2 end); TRUE when it is not at the end then.
  bool SEEK(long long nOffset, int nOrigin = 1);
  // Appends one entry: pending text, date stamp, time stamp, the text, CR LF.
  bool WRITE(std::string_view cText = "");
  // Appends the text and CR LF, without stamps.
  bool WRITELINE(std::string_view cText = "");

  void set_stamp_source(StampSource source) { stamps_ = std::move(source); }

 private:
  // Appends bytes at the end of the file, all of them or none (a short write is cut off again).
  bool append(std::string_view bytes);
  std::string read_line(std::size_t limit);
  void record_error(int code) { _NLASTERROR = static_cast<std::uint32_t>(code); }

  int _PFILE = -1;  // -1: no file (open failed, or closed)
  std::string _CBUFFER;
  bool _LCRLF;
  bool _LDATE;
  bool _LTIME;
  bool _LOPEN = false;
  std::uint32_t _NLASTERROR = 0;
  std::string _CFILENAME;
  std::uint32_t _NLINELENGTH;
  StampSource stamps_;
};

}  // namespace bx::library
