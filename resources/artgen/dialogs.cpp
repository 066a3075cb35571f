/*
 * Paints the backgrounds of the secondary windows as images of fixed size. Each exported function
 * makes a canvas, calls Prepare and then DrawWindowBody, whose opaque fill has to come first
 * because everything else lies on top of it. Panel and PortraitFrame then add sunk areas; both
 * take the rectangle of the content and put their edges outside it. The layouts are plain pixel
 * numbers, so a change to one size or offset has to be carried by hand into those that depend on
 * it.
 */
#include "resources/artgen/dialogs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <array>

namespace kavo::art {
namespace {

const QColor kGold(214, 172, 70);
const QColor kBodyTop(226, 196, 146);
const QColor kBodyBottom(196, 158, 104);
// The lists of the boards are this brown; panels under them share it so edges do not show.
const QColor kListBrown(158, 121, 81);
// Bottom of the title strip measured from the window's top edge. The strip itself starts under the
// 3-pixel rim, so DrawDialogFrame passes 20 - 3 = 17 as its height.
constexpr double kTitleHeight = 20;

// Gold corner brackets inside the rim.
void Corners(QPainter& p, int w, int h) {
  p.setPen(QPen(kGold, 1.5, Qt::SolidLine, Qt::SquareCap));
  const double m = 6.5, arm = 10;
  const QPointF corners[4] = {{m, m}, {w - m, m}, {m, h - m}, {w - m, h - m}};
  // Each arm points towards the middle: at w = 180 the right corners stand at 173.5, past 90, so
  // their arms run left to 163.5.
  for (const QPointF& c : corners) {
    const double dx = c.x() < w / 2.0 ? arm : -arm;
    const double dy = c.y() < h / 2.0 ? arm : -arm;
    p.drawLine(c, c + QPointF(dx, 0));
    p.drawLine(c, c + QPointF(0, dy));
  }
}

// The window body with a wooden title strip and a gold rim; opaque all over, as a window
// background must be.
void DrawWindowBody(QPainter& p, const Kit& kit, int w, int h, const QString& title, double title_height, int title_px,
                    WindowTone tone = WindowTone::Light) {
  const QRectF all(0, 0, w, h);
  p.fillRect(all, QColor(60, 36, 16));
  const QRectF body(3, 3, w - 6.0, h - 6.0);
  const bool dark = tone == WindowTone::Dark;
  p.fillRect(body,
             VerticalGradient(body, dark ? QColor(96, 50, 26) : kBodyTop, dark ? QColor(44, 22, 10) : kBodyBottom));
  // Faint fibres in the paper (or grain in the wood).
  Noise noise(static_cast<unsigned>(w * 31 + h));
  // Fibres start anywhere in the body and run to the right, so without the clip they would cross
  // the rim. The restore drops the clip again before the gold line is drawn.
  p.save();
  p.setClipRect(body);
  // One fibre for every 900 square pixels: 180 × 64 gets 11520 / 900 = 12, and 634 × 495 gets 348.
  for (int k = 0; k < (w * h) / 900; ++k) {
    const double x = body.left() + noise.Unit() * body.width();
    const double y = body.top() + noise.Unit() * body.height();
    const double length = 6 + noise.Unit() * 18;
    p.setPen(QPen(dark ? QColor(0, 0, 0, 40) : QColor(120, 80, 30, 26), 1));
    p.drawLine(QPointF(x, y), QPointF(x + length, y + (noise.Unit() - 0.5) * 3));
  }
  p.restore();
  p.setPen(QPen(kGold, 1));
  p.setBrush(Qt::NoBrush);
  // The half-pixel offset centres a one-pixel pen on a row of pixels; at whole coordinates
  // antialiasing would spread the line over two rows.
  p.drawRect(QRectF(1.5, 1.5, w - 3.0, h - 3.0));
  // A height of 0 leaves the strip out. An empty title keeps the strip but skips the text and the
  // diamonds, which is how DrawIllegalPlay gets a bare strip for its boxes.
  if (title_height > 0) {
    const QRectF strip(3, 3, w - 6.0, title_height);
    p.fillRect(strip, VerticalGradient(strip, QColor(130, 82, 40), QColor(72, 42, 18)));
    p.setPen(QPen(kGold, 1));
    p.drawLine(QPointF(3, 3 + title_height + 0.5), QPointF(w - 3.0, 3 + title_height + 0.5));
    if (!title.isEmpty()) {
      TextStyle style{QColor(255, 230, 150)};
      style.shadow = QColor(30, 12, 0);
      const QFont font = kit.Font(title_px, true);
      DrawText(p, strip, title, font, style);
      // Small diamonds either side of the title.
      const double half = QFontMetricsF(font).horizontalAdvance(title) / 2 + 10;
      // The distance is half the title's width plus 10, so the diamonds follow the text: a title
      // 60 wide puts their centres 40 from the middle.
      for (double side : {-1.0, 1.0}) {
        const QPointF c(w / 2.0 + side * half, strip.center().y());
        QPainterPath diamond;
        diamond.moveTo(c + QPointF(0, -3.5));
        diamond.lineTo(c + QPointF(3.5, 0));
        diamond.lineTo(c + QPointF(0, 3.5));
        diamond.lineTo(c + QPointF(-3.5, 0));
        diamond.closeSubpath();
        p.fillPath(diamond, kGold);
      }
    }
  }
  // Drawn last because the top brackets, at 6.5, lie over the strip, which begins at 3 and would
  // cover them.
  Corners(p, w, h);
}

// The border falls on the pixels just outside r, so all of r stays usable. The pale line below the
// border makes the panel look sunk. Pen and brush are left changed, with the brush off.
void Panel(QPainter& p, const QRectF& r, QColor inside = kListBrown) {
  p.fillRect(r, inside);
  p.setPen(QPen(QColor(90, 58, 26), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(-0.5, -0.5, 0.5, 0.5));
  p.setPen(QPen(QColor(255, 240, 200, 120), 1));
  p.drawLine(QPointF(r.left() - 1, r.bottom() + 1.5), QPointF(r.right() + 1, r.bottom() + 1.5));
}

// The picture keeps the full size of r: a two-pixel brown rim and a gold line lie outside it, so a
// 38 × 38 portrait takes up 44 × 44.
void PortraitFrame(QPainter& p, const QRectF& r) {
  p.fillRect(r.adjusted(-2, -2, 2, 2), QColor(110, 70, 30));
  p.fillRect(r, QColor(236, 220, 190));
  p.setPen(QPen(kGold, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(-2.5, -2.5, 2.5, 2.5));
}

}  // namespace

QImage DrawDialogFrame(const Kit& kit, int width, int height, const QString& title, const QRectF& panel,
                       WindowTone tone) {
  QImage image = NewCanvas(width, height);
  QPainter p(&image);
  Prepare(p);
  DrawWindowBody(p, kit, width, height, title, kTitleHeight - 3, 13, tone);
  // An empty rectangle gives a plain window. Otherwise it is in window coordinates, and nothing
  // here keeps it clear of the title strip.
  if (!panel.isEmpty()) Panel(p, panel, tone == WindowTone::Dark ? QColor(34, 18, 8) : kListBrown);
  return image;
}

QImage DrawScoreBoard(const Kit& kit) {
  QImage image = NewCanvas(634, 495);
  QPainter p(&image);
  Prepare(p);
  DrawWindowBody(p, kit, 634, 495, "战 绩", 30, 20);
  // Four columns: name at top 80, portrait at (x, 40) 38 × 38, lines from 107, result from 428.
  const std::array<int, 4> lefts = {10, 166, 320, 478};
  const std::array<int, 4> widths = {146, 146, 146, 143};
  // Listed and not derived, as the portraits are not all centred: the first is, at 64 + 19 = 83 =
  // 10 + 73, but the third sits at 389 in a column centred on 393.
  const std::array<int, 4> faces = {64, 219, 370, 528};
  for (int i = 0; i < 4; ++i) {
    // The tint reaches 3 pixels past the panels on both sides: 7 to 159 for the first column, with
    // the next starting at 163. It goes down first so that it does not colour the panels.
    const QRectF column(lefts[i] - 3, 36, widths[i] + 6, 452);
    p.fillRect(column, QColor(120, 80, 40, 60));
    PortraitFrame(p, QRectF(faces[i], 40, 38, 38));
    // The names are light yellow: they stand on a dark strip.
    Panel(p, QRectF(lefts[i], 81, widths[i], 22), QColor(70, 38, 16));
    Panel(p, QRectF(lefts[i], 107, widths[i], 310));
    Panel(p, QRectF(lefts[i], 428, widths[i], 52));
  }
  return image;
}

QImage DrawHeroBoard(const Kit& kit) {
  QImage image = NewCanvas(666, 482);
  QPainter p(&image);
  Prepare(p);
  DrawWindowBody(p, kit, 666, 482, "历 史", 28, 20);
  // Header row with four players, five columns (hand numbers and four results), a totals row.
  // The players' columns: name strip, results and totals share one set of lefts and widths.
  const std::array<int, 4> faces = {184, 312, 442, 573};
  const std::array<int, 4> lefts = {140, 269, 399, 533};
  const std::array<int, 4> widths = {121, 121, 127, 120};
  for (int x : faces) PortraitFrame(p, QRectF(x, 37, 32, 32));
  for (int i = 0; i < 4; ++i) Panel(p, QRectF(lefts[i], 72, widths[i], 20), QColor(70, 38, 16));
  TextStyle header{QColor(110, 50, 10)};
  DrawText(p, QRectF(13, 40, 120, 50), "局 数", kit.Font(16, true), header);
  Panel(p, QRectF(13, 96, 120, 312));
  for (int i = 0; i < 4; ++i) Panel(p, QRectF(lefts[i], 96, widths[i], 312));
  const QRectF totals(10, 424, 646, 40);
  p.fillRect(totals, QColor(120, 80, 40, 70));
  // Panel has left the brush off, so drawRect adds only an outline and the tint stays visible.
  p.setPen(QPen(QColor(90, 58, 26), 1));
  p.drawRect(totals);
  DrawText(p, QRectF(13, 424, 120, 40), "总 计", kit.Font(16, true), header);
  // Each light field leaves 6 pixels of the totals band above and below it: 430 to 458 inside 424
  // to 464.
  for (int i = 0; i < 4; ++i) Panel(p, QRectF(lefts[i] + 2, 430, widths[i] - 4, 28), QColor(236, 220, 190));
  return image;
}

QImage DrawSoundSettings(const Kit& kit) {
  QImage image = NewCanvas(222, 285);
  QPainter p(&image);
  Prepare(p);
  DrawWindowBody(p, kit, 222, 285, "音效设置", 30, 17);
  const std::array<const char*, 4> labels = {"背景音乐", "系统声音", "功能声音", "牌桌颜色"};
  for (int i = 0; i < 4; ++i) {
    // Rows are 42 apart and their panels 35 high, which leaves gaps of 7: 53 to 88, then 95 to
    // 130. The labels end at x 124, so the panel is bare from there to 208.
    const double top = 57 + 42 * i;
    Panel(p, QRectF(14, top - 4, 194, 35), QColor(236, 220, 190));
    TextStyle style{QColor(90, 44, 10)};
    DrawText(p, QRectF(20, top - 4, 104, 35), QString::fromUtf8(labels[i]), kit.Font(15, true), style,
             Qt::AlignVCenter | Qt::AlignLeft);
  }
  return image;
}

QImage DrawRules(const Kit& kit) {
  QImage image = NewCanvas(345, 537);
  QPainter p(&image);
  Prepare(p);
  DrawWindowBody(p, kit, 345, 537, "游戏规则", 38, 20);
  Panel(p, QRectF(10, 50, 325, 476), QColor(250, 240, 218));
  return image;
}

QImage DrawInformation(const Kit& kit) {
  QImage image = NewCanvas(238, 341);
  QPainter p(&image);
  Prepare(p);
  DrawWindowBody(p, kit, 238, 341, "玩家信息", 22, 14);
  // Row titles down the left; the values stand at x 128 from these tops.
  const std::array<const char*, 9> titles = {"玩家昵称", "性别",     "所在地",   "积分",    "会员等级",
                                             "登录次数", "掉线次数", "胜场次数", "败场次数"};
  // The steps between tops vary from 32 to 34, so they are listed. The bands are 31 high and do
  // not overlap; with a smaller step their translucent colours would mix where they meet.
  const std::array<int, 9> tops = {32, 64, 98, 132, 164, 197, 230, 264, 296};
  for (int i = 0; i < 9; ++i) {
    const QRectF row(8, tops[i] - 8, 222, 31);
    p.fillRect(row, i % 2 == 0 ? QColor(255, 246, 226, 110) : QColor(120, 80, 40, 40));
    // Right alignment ends every title at x 122, so the colons line up 6 pixels short of the
    // values.
    DrawText(p, QRectF(12, tops[i] - 8, 110, 31), QString::fromUtf8(titles[i]) + "：", kit.Font(13, true),
             TextStyle{QColor(100, 50, 14)}, Qt::AlignVCenter | Qt::AlignRight);
  }
  return image;
}

QImage DrawIllegalPlay(const Kit& kit) {
  QImage image = NewCanvas(180, 64);
  QPainter p(&image);
  Prepare(p);
  DrawWindowBody(p, kit, 180, 64, QString(), 15, 12);
  // The minimise and close boxes drawn at the top right (a label over x 136..177 takes the click).
  for (int k = 0; k < 2; ++k) {
    // The boxes span 140 to 155 and 159 to 174, both inside the label's range and above the
    // strip's end at 18.
    const QRectF box(140 + k * 19, 4, 15, 12);
    p.fillRect(box, k == 0 ? QColor(90, 110, 150) : QColor(190, 50, 40));
    p.setPen(QPen(QColor(255, 255, 255), 1.4));
    if (k == 0) {
      p.drawLine(QPointF(box.left() + 4, box.bottom() - 3), QPointF(box.right() - 4, box.bottom() - 3));
    } else {
      p.drawLine(QPointF(box.left() + 4, box.top() + 3), QPointF(box.right() - 4, box.bottom() - 3));
      p.drawLine(QPointF(box.right() - 4, box.top() + 3), QPointF(box.left() + 4, box.bottom() - 3));
    }
  }
  DrawOutlinedText(p, QPointF(90, 41), "出牌不合规则!", kit.Font(18, true), QColor(214, 40, 30), QColor(255, 246, 220),
                   1.4);
  return image;
}

}  // namespace kavo::art
