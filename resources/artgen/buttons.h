// Picture buttons: the toolbar, the play and call buttons, the dialog buttons and the small ones
// (phrases, props warehouse, ready marks, window chrome). Each exists as a normal and a hover
// picture, some also greyed: hover is lighter with a warm glow, grey is flat and colourless, dimmed
// is darker and pressed in (the second picture of the small play buttons).
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include "resources/artgen/kit.h"

namespace kavo::art {

enum class ButtonLook { Normal, Hover, Grey, Dimmed };

struct ButtonPaint {
  QColor base;  // body colour of the normal look
  QColor text = Qt::white;
  int font_px = 14;
  double radius = 5;
  QColor border = QColor(60, 36, 10);
};

QImage DrawButton(const Kit& kit, int width, int height, const QString& label, const ButtonPaint& paint,
                  ButtonLook look);

// Paint sets used by the catalogue.
ButtonPaint ToolbarPaint(int height);
ButtonPaint PlayPaint(QColor base);
ButtonPaint DialogPaint(QColor base);

// The ready mark of a seat by coin class 0..2 (70 × 29).
QImage DrawReadyMark(const Kit& kit, int coin_class);
// Close (true) or minimise (false) button of the window frame; state 0 normal, 1 hover, 2 pressed.
QImage DrawChromeButton(bool close, int state);
// The close box of the boards and the rules window.
QImage DrawCloseBox(int size, bool hover);

}  // namespace kavo::art
