#pragma once
// The canvas windows of the application: the main window's base GTOPAPPWINDOW (a top-level
// window) and the graphic windows' base GCHILDAPPWINDOW (a child window of the main window).
// Both paint only while visible and not minimised, and refresh every visible child control after
// a full repaint.

#include <QWidget>

#include "library/windows/canvas_widget.h"

namespace bx::library {

class GTOPAPPWINDOW : public CanvasWidget<QWidget> {
 public:
  explicit GTOPAPPWINDOW(QWidget* owner = nullptr) : CanvasWidget<QWidget>(owner, Qt::Window) {}
};

class GCHILDAPPWINDOW : public CanvasWidget<QWidget> {
 public:
  explicit GCHILDAPPWINDOW(QWidget* owner = nullptr) : CanvasWidget<QWidget>(owner) {}
};

}  // namespace bx::library
