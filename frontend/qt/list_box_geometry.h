// Where a list box's rows and scroll bar lie, in pixels of the form's client area. The painter
// draws from it and the window's input takes presses on the bar from it, so both agree on the bar.
#pragma once

#include <QRectF>

namespace kavo::forms {
class ListBox;
}

namespace kavo::qt {

// The width of the toolkit's vertical scroll bar.
inline constexpr double kScrollBarPx = 16;

struct ListGeometry {
  QRectF inside;  // within the border
  QRectF rows;    // inside, less the scroll bar
  double rowHeight = 1;
  int visibleRows = 1;
  int maxTop = 0;
  bool hasBar = false;
  QRectF bar, up, down, track, thumb;
};

ListGeometry ListGeometryOf(const forms::ListBox& list);

}  // namespace kavo::qt
