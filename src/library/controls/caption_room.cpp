/*
 * Works out how wide a button must be for its caption, by measuring the text as it is displayed
 * and asking the button's style how much room it leaves for it.
 */
#include "library/controls/caption_room.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace bx::library {

QString shown_caption(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // The character after an ampersand is taken as it stands: "&File" gives "File" and "A && B"
    // gives "A & B". An ampersand at the very end is kept.
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

int caption_width(const QAbstractButton& button) {
  return QFontMetrics(button.font()).horizontalAdvance(shown_caption(button.text()));
}

QRect caption_room(const QAbstractButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  // Buttons that are neither check boxes nor radio buttons are measured as push buttons.
  QStyle::SubElement element = QStyle::SE_PushButtonContents;
  if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
    if (push->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    if (push->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
  } else if (qobject_cast<const QCheckBox*>(&button) != nullptr) {
    element = QStyle::SE_CheckBoxContents;
  } else if (qobject_cast<const QRadioButton*>(&button) != nullptr) {
    element = QStyle::SE_RadioButtonContents;
  }
  return button.style()->subElementRect(element, &option, &button);
}

int width_for_caption(const QPushButton& button) {
  // Width minus room is what the style itself takes up: a button 100 wide with a room of 90 needs
  // 130 for a caption of 120.
  return button.width() - caption_room(button).width() + caption_width(button);
}

}  // namespace bx::library
