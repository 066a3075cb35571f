#include "resources/artgen/dialogs.h"

#include <QPainter>

#include <array>

namespace kavo::art {
namespace {

const QColor kGold(214, 172, 70);
const QColor kBodyTop(226, 196, 146);
const QColor kBodyBottom(196, 158, 104);
// The lists of the boards are this brown; panels under them share it so edges do not show.
const QColor kListBrown(158, 121, 81);
constexpr double kTitleHeight = 20;

// The window body with a wooden title strip and a gold rim; opaque all over, as a window
// background must be.
void DrawWindowBody(QPainter& p, const Kit& kit, int w, int h, const QString& title, double title_height,
                    int title_px) {
  const QRectF all(0, 0, w, h);
  p.fillRect(all, QColor(60, 36, 16));
  const QRectF body(3, 3, w - 6.0, h - 6.0);
  p.fillRect(body, VerticalGradient(body, kBodyTop, kBodyBottom));
  const QRectF strip(3, 3, w - 6.0, title_height);
  p.fillRect(strip, VerticalGradient(strip, QColor(130, 82, 40), QColor(72, 42, 18)));
  p.setPen(QPen(kGold, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(1.5, 1.5, w - 3.0, h - 3.0));
  p.drawLine(QPointF(3, 3 + title_height + 0.5), QPointF(w - 3.0, 3 + title_height + 0.5));
  if (!title.isEmpty()) {
    TextStyle style{QColor(255, 230, 150)};
    style.shadow = QColor(30, 12, 0);
    DrawText(p, strip, title, kit.Font(title_px, true), style);
  }
}

void Panel(QPainter& p, const QRectF& r, QColor inside = kListBrown) {
  p.fillRect(r, inside);
  p.setPen(QPen(QColor(90, 58, 26), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(-0.5, -0.5, 0.5, 0.5));
  p.setPen(QPen(QColor(255, 240, 200, 120), 1));
  p.drawLine(QPointF(r.left() - 1, r.bottom() + 1.5), QPointF(r.right() + 1, r.bottom() + 1.5));
}

void PortraitFrame(QPainter& p, const QRectF& r) {
  p.fillRect(r.adjusted(-2, -2, 2, 2), QColor(110, 70, 30));
  p.fillRect(r, QColor(236, 220, 190));
  p.setPen(QPen(kGold, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(-2.5, -2.5, 2.5, 2.5));
}

}  // namespace

QImage DrawDialogFrame(const Kit& kit, int width, int height, const QString& title, const QRectF& panel) {
  QImage image = NewCanvas(width, height);
  QPainter p(&image);
  Prepare(p);
  DrawWindowBody(p, kit, width, height, title, kTitleHeight - 3, 13);
  if (!panel.isEmpty()) Panel(p, panel);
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
  const std::array<int, 4> faces = {64, 219, 370, 528};
  for (int i = 0; i < 4; ++i) {
    const QRectF column(lefts[i] - 3, 36, widths[i] + 6, 452);
    p.fillRect(column, QColor(120, 80, 40, 60));
    PortraitFrame(p, QRectF(faces[i], 40, 38, 38));
    Panel(p, QRectF(lefts[i], 107, widths[i], 310));
    Panel(p, QRectF(lefts[i], 428, widths[i], 52));
  }
  DrawText(p, QRectF(0, 416, 634, 13), "结 果", kit.Font(11, true), TextStyle{QColor(110, 60, 20)});
  return image;
}

QImage DrawHeroBoard(const Kit& kit) {
  QImage image = NewCanvas(666, 482);
  QPainter p(&image);
  Prepare(p);
  DrawWindowBody(p, kit, 666, 482, "历 史", 28, 20);
  // Header row with four players, five columns (hand numbers and four results), a totals row.
  const std::array<int, 4> faces = {184, 312, 442, 573};
  for (int x : faces) PortraitFrame(p, QRectF(x, 37, 32, 32));
  TextStyle header{QColor(110, 50, 10)};
  DrawText(p, QRectF(13, 40, 120, 50), "局 数", kit.Font(16, true), header);
  Panel(p, QRectF(13, 96, 120, 312));
  const std::array<int, 4> lefts = {140, 269, 399, 533};
  const std::array<int, 4> widths = {121, 121, 127, 120};
  for (int i = 0; i < 4; ++i) Panel(p, QRectF(lefts[i], 96, widths[i], 312));
  const QRectF totals(10, 424, 646, 40);
  p.fillRect(totals, QColor(120, 80, 40, 70));
  p.setPen(QPen(QColor(90, 58, 26), 1));
  p.drawRect(totals);
  DrawText(p, QRectF(13, 424, 120, 40), "总 计", kit.Font(16, true), header);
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
  const std::array<const char*, 9> titles = {"玩家昵称", "性别", "所在地", "积分", "会员等级",
                                             "登录次数", "掉线次数", "胜场次数", "败场次数"};
  const std::array<int, 9> tops = {32, 64, 98, 132, 164, 197, 230, 264, 296};
  for (int i = 0; i < 9; ++i) {
    const QRectF row(8, tops[i] - 8, 222, 31);
    p.fillRect(row, i % 2 == 0 ? QColor(255, 246, 226, 110) : QColor(120, 80, 40, 40));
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
  DrawOutlinedText(p, QPointF(90, 41), "出牌不合规则!", kit.Font(18, true), QColor(214, 40, 30),
                   QColor(255, 246, 220), 1.4);
  return image;
}

}  // namespace kavo::art
