// The sound settings window as the front end draws it, and the table colour it switches, checked
// on the rendered table at both scales; written to PNG files for a look. The QApplication comes
// from the front-end tests' main.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <string>

#include "core/client.h"
#include "frontend/qt/render.h"
#include "tests/support/client_fixture.h"
#include "tests/support/render_pixels.h"
#include "ui/vos_set.h"

namespace kavo {
namespace {

using testing::Near;
using testing::Of;
using testing::Pixel;

constexpr const char* kLine = "acc$key$127.0.0.1$5000$Room$0$$0$$$0$$$0$0$";

std::string Out(const std::string& name) { return std::string(KAVO_RENDER_OUT_DIR) + "/" + name; }

// A client through its whole start-up on a screen of this size.
struct StartedTable : testing::ClientFixture {
  explicit StartedTable(int widthPx, int heightPx) {
    desktop.SetScreen({widthPx * 15.0, heightPx * 15.0, 15, 15});
    process.SetCommand(kLine);
    c().Main().Load();
  }
};

enum class Felt { kGreen, kBlue };

// The felt at a point of the table where no control lies: its colour family, from the rendered
// pixel.
Felt FeltAt(const QImage& table, int x, int y) {
  const QColor p = table.pixelColor(x, y);
  return p.blue() > p.green() ? Felt::kBlue : Felt::kGreen;
}

TEST(SoundSettingsRender, TheWindowShowsItsArtAndItsSwitches) {
  StartedTable t(1024, 768);
  VosSet& w = *t.c().forms.VosSet;
  w.Show();
  const QImage image = qt::RenderForm(w);
  EXPECT_TRUE(image.save(QString::fromStdString(Out("sound-settings.png")), "PNG"));
  ASSERT_EQ(image.width(), 222);
  ASSERT_EQ(image.height(), 285);
  const PicturePtr art = testing::Form("VosSet.Picture");
  ASSERT_TRUE(art);
  EXPECT_TRUE(Near(Pixel(image, 60, 20), Of(*art, 60, 20)));  // the title
  struct Place {
    int id, left, top;
  };
  for (const Place& p : {Place{174, 128, 57}, Place{174, 128, 141}, Place{176, 128, 183}, Place{170, 28, 234}}) {
    SCOPED_TRACE(p.id);
    const Picture button = testing::Resource(p.id);
    ASSERT_FALSE(button.empty());
    EXPECT_TRUE(Near(Pixel(image, p.left + 33, p.top + 13), Of(button, 33, 13)));
  }
  w.Command2.OnClick(1);  // system sounds off: its switch shows 175
  const QImage off = qt::RenderForm(w);
  const Picture switchOff = testing::Resource(175);
  ASSERT_FALSE(switchOff.empty());
  EXPECT_TRUE(Near(Pixel(off, 128 + 20, 99 + 13), Of(switchOff, 20, 13)));
  EXPECT_TRUE(off.save(QString::fromStdString(Out("sound-settings-off.png")), "PNG"));
}

TEST(SoundSettingsRender, TheTableColourAtBothScales) {
  struct Case {
    int width, height;
    const char* name;
    Felt afterClick;
  };
  for (const Case& k : {Case{1024, 768, "table-colour-1.0", Felt::kBlue}, Case{800, 600, "table-colour-0.78125", Felt::kGreen}}) {
    SCOPED_TRACE(k.name);
    StartedTable t(k.width, k.height);
    MainForm& m = t.c().Main();
    VosSet& w = *t.c().forms.VosSet;
    const int x = k.width / 2, y = k.height * 3 / 8;  // the felt above the play area
    const QImage before = qt::RenderForm(m);
    EXPECT_EQ(FeltAt(before, x, y), Felt::kGreen);
    w.Command2.OnClick(3);
    const QImage clicked = qt::RenderForm(m);
    EXPECT_TRUE(clicked.save(QString::fromStdString(Out(std::string(k.name) + ".png")), "PNG"));
    EXPECT_EQ(FeltAt(clicked, x, y), k.afterClick);
    w.Command1.OnClick(1);  // Cancel
    EXPECT_EQ(FeltAt(qt::RenderForm(m), x, y), Felt::kGreen);
    // The controls on the table stay in front of the painted felt.
    EXPECT_EQ(qt::RenderForm(m), before);
  }
}

}  // namespace
}  // namespace kavo
