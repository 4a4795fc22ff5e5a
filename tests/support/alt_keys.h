#pragma once
// The Alt keys of a window as a user meets them: every control that underlines a letter of its
// caption, and the keys that two controls share (Alt with such a key only moves the focus).

#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace bx::test {

// The captions of the controls of `window` that underline a letter: its buttons, labels with a
// buddy, group boxes and tabs, shown or not, and none of another window inside it.
std::vector<QString> alt_key_captions(const QWidget& window);

// The Alt keys that two or more controls of `window` share: "Alt+S: &Schriftart &Schriftsystem".
std::vector<std::string> shared_alt_keys(const QWidget& window);

}  // namespace bx::test
