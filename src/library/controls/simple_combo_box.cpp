#include "library/controls/simple_combo_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace bx::library {

SimpleComboBox::SimpleComboBox(QWidget* parent) : QListWidget(parent), edit_(new QLineEdit(this)) {
  setSortingEnabled(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setFocusProxy(edit_);
  edit_->installEventFilter(this);
  QObject::connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) { follow_typing(text); });
  QObject::connect(this, &QListWidget::itemSelectionChanged, this, [this] { show_current_entry(); });
  place_edit_line();
}

void SimpleComboBox::resizeEvent(QResizeEvent* e) {
  QListWidget::resizeEvent(e);
  place_edit_line();
}

void SimpleComboBox::changeEvent(QEvent* e) {
  QListWidget::changeEvent(e);
  if (e->type() == QEvent::FontChange) place_edit_line();
}

// The edit line takes the upper part of the frame; the entries lie below it.
void SimpleComboBox::place_edit_line() {
  const int height = edit_->sizeHint().height();
  const int frame = frameWidth();
  setViewportMargins(0, height, 0, 0);
  edit_->setGeometry(frame, frame, width() - 2 * frame, height);
}

void SimpleComboBox::follow_typing(const QString& text) {
  int found = -1;
  for (int row = 0; !text.isEmpty() && row < count(); ++row)
    if (item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
      found = row;
      break;
    }
  typing_ = true;
  if (found >= 0) {
    setCurrentRow(found);
    scrollToItem(item(found), QAbstractItemView::PositionAtTop);
  } else {
    clearSelection();
    setCurrentRow(-1);
  }
  typing_ = false;
}

// A chosen entry shows in the edit line, all of it selected, so that typing replaces it.
void SimpleComboBox::show_current_entry() {
  if (typing_) return;
  const QList<QListWidgetItem*> chosen = selectedItems();
  if (chosen.isEmpty()) return;
  edit_->setText(chosen.front()->text());
  edit_->selectAll();
}

bool SimpleComboBox::eventFilter(QObject* watched, QEvent* e) {
  if (watched == edit_ && e->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(e)->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // The list moves its choice, or activates the chosen entry; what it leaves goes on to the
        // window as from the list itself.
        QApplication::sendEvent(this, e);
        return true;
      default: break;
    }
  }
  return QListWidget::eventFilter(watched, e);
}

}  // namespace bx::library
