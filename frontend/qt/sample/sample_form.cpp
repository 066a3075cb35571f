/*
 * Builds the sample form and the picture in its picture box. The constructor only creates and
 * names the controls; Form_Load then gives them their places, colours and content, and the picture
 * is drawn in memory by MakeTablePicture. After that the one behaviour of its own is the send
 * button, which moves the chat text into the player list.
 */
#include "frontend/qt/sample/sample_form.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "frontend/qt/qt_convert.h"

namespace kavo::qt::sample {

PicturePtr MakeTablePicture(int width, int height) {
  QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
  img.fill(ToQColor(kFeltColor));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // A soft light in the middle that fades out before the corners, which stay plain felt.
  QRadialGradient glow(QPointF(width * 0.55, height * 0.55), std::max(width, height) * 0.5);
  // The light fades by alpha alone, from 160 to 0. At 276 × 196 its centre is (151.8, 107.8) and
  // its radius 138, while the point (24, 24) lies about 153 away, so that corner keeps the exact
  // felt colour.
  glow.setColorAt(0, QColor(40, 150, 90, 160));
  glow.setColorAt(1, QColor(40, 150, 90, 0));
  p.fillRect(img.rect(), glow);
  // A card: the ace of hearts, rank and suit in the corner.
  const QRectF card(width / 2.0 - 43, height / 2.0 - 59, 86, 118);
  QPainterPath path;
  path.addRoundedRect(card, 6, 6);
  // The shadow goes down first, 3 pixels right and down, so the white card covers all but its
  // edge.
  p.fillPath(path.translated(3, 3), QColor(0, 0, 0, 70));
  p.fillPath(path, Qt::white);
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.drawPath(path);
  QFont f;
  f.setFamilies({QString::fromLatin1(kCjkFontFamily)});
  f.setPixelSize(20);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(200, 20, 30));
  p.drawText(card.adjusted(6, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("A\n♥"));
  f.setPixelSize(48);
  p.setFont(f);
  p.drawText(card, Qt::AlignCenter, QStringLiteral("♥"));
  // The painter must let go of the image before its pixels are read below.
  p.end();
  return std::make_shared<const Picture>(FromQImage(img));
}

// Pic1 is the parent of lblHint, so it has to stay declared before it in the class: members are
// constructed in declaration order.
SampleForm::SampleForm(forms::Desktop& desktop)
    : Form(desktop, "SampleForm"),
      Pic1(*this, "Pic1"),
      lblTitle(*this, "lblTitle"),
      lblHint(Pic1, "lblHint"),
      lstPlayers(*this, "lstPlayers"),
      txtChat(*this, "txtChat"),
      cmdSend(*this, "cmdSend"),
      lblLog(*this, "lblLog") {}

void SampleForm::Form_Load() {
  SetCaption("Kavo 示例窗口");
  SetScaleMode(forms::kScalePixels);
  SetBackColor(kFormColor);
  // 480 × 360 client pixels inside the layer's frame.
  const forms::FrameInsets f = FrameInsetsPx();
  const double tpp = desktop().Screen().TwipsPerPixelX;
  // The form's own place and size are in twips, unlike the pixels used inside it: at 15 twips per
  // pixel, 480 pixels come to 7200, plus the frame.
  Move(1500, 1500, (480 + f.left + f.right) * tpp, (360 + f.top + f.bottom) * tpp);

  Pic1.Move(12, 12, 280, 200);
  Pic1.SetPicture(MakeTablePicture(276, 196));
  Pic1.SetScaleMode(forms::kScalePixels);
  Pic1.SetToolTipText("牌桌");

  // Counted from Pic1's corner, in the pixel scale set on Pic1 just above; it ends at 168 + 24 =
  // 192, within the picture's 196 rows.
  lblHint.Move(8, 168, 260, 24);
  lblHint.SetBackStyle(forms::kBackTransparent);
  lblHint.SetForeColor(forms::kVbWhite);
  lblHint.SetCaption("点击牌面出牌");

  forms::StdFont big;
  big.Size = 14;
  big.Bold = true;
  lblTitle.SetFont(big);
  lblTitle.Move(304, 12, 164, 28);
  lblTitle.SetBackStyle(forms::kBackTransparent);
  lblTitle.SetForeColor(forms::VbRgb(20, 20, 20));
  lblTitle.SetCaption("欢迎来到牌桌");

  lstPlayers.Move(304, 48, 164, 120);
  for (const char* name : {"张三  1200 分", "李四  980 分", "王五  2310 分", "赵六  45 分", "钱七  760 分",
                           "孙八  1500 分", "周九  300 分", "吴十  88 分", "郑十一  640 分", "Alice  1010"})
    lstPlayers.AddItem(name);
  lstPlayers.SetListIndex(1);
  lstPlayers.SetToolTipText("在座的玩家");

  lblLog.Move(12, 222, 456, 60);
  lblLog.SetBackStyle(forms::kBackOpaque);
  lblLog.SetBackColor(forms::kVbWhite);
  lblLog.SetForeColor(forms::VbRgb(40, 40, 40));
  lblLog.SetCaption("系统：欢迎光临。这一行很长，会在标签的宽度处自动换行，中文和 English 混排也应当清楚可读。");

  txtChat.Move(12, 296, 372, 24);
  txtChat.SetText("你好，世界");
  txtChat.SetMaxLength(60);

  cmdSend.Move(392, 294, 76, 28);
  cmdSend.SetCaption("发送");
  // An empty text adds no row. Otherwise the text is cleared last, as the new row is made from it,
  // and NewIndex selects the row just added.
  cmdSend.OnClick = [this] {
    if (txtChat.Text().empty()) return;
    lstPlayers.AddItem("我：" + txtChat.Text());
    lstPlayers.SetListIndex(lstPlayers.NewIndex());
    txtChat.SetText("");
  };
}

}  // namespace kavo::qt::sample
