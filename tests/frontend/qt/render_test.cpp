#include "frontend/qt/render.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <memory>

#include "frontend/qt/caption_text.h"
#include "frontend/qt/form_painter.h"
#include "frontend/qt/picture_cache.h"
#include "frontend/qt/qt_convert.h"
#include "frontend/qt/qt_loop.h"
#include "frontend/qt/text_metrics.h"
#include "frontend/qt/sample/sample_form.h"
#include "frontend/qt/window_host.h"
#include "platform/forms/forms.h"

namespace kavo::qt {
namespace {

using forms::VbRgb;

bool Near(QColor a, QColor b, int tolerance = 8) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// Pixels within r whose brightness is below limit (text strokes on a light ground).
int DarkPixels(const QImage& img, const QRect& r, int limit = 110) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (qGray(img.pixel(x, y)) < limit) ++n;
  return n;
}

// Pixels within r that match colour c.
int PixelsOf(const QImage& img, const QRect& r, QColor c, int tolerance = 8) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (Near(img.pixelColor(x, y), c, tolerance)) ++n;
  return n;
}

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() {
    loop = std::make_unique<QtLoop>();
    desktop = std::make_unique<forms::Desktop>(*loop);
    host = std::make_unique<WindowHost>(*desktop, *loop);
  }
  // Saved under the build folder, to look at when a check fails.
  static void Keep(const QImage& img, const char* name) {
    QDir().mkpath(QStringLiteral("rendered"));
    img.save(QStringLiteral("rendered/%1.png").arg(QString::fromLatin1(name)));
  }
  // Loads a borderless form measured in pixels, w × h of them.
  static void LoadPixelForm(forms::Form& form, int w, int h) {
    form.Load();
    form.SetScaleMode(forms::kScalePixels);
    form.SetBorderStyle(forms::kBorderNone);
    form.Move(0, 0, w * 15, h * 15);
  }
  std::unique_ptr<QtLoop> loop;
  std::unique_ptr<forms::Desktop> desktop;
  std::unique_ptr<WindowHost> host;
};

TEST_F(RenderTest, SampleFormShowsItsPictureChineseTextListAndSelection) {
  sample::SampleForm form(*desktop);
  form.Load();
  const QImage img = RenderForm(form);
  Keep(img, "sample_form");
  ASSERT_EQ(img.size(), QSize(480, 360));

  // Form colour away from every control.
  EXPECT_TRUE(Near(img.pixelColor(470, 2), ToQColor(sample::kFormColor), 0));
  // Pic1 at (12, 12) with a 2-pixel border: its picture's plain felt corner starts at (14, 14).
  EXPECT_TRUE(Near(img.pixelColor(20, 20), ToQColor(sample::kFeltColor), 2));
  // The border is drawn, not the picture.
  EXPECT_FALSE(Near(img.pixelColor(12, 100), ToQColor(sample::kFeltColor), 20));
  // The card in the middle of the picture: white.
  EXPECT_TRUE(Near(img.pixelColor(14 + 138 - 30, 14 + 98 + 40), QColor(255, 255, 255), 3));

  // The Chinese title: dark strokes inside its rectangle, none just right of the list.
  const int titleInk = DarkPixels(img, QRect(304, 12, 164, 28));
  EXPECT_GT(titleInk, 120) << "title text missing or too faint";
  // The white hint label on the felt: light strokes where the felt is.
  int light = 0;
  for (int y = 14 + 168; y < 14 + 192; ++y)
    for (int x = 14 + 8; x < 14 + 120; ++x) light += qGray(img.pixel(x, y)) > 200;
  EXPECT_GT(light, 60) << "the transparent label's white text should sit on the picture";

  // The list: row 1 selected in the highlight colour, with white text on it; row 0 is not.
  const double rowH = form.lstPlayers.ItemHeightPx();
  const QRect row0(306, 50, 130, static_cast<int>(rowH) - 1);
  const QRect row1(306, 50 + static_cast<int>(rowH), 130, static_cast<int>(rowH) - 1);
  const QColor highlight = ToQColor(0x8000000Du);
  EXPECT_GT(PixelsOf(img, row1, highlight), row1.width() * row1.height() / 2);
  EXPECT_EQ(PixelsOf(img, row0, highlight), 0);
  EXPECT_GT(PixelsOf(img, row1, QColor(255, 255, 255), 60), 20) << "selected row's text";
  EXPECT_GT(DarkPixels(img, row0), 30) << "unselected row's text";
  // Ten rows do not fit: a scroll bar at the right of the inside, its track showing below the
  // thumb (which stands at the top), and the selection stops short of it.
  EXPECT_FALSE(Near(img.pixelColor(458, 140), QColor(255, 255, 255), 10)) << "no scroll bar track";
  EXPECT_EQ(PixelsOf(img, QRect(304 + 164 - 2 - 16, 50, 16, 100), highlight), 0);

  // The text box's text is drawn; the opaque log label fills its rectangle with white.
  EXPECT_GT(DarkPixels(img, QRect(14, 298, 120, 20)), 40);
  EXPECT_TRUE(Near(img.pixelColor(466, 280), QColor(255, 255, 255), 0));
  EXPECT_GT(DarkPixels(img, QRect(12, 222, 456, 18)), 150);
  EXPECT_GT(DarkPixels(img, QRect(12, 240, 456, 18)), 20) << "the long caption wraps onto a second line";
}

TEST_F(RenderTest, ScrollingTheListMovesTheRowsAndTheSelectionWithThem) {
  sample::SampleForm form(*desktop);
  form.Load();
  const double rowH = form.lstPlayers.ItemHeightPx();
  const QColor highlight = ToQColor(0x8000000Du);
  auto rowOfSelection = [&] {
    const QImage img = RenderForm(form);
    for (int r = 0; r < form.lstPlayers.VisibleRows(); ++r) {
      const QRect row(306, 50 + static_cast<int>(r * rowH) + 2, 100, 2);
      if (PixelsOf(img, row, highlight) > 100) return r;
    }
    return -1;
  };
  EXPECT_EQ(rowOfSelection(), 1);
  form.lstPlayers.SetTopIndex(1);
  EXPECT_EQ(rowOfSelection(), 0);
  form.lstPlayers.SetListIndex(8);  // scrolled into view at the bottom
  EXPECT_EQ(rowOfSelection(), form.lstPlayers.VisibleRows() - 1);
}

TEST_F(RenderTest, LayersStackAsTheToolkitDrawsThem) {
  // Form picture under its canvas under graphical controls under windowed ones; hidden controls
  // and transparent pixels show what is below; a stretched image fills its control.
  forms::Form form(*desktop, "Layers");
  forms::Image stretched(form, "stretched"), small(form, "small"), hidden(form, "hidden");
  forms::PictureBox box(form, "box");
  form.Load();
  form.SetScaleMode(forms::kScalePixels);
  form.Move(0, 0, (100 + 8) * 15, (80 + 30) * 15);
  form.SetBackColor(VbRgb(10, 20, 30));
  auto solid = [](int w, int h, Rgba c) { return std::make_shared<const Picture>(w, h, c); };
  form.SetPicture(solid(50, 80, {200, 0, 0, 255}));
  Picture holed(10, 10, {0, 0, 200, 255});
  holed.at(5, 5) = {0, 0, 0, 0};
  form.PaintPicture(std::make_shared<const Picture>(holed), 0, 0);

  stretched.SetStretch(true);
  stretched.SetPicture(solid(2, 2, {0, 200, 0, 255}));
  stretched.Move(60, 0, 30, 30);
  small.SetPicture(solid(4, 4, {250, 250, 0, 255}));
  small.Move(60, 40);
  hidden.SetPicture(solid(10, 10, {255, 255, 255, 255}));
  hidden.Move(0, 60);
  hidden.SetVisible(false);
  // The picture box is windowed: in front of the image although made before it would not be.
  box.SetBorderStyle(0);
  box.SetBackColor(VbRgb(0, 0, 0));
  box.Move(62, 42, 10, 10);

  const QImage img = RenderForm(form);
  Keep(img, "layers");
  EXPECT_TRUE(Near(img.pixelColor(2, 2), QColor(0, 0, 200), 0)) << "canvas over the picture";
  EXPECT_TRUE(Near(img.pixelColor(5, 5), QColor(200, 0, 0), 0)) << "a transparent canvas pixel shows the picture";
  EXPECT_TRUE(Near(img.pixelColor(20, 20), QColor(200, 0, 0), 0)) << "the form's picture";
  EXPECT_TRUE(Near(img.pixelColor(55, 20), QColor(10, 20, 30), 0)) << "BackColor beyond the picture";
  EXPECT_TRUE(Near(img.pixelColor(61, 1), QColor(0, 200, 0), 2));
  EXPECT_TRUE(Near(img.pixelColor(88, 28), QColor(0, 200, 0), 2)) << "stretched to 30 × 30";
  EXPECT_TRUE(Near(img.pixelColor(92, 20), QColor(10, 20, 30), 0));
  EXPECT_TRUE(Near(img.pixelColor(60, 40), QColor(250, 250, 0), 0)) << "image at its picture's size";
  EXPECT_TRUE(Near(img.pixelColor(63, 43), QColor(0, 0, 0), 0)) << "windowed box above the image";
  EXPECT_TRUE(Near(img.pixelColor(5, 65), QColor(200, 0, 0), 0)) << "a hidden image is not drawn";
}

TEST_F(RenderTest, PictureBoxClipsItsChildrenAndDrawsItsBorder) {
  forms::Form form(*desktop, "Clip");
  forms::PictureBox box(form, "box");
  forms::Label inside(box, "inside");
  LoadPixelForm(form, 60, 60);
  form.SetBackColor(VbRgb(255, 255, 255));
  box.Move(10, 10, 30, 30);
  box.SetScaleMode(forms::kScalePixels);
  box.SetBackColor(VbRgb(0, 0, 255));
  inside.SetBackStyle(forms::kBackOpaque);
  inside.SetBackColor(VbRgb(255, 0, 0));
  inside.Move(20, 20, 40, 40);  // runs past the box's inside

  const QImage img = RenderForm(form);
  Keep(img, "clip");
  ASSERT_EQ(img.size(), QSize(60, 60));
  EXPECT_TRUE(Near(img.pixelColor(13, 13), QColor(0, 0, 255), 0));
  EXPECT_TRUE(Near(img.pixelColor(12 + 21, 12 + 21), QColor(255, 0, 0), 0)) << "label at (20, 20) of the inside";
  EXPECT_FALSE(Near(img.pixelColor(39, 39), QColor(255, 0, 0), 30)) << "the border is over the label";
  EXPECT_TRUE(Near(img.pixelColor(45, 45), QColor(255, 255, 255), 0)) << "nothing outside the box";
}

// A picture box that fills all a paint reaches hides the form's colour, picture and the controls
// below it: they are not drawn at all (their pictures are never converted), and the pixels are
// those the box paints. Leaving one pixel of the paint uncovered brings them back.
TEST_F(RenderTest, APictureBoxOverAllThePaintReachesHidesWhatIsBelowWithoutDrawingIt) {
  forms::Form form(*desktop, "Covered");
  forms::Image below(form, "below");
  forms::PictureBox table(form, "table");
  forms::Label over(table, "over");
  LoadPixelForm(form, 60, 40);
  form.SetBackColor(VbRgb(10, 20, 30));
  form.SetPicture(std::make_shared<const Picture>(60, 40, Rgba{200, 0, 0, 255}));
  below.SetPicture(std::make_shared<const Picture>(8, 8, Rgba{0, 200, 0, 255}));
  below.Move(52, 0);  // its picture's 8 × 8 up to the right edge
  table.SetBorderStyle(0);
  table.SetScaleMode(forms::kScalePixels);
  table.SetBackColor(VbRgb(0, 0, 255));
  over.SetBackStyle(forms::kBackOpaque);
  over.SetBackColor(VbRgb(255, 255, 0));
  over.Move(2, 2, 4, 4);

  struct Case {
    const char* what;
    double width;
    QRect exposed;
    std::size_t converted;  // the form's picture and the image's, where they are drawn
    QColor atRightEdge;
    int scale = 1;          // the painter's, in tenths where it is not whole
  };
  const Case cases[] = {
      {"the whole window, covered", 60, QRect(), 0, QColor(0, 0, 255)},
      {"one column left uncovered", 59, QRect(), 2, QColor(0, 200, 0)},
      {"a part inside the box", 59, QRect(20, 10, 10, 10), 0, QColor(0, 200, 0)},
      {"a part reaching the uncovered column", 59, QRect(50, 0, 10, 10), 2, QColor(0, 200, 0)},
      {"covered, at twice the size", 60, QRect(), 0, QColor(0, 0, 255), 2},
      {"covered, at a scale that splits pixels: all drawn", 60, QRect(), 2, QColor(0, 0, 255), 15},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    table.Move(0, 0, k.width, 40);
    const qreal scale = k.scale > 9 ? k.scale / 10.0 : k.scale;
    QImage img(QSize(60, 40) * scale, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    PictureCache pictures;
    PaintState state;
    state.exposed = k.exposed;
    {
      QPainter p(&img);
      p.scale(scale, scale);
      if (!k.exposed.isNull()) p.setClipRect(k.exposed);
      PaintForm(p, form, pictures, state);
    }
    EXPECT_EQ(pictures.size(), k.converted);
    if (k.scale != 1) continue;
    const QRect shown = k.exposed.isNull() ? img.rect() : k.exposed;
    if (shown.contains(59, 5)) EXPECT_EQ(img.pixelColor(59, 5), k.atRightEdge);
    if (shown.contains(25, 15)) EXPECT_EQ(img.pixelColor(25, 15), QColor(0, 0, 255));
    if (shown.contains(3, 3)) EXPECT_EQ(img.pixelColor(3, 3), QColor(255, 255, 0)) << "what the box holds";
    int transparent = 0;
    for (int y = shown.top(); y <= shown.bottom(); ++y)
      for (int x = shown.left(); x <= shown.right(); ++x) transparent += qAlpha(img.pixel(x, y)) != 255;
    EXPECT_EQ(transparent, 0) << "every pixel of the paint painted";
  }
}

// A picture box's colour is not filled where its picture, vouched opaque, covers all the paint
// reaches; a picture one pixel short, or one that may hold clear pixels, leaves the colour to show.
TEST_F(RenderTest, APictureBoxsColourShowsWhereItsPictureIsNotVouchedOpaqueOverIt) {
  forms::Form form(*desktop, "Under");
  forms::PictureBox box(form, "box");
  LoadPixelForm(form, 30, 30);
  box.SetBorderStyle(0);
  box.Move(5, 5, 20, 20);
  box.SetBackColor(VbRgb(0, 0, 255));
  struct Case {
    const char* what;
    Picture picture;
    QColor at19, at10;
  };
  const QColor blue(0, 0, 255), red(200, 0, 0);
  Case cases[] = {
      {"opaque over the whole box", Picture(20, 20, Rgba{200, 0, 0, 255}), red, red},
      {"opaque, a column short", Picture(19, 20, Rgba{200, 0, 0, 255}), blue, red},
      {"wholly clear: opaque or clear, not opaque", Picture(20, 20, Rgba{}), blue, blue},
  };
  for (Case& k : cases) {
    SCOPED_TRACE(k.what);
    box.SetPicture(std::make_shared<const Picture>(std::move(k.picture)));
    const QImage img = RenderForm(form);
    EXPECT_EQ(img.pixelColor(5 + 19, 5 + 10), k.at19);
    EXPECT_EQ(img.pixelColor(5 + 10, 5 + 10), k.at10);
  }
}

// A caret's blink or a key repaints only the text box. Painted alone, a part of the window gives the
// pixels a whole paint gives there: whether it lies inside a text box (what is under the box is
// then not painted at all, so no picture of it is drawn), crosses its edge, or lies between pixels.
TEST_F(RenderTest, APartPaintedInsideATextBoxShowsWhatTheWholePaintShows) {
  struct Case {
    const char* what;
    bool pixels;  // the form in pixels; else in twips at the small scale, between pixels
    int border;
    double height;
  };
  for (const Case k : {Case{"bordered", true, 1, 20}, Case{"flat", true, 0, 20}, Case{"thin", true, 1, 4},
                       Case{"between pixels", false, 1, 20}}) {
    SCOPED_TRACE(k.what);
    forms::Form form(*desktop, "Under");
    forms::Label under(form, "under");
    forms::TextBox box(form, "box");
    forms::PictureBox front(form, "front");
    form.Load();
    form.SetBorderStyle(forms::kBorderNone);
    if (k.pixels) form.SetScaleMode(forms::kScalePixels);
    const double unit = k.pixels ? 1 : 15 / 0.78125 / 1.07;  // twips of a pixel, not a whole number of them
    form.Move(0, 0, 120 * 15, 60 * 15);
    form.SetBackColor(VbRgb(10, 20, 30));
    form.SetPicture(std::make_shared<const Picture>(120, 60, Rgba{200, 0, 0, 255}));
    under.SetCaption("23600金币 under the box");
    under.Move(2 * unit, 12 * unit, 80 * unit, 16 * unit);
    box.SetBorderStyle(k.border);
    box.SetBackColor(VbRgb(250, 250, 240));
    box.SetText("你好 chat");
    box.Move(30 * unit, 10 * unit, 70 * unit, k.height * unit);
    // Windowed and made after the box: in front of its right end.
    front.SetBorderStyle(0);
    front.SetBackColor(VbRgb(0, 120, 0));
    front.Move(90 * unit, 5 * unit, 20 * unit, 30 * unit);

    PaintState state;
    state.focused = &box;
    const QImage whole = [&] {
      QImage img(120, 60, QImage::Format_ARGB32_Premultiplied);
      PictureCache pictures;
      QPainter p(&img);
      PaintForm(p, form, pictures, state);
      return img;
    }();
    const QRect boxRect = ToQRect(box.VisibleRectPx());
    for (const QRect part : {boxRect, QRect(boxRect.left() + 3, boxRect.top() + 2, 1, boxRect.height() - 4),
                             boxRect.adjusted(-3, 0, 0, 0)}) {
      QImage img(120, 60, QImage::Format_ARGB32_Premultiplied);
      img.fill(QColor(255, 0, 255));
      PictureCache pictures;
      {
        QPainter p(&img);
        p.setClipRect(part);  // as a widget's paint is clipped to its region
        PaintState partState = state;
        partState.exposed = part;
        PaintForm(p, form, pictures, partState);
      }
      int off = 0;
      for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
          if (img.pixel(x, y) != whole.pixel(x, y)) ++off;
      EXPECT_EQ(off, 0) << "part " << part.x() << "," << part.y() << " " << part.width() << "x" << part.height();
      const bool inside = k.pixels && k.height > 4 && boxRect.contains(part);
      EXPECT_EQ(pictures.size(), inside ? 0u : 1u) << "the form's picture drawn beneath";
    }
  }
}

// A label's caption comes from a kept layout; it must give exactly the pixels QPainter::drawText
// gives: for Chinese, Latin, digits, '&', line breaks, word wraps, every alignment, both scales'
// fonts and boxes too small for the text, drawn anew and again from the kept layout.
TEST(CaptionTextTest, CaptionsDrawExactlyAsDrawTextDrawsThem) {
  const char* captions[] = {"29", "0", "[大侠] 小桃", "61200金币", "A&B && C", "第一行\n第二行\n\n第四行",
                            "a long Latin caption that has to break between its words",
                            "中文很长的标题需要在窄的标签里换行显示", "  spaces around  ", "mixed 中文 and Latin 123",
                            "x", "\n", "endsWithBreak\n", "Averylongwordwithoutanyplacetobreakit", "请稍候…"};
  forms::StdFont plain;
  forms::StdFont bold;
  bold.Bold = true;
  bold.Size = 12;
  forms::StdFont italic;
  italic.Italic = true;
  italic.Size = 10.5;
  italic.Name = "Arial";
  const QRect boxes[] = {QRect(3, 2, 40, 14), QRect(0, 0, 150, 60), QRect(5, 5, 60, 200), QRect(2, 2, 8, 6),
                         QRect(1, 3, 300, 20), QRect(4, 1, 24, 24)};
  int compared = 0;
  for (const double twips : {15.0, 15.0 / 0.78125})
    for (const forms::StdFont* font : {&plain, &bold, &italic})
      for (const int alignment : {forms::kAlignLeft, forms::kAlignRight, forms::kAlignCenter})
        for (const QRect& box : boxes)
          for (const char* caption : captions) {
            const QString text = NormaliseLineBreaks(caption);
            const int flags = CaptionFlags(alignment, true);
            const QFont& f = ToQFont(*font, twips);
            QImage want(64 + 300, 64 + 200, QImage::Format_ARGB32_Premultiplied);
            want.fill(QColor(250, 240, 200));
            QImage kept = want, again = want;
            {
              QPainter p(&want);
              p.setFont(f);
              p.setPen(QColor(20, 60, 160));
              p.drawText(box, flags, text);
            }
            for (QImage* img : {&kept, &again}) {
              QPainter p(img);
              p.setPen(QColor(20, 60, 160));
              DrawCaption(p, box, flags, text, f);
            }
            SCOPED_TRACE(std::string(caption) + " in " + std::to_string(box.width()) + "x" +
                         std::to_string(box.height()) + " alignment " + std::to_string(alignment));
            ASSERT_EQ(kept, want);
            ASSERT_EQ(again, want) << "drawn from the kept layout";
            ++compared;
          }
  EXPECT_EQ(compared, 2 * 3 * 3 * 6 * 15);
  EXPECT_GT(KeptCaptionLayouts(), 0) << "the captions come from kept layouts (up to a bound), not drawText";
}

// A stretch that falls between pixels (the small scale) is drawn once and then copied: the copy must
// give the pixels the stretch itself gives, edges and see-through pixels included.
TEST(PictureCacheTest, AStretchBetweenPixelsIsKeptAndCopiesAsTheStretchItselfDraws) {
  auto picture = std::make_shared<Picture>(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      picture->at(x, y) = Rgba{static_cast<std::uint8_t>(x * 36), static_cast<std::uint8_t>(y * 60), 200,
                               static_cast<std::uint8_t>(x == 3 ? 0 : 128 + y * 30)};
  const PicturePtr shown = picture;
  PictureCache cache;
  for (const QRectF target : {QRectF(10.3, 4.7, 13.6, 9.4), QRectF(11.78125, 7.03125, 5.46875, 3.90625),
                              QRectF(20.5, 2.25, 20.0, 7.0)}) {
    const auto ground = [] {
      QImage img(48, 24, QImage::Format_ARGB32_Premultiplied);
      img.fill(QColor(30, 120, 60));
      return img;
    };
    QImage direct = ground(), copied = ground();
    {
      QPainter p(&direct);
      p.setRenderHint(QPainter::SmoothPixmapTransform, true);
      p.drawImage(target, cache.Get(shown));
    }
    QPoint at;
    const qint64 kept = cache.GetStretched(shown, target, at).cacheKey();
    {
      QPainter p(&copied);
      p.drawImage(at, cache.GetStretched(shown, target, at));
    }
    EXPECT_EQ(cache.GetStretched(shown, target, at).cacheKey(), kept) << "stretched once, then kept";
    int off = 0;
    for (int y = 0; y < direct.height(); ++y)
      for (int x = 0; x < direct.width(); ++x)
        if (!Near(direct.pixelColor(x, y), copied.pixelColor(x, y), 2)) ++off;
    EXPECT_EQ(off, 0) << "at " << target.x() << "," << target.y();
  }
  // The same place inside the pixel grid elsewhere is the same copy; a whole paint that did not
  // draw a copy lets it go.
  QPoint at;
  const qint64 kept = cache.GetStretched(shown, QRectF(10.3, 4.7, 13.6, 9.4), at).cacheKey();
  EXPECT_EQ(cache.GetStretched(shown, QRectF(30.3, 14.7, 13.6, 9.4), at).cacheKey(), kept);
  EXPECT_EQ(at, QPoint(30, 14));
  cache.Sweep();
  cache.GetStretched(shown, QRectF(20.5, 2.25, 20.0, 7.0), at);
  cache.Sweep();
  EXPECT_NE(cache.GetStretched(shown, QRectF(10.3, 4.7, 13.6, 9.4), at).cacheKey(), kept);
}

// A picture no control shows any more is let go at the next paint, whole or not; one still shown
// stays until a whole paint finds it undrawn.
TEST(PictureCacheTest, APictureOnlyTheCacheHoldsIsForgottenAtOnce) {
  PicturePtr shown = std::make_shared<const Picture>(4, 4, Rgba{1, 2, 3, 255});
  PicturePtr dropped = std::make_shared<const Picture>(4, 4, Rgba{4, 5, 6, 255});
  PictureCache cache;
  cache.Get(shown);
  cache.Get(dropped);
  std::weak_ptr<const Picture> gone = dropped;
  dropped.reset();
  cache.ForgetUnheld();
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_TRUE(gone.expired());
  cache.ForgetUnheld();
  EXPECT_EQ(cache.size(), 1u);
}

// A picture of opaque and clear pixels only (every decoded GIF) is painted from its own memory; one
// with a half-see-through pixel, or a clear one that keeps a colour, is converted. Either way the
// cache's image holds the picture's colours, premultiplied.
TEST(PictureCacheTest, OpaqueAndClearPicturesArePaintedFromTheirOwnPixelsOthersFromACopy) {
  const Rgba opaque{200, 100, 50, 255}, clear{}, half{200, 100, 50, 128}, tinted{9, 9, 9, 0};
  for (const Rgba odd : {clear, half, tinted}) {
    auto picture = std::make_shared<Picture>(3, 2, opaque);
    picture->at(1, 1) = odd;
    const PicturePtr shown = picture;
    PictureCache cache;
    const QImage& img = cache.Get(shown);
    ASSERT_EQ(img.format(), QImage::Format_ARGB32_Premultiplied);
    const bool own = img.constBits() == reinterpret_cast<const uchar*>(picture->pixels().data());
    EXPECT_EQ(own, odd == clear) << "alpha " << int(odd.a);
    EXPECT_EQ(img.pixel(0, 0), qRgb(200, 100, 50));
    EXPECT_EQ(img.pixel(2, 1), qRgb(200, 100, 50));
    const QColor got = img.pixelColor(1, 1);
    EXPECT_EQ(got.alpha(), odd.a);
    if (odd.a > 0) EXPECT_TRUE(Near(got, QColor(200, 100, 50), 2)) << got.name().toStdString();
  }
}

}  // namespace
}  // namespace kavo::qt
