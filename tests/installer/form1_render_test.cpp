#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>

#include "frontend/qt/render.h"
#include "installer/form1.h"
#include "tests/installer/installer_fixture.h"

namespace kavo::installer::testing {
namespace {

// The smallest rectangle holding every dark pixel (text strokes on the light dialog face) inside
// area; an empty one when there is none.
QRect InkBounds(const QImage& img, const QRect& area) {
  QRect ink;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(img.pixel(x, y)) < 100) ink |= QRect(x, y, 1, 1);
  return ink;
}

TEST_F(InstallerTest, AfterAFailedWriteTheLabelIsCentredAndTheCaptionSitsInsideTheButton) {
  BlockRegistry();
  Form1& form = MakeForm();
  form.Show();
  ASSERT_TRUE(form.Visible());
  const QImage img = qt::RenderForm(form);
  QDir().mkpath(QStringLiteral("rendered"));
  img.save(QStringLiteral("rendered/kavoreg_form1.png"));
  ASSERT_EQ(img.size(), QSize(302, 83));

  const QRect label(16, 8, 273, 25);
  const QRect labelInk = InkBounds(img, label);
  ASSERT_FALSE(labelInk.isEmpty()) << "the label's text is missing";
  EXPECT_GT(labelInk.width(), 120) << "Kavo and seven characters at 12 pt";
  EXPECT_NEAR(labelInk.left() - label.left(), label.right() - labelInk.right(), 3) << "centred across";
  EXPECT_GT(labelInk.top(), label.top());
  EXPECT_LT(labelInk.bottom(), label.bottom());

  const QRect button(72, 48, 153, 25);
  // The caption's strokes, away from the button's own edges.
  const QRect captionInk = InkBounds(img, button.adjusted(3, 3, -3, -3));
  ASSERT_FALSE(captionInk.isEmpty()) << "the button's caption is missing";
  EXPECT_GT(captionInk.width(), 40) << "five characters";
  EXPECT_NEAR(captionInk.center().x(), button.center().x(), 3);
  EXPECT_NEAR(captionInk.center().y(), button.center().y(), 3);

  // Nothing else is drawn dark: no text outside the two controls.
  QImage outside = img.copy();
  for (const QRect& r : {label, button})
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) outside.setPixel(x, y, qRgb(255, 255, 255));
  EXPECT_TRUE(InkBounds(outside, outside.rect()).isEmpty()) << "stray ink at " << InkBounds(outside, outside.rect()).x();
}

}  // namespace
}  // namespace kavo::installer::testing
