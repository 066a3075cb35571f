/*
 * Holds the rows of a list box as two parallel vectors, texts and item data, plus the selected
 * row, the first visible row and the last insertion place. Both vectors change together, so one
 * index serves both. Mouse presses and keys select through SetListIndex, which scrolls the row
 * into view and raises Click. Whatever shrinks the list or changes the row or box height runs
 * ClampTop afterwards.
 */
#include "platform/forms/list_box.h"

#include <algorithm>
#include <cmath>

#include "platform/errors/errors.h"
#include "platform/forms/container.h"
#include "platform/forms/desktop.h"

namespace kavo::forms {

ListBox::ListBox(Container& host, std::string name) : Control(host, std::move(name), ControlKind::ListBox) {
  props_.borderStyle = 1;
}

void ListBox::AddItem(std::string item, std::optional<int> index) {
  int at = index.value_or(ListCount());
  if (at < 0 || at > ListCount())
    ThrowRuntimeError(VbError::InvalidCall, Name() + ".AddItem: index " + std::to_string(at) + " out of range");
  items_.insert(items_.begin() + at, std::move(item));
  itemData_.insert(itemData_.begin() + at, 0);
  // The selection stays on the same row's text.
  if (listIndex_ >= at) ++listIndex_;
  // No clamping is needed here: another row can only raise the highest permitted top row.
  newIndex_ = at;
  Changed();
}

void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount())
    ThrowRuntimeError(VbError::InvalidCall, Name() + ".RemoveItem: index " + std::to_string(index) + " out of range");
  items_.erase(items_.begin() + index);
  itemData_.erase(itemData_.begin() + index);
  // Selection 4 becomes 3 when row 1 goes, and -1 when row 4 itself goes. The index is written
  // directly, so no Click is raised.
  if (listIndex_ == index)
    listIndex_ = -1;
  else if (listIndex_ > index)
    --listIndex_;
  newIndex_ = -1;
  ClampTop();
  Changed();
}

void ListBox::Clear() {
  if (items_.empty() && listIndex_ == -1 && topIndex_ == 0) return;
  items_.clear();
  itemData_.clear();
  listIndex_ = -1;
  topIndex_ = 0;
  newIndex_ = -1;
  Changed();
}

void ListBox::CheckRow(int index) const {
  if (index < 0 || index >= ListCount())
    ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyIndex),
                      Name() + ": row " + std::to_string(index) + " does not exist");
}

// Row -1, the ListIndex of a list without a selection, and rows past the end read as empty text;
// only lower indexes raise an error. SetList is stricter and needs an existing row.
std::string ListBox::List(int index) const {
  if (index < -1)
    ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyIndex), Name() + ": row " + std::to_string(index));
  if (index == -1 || index >= ListCount()) return {};
  return items_[static_cast<std::size_t>(index)];
}

void ListBox::SetList(int index, std::string item) {
  CheckRow(index);
  auto& row = items_[static_cast<std::size_t>(index)];
  if (row == item) return;
  row = std::move(item);
  Changed();
}

void ListBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount())
    ThrowRuntimeError(static_cast<VbError>(kErrInvalidPropertyValue),
                      Name() + ".ListIndex " + std::to_string(index) + " out of range");
  if (index != listIndex_) {
    listIndex_ = index;
    Changed();
  }
  // Scrolling comes before Click, so a handler sees the selection and the top row already settled.
  ScrollIntoView(index);
  // Every assignment raises Click, as the toolkit's list box does.
  RaiseClick();
}

// Takes any value and clamps it instead of raising an error.
void ListBox::SetTopIndex(int index) {
  int old = topIndex_;
  topIndex_ = index;
  ClampTop();
  if (topIndex_ != old) Changed();
}

long ListBox::ItemData(int index) const {
  CheckRow(index);
  return itemData_[static_cast<std::size_t>(index)];
}

void ListBox::SetItemData(int index, long value) {
  CheckRow(index);
  itemData_[static_cast<std::size_t>(index)] = value;
}

double ListBox::ItemHeightPx() const {
  if (!IsAttached()) return 1;
  // The minimum of one pixel keeps the divisions by the row height valid.
  return std::max(1.0, desktop().MeasureText(props_.font, "X").h);
}

// Counts whole rows only, and at least one. A 100 pixel box with 2 pixel borders and 13 pixel rows
// has 96 pixels inside and shows 7.
int ListBox::VisibleRows() const {
  if (!IsAttached()) return 1;
  double inside = props_.height / Host().UnitsPerPixelY() - 2 * BorderPx();
  return std::max(1, static_cast<int>(std::floor(inside / ItemHeightPx())));
}

// The last page stays full: with 10 rows and 4 visible, the top row is at most 6, so 9 becomes 6.
void ListBox::ClampTop() {
  int maxTop = std::max(0, ListCount() - VisibleRows());
  int t = std::clamp(topIndex_, 0, maxTop);
  if (t != topIndex_) {
    topIndex_ = t;
    Changed();
  }
}

// Moves the top row as little as possible. With 5 visible rows from row 0, asking for row 7 makes
// row 3 the top, showing 3 to 7.
void ListBox::ScrollIntoView(int index) {
  if (index < 0) return;
  int rows = VisibleRows();
  int old = topIndex_;
  if (index < topIndex_)
    topIndex_ = index;
  else if (index >= topIndex_ + rows)
    topIndex_ = index - rows + 1;
  ClampTop();
  if (old != topIndex_) Changed();
}

void ListBox::SetFont(const StdFont& font) {
  Control::SetFont(font);
  ClampTop();
}

void ListBox::SetHeight(double v) {
  Control::SetHeight(v);
  ClampTop();
}

void ListBox::AfterMouseDown(double /*xPx*/, double yPx, int button) {
  if (button != kLeftButton) return;
  double insideTop = RectPx().y + BorderPx();
  // Rounding down rather than towards zero keeps a point just above the first visible row from
  // counting as that row.
  int row = topIndex_ + static_cast<int>(std::floor((yPx - insideTop) / ItemHeightPx()));
  if (row >= 0 && row < ListCount()) SetListIndex(row);
}

void ListBox::DefaultKeyDown(int keyCode, int /*shift*/) {
  // Without rows, Up and Home would ask for row 0, which SetListIndex rejects.
  if (items_.empty()) return;
  int to = listIndex_;
  switch (keyCode) {
    case kKeyUp: to = std::max(0, listIndex_ - 1); break;
    case kKeyDown: to = std::min(ListCount() - 1, listIndex_ + 1); break;
    case kKeyHome: to = 0; break;
    case kKeyEnd: to = ListCount() - 1; break;
    default: return;
  }
  // A key that leaves the selection where it is, such as Down on the last row, raises no Click.
  if (to != listIndex_) SetListIndex(to);
}

// Texts and item data are copied together to keep their lengths equal; selection and top row are
// not taken over here.
void ListBox::CopyStateFrom(const Control& source) {
  Control::CopyStateFrom(source);
  if (auto* list = dynamic_cast<const ListBox*>(&source)) {
    items_ = list->items_;
    itemData_ = list->itemData_;
  }
}

}  // namespace kavo::forms
