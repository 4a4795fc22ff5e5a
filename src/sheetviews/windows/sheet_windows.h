/*
 * Declares one final window class and one identity record per sheet drawing. A class adds nothing
 * to the frame but a constructor that takes the host, so a further window needs a record, a class
 * and a drawing.
 */
#pragma once
// The graphic windows of the sheet drawings, each the graphic window frame with its identity
// and its drawing.

#include "sheetviews/frame/graphic_window.h"

namespace bx::sheetviews {

// Only declared here and defined once in the source file, so that every user refers to the same
// object.
extern const GraphicWindowKind kBlattschnitt;
extern const GraphicWindowKind kVierblatt;
extern const GraphicWindowKind kNeunblatt;
extern const GraphicWindowKind kGrundkarten;
extern const GraphicWindowKind kBlattwerke;
extern const GraphicWindowKind kOrtschaften;
extern const GraphicWindowKind kUebersicht;

class DTABLATTSCHNITT final : public GraphicWindow {
 public:
  // Explicit, so that a host is not silently converted to a window.
  explicit DTABLATTSCHNITT(shell::ChildHost& host);
};

class DTAVIERBLATT final : public GraphicWindow {
 public:
  explicit DTAVIERBLATT(shell::ChildHost& host);
};

class DTANEUNBLATT final : public GraphicWindow {
 public:
  explicit DTANEUNBLATT(shell::ChildHost& host);
};

class DTAGRUNDKARTEN final : public GraphicWindow {
 public:
  explicit DTAGRUNDKARTEN(shell::ChildHost& host);
};

class DTABLATTWERKE final : public GraphicWindow {
 public:
  explicit DTABLATTWERKE(shell::ChildHost& host);
};

class DTAORTSCHAFTEN final : public GraphicWindow {
 public:
  explicit DTAORTSCHAFTEN(shell::ChildHost& host);
};

class DTAUEBERSICHT final : public GraphicWindow {
 public:
  explicit DTAUEBERSICHT(shell::ChildHost& host);
};

}  // namespace bx::sheetviews
