#pragma once
// A list view of a table: one row per visible record and one column per field, captioned with
// the field's name in proper case and as wide as the field's length, type and caption ask for
// in the view's font. The view owns its font: a font change lays the columns out anew.

#include <QFont>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <string_view>

#include "platform/table/table.h"

namespace bx::library {

// First letter of every word upper case, the other letters lower case (CP1252); words are
// separated by anything that is neither a letter nor a digit.
std::string proper_case(std::string_view text);

class DATALISTVIEW2 : public QTreeWidget {
 public:
  explicit DATALISTVIEW2(QWidget* parent = nullptr);

  // Attaches a table (nullptr: none) and shows it; the table must outlive the attachment.
  void SERVER(platform::Table* server);
  platform::Table* SERVER() const { return server_; }
  // Rebuilds all columns from the attached table; without one nothing happens.
  void __AUTOLAYOUT();
  // Fills the rows with the table's visible records in its current order.
  void REFRESH();
  // Sets the font (nullptr: the system's GUI font); the same font object again changes nothing.
  // With lRescale the control's size follows the new font. Returns the font in use.
  const std::shared_ptr<const QFont>& FONT(std::shared_ptr<const QFont> oFont, bool lRescale = false);
  const std::shared_ptr<const QFont>& FONT() const { return _OFONT; }

 private:
  void rescale_to(const QFont& next);

  platform::Table* server_ = nullptr;  // not owned: the attached table, which its caller keeps while attached
  std::shared_ptr<const QFont> _OFONT;  // the font set by FONT; null: the system's GUI font
};

}  // namespace bx::library
