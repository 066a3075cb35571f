/*
 * Paints a form into an off-screen image through PaintForm; the PNG variant saves that image and
 * passes on the result of the save.
 */
#include "frontend/qt/render.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "frontend/qt/form_painter.h"
#include "frontend/qt/picture_cache.h"
#include "platform/forms/control.h"
#include "platform/forms/desktop.h"
#include "platform/forms/form.h"

namespace kavo::qt {

QImage RenderForm(const forms::Form& form) {
  const forms::RectF client = form.ClientRectPx();
  // Rounded to whole pixels, 479.6 giving 480, and at least 1, since a QImage of zero size is null
  // and cannot be painted on.
  const QSize size(std::max(1, static_cast<int>(std::lround(client.w))),
                   std::max(1, static_cast<int>(std::lround(client.h))));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels.
  image.fill(Qt::transparent);
  PaintState state;
  const forms::Desktop& d = form.desktop();
  if (d.ActiveForm() == &form && d.ActiveControl() && &d.ActiveControl()->Parent() == &form)
    state.focused = d.ActiveControl();
  PictureCache pictures;
  QPainter p(&image);
  PaintForm(p, form, pictures, state);
  return image;
}

bool RenderFormToPng(const forms::Form& form, const QString& path) { return RenderForm(form).save(path, "PNG"); }

}  // namespace kavo::qt
