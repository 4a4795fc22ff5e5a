#pragma once
// What a user sees of a form, checked in the fonts and style the program uses: every caption
// whole in the room its control leaves for it (push buttons, check boxes, radio buttons, labels,
// the library's shaped buttons and group boxes), no control on a line or the caption of a group
// box's frame, and no Alt key that two controls share. Each fault is one text that names the
// control and the measures (or the controls and their key).

#include <string>
#include <vector>

class QWidget;

namespace bx::test {

std::vector<std::string> form_faults(const QWidget& form);

}  // namespace bx::test
