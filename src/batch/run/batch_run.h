#pragma once
// The batch run, SCHALTBERECHNEN of a batch window: checks that it can start, creates the output
// file and writes its head, saves the current position and admits main places only, then works
// through the control file line by line (events, cancel, status, read, classify, compute, write)
// and at the end restores the place filter and the position, closes both files and, unless it
// was cancelled or failed, hands the output file on. What differs between the geodata and the
// corner window (the value check, the head, the computation and record of an object, the wording
// of the line-length message) is the RunVariant.

#include <string>
#include <string_view>

#include "batch/control_file/line_classifier.h"
#include "batch/output/output_file.h"
#include "batch/run/run_host.h"
#include "batch/run/run_options.h"

namespace bx::batch {

class RunVariant {
 public:
  virtual ~RunVariant() = default;
  // The options as they stand now (read again for every line).
  virtual const RunOptions& options() const = 0;
  // Whether any value box is ticked.
  virtual bool any_value() const = 0;
  // The head of the output file, once after it was created; the variant also fixes here what
  // stays the same for the whole run.
  virtual void begin(OutputFile& out) = 0;
  // The run reads some lines ahead of the one it computes: each object read is shown here, with
  // the options as they stand, so that the variant may start on it; looked_ahead() follows a
  // group of them. object() still comes for every object in its turn.
  virtual void look_ahead(const ClassifiedLine& /*line*/, int /*number*/) {}
  virtual void looked_ahead() {}
  // Computes an object and writes its record (or, refused, its message when WEIT4 is ticked).
  virtual void object(const ClassifiedLine& line, int number, OutputFile& out) = 0;
  // Shows the message for a line that is too long.
  virtual void line_too_long(RunHost& host) = 0;
};

// The control-file and output-file names as the window's two fields hold them (CP1252).
struct RunFiles {
  std::string control;
  std::string output;
};

// How a run ended.
enum class RunOutcome {
  not_started,  // busy, or a check refused it: no file touched
  finished,     // end of the control file; the output file was handed on
  cancelled,    // a cancel request or a line that is too long; the output keeps what was written
  failed,       // reading the control file or writing the output failed; an existing output
                // file of that name is left as it was
};

class BatchRun {
 public:
  BatchRun(RunHost& host, RunVariant& variant) : host_(host), variant_(variant) {}

  // Runs the whole control file; returns when the run has ended.
  RunOutcome SCHALTBERECHNEN(const RunFiles& files);

  // The cancel request of the window's "Beenden": honoured before the next line.
  void cancel() { _LABBRUCH = true; }

 private:
  void refuse_start(bool as_error, std::string_view text);
  void write_line(const ClassifiedLine& line, int number, OutputFile& out);

  RunHost& host_;  // not owned: the window and the variant of the run, which outlive it
  RunVariant& variant_;
  bool _LABBRUCH = false;
};

}  // namespace bx::batch
