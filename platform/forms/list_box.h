// The list box: rows of text with one selected row (ListIndex, −1 for none), a first visible row
// (TopIndex) and a number per row (ItemData). Setting ListIndex raises Click, as a press on a row
// does; Up, Down, Home and End move the selection.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace kavo::forms {

class ListBox : public Control {
 public:
  ListBox(Container& host, std::string name);

  // Adds at the end, or before row index (0..ListCount; otherwise RuntimeError 5).
  void AddItem(std::string item, std::optional<int> index = {});
  // RuntimeError 5 for a row that does not exist.
  void RemoveItem(int index);
  void Clear();
  // Row text; "" for −1 or a row past the end; RuntimeError 381 below −1.
  std::string List(int index) const;
  // Replaces a row's text; RuntimeError 381 when the row does not exist.
  void SetList(int index, std::string item);
  int ListCount() const { return static_cast<int>(items_.size()); }
  int ListIndex() const { return listIndex_; }
  // −1..ListCount − 1 (otherwise RuntimeError 380); raises Click; the row is scrolled into view.
  void SetListIndex(int index);
  int TopIndex() const { return topIndex_; }
  // Scrolls as far as the rows allow: the last page shows full when it can.
  void SetTopIndex(int index);
  // RuntimeError 381 for a row that does not exist.
  long ItemData(int index) const;
  void SetItemData(int index, long value);
  // The row AddItem added last (−1 after Clear or RemoveItem).
  int NewIndex() const { return newIndex_; }
  // The selected row's text ("" with none).
  std::string Text() const { return List(listIndex_); }

  const std::vector<std::string>& Items() const { return items_; }
  // Row height in pixels, and how many whole rows the inside shows (at least 1).
  double ItemHeightPx() const;
  int VisibleRows() const;

  bool CanTakeFocus() const override { return true; }
  void SetFont(const StdFont& font) override;
  void SetHeight(double v) override;

 protected:
  bool ClickButton(int button) const override { return button == kLeftButton; }
  // Clicks come from the selection, not from the release.
  void ClickedByMouse() override {}
  void AfterMouseDown(double xPx, double yPx, int button) override;
  void DefaultKeyDown(int keyCode, int shift) override;
  void CopyStateFrom(const Control& source) override;

 private:
  void CheckRow(int index) const;
  void ClampTop();
  void ScrollIntoView(int index);

  std::vector<std::string> items_;
  std::vector<long> itemData_;
  int listIndex_ = -1;
  int topIndex_ = 0;
  int newIndex_ = -1;
};

}  // namespace kavo::forms
