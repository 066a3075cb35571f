// Another seat's play at a full table: its sounds, the multiplier, the cards at the seat's place
// with their wildcard frames, the last play to beat as the rules read it, and the fans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cardplay/play_rules.h"
#include "services/sound.h"
#include "tests/support/wave_files.h"
#include "tests/core/trick_fixture.h"

namespace kavo {
namespace {

using testing::PlayedCard;
using testing::Turn;
using SeatPlaysTest = testing::TrickTest;

Turn PlayOf(std::uint8_t seat, std::uint8_t kind, std::vector<PlayedCard> cards) {
  Turn t;
  t.seat = seat;
  t.next = seat == 8 ? 1 : static_cast<std::uint8_t>(seat * 2);
  t.kind = kind;
  t.cards = std::move(cards);
  return t;
}

// ---- Sounds ----

// The sound files a table's plays name, on the recording device.
class PlaySoundsTest : public SeatPlaysTest {
 protected:
  void SetUp() override {
    SeatPlaysTest::SetUp();
    for (const char* name : {"v00011005.wav", "v00011004.wav", "v00011007.wav", "v00001005.wav", "sys070.wav"})
      testing::WriteWave(Voices() + name, testing::Tone(200, 440));
    InitSound(c());
    f.sound.log.clear();
  }
  std::string Voices() { return c().settings.g_sVoicePath; }
  // What the device was asked to play and at which volume, in order.
  std::vector<std::string> Heard() const {
    std::vector<std::string> out;
    for (const std::string& line : f.sound.log)
      if (line.starts_with("play ") || line.starts_with("volume ")) out.push_back(line);
    return out;
  }
};

TEST_F(PlaySoundsTest, PlaysSoundByKindAndSettings) {
  const std::string voices = Voices();
  struct Case {
    const char* what;
    std::uint8_t kind;
    bool voice, effects;
    std::vector<std::string> heard;
    bool timer;
  };
  const std::vector<Case> cases = {
      {"special, voice and effects", 10, true, true,
       {"play " + voices + "v00011005.wav once", "volume " + voices + "v00011005.wav 0"}, true},
      {"voice off, effects on", 11, false, true, {}, false},
      {"voice on, effects off", 11, true, false, {}, true},
      {"kind 12", 12, true, true, {"play " + voices + "v00011007.wav once", "volume " + voices + "v00011007.wav 0"}, true},
      {"a plain play", 5, true, true, {"play " + voices + "sys070.wav once", "volume " + voices + "sys070.wav 0"}, false},
      {"a plain play, effects off", 1, true, false, {}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    c().settings.g_bVoiceOn = k.voice;
    c().settings.g_bEffectsOn = k.effects;
    m().TimerMusic.SetEnabled(false);
    f.sound.log.clear();
    ASSERT_FALSE(Play(PlayOf(2, k.kind, {{1, 5}})));
    EXPECT_EQ(Heard(), k.heard);
    EXPECT_EQ(m().TimerMusic.Enabled(), k.timer);
    if (k.timer) {
      EXPECT_EQ(c().settings.g_nDelayedSoundPos, 1);
    }
  }
}

TEST_F(PlaySoundsTest, TheSecondSoundOfASpecialPlayIsOneOfItsTwoEffects) {
  c().settings.g_bVoiceOn = true;
  c().settings.g_bEffectsOn = true;
  const std::string voices = c().settings.g_sVoicePath;
  struct Case {
    std::uint8_t kind;
    std::vector<std::string> effects;
  };
  for (Case k : {Case{10, {"sys050.wav", "sys060.wav"}}, {11, {"sys040.wav", "sys060.wav"}}, {12, {"sys060.wav"}}}) {
    SCOPED_TRACE(k.kind);
    std::vector<std::string> seen;
    // The virtual clock makes the draws the same on every run.
    for (int i = 0; i < 10; ++i) {
      f.loop.Advance(37);  // the generator is seeded from the time of day
      ASSERT_FALSE(Play(PlayOf(8, k.kind, {{1, 6}})));
      const std::string& path = c().settings.g_sDelayedSound;
      ASSERT_EQ(path.rfind(voices, 0), 0u) << path;
      const std::string name = path.substr(voices.size());
      if (std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, k.effects);
    EXPECT_EQ(c().settings.g_nDelayedSoundPos, 3);
  }
  // A kind above 12 keeps the effect and the voice of the play before, and arms the timer again.
  const std::string effect = c().settings.g_sDelayedSound;
  const std::string voice = c().settings.g_sSoundToPlay;
  m().TimerMusic.SetEnabled(false);
  ASSERT_FALSE(Play(PlayOf(2, 13, {{1, 6}})));
  EXPECT_EQ(c().settings.g_sDelayedSound, effect);
  EXPECT_EQ(c().settings.g_sSoundToPlay, voice);
  EXPECT_TRUE(m().TimerMusic.Enabled());
}

// The effects of special plays, on the device half a second after their plays, at full volume.
class DelayedSoundTest : public PlaySoundsTest {
 protected:
  void SetUp() override {
    PlaySoundsTest::SetUp();
    for (const char* name : {"sys040.wav", "sys050.wav", "sys060.wav"})
      testing::WriteWave(Voices() + name, testing::Tone(100, 660));
    c().settings.g_bVoiceOn = true;
    c().settings.g_bEffectsOn = true;
  }
  std::vector<std::string> Effects() const {
    std::vector<std::string> out;
    for (const std::string& line : Heard())
      if (line.find("sys0") != std::string::npos) out.push_back(line);
    return out;
  }
};

TEST_F(DelayedSoundTest, TheEffectPlaysHalfASecondAfterTheVoice) {
  ASSERT_FALSE(Play(PlayOf(2, 10, {{1, 5}})));
  const std::string effect = c().settings.g_sDelayedSound;
  EXPECT_TRUE(Effects().empty());
  f.loop.Advance(499);
  EXPECT_TRUE(Effects().empty());
  f.loop.Advance(1);
  EXPECT_EQ(Effects(), (std::vector<std::string>{"play " + effect + " once", "volume " + effect + " 0"}));
  EXPECT_FALSE(m().TimerMusic.Enabled());
  f.loop.Advance(2000);
  EXPECT_EQ(Effects().size(), 2u) << "one shot";
}

TEST_F(DelayedSoundTest, ASecondPlayInsideHalfASecondReplacesTheEffect) {
  // A first play whose effect is not the second's (the generator is seeded from the time of day).
  for (int i = 0; i < 20 && c().settings.g_sDelayedSound != Voices() + "sys050.wav"; ++i) {
    m().TimerMusic.SetEnabled(false);
    f.loop.Advance(37);
    ASSERT_FALSE(Play(PlayOf(2, 10, {{1, 5}})));
  }
  ASSERT_EQ(c().settings.g_sDelayedSound, Voices() + "sys050.wav");
  f.sound.log.clear();
  // The second play's bubble pauses 300 ms before its cards, and its effect, come.
  f.loop.Advance(100);
  ASSERT_FALSE(Play(PlayOf(8, 12, {{1, 6}})));
  f.loop.Advance(1000);
  const std::string second = Voices() + "sys060.wav";
  EXPECT_EQ(Effects(), (std::vector<std::string>{"play " + second + " once", "volume " + second + " 0"}));
}

TEST_F(PlaySoundsTest, AVoicePartThatIsNoPlainNamePlaysNoVoiceButKeepsTheEffectAndTheTimer) {
  c().settings.g_bVoiceOn = true;
  c().settings.g_bEffectsOn = true;
  for (const char* part : {"../x", "a/b", "..", "a.b"}) {
    SCOPED_TRACE(part);
    c().game.g_Users[1].voicePart1 = part;
    f.sound.log.clear();
    m().TimerMusic.SetEnabled(false);
    ASSERT_FALSE(Play(PlayOf(2, 10, {{1, 5}})));
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(c().settings.g_sSoundToPlay, "");
    EXPECT_TRUE(m().TimerMusic.Enabled());
    EXPECT_NE(c().settings.g_sDelayedSound, "");
  }
}

// ---- Multiplier ----

TEST_F(SeatPlaysTest, TheMultiplierIsWrittenOnceWithAFontByItsDigits) {
  forms::Label& label = m().lblBeishu;
  struct Case {
    std::uint32_t m;
    double size;
  };
  for (Case k : {Case{2, 18}, {999, 18}, {1000, 12}, {12345, 9}, {123456, 7}, {1234567, 7}, {48, 18},
                 {1234567, 18}}) {
    SCOPED_TRACE(k.m);
    Turn t = PlayOf(4, 1, {{1, 9}});
    t.multiplier = k.m;
    ASSERT_FALSE(Play(t));
    EXPECT_EQ(label.Caption(), std::to_string(k.m));
    EXPECT_EQ(label.Font().Size, k.size);  // seven digits keep the size before
  }
  // The same multiplier again leaves the label alone.
  label.SetCaption("x");
  Turn same = PlayOf(4, 1, {{1, 9}});
  same.multiplier = 1234567;
  ASSERT_FALSE(Play(same));
  EXPECT_EQ(label.Caption(), "x");
}

TEST_F(SeatPlaysTest, RecordsThatDoNotFitEndTheClient) {
  struct Case {
    const char* what;
    Turn turn;
  };
  Turn big = PlayOf(2, 1, {{1, 5}});
  big.multiplier = 0x80000000u;
  Turn thirteen = PlayOf(2, 3, {});
  thirteen.count = 13;
  for (Case k : {Case{"multiplier byte 71 = 0x80", big}, {"thirteen cards", thirteen}}) {
    SCOPED_TRACE(k.what);
    StartedClient();
    c().table.custom[0].seatMask = 1;
    EXPECT_TRUE(Play(k.turn));
    EXPECT_EQ(LobbyRestores(), 1);
  }
}

// ---- The user's own echo ----

TEST_F(PlaySoundsTest, TheUsersOwnPlayChangesOnlyTheSoundsAndTheMultiplier) {
  c().settings.g_bEffectsOn = true;
  ASSERT_FALSE(Play(PlayOf(8, 2, {{1, 9}, {2, 9}})));
  const auto lastCards = c().table.g_LastPlayCards;
  f.sound.log.clear();
  Turn own = PlayOf(1, 1, {{4, 14}});
  own.multiplier = 4;
  ASSERT_FALSE(Play(own));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"play " + Voices() + "sys070.wav once",
                                               "volume " + Voices() + "sys070.wav 0"}));  // its sound
  EXPECT_EQ(m().lblBeishu.Caption(), "4");
  EXPECT_EQ(c().table.g_vLastPlayType, 2);
  EXPECT_EQ(c().table.g_nLastPlayCount, 2);
  EXPECT_EQ(c().table.g_LastPlayCards, lastCards);
  EXPECT_EQ(c().table.g_CurPlayImg[0][27], 0);
  EXPECT_EQ(c().table.custom[0].count, 10);  // the own play took the cards when it was sent
}

// ---- Cards and frames ----

TEST_F(SeatPlaysTest, TheCardsStandAtTheSeatsPlaceAndAWildcardIsKeptAsTheRankItStandsFor) {
  const double s = c().settings.g_sngScaleX;
  // The left seat: the seven of clubs, a wild queen of hearts standing for 9, the nine of spades.
  ASSERT_FALSE(Play(PlayOf(2, 3, {{2, 7}, {4, 12, 9}, {8, 9}})));
  const SeatRecord& seat = c().table.custom[1];
  EXPECT_EQ(c().table.g_vLastPlayType, 3);
  EXPECT_EQ(c().table.g_nLastPlayCount, 3);
  EXPECT_EQ(c().table.g_LastPlayCards[0], 7 * 256 + 2);
  EXPECT_EQ(c().table.g_LastPlayCards[1], 2304);
  EXPECT_EQ(c().table.g_LastPlayCards[2], 9 * 256 + 8);
  const int codes[3] = {7 + 16 * 1, 12 + 16 * 2, 9 + 16 * 3};
  for (int j = 0; j < 3; ++j) {
    const forms::Image& card = m().cardImage1.At(j);
    EXPECT_TRUE(card.Visible());
    EXPECT_TRUE(card.Stretch());
    EXPECT_TRUE(testing::ShowsResource(card, c().pics.g_sCardPics[codes[j]]));  // a wildcard shows its own face
    EXPECT_DOUBLE_EQ(card.Left(), seat.anchorLeft + s * 90 * (0.39 + 0.11 * 3) + s * 86 * s * 0.22 * j);
    EXPECT_DOUBLE_EQ(card.Top(), seat.anchorTop);
    EXPECT_EQ(c().table.g_CurPlayImg[1][j], j);
  }
  EXPECT_EQ(c().table.g_CurPlayImg[1][27], 3);
  EXPECT_EQ(c().table.g_NextPlayImg[0], 3);
  EXPECT_EQ(seat.count, 7);
  // The frame around the wildcard only.
  EXPECT_TRUE(m().imgYqkuang.At(0).Visible());
  EXPECT_DOUBLE_EQ(m().imgYqkuang.At(0).Left(), m().cardImage1.At(1).Left());
  EXPECT_DOUBLE_EQ(m().imgYqkuang.At(0).Top(), seat.anchorTop);
  EXPECT_FALSE(m().imgYqkuang.At(1).Visible());
  EXPECT_EQ(c().table.g_WildFrameImg[1][5], 1);

  // The seat's next play takes fresh images; the one before is hidden with its frame.
  ASSERT_FALSE(Play(PlayOf(2, 1, {{1, 10}})));
  for (int j = 0; j < 3; ++j) EXPECT_FALSE(m().cardImage1.At(j).Visible());
  EXPECT_FALSE(m().imgYqkuang.At(0).Visible());
  EXPECT_TRUE(m().cardImage1.At(3).Visible());
  EXPECT_EQ(c().table.g_PrevPlayImg[1][27], 3);
  EXPECT_EQ(c().table.g_CurPlayImg[1][0], 3);
}

TEST_F(SeatPlaysTest, FourFramesServeAWholeHandAndAFifthWildcardGoesUnframed) {
  // The user's own play took one frame.
  c().table.g_WildFrameImg[0][0] = 0;
  c().table.g_WildFrameImg[0][5] = 1;
  ASSERT_FALSE(Play(PlayOf(2, 2, {{4, 12, 5}, {1, 12, 5}})));  // frames 1 and 2
  ASSERT_FALSE(Play(PlayOf(4, 1, {{2, 13, 6}})));               // frame 3
  for (int i = 1; i <= 3; ++i) m().imgYqkuang.At(i).SetVisible(false);
  ASSERT_FALSE(Play(PlayOf(8, 1, {{8, 11, 7}})));  // no frame left
  EXPECT_TRUE(m().cardImage3.At(0).Visible());
  for (int i = 0; i <= 3; ++i) EXPECT_FALSE(m().imgYqkuang.At(i).Visible()) << i;
  EXPECT_EQ(c().table.g_WildFrameImg[3][5], 0);
  EXPECT_EQ(c().table.g_WildFrameImg[1][5], 2);
  EXPECT_EQ(c().table.g_WildFrameImg[2][5], 1);
  EXPECT_EQ(c().table.g_WildFrameImg[2][0], 3);
}

TEST_F(SeatPlaysTest, APlayReachingTheImageStopShowsTheCardsBeforeItAndStillIsThePlayToBeat) {
  c().table.g_NextPlayImg[2] = 9;  // the right seat has used images 0..8 in this hand
  ASSERT_FALSE(Play(PlayOf(8, 3, {{1, 3}, {2, 4}, {4, 5}})));
  EXPECT_TRUE(m().cardImage3.At(9).Visible());
  EXPECT_TRUE(m().cardImage3.At(10).Visible());
  EXPECT_FALSE(m().cardImage3.At(11).Visible());
  // The count, the image pointer and the fan stay as they were.
  EXPECT_EQ(c().table.custom[3].count, 10);
  EXPECT_EQ(c().table.g_NextPlayImg[2], 9);
  // Every card of the play is what the user must beat.
  EXPECT_EQ(c().table.g_nLastPlayCount, 3);
  EXPECT_EQ(c().table.g_LastPlayCards[2], 5 * 256 + 4);
}

TEST_F(SeatPlaysTest, TheFanFollowsTheCardsLeft) {
  struct Case {
    std::int16_t before;
    std::size_t played;
  };
  for (Case k : {Case{7, 2}, {6, 1}, {2, 1}, {3, 3}, {12, 6}}) {
    SCOPED_TRACE(std::to_string(k.before) + " - " + std::to_string(k.played));
    ResetTable(c());
    for (SeatRecord& seat : c().table.custom) seat.count = k.before;
    forms::Image& fan = m().shanImage.At(1);
    fan.SetPicture(nullptr);
    fan.SetVisible(k.before <= 5);
    const double width = fan.Width();
    std::vector<PlayedCard> cards(k.played, PlayedCard{1, 8});
    ASSERT_FALSE(Play(PlayOf(4, 1, cards)));
    EXPECT_EQ(c().table.custom[2].count, k.before - static_cast<std::int16_t>(k.played));
    const int left = k.before - static_cast<int>(k.played);
    if (left >= 1 && left <= 5) {
      EXPECT_TRUE(fan.Visible());
      EXPECT_TRUE(testing::ShowsResource(fan, c().pics.g_sFanPics2[left - 1]));
      EXPECT_EQ(fan.Width(), width);  // the layout's size, the picture stretched over it
      EXPECT_TRUE(fan.Stretch());
    } else if (left == 0) {
      EXPECT_FALSE(fan.Visible());
    } else {
      EXPECT_EQ(fan.Picture(), nullptr);  // six or more: not refreshed
    }
  }
}

// ---- The rules read the stored play ----

TEST_F(SeatPlaysTest, TheUsersPlayIsJudgedAgainstTheStoredPlayUntilTheTrickEnds) {
  ASSERT_FALSE(Play(PlayOf(8, 2, {{1, 7}, {4, 7}})));  // the right seat's pair of sevens
  const TableState& t = c().table;
  auto beats = [&t](std::int32_t rank) {
    const std::int32_t keys[2] = {rank, rank};
    return PlayBeats(keys, 2, kKindPair, t.g_LastPlayCards, t.g_nLastPlayCount, static_cast<std::int16_t>(t.g_vLastPlayType));
  };
  EXPECT_EQ(t.g_vLastPlayType, kKindPair);
  EXPECT_TRUE(beats(8));
  EXPECT_FALSE(beats(6));
  // The trick ends with the user to lead: nothing to beat.
  Turn end;
  end.seat = 2;
  end.next = 1;
  end.trick = 1;
  end.count = 0;
  ASSERT_FALSE(Play(end));
  EXPECT_EQ(t.g_vLastPlayType, 0);
}

}  // namespace
}  // namespace kavo
