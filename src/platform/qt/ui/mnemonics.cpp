#include "platform/qt/ui/mnemonics.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QTimer>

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

// The captions of the window's carriers, in the order the rule takes them.
std::vector<QString> caption_texts(QWidget& window) {
  std::vector<QString> texts;
  for (const Carrier& c : carriers(window)) texts.push_back(c.text);
  return texts;
}

// Keeps the rule's keys on its window (its Qt child, which the window destroys): it looks again
// where a caption may have changed (a control of the window painted anew) and before an Alt key
// of the window takes effect (Qt looks the key up after the focus widget's ShortcutOverride).
class MnemonicKeeper final : public QObject {
 public:
  explicit MnemonicKeeper(QWidget& window) : QObject(&window), window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~MnemonicKeeper() override { QCoreApplication::instance()->removeEventFilter(this); }
  MnemonicKeeper(const MnemonicKeeper&) = delete;
  MnemonicKeeper& operator=(const MnemonicKeeper&) = delete;

  static MnemonicKeeper& of(QWidget& window) {
    for (QObject* child : window.children())
      if (auto* keeper = dynamic_cast<MnemonicKeeper*>(child)) return *keeper;
    return *new MnemonicKeeper(window);  // owned by the window
  }

  void apply() {
    unique_mnemonics(window_);
    given_ = caption_texts(window_);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Paint && type != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != &window_) return false;
    if (type == QEvent::ShortcutOverride) {
      if ((static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier) != 0) keep();
    } else if (!pending_) {
      // Not while a control paints: its caption is set again once the paint is done.
      pending_ = true;
      QTimer::singleShot(0, this, [this] {
        pending_ = false;
        keep();
      });
    }
    return false;
  }

 private:
  void keep() {
    if (caption_texts(window_) != given_) apply();
  }

  QWidget& window_;  // the window whose child this is: it outlives this keeper
  std::vector<QString> given_;
  bool pending_ = false;
};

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

void keep_unique_mnemonics(QWidget& window) { MnemonicKeeper::of(window).apply(); }

}  // namespace bx::platform
