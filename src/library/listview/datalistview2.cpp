/*
 * Shows a table in a tree widget, with a column for each field and a row for each record. SERVER
 * and FONT both run __AUTOLAYOUT, which rebuilds the columns, and then REFRESH, which fills the
 * rows; the order matters because __AUTOLAYOUT clears the view. The table is held as a plain
 * pointer, so it must stay alive while it is set here.
 */
#include "library/listview/datalistview2.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHeaderView>
#include <cmath>

#include "library/listview/list_view_column.h"
#include "platform/qt/qtext.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::library {

// Capitalises the start of each run of letters and digits and lowers the rest: "FIRST_NAME2"
// becomes "First_Name2". A leading digit uses up the word start, so "2ND" becomes "2nd".
std::string proper_case(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool word_start = true;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const bool in_word = platform::cp1252_is_alpha(c) || platform::cp1252_is_digit(c);
    out.push_back(static_cast<char>(!in_word ? c : word_start ? platform::cp1252_upper(c) : platform::cp1252_lower(c)));
    word_start = !in_word;
  }
  return out;
}

DATALISTVIEW2::DATALISTVIEW2(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
}

void DATALISTVIEW2::SERVER(platform::Table* server) {
  server_ = server;
  __AUTOLAYOUT();
  REFRESH();
}

void DATALISTVIEW2::__AUTOLAYOUT() {
  if (server_ == nullptr || !server_->used()) return;
  setUpdatesEnabled(false);
  clear();
  setColumnCount(0);
  const auto& fields = server_->dbf().fields();
  QStringList captions;
  std::vector<ListViewColumn> columns;
  for (const platform::DbfField& field : fields) {
    columns.emplace_back(FieldSpec{field.type, field.length}, proper_case(field.name));
    captions << platform::to_qstring(columns.back().caption());
  }
  setColumnCount(static_cast<int>(columns.size()));
  setHeaderLabels(captions);
  TreeViewListControl control(*this);
  for (std::size_t n = 0; n < columns.size(); ++n) columns[n].CALCULATENEWWIDTH(static_cast<int>(n + 1), &control);
  setUpdatesEnabled(true);
}

// Moves the table's own record position: the walk starts at the top and leaves the table at eof.
void DATALISTVIEW2::REFRESH() {
  clear();
  if (server_ == nullptr || !server_->used()) return;
  const std::size_t count = server_->field_count();
  QList<QTreeWidgetItem*> rows;
  for (server_->go_top(); !server_->eof(); server_->skip()) {
    auto* row = new QTreeWidgetItem;  // owned by the view once inserted below
    // Fields count from 1, tree columns from 0: field 1 fills column 0.
    for (std::size_t n = 1; n <= count; ++n)
      row->setText(static_cast<int>(n - 1), platform::to_qstring(platform::r_trim(server_->get(n))));
    rows << row;
  }
  addTopLevelItems(rows);
}

// Must run before setFont, since font() supplies the old metrics: an average character width
// growing from 6 to 9 widens a 200 pixel view to 300.
void DATALISTVIEW2::rescale_to(const QFont& next) {
  const QFontMetricsF before(font());
  const QFontMetricsF after(next);
  const double sx = after.averageCharWidth() / before.averageCharWidth();
  const double sy = after.height() / before.height();
  resize(static_cast<int>(std::lround(width() * sx)), static_cast<int>(std::lround(height() * sy)));
}

const std::shared_ptr<const QFont>& DATALISTVIEW2::FONT(std::shared_ptr<const QFont> oFont, bool lRescale) {
  // Compares pointers, not font contents: passing the same object again changes nothing. A null
  // pointer replacing a font brings back the system font.
  if (oFont == _OFONT) return _OFONT;
  _OFONT = std::move(oFont);
  const QFont next = _OFONT ? *_OFONT : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  if (lRescale) rescale_to(next);
  setFont(next);
  __AUTOLAYOUT();
  if (server_ != nullptr) REFRESH();
  return _OFONT;
}

}  // namespace bx::library
