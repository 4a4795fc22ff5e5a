#include "platform/qt/ui/mnemonics.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>

#include <functional>
#include <vector>

#include "platform/qt/ui/hot_keys.h"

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

// Every carrier of a mnemonic in `window` (none of another window inside it), the buttons of its
// button boxes first.
std::vector<Carrier> carriers(QWidget& window) {
  std::vector<Carrier> found, later;
  const auto add = [&](QWidget* owner, const QString& text, std::function<void(const QString&)> set) {
    if (owner->window() != &window || mnemonic_at(text) < 0) return;
    (qobject_cast<QDialogButtonBox*>(owner->parentWidget()) != nullptr ? found : later)
        .push_back({text, std::move(set)});
  };
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
      add(button, button->text(), [button](const QString& text) { button->setText(text); });
    else if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && label->buddy() != nullptr)
      add(label, label->text(), [label](const QString& text) { label->setText(text); });
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
      add(group, group->title(), [group](const QString& text) { group->setTitle(text); });
    else if (auto* tabs = qobject_cast<QTabBar*>(widget))
      for (int i = 0; i < tabs->count(); ++i)
        add(tabs, tabs->tabText(i), [tabs, i](const QString& text) { tabs->setTabText(i, text); });
  }
  found.insert(found.end(), later.begin(), later.end());
  return found;
}

// The caption of `text` without its mnemonic ("&&" stays).
QString without_mnemonic(const QString& text) {
  QString plain = text;
  if (const qsizetype at = mnemonic_at(text); at > 0) plain.remove(at - 1, 1);
  return plain;
}

// A caption's characters as the rule sees them: letters and digits lower-cased, anything else 0.
HotKeyCaption rule_caption(const QString& plain) {
  HotKeyCaption caption;
  for (const QChar c : plain) caption.keys.push_back(c.isLetterOrNumber() ? c.toLower().unicode() : 0);
  return caption;
}

}  // namespace

QChar mnemonic_of(const QString& text) {
  const qsizetype at = mnemonic_at(text);
  return at < 0 ? QChar() : text[at].toLower();
}

void unique_mnemonics(QWidget& window) {
  const std::vector<Carrier> all = carriers(window);
  std::vector<QString> plain;
  std::vector<HotKeyCaption> captions;
  for (const Carrier& c : all) {
    plain.push_back(without_mnemonic(c.text));
    captions.push_back(rule_caption(plain.back()));
  }
  settle_hot_keys(captions);
  for (std::size_t i = 0; i < all.size(); ++i) {
    QString text = plain[i];
    if (captions[i].key) text.insert(static_cast<qsizetype>(*captions[i].key), u'&');
    if (text != all[i].text) all[i].set(text);
  }
}

}  // namespace bx::platform
