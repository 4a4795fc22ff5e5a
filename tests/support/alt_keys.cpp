/*
 * Collects the captions in a window that carry a mnemonic, then groups them by key to find those
 * used more than once. The grouping works only on the captions collected, so both functions agree
 * on which controls count. Results are texts, ready to be compared or printed by a test.
 */
#include "support/alt_keys.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QTabBar>
#include <QWidget>
#include <map>

namespace bx::test {

std::vector<QString> alt_key_captions(const QWidget& window) {
  std::vector<QString> found;
  const auto add = [&](const QWidget* w, const QString& caption) {
    // The search for children also descends into windows nested in this one, whose controls have
    // another window(). The argument must itself be a top-level window, or nothing matches.
    if (w->window() == &window && !QKeySequence::mnemonic(caption).isEmpty()) found.push_back(caption);
  };
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) add(w, button->text());
    // Without a buddy a label's mnemonic has no control to move the focus to.
    if (const auto* label = qobject_cast<const QLabel*>(w); label != nullptr && label->buddy() != nullptr)
      add(w, label->text());
    if (const auto* group = qobject_cast<const QGroupBox*>(w)) add(w, group->title());
    if (const auto* tabs = qobject_cast<const QTabBar*>(w))
      for (int i = 0; i < tabs->count(); ++i) add(w, tabs->tabText(i));
  }
  return found;
}

std::vector<std::string> shared_alt_keys(const QWidget& window) {
  // The map sorts the keys by their text, so the result's order of keys does not depend on the
  // order of the widgets.
  std::map<QString, std::vector<QString>> by_key;
  for (const QString& caption : alt_key_captions(window))
    by_key[QKeySequence::mnemonic(caption).toString()].push_back(caption);
  std::vector<std::string> shared;
  for (const auto& [key, captions] : by_key) {
    if (captions.size() < 2) continue;
    std::string said = key.toStdString() + ":";
    // Appended part by part: GCC 12's optimiser takes a text put before a string for an
    // overlapping copy (-Wrestrict).
    for (const QString& caption : captions) said.append(" ").append(caption.toStdString());
    shared.push_back(said);
  }
  return shared;
}

}  // namespace bx::test
