/*
 * Builds a snapshot of what can be printed or saved at the moment of the call. A fixed table gives
 * each window kind its file stem and printout, the caller's lookup turns a kind into its open
 * window, and the table's order becomes the list order. Entries watch their windows through a
 * QPointer, so one that closes after the call leaves a null pointer behind, not a dangling one.
 */
#include "sheetviews/output/output_entries.h"

#include "platform/qt/qtext.h"
#include "shell/globals.h"

namespace bx::sheetviews {

const std::array<OutputKind, 20>& output_kinds() {
  static const std::array<OutputKind, 20> kinds{{
      {"WEITERETK25", "blx_WeitereTK25", Route::Fenster},
      {"BLATTSCHNITT", "blx_Blattschnitt", Route::Graphik},
      {"VIERBLATT", "blx_VierBlatt", Route::Graphik},
      {"NEUNBLATT", "blx_NeunBlatt", Route::Graphik},
      {"ORTSCHAFTEN", "blx_Ortschaften", Route::Graphik},
      {"GRUNDKARTEN", "blx_Grundkarten", Route::Graphik},
      {"BLATTWERKE", "blx_Blattwerke", Route::Graphik},
      {"UEBERSICHT", "blx_Uebersicht", Route::Graphik},
      {"TK25LISTELAND", "blx_Tk25ListeLand", Route::Fenster},
      {"TK25LISTEREGBEZ", "blx_Tk25ListeRegBez", Route::Fenster},
      {"TK25LISTEKREIS", "blx_Tk25ListeKreis", Route::Fenster},
      {"ORTSLISTELAND", "blx_OrtsListeLand", Route::Fenster},
      {"ORTSLISTEREGBEZ", "blx_OrtsListeRegBez", Route::Fenster},
      {"ORTSLISTEKREIS", "blx_OrtsListeKreis", Route::Fenster},
      {"DATEIPARAGEO", "blx_Format", Route::Fenster},
      {"DATEIPARAECK", "blx_Box", Route::Fenster},
      {"AUSGABE", "blx_Ausgabe", Route::Fenster},
      {"STEUER", "blx_Steuer", Route::Fenster},
      {"ECKKOORD", "blx_Eckkoord", Route::Fenster},
      {"ANSCHRIFT", "blx_Anschrift", Route::Fenster},
  }};
  return kinds;
}

std::vector<OutputEntry> output_entries(OutputMode mode, const OutputSources& sources) {
  const std::string program = shell::cProgName + " " + shell::cVersion + " ";
  std::vector<OutputEntry> entries;
  // An empty factory tests false. The entry carries no window, which users of the list must allow
  // for.
  if (mode == OutputMode::Drucken && sources.data_sheet)
    entries.push_back({program + "Datenblatt", nullptr, "blx_Datenblatt", Route::Datenblatt});
  if (sources.main_window != nullptr)
    entries.push_back({program + "Hauptfenster", sources.main_window, "blx_HauptFenster", Route::Fenster});
  // Calling an empty std::function would throw, so without a lookup the list ends with the entries
  // made so far.
  if (!sources.window) return entries;
  for (const OutputKind& k : output_kinds()) {
    QWidget* w = sources.window(k.kind);
    // The null test has to stay ahead of the calls on w, since a kind without an open window
    // yields null.
    if (w == nullptr || !w->isVisible() || w->isMinimized()) continue;
    entries.push_back({platform::from_qstring(w->windowTitle()), w, std::string(k.stem), k.route});
  }
  return entries;
}

}  // namespace bx::sheetviews
