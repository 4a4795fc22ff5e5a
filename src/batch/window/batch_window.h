#pragma once
// The two batch windows, DTADATEIPARAGEO (geodata) and DTADATEIPARAECK (sheet corners): one
// frame for both, the differences in one table (BatchKind). A window holds the options of its
// listing, remembered in its INI key Schalter, the names of the control file and of the output
// file derived from it, and runs the batch over the control file with its own run variant.
//
// During a run the window stays usable: "Beenden" asks the run to stop before its next line, and
// closing the window by any other way (its close box, the main window's close commands) turns into
// the same cancel: the window closes once the run has restored the position and the filter and
// closed its files.

#include <QCloseEvent>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/editors/batch_file_window.h"
#include "batch/run/batch_run.h"
#include "batch/run/event_pump.h"
#include "batch/window/batch_form.h"
#include "batch/window/batch_host.h"
#include "shell/frame/working_window.h"

class QAbstractButton;

namespace bx::batch {

// What differs between the two batch windows.
struct BatchKind {
  shell::WindowFrame frame;           // kind name, menu item, INI section, help topic
  // The texts are string literals: the table is static.
  std::string_view caption;           // UTF-8
  const BatchFormDef& (*form)();
  std::vector<std::string_view> schalter;  // the option controls in Schalter order, formats last
};

const BatchKind& dateiparageo_kind();
const BatchKind& dateiparaeck_kind();

class BatchWindow : public shell::FormWorkingWindow<BatchFormUI>, public RunHost, public BatchFileWindow {
 public:
  ~BatchWindow() override;

  void SCHALTOEFFNEN();
  void SCHALTBERECHNEN();
  void SCHALTBEENDEN();
  void SCHALTHILFE() { HILHANDBUCHSENSITIV(); }
  void SCHALTDRUCKEN();
  // Makes cDatei the control file and derives the output file.
  void UPDATESTEUER(const std::string& cDatei) override;

  void PROFILLADEN() override;
  void PROFILSICHERN() override;
  // Refuses while the window's run is active and turns the close into a cancel.
  bool QUERYCLOSE() override;
  // True from such a refused close until the run is over and the window closes.
  bool CLOSEAFTERWORK() const override { return close_after_run_; }

  // The current control file and its output file (CP1252; read by the editors).
  const std::string& _CSTEUERDATEI() const override { return steuerdatei_; }
  const std::string& _CAUSGABEDATEI() const override { return ausgabedatei_; }
  // The state of an option control of the Schalter list.
  bool schalter(std::string_view name) const;
  std::string status_text() const;

  // ---- RunHost ----
  void hint(std::string_view text) override { host_.hint(text); }
  void error(std::string_view text) override { host_.error(text); }
  void status(std::string_view text) override { status_.assign(text); }
  void process_events() override;
  void open_output(const std::string& path) override;

 protected:
  BatchWindow(BatchHost& host, const BatchKind& kind);
  BatchWindow(BatchHost& host, const BatchKind&& kind) = delete;  // the kind is kept
  // The run's variant for this window, reading the window's options.
  virtual std::unique_ptr<RunVariant> make_variant() = 0;
  // A value check box WERTn changed.
  virtual void value_changed(int n, bool on) = 0;
  // The list of option controls, then the frame's references.
  void release() override;
  // A window ended during its run cancels the run and goes once it is over.
  void delete_later() override;
  // The further outputs and the format, kept current while the user changes them.
  virtual RunOptions& run_options() = 0;

 private:
  void option_changed(std::string_view name, bool on);
  void set_status(std::string_view text);
  QAbstractButton* button(std::string_view name) const;

  BatchHost& host_;  // not owned: the shell that hosts the window outlives it
  const BatchKind& kind_;  // one of the two static kinds (dateiparageo_kind, dateiparaeck_kind)
  // The option controls in Schalter order: check boxes, then the three format radio buttons.
  std::vector<QAbstractButton*> _ASCHALTER;
  std::string steuerdatei_, ausgabedatei_;
  std::string status_;
  // Not owned: the run in progress, on the stack of the compute handler; null after it.
  BatchRun* run_ = nullptr;
  EventPump pump_;
  bool close_after_run_ = false;
};

// The output file that belongs to a control file: same folder and base name, extension ".bxa".
std::string output_name(std::string_view control);

}  // namespace bx::batch
