#pragma once
// The simple combo box: an edit line over a list that is always open. The list is the control
// itself (its entries, current row and selection); the edit line sits in the frame above the
// entries. Choosing an entry in the list puts its text into the edit line; typing into the edit
// line chooses the first entry that begins with the typed text, regardless of case, or none when
// no entry does. The arrow and page keys in the edit line move through the list, and Return
// there activates the chosen entry. The control's focus goes to its edit line.

#include <QListWidget>

class QLineEdit;

namespace bx::library {

class SimpleComboBox : public QListWidget {
 public:
  explicit SimpleComboBox(QWidget* parent = nullptr);

  QLineEdit& edit_line() const { return *edit_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void place_edit_line();
  void follow_typing(const QString& text);
  void show_current_entry();

  QLineEdit* edit_;  // owned by the control
  bool typing_ = false;
};

}  // namespace bx::library
