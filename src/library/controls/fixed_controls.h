#pragma once
// Fixed controls of the forms: a fixed text (label) and a fixed image. Both are labels to Qt; the
// image has a class of its own because the form windows treat images apart from texts.

#include <QLabel>

namespace bx::library {

class FixedImage : public QLabel {
 public:
  using QLabel::QLabel;
};

}  // namespace bx::library
