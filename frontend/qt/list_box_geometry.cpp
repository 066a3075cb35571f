/*
 * Computes a list box's layout from the outside in: border, rows, then the scroll bar's arrows,
 * track and thumb, each cut from the one before.
 */
#include "frontend/qt/list_box_geometry.h"

#include <algorithm>

#include "platform/forms/list_box.h"

namespace kavo::qt {

ListGeometry ListGeometryOf(const forms::ListBox& list) {
  ListGeometry g;
  const forms::RectF r = list.RectPx();
  const double border = list.BorderStyle() == 1 ? 2.0 : 0.0;
  g.inside = QRectF(r.x + border, r.y + border, std::max(0.0, r.w - 2 * border), std::max(0.0, r.h - 2 * border));
  g.rowHeight = list.ItemHeightPx();
  g.visibleRows = list.VisibleRows();
  g.maxTop = std::max(0, list.ListCount() - g.visibleRows);
  g.rows = g.inside;
  // The bar shows only when the rows do not all fit, as the toolkit's list box does.
  g.hasBar = list.ListCount() > g.visibleRows && g.inside.width() > kScrollBarPx;
  // Without a bar, its rectangles stay empty and the rows keep the full inside width.
  if (!g.hasBar) return g;
  g.rows.setWidth(g.inside.width() - kScrollBarPx);
  g.bar = QRectF(g.rows.right(), g.inside.top(), kScrollBarPx, g.inside.height());
  // In a bar lower than two full arrows, each takes half the height and the track shrinks to
  // nothing.
  const double arrow = std::min(kScrollBarPx, g.bar.height() / 2);
  g.up = QRectF(g.bar.left(), g.bar.top(), kScrollBarPx, arrow);
  g.down = QRectF(g.bar.left(), g.bar.bottom() - arrow, kScrollBarPx, arrow);
  g.track = QRectF(g.bar.left(), g.up.bottom(), kScrollBarPx, std::max(0.0, g.down.top() - g.up.bottom()));
  const double share = static_cast<double>(g.visibleRows) / list.ListCount();
  // With 100 rows, 10 visible and a track of 200, the thumb is 20 high; at top row 45 of 90 it
  // starts 90 below the track's top.
  const double thumbH = std::min(g.track.height(), std::max(8.0, g.track.height() * share));
  const double pos = g.maxTop > 0 ? static_cast<double>(list.TopIndex()) / g.maxTop : 0;
  g.thumb = QRectF(g.track.left(), g.track.top() + (g.track.height() - thumbH) * pos, kScrollBarPx, thumbH);
  return g;
}

}  // namespace kavo::qt
