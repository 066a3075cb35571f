#include "frontend/qt/text_box_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>
#include <algorithm>
#include <string>
#include <vector>

#include "frontend/qt/qt_convert.h"
#include "platform/forms/text_box.h"
#include "platform/forms/utf8.h"

namespace kavo::qt {

namespace {

// Room between the border and the text, as the toolkit's edit control leaves it.
constexpr double kMarginX = 2;
constexpr double kMarginY = 1;

}  // namespace

TextBoxView::TextBoxView(const forms::TextBox& box, const QFont& font, const QString& preedit) : box_(box) {
  const forms::RectF r = box.RectPx();
  const double border = box.BorderStyle() == 1 ? 2.0 : 0.0;
  inside_ = QRectF(r.x + border, r.y + border, std::max(0.0, r.w - 2 * border), std::max(0.0, r.h - 2 * border));

  // Built from the layer's own decoding, so character positions mean the same here and there.
  std::u32string chars = forms::DecodeUtf8(box.Text());
  if (box.PasswordChar() != 0) std::fill(chars.begin(), chars.end(), static_cast<char32_t>(box.PasswordChar()));
  QString text;
  std::vector<int> at;  // UTF-16 offset of each character, and of the end
  at.reserve(chars.size() + 1);
  for (char32_t c : chars) {
    at.push_back(static_cast<int>(text.size()));
    // Line breaks keep their length, so positions stay put: CR LF shows as one break.
    if (c == U'\n')
      text += QChar(QChar::LineSeparator);
    else if (c == U'\r')
      text += QChar(0x200B);
    else if (c < 0x20 || c > 0x10FFFF)
      text += QChar(0xFFFD);
    else
      text += QString::fromUcs4(&c, 1);
  }
  at.push_back(static_cast<int>(text.size()));
  const int n = static_cast<int>(chars.size());
  auto pos = [&](int ch) { return at[static_cast<std::size_t>(std::clamp(ch, 0, n))]; };
  selFrom_ = pos(box.SelStart());
  selTo_ = pos(box.SelStart() + box.SelLength());
  // The layer keeps no separate caret: it sits at the end of the selection.
  caret_ = selTo_;

  layout_.setText(text);
  layout_.setFont(font);
  if (!preedit.isEmpty()) {
    layout_.setPreeditArea(caret_, preedit);
    QTextLayout::FormatRange composing;
    composing.start = caret_;
    composing.length = static_cast<int>(preedit.size());
    composing.format.setFontUnderline(true);
    layout_.setFormats({composing});
    // The caret follows the composition, which counts in the layout's positions.
    caret_ += static_cast<int>(preedit.size());
  }
  QTextOption option;
  const int align = box.Alignment() == forms::kAlignRight    ? Qt::AlignRight
                    : box.Alignment() == forms::kAlignCenter ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
  // One line is laid out unbounded and aligned by hand below; many lines wrap at the box's width.
  option.setAlignment(static_cast<Qt::Alignment>(box.MultiLine() ? align : Qt::AlignLeft));
  option.setWrapMode(box.MultiLine() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout_.setTextOption(option);
  layout_.setCacheEnabled(true);

  const double width = std::max(1.0, inside_.width() - 2 * kMarginX);
  const double lineHeight = QFontMetricsF(font).height();
  double y = 0;
  layout_.beginLayout();
  for (;;) {
    QTextLine line = layout_.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(box.MultiLine() ? width : 1e6);
    line.setPosition(QPointF(0, y));
    y += lineHeight;
  }
  layout_.endLayout();

  // Scroll as little as keeps the caret inside: sideways for one line, down for many.
  double dx = 0, dy = 0;
  const QTextLine caretLine = layout_.lineForTextPosition(caret_);
  if (caretLine.isValid()) {
    if (!box.MultiLine()) {
      const double natural = caretLine.naturalTextWidth();
      if (natural <= width) {
        // Fits: honour the alignment within the box.
        if (align == Qt::AlignRight) dx = width - natural;
        if (align == Qt::AlignHCenter) dx = (width - natural) / 2;
      } else {
        const double caretX = caretLine.cursorToX(caret_);
        dx = -std::max(0.0, caretX - width + 1);
      }
    } else {
      const double bottom = caretLine.y() + caretLine.height();
      const double room = inside_.height() - 2 * kMarginY;
      if (bottom > room) dy = -(bottom - room);
    }
  }
  origin_ = QPointF(inside_.left() + kMarginX + dx, inside_.top() + kMarginY + dy);
}

void TextBoxView::Draw(QPainter& p, bool focused, bool showCaret) const {
  p.save();
  p.setClipRect(inside_, Qt::IntersectClip);
  const bool enabled = box_.Enabled();
  p.setPen(ToQColor(enabled ? box_.ForeColor() : 0x80000011u));
  QList<QTextLayout::FormatRange> selections;
  // The selection shows only while the box has the focus (the toolkit's HideSelection).
  if (focused && selTo_ > selFrom_) {
    QTextLayout::FormatRange range;
    range.start = selFrom_;
    range.length = selTo_ - selFrom_;
    range.format.setBackground(ToQColor(0x8000000Du));
    range.format.setForeground(ToQColor(0x8000000Eu));
    selections.append(range);
  }
  layout_.draw(&p, origin_, selections);
  if (focused && showCaret && !box_.Locked()) layout_.drawCursor(&p, origin_, caret_, 1);
  p.restore();
}

QRectF TextBoxView::CaretRect() const {
  const QTextLine line = layout_.lineForTextPosition(caret_);
  if (!line.isValid()) return QRectF(origin_, QSizeF(1, QFontMetricsF(layout_.font()).height()));
  return QRectF(origin_.x() + line.cursorToX(caret_), origin_.y() + line.y(), 1, line.height());
}

}  // namespace kavo::qt
