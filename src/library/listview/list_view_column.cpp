/*
 * Sizes a list-view column by measuring sample texts in the view's font and scaling them to the
 * column's character count. CALCULATENEWWIDTH asks a ListViewControl for text widths and hands the
 * pixel width back to it; TreeViewListControl answers both calls from a QTreeView.
 */
#include "library/listview/list_view_column.h"

#include <QFontMetrics>
#include <QTreeView>
#include <algorithm>
#include <string_view>

#include "platform/qt/qtext.h"

namespace bx::library {

namespace {

constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz ";
constexpr std::string_view kDigits = "1234567890";
constexpr long kLowerWeight = 5;
constexpr long kSampleChars = 172;  // 27 + 5 * 27 + 10
constexpr std::string_view kTextTypes = "CM";

}  // namespace

int TreeViewListControl::string_width(std::string_view text) const {
  return QFontMetrics(view_.font()).horizontalAdvance(platform::to_qstring(text));
}

void TreeViewListControl::set_column_width(int column, int pixels) { view_.setColumnWidth(column, pixels); }

long ListViewColumn::CALCULATENEWWIDTH(int nColumn, ListViewControl* oListView) {
  if (oListView == nullptr) {
    width_ = 0;
    return 0;
  }
  const long d = std::clamp(width_, 4, 50);
  const auto w = [&](std::string_view s) { return static_cast<long>(oListView->string_width(s)); };
  long r = 0;
  if (kTextTypes.find(field_spec_.val_type) != std::string_view::npos)
    r = d * (w(kUpper) + kLowerWeight * w(kLower) + w(kDigits)) / kSampleChars;
  else
    r = d * w(kDigits) / 10;
  const long c = w(caption_);
  // The wider of field and caption decides. A numeric field of 10 characters with digits 7 pixels
  // wide gives 10 * 70 / 10 = 70, so a 30-pixel caption leads to 90 and a 100-pixel one to 115.
  r = c > r ? c + 15 : r + 20;
  // The list view takes the width as a 16-bit value.
  oListView->set_column_width(nColumn - 1, static_cast<int>(r & 0xFFFF));
  width_ = static_cast<int>(d);
  return d;
}

}  // namespace bx::library
