#pragma once
// What the window output offers: the data sheet of the current position (printing only), the
// main window and every open, visible and not minimised window of the kinds below, in this order,
// each with the base name of its picture file and the printout that suits it.

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/print/print_job.h"

namespace bx::sheetviews {

// The printouts: D the data sheet, G a graphic window redrawn on the printer, F the picture of
// any other window.
enum class Route { Datenblatt, Graphik, Fenster };

struct OutputEntry {
  std::string label;  // Windows-1252
  // None for the data sheet; null too once the window has gone (closed while the output let
  // events through).
  QPointer<QWidget> window;
  std::string stem;  // "blx_Blattschnitt"
  Route route = Route::Fenster;
};

// A window kind of the list with its file stem and printout.
struct OutputKind {
  // The texts are string literals: the table is static.
  std::string_view kind;
  std::string_view stem;
  Route route;
};
const std::array<OutputKind, 20>& output_kinds();

// Where the output finds its windows and the data-sheet printout.
struct OutputSources {
  QWidget* main_window = nullptr;  // not owned: the main window, which outlives the output dialog
  // The open window of a kind, null when none is open.
  std::function<QWidget*(std::string_view kind)> window;
  // The data-sheet printout; empty when no subsystem offers it (the entry is then not listed).
  shell::PrinterFactory data_sheet;
};

enum class OutputMode { Drucken = 0, Speichern = 1 };

// The entries in list order.
std::vector<OutputEntry> output_entries(OutputMode mode, const OutputSources& sources);

}  // namespace bx::sheetviews
