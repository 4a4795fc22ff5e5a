/*
 * Gives each sheet drawing its window. For every window there is one constant identity record and
 * one constructor, which passes the record and a newly made drawing to the graphic window frame.
 * Painting and clicks are therefore left to the frame and the drawing; the classes add no state or
 * methods of their own.
 */
#include "sheetviews/windows/sheet_windows.h"

#include "platform/text/cp1252.h"
#include "sheetviews/windows/blattschnitt.h"
#include "sheetviews/windows/blattwerke.h"
#include "sheetviews/windows/grundkarten.h"
#include "sheetviews/windows/neunblatt.h"
#include "sheetviews/windows/ortschaften.h"
#include "sheetviews/windows/uebersicht.h"
#include "sheetviews/windows/vierblatt.h"

namespace bx::sheetviews {

using namespace platform::literals;

// The records have external linkage only because the included header declares them extern; a const
// at namespace scope would otherwise be private to this file.
const GraphicWindowKind kBlattschnitt{"BLATTSCHNITT", "MENUE1_4_2", "BlattSchnitt", "Blattschnitt einer TK25",
                                      "a_blattschnitt", std::nullopt};
const GraphicWindowKind kVierblatt{"VIERBLATT", "MENUE1_4_3", "VierBlatt", "Zur Koordinate passende TK25",
                                   "a_vierblatt", std::nullopt};
const GraphicWindowKind kNeunblatt{"NEUNBLATT", "MENUE1_4_4", "NeunBlatt", "Benachbarte TK25", "a_neunblatt",
                                   std::nullopt};
const GraphicWindowKind kGrundkarten{"GRUNDKARTEN", "MENUE1_4_6", "GrundKarten", "Grundkarten", "a_grundkarten",
                                     std::nullopt};
const GraphicWindowKind kBlattwerke{"BLATTWERKE", "MENUE1_4_7", "BlattWerke", "Blattwerke", "a_blattwerke",
                                    std::nullopt};
const GraphicWindowKind kOrtschaften{"ORTSCHAFTEN", "MENUE1_4_5", "Ortschaften", "Ortschaften auf einer TK25",
                                     "a_ortschaften", std::nullopt};
// The one record with a placement; the others pass no value there. Its title goes through the
// Windows-1252 conversion because of the umlaut, while the other titles are plain ASCII.
const GraphicWindowKind kUebersicht{"UEBERSICHT",     "MENUE1_3_6",   "Uebersicht",
                                    "Übersicht Bundesrepublik Deutschland"_cp, "a_uebersicht",
                                    library::Placement{50, 50, 350, 350}};

// The drawing is made here and its ownership goes to the frame, so what a drawing remembers
// between paints, such as the last sheet rectangle of the overview map, is not shared between
// windows.
DTABLATTSCHNITT::DTABLATTSCHNITT(shell::ChildHost& host)
    : GraphicWindow(host, kBlattschnitt, std::make_unique<BlattschnittDrawing>()) {}
DTAVIERBLATT::DTAVIERBLATT(shell::ChildHost& host)
    : GraphicWindow(host, kVierblatt, std::make_unique<VierblattDrawing>()) {}
DTANEUNBLATT::DTANEUNBLATT(shell::ChildHost& host)
    : GraphicWindow(host, kNeunblatt, std::make_unique<NeunblattDrawing>()) {}
DTAGRUNDKARTEN::DTAGRUNDKARTEN(shell::ChildHost& host)
    : GraphicWindow(host, kGrundkarten, std::make_unique<GrundkartenDrawing>()) {}
DTABLATTWERKE::DTABLATTWERKE(shell::ChildHost& host)
    : GraphicWindow(host, kBlattwerke, std::make_unique<BlattwerkeDrawing>()) {}

DTAORTSCHAFTEN::DTAORTSCHAFTEN(shell::ChildHost& host)
    : GraphicWindow(host, kOrtschaften, std::make_unique<OrtschaftenDrawing>()) {}
DTAUEBERSICHT::DTAUEBERSICHT(shell::ChildHost& host)
    : GraphicWindow(host, kUebersicht, std::make_unique<UebersichtDrawing>()) {}

}  // namespace bx::sheetviews
