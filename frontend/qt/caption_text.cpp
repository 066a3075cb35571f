#include "frontend/qt/caption_text.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kavo::qt {

namespace {

// A font as the painter resolves it for a device, kept: a copy keeps the font engines Qt finds for
// it, where every setFont makes a fresh font that must look them up again.
struct KeptFont {
  QFont asSet;
  int dpi;
};

struct LayoutKey {
  QString text;
  int font;
  int width;
  int height;
  int flags;
  bool operator==(const LayoutKey&) const = default;
};

struct LayoutKeyHash {
  std::size_t operator()(const LayoutKey& k) const {
    return qHash(k.text) ^ (std::size_t(k.font) * 0x9E3779B9u) ^ (std::size_t(k.width) << 20) ^
           (std::size_t(k.height) << 8) ^ std::size_t(k.flags);
  }
};

// A caption laid out as QPainter::drawText lays it out: its lines, each line's offset from the
// box's left, and whether its text reaches out of the box (then drawn clipped to it).
struct KeptLayout {
  std::unique_ptr<QTextLayout> layout;
  std::vector<qreal> lineLeft;
  bool clip = false;
};

// Past this many kept captions all are let go (a table shows far fewer at once).
constexpr std::size_t kMaxLayouts = 512;

struct Kept {
  std::vector<KeptFont> fonts;
  std::unordered_map<LayoutKey, KeptLayout, LayoutKeyHash> layouts;
};

void ForgetAll();

Kept& TheKept() {
  // Fonts must go while the application (and its font cache) still exists.
  static Kept* kept = [] {
    qAddPostRoutine(ForgetAll);
    return new Kept;
  }();
  return *kept;
}

void ForgetAll() {
  Kept& k = TheKept();
  k.layouts.clear();
  k.fonts.clear();
}

// What the layout below does not reproduce of QPainter::drawText is left to it.
bool Covered(const QPainter& p, int flags, const QString& text, const QFont& font) {
  const int h = flags & Qt::AlignHorizontal_Mask;
  if (h != Qt::AlignLeft && h != Qt::AlignRight && h != Qt::AlignHCenter) return false;
  if ((flags & ~Qt::AlignHorizontal_Mask) != (Qt::AlignTop | Qt::TextWordWrap)) return false;
  // Underlines and strike-outs are drawn after all lines; tabs and length variants are rewritten.
  if (font.underline() || font.overline() || font.strikeOut()) return false;
  // Left to right only: no right-to-left text, no embedding or isolating marks.
  if (p.layoutDirection() == Qt::RightToLeft) return false;
  for (const QChar ch : text) {
    if (ch == u'\t' || ch == QChar(0x9c) || ch.isSurrogate()) return false;
    switch (ch.direction()) {
      case QChar::DirL: case QChar::DirEN: case QChar::DirES: case QChar::DirET: case QChar::DirCS:
      case QChar::DirNSM: case QChar::DirBN: case QChar::DirB: case QChar::DirS: case QChar::DirWS:
      case QChar::DirON: break;
      default: return false;
    }
  }
  return true;
}

KeptLayout Lay(const QFont& font, const QRect& box, int flags, const QString& caption, Qt::LayoutDirection direction) {
  QString text = caption;
  for (QChar& ch : text) {
    if (ch == u'\r')
      ch = u' ';
    else if (ch == u'\n')
      ch = QChar::LineSeparator;
  }
  KeptLayout kept;
  kept.layout = std::make_unique<QTextLayout>(text, font);
  QTextLayout& layout = *kept.layout;
  QTextOption option;
  option.setTextDirection(direction);
  option.setAlignment(Qt::AlignLeft);  // the alignment is applied line by line below
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  const QRectF r(box);
  const QFontMetricsF fm(font);
  qreal height = 0, width = 0;
  layout.beginLayout();
  const qreal leading = fm.leading();
  height = -leading;
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(std::max<qreal>(0, r.width()));
    height += leading;
    // Lines on whole pixels.
    height = std::ceil(height);
    line.setPosition(QPointF(0., height));
    height += line.ascent() + line.descent();
    width = std::max(width, line.naturalTextWidth());
    if (height >= r.height()) break;
  }
  layout.endLayout();
  const int h = flags & Qt::AlignHorizontal_Mask;
  qreal left = 0;
  if (h == Qt::AlignRight)
    left = r.width() - width;
  else if (h == Qt::AlignHCenter)
    left = (r.width() - width) / 2;
  kept.clip = !r.contains(QRectF(r.x() + left, r.y(), width, height));
  for (int i = 0; i < layout.lineCount(); ++i) {
    const qreal advance = layout.lineAt(i).horizontalAdvance();
    qreal x = 0;
    if (h == Qt::AlignRight)
      x = r.width() - advance;
    else if (h == Qt::AlignHCenter)
      x = (r.width() - advance) / 2;
    kept.lineLeft.push_back(x);
  }
  return kept;
}

}  // namespace

void DrawCaption(QPainter& p, const QRect& r, int flags, const QString& text, const QFont& font) {
  p.setFont(font);
  if (r.isEmpty() || !Covered(p, flags, text, font)) {
    p.drawText(r, flags, text);
    return;
  }
  if (text.isEmpty() || p.pen().style() == Qt::NoPen) return;  // drawText draws nothing either
  Kept& k = TheKept();
  // The font drawText would use: the one set, resolved for this painter and device.
  const QFont& asSet = p.font();
  const int dpi = p.device() ? p.device()->logicalDpiY() : 0;
  int index = 0;
  while (index < static_cast<int>(k.fonts.size()) &&
         !(k.fonts[static_cast<std::size_t>(index)].dpi == dpi && k.fonts[static_cast<std::size_t>(index)].asSet == asSet))
    ++index;
  if (index == static_cast<int>(k.fonts.size())) k.fonts.push_back(KeptFont{asSet, dpi});
  const QFont& laid = k.fonts[static_cast<std::size_t>(index)].asSet;
  LayoutKey key{text, index, r.width(), r.height(), flags | (p.layoutDirection() << 28)};
  auto it = k.layouts.find(key);
  if (it == k.layouts.end()) {
    if (k.layouts.size() >= kMaxLayouts) k.layouts.clear();
    it = k.layouts.emplace(std::move(key), Lay(laid, r, flags, text, p.layoutDirection())).first;
  }
  const KeptLayout& kept = it->second;
  if (kept.clip) {
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
  }
  for (int i = 0; i < kept.layout->lineCount(); ++i)
    kept.layout->lineAt(i).draw(&p, QPointF(r.x() + kept.lineLeft[static_cast<std::size_t>(i)], r.y()));
  if (kept.clip) p.restore();
}

int KeptCaptionLayouts() { return static_cast<int>(TheKept().layouts.size()); }

}  // namespace kavo::qt
