#pragma once
// A column of a data list view: its width in characters, the type of the field it shows and its
// caption. CALCULATENEWWIDTH sets the column's pixel width in the list view from these.

#include <string>
#include <string_view>

class QTreeView;

namespace bx::library {

// What a list-view control offers the column: string widths in its font and column widths.
class ListViewControl {
 public:
  virtual ~ListViewControl() = default;
  // Pixel width of a CP1252 text in the list view's font.
  virtual int string_width(std::string_view text) const = 0;
  // column counts from 0.
  virtual void set_column_width(int column, int pixels) = 0;
};

// A QTreeView (a QTreeWidget included) as list-view control.
class TreeViewListControl final : public ListViewControl {
 public:
  explicit TreeViewListControl(QTreeView& view) : view_(view) {}
  int string_width(std::string_view text) const override;
  void set_column_width(int column, int pixels) override;

 private:
  QTreeView& view_;  // not owned: the list view whose columns these are; it outlives them
};

struct FieldSpec {
  char val_type = 'C';  // C character, M memo, N numeric, D date, L logic
  int length = 10;
};

class ListViewColumn {
 public:
  ListViewColumn(FieldSpec spec, std::string caption)
      : field_spec_(spec), caption_(std::move(caption)), width_(spec.length) {}

  // Width in characters, clamped to 4..50, measured and sent to the list view as the pixel
  // width of column nColumn (counted from 1). Without a list view the width becomes 0.
  long CALCULATENEWWIDTH(int nColumn, ListViewControl* oListView);

  int width() const { return width_; }
  void set_width(int chars) { width_ = chars; }
  const FieldSpec& field_spec() const { return field_spec_; }
  const std::string& caption() const { return caption_; }

 private:
  FieldSpec field_spec_;
  std::string caption_;  // CP1252
  int width_;            // in characters
};

}  // namespace bx::library
