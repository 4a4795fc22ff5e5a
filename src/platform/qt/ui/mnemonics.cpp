#include "platform/qt/ui/mnemonics.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QTabBar>

#include <functional>
#include <vector>

namespace bx::platform {

namespace {

// Where the letter that `text` underlines stands, -1 for none.
qsizetype mnemonic_at(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return i + 1;
    ++i;  // "&&": a plain "&"
  }
  return -1;
}

// A text with a mnemonic, and how to give it another.
struct Carrier {
  QString text;
  std::function<void(const QString&)> set;
};

// The text underlining a letter of its own that `used` does not hold: the first letter of a word
// where one is free, else any free letter or digit; where none is free, the text underlines none
// (so that the letter acts for the carrier that has it).
QString with_free_letter(const QString& text, QSet<QChar>& used) {
  QString plain = text;
  if (const qsizetype at = mnemonic_at(text); at > 0) plain.remove(at - 1, 1);
  std::vector<qsizetype> word_starts, others;
  for (qsizetype i = 0; i < plain.size(); ++i) {
    if (plain[i] == u'&') {
      ++i;  // the second "&" of a plain "&"
      continue;
    }
    if (!plain[i].isLetterOrNumber()) continue;
    (i == 0 || !plain[i - 1].isLetterOrNumber() ? word_starts : others).push_back(i);
  }
  for (const auto& candidates : {word_starts, others})
    for (const qsizetype i : candidates)
      if (!used.contains(plain[i].toLower())) {
        used.insert(plain[i].toLower());
        return plain.insert(i, u'&');
      }
  return plain;
}

// Every carrier of a mnemonic in `window`, the buttons of its button boxes first.
std::vector<Carrier> carriers(QWidget& window) {
  std::vector<Carrier> found, later;
  const auto add = [&](QWidget* owner, const QString& text, std::function<void(const QString&)> set) {
    if (mnemonic_at(text) < 0) return;
    (qobject_cast<QDialogButtonBox*>(owner->parentWidget()) != nullptr ? found : later)
        .push_back({text, std::move(set)});
  };
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
    add(button, button->text(), [button](const QString& text) { button->setText(text); });
  for (QLabel* label : window.findChildren<QLabel*>())
    if (label->buddy() != nullptr) add(label, label->text(), [label](const QString& text) { label->setText(text); });
  for (QGroupBox* group : window.findChildren<QGroupBox*>())
    add(group, group->title(), [group](const QString& text) { group->setTitle(text); });
  for (QTabBar* tabs : window.findChildren<QTabBar*>())
    for (int i = 0; i < tabs->count(); ++i)
      add(tabs, tabs->tabText(i), [tabs, i](const QString& text) { tabs->setTabText(i, text); });
  found.insert(found.end(), later.begin(), later.end());
  return found;
}

}  // namespace

QChar mnemonic_of(const QString& text) {
  const qsizetype at = mnemonic_at(text);
  return at < 0 ? QChar() : text[at].toLower();
}

void unique_mnemonics(QWidget& window) {
  std::vector<Carrier> all = carriers(window);
  QSet<QChar> used;
  std::vector<const Carrier*> clashing;
  for (const Carrier& c : all) {
    const QChar letter = mnemonic_of(c.text);
    if (used.contains(letter))
      clashing.push_back(&c);
    else
      used.insert(letter);
  }
  for (const Carrier* c : clashing) c->set(with_free_letter(c->text, used));
}

}  // namespace bx::platform
