#include "resources/artgen/catalogue.h"

#include <array>

#include "resources/artgen/buttons.h"
#include "resources/artgen/cards.h"
#include "resources/artgen/dialogs.h"
#include "resources/artgen/furniture.h"
#include "resources/artgen/portraits.h"
#include "resources/artgen/table.h"

namespace kavo::art {

std::string ArtPiece::RelativePath() const {
  return kind == Kind::Gif ? "gif/" + std::to_string(id) + ".gif" : "form/" + name + ".gif";
}

namespace {

class Builder {
 public:
  explicit Builder(const Kit& kit) : kit_(kit) {}

  void Gif(int id, int width, int height, std::function<QImage()> draw) {
    pieces_.push_back(ArtPiece{ArtPiece::Kind::Gif, id, {}, width, height, std::move(draw)});
  }
  void Form(std::string name, int width, int height, std::function<QImage()> draw) {
    pieces_.push_back(ArtPiece{ArtPiece::Kind::Form, 0, std::move(name), width, height, std::move(draw)});
  }

  void Cards();
  void Buttons();
  void SeatsAndMarks();
  void Neutral();
  void TablePictures();
  void Windows();

  std::vector<ArtPiece> Take() { return std::move(pieces_); }

 private:
  const Kit& kit_;
  std::vector<ArtPiece> pieces_;
};

constexpr int kLargeCardWidth = 86, kLargeCardHeight = 118;
constexpr int kSmallCardWidth = 72, kSmallCardHeight = 95;
constexpr int kSmallJoker = 353, kBigJoker = 354, kCardBack = 18;

// Large faces carry their picture code as id (rank + 16 × suit index); small faces are numbered
// per suit from its ace: 287 + 13s + r for the ace and two, 300 + 13s + r for 3..K.
int SmallFaceId(int rank, int suit) { return (rank >= kAce ? 287 : 300) + 13 * suit + rank; }

void Builder::Cards() {
  const Kit& kit = kit_;
  for (int suit = kDiamonds; suit <= kSpades; ++suit) {
    for (int rank = 3; rank <= kTwo; ++rank) {
      Gif(rank + 16 * suit, kLargeCardWidth, kLargeCardHeight,
          [&kit, rank, suit] { return DrawCardFace(kit, rank, suit, kLargeCardWidth, kLargeCardHeight); });
      Gif(SmallFaceId(rank, suit), kSmallCardWidth, kSmallCardHeight,
          [&kit, rank, suit] { return DrawCardFace(kit, rank, suit, kSmallCardWidth, kSmallCardHeight); });
    }
  }
  Gif(16, kLargeCardWidth, kLargeCardHeight,
      [&kit] { return DrawJoker(kit, false, kLargeCardWidth, kLargeCardHeight); });
  Gif(17, kLargeCardWidth, kLargeCardHeight,
      [&kit] { return DrawJoker(kit, true, kLargeCardWidth, kLargeCardHeight); });
  Gif(kCardBack, kLargeCardWidth, kLargeCardHeight, [] { return DrawCardBack(kLargeCardWidth, kLargeCardHeight); });
  Gif(kSmallJoker, kSmallCardWidth, kSmallCardHeight,
      [&kit] { return DrawJoker(kit, false, kSmallCardWidth, kSmallCardHeight); });
  Gif(kBigJoker, kSmallCardWidth, kSmallCardHeight,
      [&kit] { return DrawJoker(kit, true, kSmallCardWidth, kSmallCardHeight); });

  Gif(70, 60, 80, [&kit] { return DrawAceMark(kit, kClubs); });
  Gif(71, 60, 80, [&kit] { return DrawAceMark(kit, kSpades); });
  for (int count = 1; count <= 14; ++count) Gif(259 + count, 200, 200, [count] { return DrawFan(count); });
}

void Builder::Buttons() {
  const Kit& kit = kit_;
  // Toolbar pairs in the order of the picture table: items 2k (normal) and 2k + 1 (hover).
  const std::array<QString, 10> toolbar = {"发送", "聊天", "开始", "继续", "设置",
                                           "隐藏", "战绩", "历史", "规则", "退出"};
  for (int item = 0; item < 20; ++item) {
    const QString label = toolbar[item / 2];
    const ButtonLook look = item % 2 == 0 ? ButtonLook::Normal : ButtonLook::Hover;
    const int large_w = item < 2 ? 48 : 55, large_h = item < 2 ? 30 : 31;
    Gif(150 + item, large_w, large_h, [&kit, label, look, large_w, large_h] {
      return DrawButton(kit, large_w, large_h, label, ToolbarPaint(large_h), look);
    });
    // The small table shares the send button and has its own set for items 2..19.
    if (item >= 2)
      Gif(281 + item, 43, 24, [&kit, label, look] { return DrawButton(kit, 43, 24, label, ToolbarPaint(24), look); });
  }

  // Dialog buttons 170..177: OK and Cancel pairs, the option's two states, the table colour twice.
  struct DialogButton {
    int id;
    const char* label;
    QColor base;
    ButtonLook look;
  };
  const QColor ok(46, 132, 60), cancel(170, 60, 40), colour(40, 90, 190);
  const std::array<DialogButton, 8> dialog = {{{170, "确定", ok, ButtonLook::Normal},
                                               {171, "确定", ok, ButtonLook::Hover},
                                               {172, "取消", cancel, ButtonLook::Normal},
                                               {173, "取消", cancel, ButtonLook::Hover},
                                               {174, "关闭", QColor(176, 84, 52), ButtonLook::Normal},
                                               {175, "开启", ok, ButtonLook::Normal},
                                               {176, "蓝底", colour, ButtonLook::Normal},
                                               {177, "蓝底", colour, ButtonLook::Normal}}};
  for (const DialogButton& b : dialog) {
    const QString label = QString::fromUtf8(b.label);
    const QColor base = b.base;
    const ButtonLook look = b.look;
    Gif(b.id, 67, 27, [&kit, label, base, look] { return DrawButton(kit, 67, 27, label, DialogPaint(base), look); });
  }

  // Play buttons 178..192: play, hint and pass as normal/hover/grey triples, then sort, previous
  // trick and lower-all as normal/dimmed pairs at the smaller size (the pointer shows the dimmed
  // one).
  const std::array<std::pair<const char*, QColor>, 3> big = {
      {{"出牌", QColor(214, 92, 24)}, {"提示", QColor(40, 110, 190)}, {"过", QColor(48, 140, 70)}}};
  for (int j = 0; j < 3; ++j) {
    const QString label = QString::fromUtf8(big[j].first);
    const QColor base = big[j].second;
    const std::array<ButtonLook, 3> looks = {ButtonLook::Normal, ButtonLook::Hover, ButtonLook::Grey};
    for (int k = 0; k < 3; ++k) {
      const ButtonLook look = looks[k];
      Gif(178 + 3 * j + k, 66, 38,
          [&kit, label, base, look] { return DrawButton(kit, 66, 38, label, PlayPaint(base), look); });
    }
  }
  const std::array<const char*, 3> small = {"排序", "上一轮", "恢复"};
  for (int j = 0; j < 3; ++j) {
    const QString label = QString::fromUtf8(small[j]);
    for (int k = 0; k < 2; ++k) {
      const ButtonLook look = k == 0 ? ButtonLook::Normal : ButtonLook::Dimmed;
      Gif(187 + 2 * j + k, 62, 25, [&kit, label, look] {
        ButtonPaint paint = PlayPaint(QColor(120, 84, 40));
        paint.font_px = 13;
        return DrawButton(kit, 62, 25, label, paint, look);
      });
    }
  }

  // Call buttons: show the ace (514 normal, 513 hover) and pass the call (511 normal, 510 hover).
  const QColor show(200, 150, 20), give_up(110, 110, 120);
  Gif(514, 66, 38, [&kit, show] { return DrawButton(kit, 66, 38, "亮牌", PlayPaint(show), ButtonLook::Normal); });
  Gif(513, 66, 38, [&kit, show] { return DrawButton(kit, 66, 38, "亮牌", PlayPaint(show), ButtonLook::Hover); });
  Gif(511, 66, 38, [&kit, give_up] { return DrawButton(kit, 66, 38, "放弃", PlayPaint(give_up), ButtonLook::Normal); });
  Gif(510, 66, 38, [&kit, give_up] { return DrawButton(kit, 66, 38, "放弃", PlayPaint(give_up), ButtonLook::Hover); });

  // Props warehouse button and the two phrase buttons (506/507 normal, 508/509 hover).
  const QColor bank(150, 70, 150);
  Gif(450, 54, 31, [&kit, bank] { return DrawButton(kit, 54, 31, "仓库", DialogPaint(bank), ButtonLook::Normal); });
  Gif(451, 54, 31, [&kit, bank] { return DrawButton(kit, 54, 31, "仓库", DialogPaint(bank), ButtonLook::Hover); });
  for (int k = 0; k < 4; ++k) {
    const QString label = k % 2 == 0 ? "短语1" : "短语2";
    const ButtonLook look = k < 2 ? ButtonLook::Normal : ButtonLook::Hover;
    Gif(506 + k, 57, 13, [&kit, label, look] {
      ButtonPaint paint = DialogPaint(QColor(120, 84, 40));
      paint.font_px = 11;
      paint.radius = 3;
      return DrawButton(kit, 57, 13, label, paint, look);
    });
  }
}

void Builder::SeatsAndMarks() {
  const Kit& kit = kit_;
  // Portraits are drawn at the own seat's size; the other seats and the boards show them smaller.
  for (int n = 0; n < 20; ++n) Gif(240 + n, kPortraitWidth, kPortraitHeight, [n] { return DrawPortrait(n); });
  for (int c = 0; c < 3; ++c) Gif(280 + c, 70, 29, [&kit, c] { return DrawReadyMark(kit, c); });
  const std::array<int, 3> bubbles = {232, 235, 238};
  for (int position = 1; position <= 3; ++position)
    Gif(bubbles[position - 1], 81, 81, [&kit, position] { return DrawPassBubble(kit, position); });
}

// Ids that exist without a stated use get small neutral tiles (32 × 32, no size is asked for).
void Builder::Neutral() {
  std::vector<int> ids = {1, 80, 81, 82, 512, 515, 516};
  for (int id = 130; id <= 135; ++id) ids.push_back(id);
  for (int id = 274; id <= 279; ++id) ids.push_back(id);
  for (int id = 360; id <= 362; ++id) ids.push_back(id);
  for (int id : ids) Gif(id, 32, 32, [id] { return DrawNeutral(id); });
}

void Builder::TablePictures() {
  const Kit& kit = kit_;
  Form("MainForm.Pic1", 1024, 768, [&kit] { return DrawTable(kit, 1024, 768, Felt::Green); });
  Form("MainForm.Pic2", 800, 600, [&kit] { return DrawTable(kit, 800, 600, Felt::Green); });
  Form("MainForm.pic3", 1024, 768, [&kit] { return DrawTable(kit, 1024, 768, Felt::Green); });
  Form("MainForm.pic4", 1024, 768, [&kit] { return DrawTable(kit, 1024, 768, Felt::Blue); });
  Form("MainForm.imgDinglan", 1024, 90, [&kit] { return DrawTopBar(kit); });
  Form("MainForm.imgDilan", 1024, 117, [&kit] { return DrawBottomBar(kit); });
  Form("MainForm.Skin", 46, 220, [] { return DrawSkin(); });
  Form("MainForm.imgLocation", 394, 39, [&kit] { return DrawLocationBar(kit); });
  Form("MainForm.Time_Img", 81, 38, [&kit] { return DrawClock(kit); });
  Form("MainForm.Imgwealth", 89, 29, [&kit] { return DrawWealthBadge(kit); });
  // The multiplier badge and the seat-shuffle plate have no stated size: the badge holds an
  // 18-point number beside its caption, the plate one line of "正在随机换座中....." on the felt.
  Form("MainForm.imgBeishu", 100, 40, [&kit] { return DrawMultiplierBadge(kit); });
  Form("MainForm.imgYqkuang", 86, 118, [] { return DrawWildcardFrame(); });
  Form("MainForm.ImgShuffle", 180, 36, [&kit] { return DrawShufflePlate(kit); });
  Form("MainForm.Bird", 82, 80, [&kit] { return DrawAdFrame(kit); });
  for (int state = 0; state < 3; ++state) {
    Form("MainForm.ImgClose_" + std::to_string(state + 1), 16, 16, [state] { return DrawChromeButton(true, state); });
    Form("MainForm.ImgMin_" + std::to_string(state + 1), 16, 16, [state] { return DrawChromeButton(false, state); });
  }
  // The hand cursor's hot spot (12, 4) is its fingertip; the icon is shown at 16 × 16 on the
  // title strip and at its own size elsewhere.
  Form("MainForm.MouseIcon", 32, 32, [] { return DrawCursor(); });
  Form("MainForm.Icon", 32, 32, [] { return DrawIcon(); });
}

void Builder::Windows() {
  const Kit& kit = kit_;
  Form("Score.Picture", 634, 495, [&kit] { return DrawScoreBoard(kit); });
  Form("Score.Image1_0", 18, 18, [] { return DrawCloseBox(18, true); });
  Form("Score.Image1_1", 18, 18, [] { return DrawCloseBox(18, false); });
  Form("Hero.Picture", 666, 482, [&kit] { return DrawHeroBoard(kit); });
  Form("Hero.Image1_0", 18, 18, [] { return DrawCloseBox(18, true); });
  Form("Hero.Image1_1", 18, 18, [] { return DrawCloseBox(18, false); });
  Form("VosSet.Picture", 222, 285, [&kit] { return DrawSoundSettings(kit); });
  Form("rule.Picture", 345, 537, [&kit] { return DrawRules(kit); });
  Form("rule.Image_close", 21, 21, [] { return DrawCloseBox(21, false); });
  Form("Information.Picture", 238, 341, [&kit] { return DrawInformation(kit); });
  // The illegal-play notice's picture is 180 × 64 in a 180 × 63 window.
  Form("ChuPai.Picture", 180, 64, [&kit] { return DrawIllegalPlay(kit); });

  Form("frmExit.Picture", 320, 182,
       [&kit] { return DrawDialogFrame(kit, 320, 182, "退出", QRectF(), WindowTone::Dark); });
  Form("frmExit.Image_exit1", 195, 36, [&kit] { return DrawMessageArt(kit, 195, 36, "您真的要退出吗?", 20); });
  Form("frmExit.Image_exit2", 286, 44, [&kit] { return DrawMessageArt(kit, 286, 44, "游戏正在进行,逃跑会扣分!", 19); });
  // The third message stays hidden; its words are ours.
  Form("frmExit.Image_exit3", 281, 70,
       [&kit] { return DrawMessageArt(kit, 281, 70, "离开牌桌将返回游戏大厅,\n确定要离开吗?", 18); });
  // Window backgrounds take the size of the design's picture where it differs from the window:
  // the must-leave notice 320 × 180 (window 319), the reconnect window 277 × 200 (window 278).
  Form("frmOtherExit.Picture", 320, 180,
       [&kit] { return DrawDialogFrame(kit, 320, 180, "提示", QRectF(26, 28, 268, 82), WindowTone::Dark); });
  Form("frmOtherExit.imgOK", 70, 29,
       [&kit] { return DrawButton(kit, 70, 29, "返回大厅", DialogPaint(QColor(46, 132, 60)), ButtonLook::Normal); });
  Form("frmOtherExit.imgCancel", 70, 29,
       [&kit] { return DrawButton(kit, 70, 29, "查看牌局", DialogPaint(QColor(52, 96, 170)), ButtonLook::Normal); });
  Form("frmReconnect.Picture", 277, 200,
       [&kit] { return DrawDialogFrame(kit, 277, 200, "网络断开", QRectF(8, 32, 261, 88), WindowTone::Dark); });
  Form("Talk.Picture", 317, 170, [&kit] { return DrawDialogFrame(kit, 317, 170, "聊天", QRectF(12, 21, 293, 137)); });
  Form("huifu.Picture", 317, 170,
       [&kit] { return DrawDialogFrame(kit, 317, 170, "常用短语", QRectF(10, 19, 295, 139)); });
  Form("frmSelect.Picture", 277, 200,
       [&kit] { return DrawDialogFrame(kit, 277, 200, "请选择出牌方式", QRectF(12, 34, 253, 124)); });
}

}  // namespace

std::vector<ArtPiece> BuildCatalogue(const Kit& kit) {
  Builder builder(kit);
  builder.Cards();
  builder.Buttons();
  builder.SeatsAndMarks();
  builder.Neutral();
  builder.TablePictures();
  builder.Windows();
  return builder.Take();
}

}  // namespace kavo::art
