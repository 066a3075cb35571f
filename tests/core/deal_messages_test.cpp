// The records that open a hand, through the dispatcher on a laid-out table: the first own card
// starts the hand, every own card goes into the hand and the fans grow, the tenth sorts it; the
// user's call shows the call buttons and the clock; a shown ace marks its seat.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cardplay/hand_model.h"
#include "core/client.h"
#include "platform/picture/gif_decode.h"
#include "platform/resources/resources.h"
#include "tests/cardplay/hand_fixture.h"
#include "services/sound.h"
#include "services/sound_paths.h"
#include "tests/core/dispatch_fixture.h"
#include "tests/support/wave_files.h"
#include "tests/support/seam_calls.h"

namespace kavo {
namespace {

using namespace testing::cards;

// Feeds hand-built records to the dispatcher and checks what they leave in the seat table, the
// window's images, the sound log, the send ring and the plug-in. The fixture lays out a table
// before each test, and tests with several cases take a fresh client for each, so that no count or
// flag carries over. The first own card of a hand also does the clearing and starting work, so a
// test of a later card deals one beforehand.
constexpr std::uint8_t kOwnSeat = 4;

// The card is one little-endian 32-bit word from byte 16, so its lowest byte lands in 16 and the
// next in 17. Both casts keep the bit pattern. The tag matters only to tests that look at it and
// is otherwise zero.
GameMessage DealCard(std::uint8_t seatByte, std::int32_t card, std::uint32_t tag = 0) {
  GameMessage m = testing::Record(msg::kDealCard, {0x01, 0x10});
  m.SetSeatMask(seatByte);
  m.SetU32le(16, static_cast<std::uint32_t>(card));
  m.SetU32le(msg::kHandTag, tag);
  return m;
}

GameMessage ShowAceTurn(std::uint8_t seatByte) {
  GameMessage m = testing::Record(msg::kShowAceTurn);
  m.SetSeatMask(seatByte);
  return m;
}

// Rank and suit go in as raw bytes, so a test can set high bits in the rank byte, as 0x1E does.
GameMessage ShowAce(std::uint8_t seatByte, std::uint8_t rankByte, std::uint8_t suit) {
  GameMessage m = testing::Record(msg::kShowAce);
  m.SetSeatMask(seatByte);
  m[12] = rankByte;
  m[13] = suit;
  return m;
}

// The dispatcher's table at either scale, the user in seat mask 4, the deal sound where the client
// finds it on the recording device, and every call into an entry point not built yet recorded
// with its arguments ("ResetPropDisplay()").
class DealTest : public testing::DispatchTest {
 protected:
  // Screen and scale must be in place before the base class sets up, since the layout is made from
  // them. The sound file must exist before the sound is initialised, and the logs are emptied last
  // so that tests see only what their own records cause.
  void SetUp() override {
    const bool small = scale_ < 1;
    // The small screen is 800 by 600: 800 / 1024 and 600 / 768 are both 0.78125, the small scale
    // used below. Sizes are pixels times the 15 units per pixel passed beside them.
    f.desktop.SetScreen({(small ? 800 : 1024) * 15.0, (small ? 600 : 768) * 15.0, 15, 15});
    c().settings.g_sngScaleX = scale_;
    c().settings.g_sngScaleY = scale_;
    DispatchTest::SetUp();
    ResetTable(c());
    // Position 0 is the user. Records are matched by this mask, so without it the cards sent to
    // seat 4 would not count as the user's own.
    c().table.custom[0].seatMask = kOwnSeat;
    testing::WriteWave(ProgramFile(c(), "\\..\\common\\voices\\sys010.wav"), testing::Tone(1000, 880));
    InitSound(c());
    f.sound.log.clear();
    calls.clear();
    c().seams.onCall = [this](std::string_view name, const std::vector<std::string>& args) {
      calls.push_back(testing::CallText(name, args));
    };
  }
  // The scale is stored first because SetUp reads it while laying out the table.
  void AtScale(float scale) {
    scale_ = scale;
    FreshClient();
  }
  MainForm& m() { return c().Main(); }
  int Calls(std::string_view prefix) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& s) { return s.starts_with(prefix); }));
  }

  // What the sound device was asked to do, by the start of its log lines ("play ", "volume ").
  int Sounds(std::string_view prefix) const {
    return static_cast<int>(std::count_if(f.sound.log.begin(), f.sound.log.end(),
                                          [&](const std::string& s) { return s.starts_with(prefix); }));
  }

  std::vector<std::string> calls;
  float scale_ = 1.0f;
};

// ---- Dealing ----

TEST_F(DealTest, ThirteenOwnCardsAmongTheOtherSeatsAtBothScales) {
  // The first ten hold two threes of different suits, so the expected order also depends on how
  // the sort key treats equal ranks. The last three arrive after the sort.
  const std::vector<std::int32_t> cards = {Card(9, H),  Card(3, D),       Card(15, S), Card(12, C), Card(17, 0),
                                           Card(6, S),  Card(14, C),      Card(3, S),  Card(11, H), Card(8, D),
                                           Card(5, C),  Card(10, H, true), Card(13, D)};
  struct Scale {
    float sx;
    double cardWidth;  // a face's own width: the images show their pictures unstretched
  };
  for (Scale s : {Scale{1.0f, 86}, Scale{0.78125f, 72}}) {
    SCOPED_TRACE(s.sx);
    AtScale(s.sx);
    // Read anew for each scale, since the layout decides it.
    const std::int16_t handTop = c().table.g_nHandTop;
    std::vector<PicturePtr> beforeTenth;
    for (std::size_t n = 0; n < cards.size(); ++n) {
      // Another seat's card between two of the user's takes no part.
      ASSERT_FALSE(Dispatch(DealCard(n % 2 ? 8 : 1, Card(4, H))));
      // Taken just before the tenth card goes in, because that card's dispatch sorts the hand and
      // may reload pictures.
      if (n == 9)
        for (auto& img : m().cardImage0) beforeTenth.push_back(img.Picture());
      ASSERT_FALSE(Dispatch(DealCard(kOwnSeat, cards[n])));

      const int count = static_cast<int>(n) + 1;
      // An own card raises the count of all four seats by one, while the other seat's record sent
      // just before it adds nothing. After the third own card the counts are 3, although six
      // records have arrived.
      for (const SeatRecord& seat : c().table.custom) EXPECT_EQ(seat.count, count);
      // The tenth card is sorted as soon as it arrives, so its slot no longer follows from the
      // order of dealing. Its image position is checked after the loop.
      if (n != 9) {
        const forms::Image& card = m().cardImage0.At(static_cast<int>(n));
        // Each card lies 22 percent of a face's width right of the one before. At scale 1 the
        // third card is at 400 + 0.22 * 86 * 2 = 437.84.
        EXPECT_DOUBLE_EQ(card.Left(), s.sx * (400 + 0.22 * s.cardWidth * static_cast<double>(n))) << n;
        EXPECT_EQ(card.Top(), handTop) << n;
        EXPECT_TRUE(card.Visible());
        EXPECT_EQ(c().table.custom[0].slots[n].imageIndex, static_cast<std::int16_t>(n));
      }
      EXPECT_EQ(c().table.g_lLastDealtCard, cards[n]);
      EXPECT_TRUE(testing::EachImageShowsItsSlot(c(), 0)) << n;
      // The fans show the count, stretched over the layout's size; the marks lie above them.
      for (int i = 0; i < 3; ++i) {
        const forms::Image& fan = m().shanImage.At(i);
        EXPECT_TRUE(fan.Visible());
        // The fan pictures are numbered by count: one card shows 260, thirteen show 272.
        EXPECT_TRUE(testing::ShowsPicture(fan, 260 + count - 1)) << "fan " << i << " after " << count;
        EXPECT_DOUBLE_EQ(fan.Width(), 200 * s.sx);
        // Images are listed from the bottom up.
        EXPECT_TRUE(testing::StackedInOrder({&fan, &m().ImagA.At(0), &m().ImagA.At(7)}));
      }
      EXPECT_TRUE(testing::StackedInOrder({&m().cardImage0.At(static_cast<int>(n)), &m().imgLocation, &m().Bank}));
    }
    // Ten read highest first, each image showing its slot's card, only changed ones reloaded;
    // eleven to thirteen came after the sort, in their own order.
    std::vector<std::int32_t> ten(cards.begin(), cards.begin() + 10);
    // The expected order comes from the program's own sort key, so this checks that the hand was
    // sorted by it, not that the key ranks the cards rightly.
    std::sort(ten.begin(), ten.end(), [](std::int32_t a, std::int32_t b) { return CardSortKey(a) > CardSortKey(b); });
    std::vector<std::int32_t> want = ten;
    want.insert(want.end(), cards.begin() + 10, cards.end());
    std::vector<std::int32_t> got;
    for (int k = 0; k < 13; ++k) got.push_back(c().table.custom[0].slots[k].value);
    EXPECT_EQ(got, want);
    // Only nine images had a card before the sort. Where the sort puts the same card back in its
    // place, the picture must be the same object as before; elsewhere it must be a new one.
    for (int k = 0; k < 9; ++k) {
      const bool changed = ten[k] != cards[k];
      EXPECT_EQ(m().cardImage0.At(k).Picture() != beforeTenth[k], changed) << "image " << k;
    }
    for (int k = 0; k < 13; ++k)
      EXPECT_DOUBLE_EQ(m().cardImage0.At(k).Left(), s.sx * (400 + 0.22 * s.cardWidth * k)) << k;
    // Images 0 to 12 are in use, so the next card would go to image 13.
    EXPECT_EQ(c().table.g_nNextHandImg, 13);
  }
}

TEST_F(DealTest, TheNinthCardAtScaleOneAndTheSecondAtTheSmallScaleLieWhereTheFacesPutThem) {
  for (int n = 0; n < 9; ++n) ASSERT_FALSE(Dispatch(DealCard(kOwnSeat, Card(3 + n, H))));
  // 400 + 0.22 * 86 * 8, written out so that the formula in the test above is itself held to a
  // fixed number.
  EXPECT_DOUBLE_EQ(m().cardImage0.At(8).Left(), 551.36);
  EXPECT_EQ(m().cardImage0.At(8).Top(), 566);

  AtScale(0.78125f);
  for (int n = 0; n < 2; ++n) ASSERT_FALSE(Dispatch(DealCard(kOwnSeat, Card(3 + n, H))));
  EXPECT_DOUBLE_EQ(m().cardImage0.At(0).Left(), 312.5);
  // 0.78125 * (400 + 0.22 * 72): the step uses the narrower face of the small scale, not the large
  // face's 86.
  EXPECT_DOUBLE_EQ(m().cardImage0.At(1).Left(), 324.875);
  // 566 * 0.78125 is 442.1875, and the hand's top is a whole number.
  EXPECT_EQ(m().cardImage0.At(1).Top(), 442);
}

TEST_F(DealTest, ACardForAFullHandChangesNothing) {
  // With effects off, silence after the refused card would prove nothing.
  c().settings.g_bEffectsOn = true;
  // Thirteen hearts from 3 to 15, then the three of spades, fill the fourteen places without
  // repeating a card.
  for (int n = 0; n < 14; ++n) ASSERT_FALSE(Dispatch(DealCard(kOwnSeat, Card(3 + n % 13, n < 13 ? H : S))));
  ASSERT_EQ(c().table.custom[0].count, 14);
  const PicturePtr fan = m().shanImage.At(0).Picture();
  const int sounds = Sounds("play ");
  // A marker that the sound code would overwrite if the refused card got as far as choosing a
  // sound.
  c().settings.g_sSoundToPlay = "before";
  ASSERT_FALSE(Dispatch(DealCard(kOwnSeat, Card(9, D))));
  for (const SeatRecord& seat : c().table.custom) EXPECT_EQ(seat.count, 14);
  // The nine of diamonds is not among the fourteen dealt, so finding it here could only come from
  // the refused card.
  EXPECT_NE(c().table.g_lLastDealtCard, Card(9, D));
  EXPECT_EQ(c().table.g_nNextHandImg, 14);
  EXPECT_EQ(m().shanImage.At(0).Picture(), fan);
  EXPECT_EQ(Sounds("play "), sounds);
  EXPECT_EQ(c().settings.g_sSoundToPlay, "before");
}

TEST_F(DealTest, TheDealSoundFollowsTheEffectsSetting) {
  c().settings.g_sSoundToPlay = "earlier";
  ASSERT_FALSE(Dispatch(DealCard(kOwnSeat, Card(3, D))));
  EXPECT_TRUE(f.sound.log.empty());
  EXPECT_EQ(c().settings.g_sSoundToPlay, "earlier");

  c().settings.g_bEffectsOn = true;
  ASSERT_FALSE(Dispatch(DealCard(kOwnSeat, Card(4, D))));
  // The path is expected with forward slashes and a lower-case file name, although the fixture
  // asked for it with backslashes.
  const std::string voice = f.process.AppPath() + "/../common/voices/sys010.wav";
  EXPECT_EQ(c().settings.g_sSoundToPlay, voice);
  // The whole log is compared, so this also pins the order and rules out a sound for the first
  // card, dealt with effects off.
  EXPECT_EQ(f.sound.log, (std::vector<std::string>{"load " + voice, "play " + voice + " once", "volume " + voice + " 0"}));
}

// Indexes made from the records are checked: one outside its table ends through the error path,
// and a face code that names no card is the picture call's own outcome.
TEST_F(DealTest, AnIndexOutsideTheHandEndsTheClientAndAFacelessCodeMinimisesTheTable) {
  // A card can go wrong in two ways. An index past its table makes the dispatcher return true,
  // which ends the client; a code without a face minimises the window and the client goes on.
  struct Case {
    const char* name;
    // A plain function pointer, so the arranging lambdas cannot capture anything and must work
    // through the client they are given.
    void (*arrange)(Client&);
    std::int32_t card;
    bool ends;
  };
  const Case cases[] = {
      {"no image left after plays",
       [](Client& cl) {
         // Three cards leave room in the hand, so the count lets the card through and only the
         // image index, one past the last image 13, is out of range. The next case fills another
         // seat instead, which matters because an own card also goes up in the other seats'
         // counts.
         cl.table.custom[0].count = 3;
         cl.table.g_nNextHandImg = 14;
       },
       Card(5, D), true},
      {"another seat's hand full", [](Client& cl) { cl.table.custom[2].count = 14; }, Card(5, D), true},
      {"rank 2 names no face", [](Client&) {}, Card(2, S), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FreshClient();
    ASSERT_FALSE(Dispatch(DealCard(kOwnSeat, Card(3, H))));  // the hand has started
    k.arrange(c());
    // Set to normal so that a minimised window afterwards is the card's doing. The lobby's log is
    // emptied for the same reason.
    m().SetWindowState(forms::kWindowNormal);
    lobby.ClearReceived();
    EXPECT_EQ(Dispatch(DealCard(kOwnSeat, k.card)), k.ends);
    // Both outcomes ask the lobby to restore itself, once.
    EXPECT_EQ(LobbyRestores(), 1);
    if (!k.ends) {
      EXPECT_EQ(m().WindowState(), forms::kWindowMinimized);
    }
  }
}

// ---- The start of a hand ----

TEST_F(DealTest, TheFirstOwnCardStartsTheHand) {
  // The plug-in is up, so that its clearing call can be seen. The lines down to the next record
  // set up leftovers of a finished hand, mostly the opposite of what the first own card must leave
  // behind.
  PluginState(1);
  m().LbProp.SetCaption("a notice of the last hand");
  m().LbProp.SetVisible(true);
  c().game.isWealthMutiple = 3;
  m().lbwealth.SetCaption("3");
  for (int p = 0; p < 4; ++p) {
    m().OK.At(p).SetVisible(true);
    m().OK.At(p).SetEnabled(true);
    m().Speak.At(p).SetVisible(true);
    m().Speak.At(p).SetEnabled(true);
  }
  m().TimerKeepAlive.SetEnabled(true);
  c().game.g_nEndRecordCount = 4;
  c().game.g_bSettlementStarted = true;
  c().game.g_bSeatShuffle = true;
  c().sched.g_vReadyCountdown = true;
  c().sched.g_vReadyTick = 7;
  c().sched.g_vTurnCountdown = true;
  c().game.g_bAnNiuState[2] = false;
  c().forms.frmExit->Show();
  m().cardImage1.At(3).SetVisible(true);  // a card of the last hand

  // Another seat's first card starts nothing.
  ASSERT_FALSE(Dispatch(DealCard(8, Card(3, D))));
  // The flag must survive another seat's card; if that card used it up, the user's own first card
  // would skip the start of the hand.
  EXPECT_TRUE(c().game.g_bFirstDealCard);
  EXPECT_TRUE(m().OK.At(1).Visible());
  EXPECT_TRUE(c().forms.frmExit.IsLoaded());
  EXPECT_TRUE(m().LbProp.Visible());
  EXPECT_TRUE(plugin->calls.empty());

  // The seat is the byte's low four bits. The plug-in's display is cleared for the new hand.
  ASSERT_FALSE(Dispatch(DealCard(0xF0 | kOwnSeat, Card(14, S), 0x9ABCDEF0)));
  EXPECT_FALSE(m().LbProp.Visible());
  EXPECT_EQ(m().LbProp.Caption(), "");
  ASSERT_EQ(plugin->Named("InitShowNext").size(), 1u);
  EXPECT_EQ(plugin->Named("InitShowNext")[0].args, std::vector<com::Variant>{com::Variant(true)});
  // The text is taken from the badge's caption, set to "3" above.
  EXPECT_EQ(c().game.g_sWealthText, "3");
  EXPECT_TRUE(m().Imgwealth.Visible());
  EXPECT_TRUE(m().lbwealth.Visible());
  EXPECT_EQ(c().game.g_nEndRecordCount, 0);
  EXPECT_FALSE(m().cardImage1.At(3).Visible()) << "the table was reset";
  for (int p = 0; p < 4; ++p) {
    EXPECT_FALSE(m().OK.At(p).Visible());
    EXPECT_FALSE(m().OK.At(p).Enabled());
    EXPECT_FALSE(m().Speak.At(p).Visible());
    EXPECT_FALSE(m().Speak.At(p).Enabled());
  }
  EXPECT_FALSE(m().TimerKeepAlive.Enabled());
  EXPECT_FALSE(c().game.g_bSettlementStarted);
  EXPECT_EQ(c().game.g_bHandDealt, 1);
  EXPECT_FALSE(c().game.g_bSeatShuffle);
  // The tag has its top bit set, so it is compared as unsigned to check the bits and not a signed
  // value.
  EXPECT_EQ(static_cast<std::uint32_t>(c().game.g_lHandTag), 0x9ABCDEF0u) << "all 32 bits of F0 DE BC 9A";
  EXPECT_TRUE(c().game.g_bTimeLimit);
  EXPECT_TRUE(c().game.g_bInGame);
  // The picture numbers are kept as text, hence the conversion.
  EXPECT_TRUE(testing::ShowsPicture(m().AnNiu.At(2), std::stoi(c().pics.g_sAnNiuPics[6])));
  EXPECT_TRUE(c().game.g_bAnNiuState[2]);
  EXPECT_FALSE(c().forms.frmExit.IsLoaded()) << "the open leave confirmation is unloaded";
  EXPECT_FALSE(c().sched.g_vReadyCountdown);
  EXPECT_EQ(c().sched.g_vReadyTick, 0);
  EXPECT_FALSE(c().sched.g_vTurnCountdown);
  EXPECT_TRUE(c().game.g_bAltArrange);
  for (int i = 3; i <= 5; ++i) {
    EXPECT_TRUE(m().Operation.At(i).Visible()) << i;
    EXPECT_TRUE(m().Operation.At(i).Enabled()) << i;
  }
  EXPECT_FALSE(c().game.g_bFirstDealCard);
  EXPECT_EQ(c().table.custom[0].count, 1);
  EXPECT_TRUE(m().cardImage0.At(0).Visible());

  // The next card of the hand only deals; the tag stays that of the first.
  c().game.g_bAltArrange = false;
  // A different tag and a cleared arrange flag go in, so a second run of the starting work would
  // show in either.
  ASSERT_FALSE(Dispatch(DealCard(kOwnSeat, Card(5, D), 0x11111111)));
  EXPECT_FALSE(c().game.g_bAltArrange);
  EXPECT_EQ(static_cast<std::uint32_t>(c().game.g_lHandTag), 0x9ABCDEF0u);
  EXPECT_EQ(c().table.custom[0].count, 2);
}

TEST_F(DealTest, ThePropsDisplayIsResetUnlessThePluginIsOffAndTheBadgeFollowsTheRoom) {
  // States -1 and 0 must be told apart: at -1 the display is still cleared, though the plug-in
  // gets no call; at 0 it is left as it was.
  for (std::int16_t state : {-1, 0, 1, 2}) {
    for (std::int32_t wealth : {0, 2}) {
      SCOPED_TRACE("state " + std::to_string(state) + " wealth " + std::to_string(wealth));
      FreshClient();
      PluginState(state);
      plugin->calls.clear();
      m().LbProp.SetVisible(true);
      m().ImgProp.At(0).SetVisible(true);
      c().game.isWealthMutiple = wealth;
      c().game.g_sWealthText = "old";
      m().lbwealth.SetCaption("2");
      // The badge starts as the opposite of what is expected, so leaving it alone fails for both
      // wealth values.
      m().Imgwealth.SetVisible(wealth == 0);
      ASSERT_FALSE(Dispatch(DealCard(kOwnSeat, Card(3, D))));
      // Cleared unless the plug-in is off; the plug-in itself is told only while it is up.
      EXPECT_EQ(m().LbProp.Visible(), state == 0);
      EXPECT_EQ(m().ImgProp.At(0).Visible(), state == 0);
      EXPECT_EQ(plugin->Named("InitShowNext").size(), state > 0 ? 1u : 0u);
      EXPECT_EQ(m().Imgwealth.Visible(), wealth != 0);
      EXPECT_EQ(m().lbwealth.Visible(), wealth != 0);
      // Without wealth the text is left as it was, so the badge's caption "2" must not be copied.
      EXPECT_EQ(c().game.g_sWealthText, wealth != 0 ? "2" : "old");
    }
  }
}

TEST_F(DealTest, HeldPluginRecordsGoOutOnceAtTheFirstCardUnlessStillHeld) {
  struct Case {
    // Code 0 stands for nothing to send: such a record is skipped even when it is not held.
    std::uint8_t code129, code386;
    bool held129, held386;
    std::vector<std::uint8_t> queued;  // codes, in order
  };
  // In the second case the first record is held, so only the 44 goes out. The fourth has an empty
  // first record and a held second, yet expects the 45 in the queue from the record that is not
  // held.
  for (const Case& k : {Case{45, 45, false, false, {45, 45}}, Case{45, 44, true, false, {44}},
                        Case{0, 45, false, false, {45}}, Case{45, 0, false, true, {45}}, Case{0, 0, false, false, {}}}) {
    FreshClient();
    SchedulerState& s = c().sched;
    s.g_PropHoldMsg129 = GameMessage(k.code129);
    s.g_PropHoldMsg129.SetCheckBytes({0xA1, 0x29});
    s.g_PropHoldMsg386 = GameMessage(k.code386);
    s.g_PropHoldMsg386.SetCheckBytes({0xA3, 0x86});
    s.g_bPropHold129 = k.held129;
    s.g_bPropHold386 = k.held386;
    ASSERT_FALSE(Dispatch(DealCard(kOwnSeat, Card(3, D))));
    std::vector<std::uint8_t> queued;
    // Walks the ring from the read to the write offset, one record at a time. It needs no
    // wrap-around because the client is fresh and few records are queued.
    for (std::int32_t at = c().net.g_lSendRead; at < c().net.g_lSendWrite; at += kRecordSize) {
      queued.push_back(c().net.g_SendRing[at + msg::kCode]);
      // Unchanged: the plug-in's own check bytes, not the server's.
      EXPECT_EQ(c().net.g_SendRing[at + msg::kCheckBytes] & 0xF0, 0xA0);
    }
    EXPECT_EQ(queued, k.queued);
    // A record that went out is cleared to code 0 and so cannot go out again. A held one keeps its
    // code, but its flag drops below all the same.
    EXPECT_EQ(s.g_PropHoldMsg129.Code(), k.held129 ? k.code129 : 0);
    EXPECT_EQ(s.g_PropHoldMsg386.Code(), k.held386 ? k.code386 : 0);
    EXPECT_FALSE(s.g_bPropHold129);
    EXPECT_FALSE(s.g_bPropHold386);
  }
}

// ---- The call ----

TEST_F(DealTest, TheUsersCallShowsTheButtonsAndStartsTheClockBesideTheHand) {
  struct Case {
    float scale;
    bool fast;
    const char* seconds;
  };
  for (Case k : {Case{1.0f, false, "5"}, Case{1.0f, true, "1"}, Case{0.78125f, false, "5"}}) {
    SCOPED_TRACE(std::to_string(k.scale) + (k.fast ? " fast" : ""));
    AtScale(k.scale);
    c().session.g_bFastSilent = k.fast;
    // Timer off and tick at 9, so that both must be changed by the call itself.
    m().TimerBong.SetEnabled(false);
    c().sched.g_vTurnTick = 9;
    // The high bits of the seat byte must be ignored: 0x34 is still seat 4.
    ASSERT_FALSE(Dispatch(ShowAceTurn(0x30 | kOwnSeat)));
    for (int i = 0; i <= 1; ++i) {
      EXPECT_TRUE(m().jiaoPai.At(i).Visible());
      EXPECT_TRUE(m().jiaoPai.At(i).Enabled());
    }
    EXPECT_DOUBLE_EQ(m().Time_Img.Left(), 800 * k.scale);
    EXPECT_DOUBLE_EQ(m().Time_Img.Top(), 550 * k.scale);
    // The number sits 48 right of the clock picture and 5 below its top, both scaled: 848 *
    // 0.78125 is 662.5 on the small table.
    EXPECT_DOUBLE_EQ(m().Number.Left(), 848 * k.scale);
    EXPECT_DOUBLE_EQ(m().Number.Top(), 555 * k.scale);
    EXPECT_TRUE(m().TimerBong.Enabled());
    EXPECT_EQ(c().sched.g_vTurnTick, 0);
    EXPECT_TRUE(c().game.g_bBidding);
    // The clock starts at five seconds, or at one in the fast silent mode.
    EXPECT_EQ(m().Number.Caption(), k.seconds);
    EXPECT_EQ(m().Number.ForeColor(), 0x00FF00);
    EXPECT_TRUE(m().Number.Visible());
    EXPECT_TRUE(m().Time_Img.Visible());
    // Image 13 is the last of the hand, so the clock stays visible even over a full hand.
    EXPECT_TRUE(testing::StackedInOrder({&m().cardImage0.At(13), &m().Time_Img, &m().Number}));
  }
}

TEST_F(DealTest, AnotherSeatsCallChangesNothing) {
  const double left = m().Time_Img.Left();
  m().TimerBong.SetEnabled(false);
  // An unusual value, so that a restarted countdown would be noticed.
  c().sched.g_nCountdown = 12;
  for (std::uint8_t seat : {1, 2, 8}) ASSERT_FALSE(Dispatch(ShowAceTurn(seat)));
  EXPECT_FALSE(m().jiaoPai.At(0).Visible());
  EXPECT_FALSE(m().jiaoPai.At(1).Visible());
  EXPECT_FALSE(m().Time_Img.Visible());
  EXPECT_DOUBLE_EQ(m().Time_Img.Left(), left);
  EXPECT_FALSE(m().TimerBong.Enabled());
  EXPECT_FALSE(c().game.g_bBidding);
  EXPECT_EQ(c().sched.g_nCountdown, 12);
}

// ---- Shown aces ----

TEST_F(DealTest, AShownAceMarksItsSeatFirstThenSecondAndNeverAnotherSeat) {
  // The mark is twice the seat's position, plus one unless this is the first show at the table.
  // Shows are counted over all seats, not per seat: after seat 2 has shown, seat 1 at position 2
  // gets mark 2 * 2 + 1 = 5, though it is that seat's first. Only the low four bits of the rank
  // byte count, so 0x1E is 14, an ace.
  struct Show {
    std::uint8_t seat, rankByte, suit;
    int mark;     // the ImagA member that shows it, -1 none
    int picture;  // 70 clubs, 71 spades
  };
  struct Case {
    const char* name;
    std::vector<Show> shows;
  };
  // Own seat 4: seat 8 is position 1, 1 position 2, 2 position 3.
  const std::vector<Case> cases = {
      {"the spade ace at the top", {{1, 0x1E, 8, 4, 71}}},
      {"a king, then an ace of the same seat", {{8, 13, 2, -1, 0}, {8, 14, 2, 3, 70}}},
      {"two aces of one seat", {{kOwnSeat, 14, 2, 0, 70}, {kOwnSeat, 14, 8, 1, 71}}},
      {"a third show keeps to its seat's second mark", {{2, 14, 2, 6, 70}, {1, 14, 8, 5, 71}, {8, 14, 8, 3, 71}}},
      {"an ace of hearts shows nothing but counts", {{1, 14, 4, -1, 0}, {1, 14, 8, 5, 71}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FreshClient();
    std::int16_t shown = 0;
    std::vector<bool> marked(8, false);
    for (const Show& s : k.shows) {
      ASSERT_FALSE(Dispatch(ShowAce(s.seat, s.rankByte, s.suit)));
      // A king or a red ace also raises the count, which is why the black ace after one goes to
      // the second mark.
      EXPECT_EQ(c().game.g_nBlackAceShown, ++shown);
      if (s.mark >= 0) {
        const forms::Image& mark = m().ImagA.At(s.mark);
        EXPECT_TRUE(testing::ShowsPicture(mark, s.picture)) << s.mark;
        EXPECT_TRUE(testing::StackedInOrder({&m().shanImage.At(2), &mark}));
        EXPECT_TRUE(testing::StackedInOrder({&m().cardImage0.At(13), &mark}));
        marked[s.mark] = true;
      }
    }
    // Looks at all eight marks, so one lit for the wrong seat or by a card that shows nothing is
    // caught.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m().ImagA.At(i).Visible(), marked[i]) << "ImagA " << i;
  }
}

}  // namespace
}  // namespace kavo
