// The picture-id tables at both scales, and loading a resource into a control: the control changes
// only on success, nothing is written to disk, and every call moves the random generator once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/resources/resources.h"
#include "services/pictures.h"
#include "tests/support/client_fixture.h"

namespace kavo {
namespace {

using testing::ClientFixture;

// Builds the picture-id tables at a chosen scale and compares them with the expected runs of ids,
// then loads pictures by id into real controls. The table tests go through BuiltAt, which needs no
// control, and one of them checks the ids against the GIF resources present. The
// SetPictureFromResTest cases share one client fixture each and look at the control, the files in
// the program folder and the random generator before and after the calls. Pictures are compared by
// pointer, so equality there means the same object and not merely the same image.
constexpr float kSmallScale = 800.0f / 1024.0f;

// The fixture lives only inside this call and the tables are returned by value, so results for two
// scales can be held side by side.
PictureTables BuiltAt(float scale) {
  ClientFixture f;
  f.c().settings.g_sngScaleX = scale;
  BuildPictureIdTables(f.c());
  return f.c().pics;
}

template <std::size_t N>
std::vector<std::string> Texts(const std::array<std::string, N>& a) {
  return {a.begin(), a.end()};
}

// IdRun(283, 3) gives "283", "284", "285".
std::vector<std::string> IdRun(int first, int count) {
  std::vector<std::string> v;
  for (int i = 0; i < count; ++i) v.push_back(std::to_string(first + i));
  return v;
}

TEST(PictureTables, CardFacesByScale) {
  const PictureTables large = BuiltAt(1.0f);
  const PictureTables small = BuiltAt(kSmallScale);
  struct Case {
    const PictureTables* t;
    int code;
    const char* id;
  };
  // At the large scale a face's id is its code. At the small scale codes 3 and 13 become 300 +
  // code, but 14 and 15 go to the front of the run as 301 and 302. Code 18 keeps its id at both
  // scales, and 32 is a gap with no picture.
  const Case cases[] = {
      {&large, 3, "3"},     {&large, 18, "18"},   {&large, 31, "31"},   {&large, 63, "63"},
      {&large, 32, ""},     {&large, 19, "19"},   {&large, 51, "51"},   {&large, 16, "16"},
      {&small, 3, "303"},   {&small, 14, "301"},  {&small, 15, "302"},  {&small, 19, "316"},
      {&small, 61, "352"},  {&small, 62, "340"},  {&small, 63, "341"},  {&small, 16, "353"},
      {&small, 17, "354"},  {&small, 18, "18"},   {&small, 32, ""},     {&small, 13, "313"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE((k.t == &large ? "large " : "small ") + std::to_string(k.code));
    EXPECT_EQ(k.t->g_sCardPics.at(k.code), k.id);
  }
}

TEST(PictureTables, CardSetsCoverTheirFacesOnceAndLeaveTheGapsEmpty) {
  // 64 codes less these 9 leave 55, which matches the 55 ids expected below.
  const std::set<int> gaps = {0, 1, 2, 32, 33, 34, 48, 49, 50};
  const PictureTables large = BuiltAt(1.0f);
  const PictureTables small = BuiltAt(kSmallScale);
  std::set<int> smallIds;
  for (int code = 0; code < 64; ++code) {
    SCOPED_TRACE(code);
    if (gaps.count(code)) {
      EXPECT_EQ(large.g_sCardPics[code], "");
      EXPECT_EQ(small.g_sCardPics[code], "");
      continue;
    }
    EXPECT_EQ(large.g_sCardPics[code], std::to_string(code));
    // An ASSERT, because std::stoi on the next line throws on an empty string.
    ASSERT_FALSE(small.g_sCardPics[code].empty());
    smallIds.insert(std::stoi(small.g_sCardPics[code]));
  }
  // 52 small faces, two jokers and the shared back, each named by exactly one code.
  std::set<int> expected = {18};
  for (int id = 301; id <= 354; ++id) expected.insert(id);
  // 55 codes must fill 55 distinct ids, so two codes sharing an id would leave another id missing
  // and fail here.
  EXPECT_EQ(smallIds, expected);
}

TEST(PictureTables, ToolbarKeepsSendLargeAtTheSmallScale) {
  const PictureTables large = BuiltAt(1.0f);
  const PictureTables small = BuiltAt(kSmallScale);
  EXPECT_EQ(Texts(large.g_sAnNiuPics), IdRun(150, 20));
  std::vector<std::string> want = {"150", "151"};
  // The 18 ids run from 283 to 300 and follow the two that stay large, which makes 20 entries
  // again.
  for (const std::string& s : IdRun(283, 18)) want.push_back(s);
  EXPECT_EQ(Texts(small.g_sAnNiuPics), want);
  EXPECT_EQ(small.g_sAnNiuPics[19], "300");
}

TEST(PictureTables, TablesThatDoNotDependOnTheScale) {
  // 0.99999 stands for a scale that is almost but not exactly the large one.
  for (float scale : {1.0f, kSmallScale, 0.99999f}) {
    SCOPED_TRACE(scale);
    const PictureTables t = BuiltAt(scale);
    EXPECT_EQ(Texts(t.g_sReadyPics), (std::vector<std::string>{"280", "281", "282", "280"}));
    EXPECT_EQ(Texts(t.g_sFanPics1), IdRun(260, 14));
    EXPECT_EQ(Texts(t.g_sFanPics2), IdRun(260, 14));
    EXPECT_EQ(Texts(t.g_sFanPics3), IdRun(260, 14));
    EXPECT_EQ(Texts(t.g_sDlgButtonPics), IdRun(170, 8));
    EXPECT_EQ(Texts(t.g_sOperationPics), IdRun(178, 15));
    EXPECT_EQ(Texts(t.g_sBubblePics), IdRun(218, 21));
    EXPECT_EQ(Texts(t.g_sAvatarPics), IdRun(240, 20));
  }
  // Only exactly 1.0 is the large scale.
  EXPECT_EQ(BuiltAt(0.99999f).g_sCardPics[3], "303");
}

TEST(PictureTables, EveryEntryNamesAnExistingPictureExceptTheUnusedBubbles) {
  const std::vector<int> ids = ResourceIds("GIF");
  const std::set<int> have(ids.begin(), ids.end());
  for (float scale : {1.0f, kSmallScale}) {
    SCOPED_TRACE(scale);
    const PictureTables t = BuiltAt(scale);
    std::vector<std::string> entries = Texts(t.g_sCardPics);
    for (const auto& a : {Texts(t.g_sFanPics1), Texts(t.g_sFanPics2), Texts(t.g_sFanPics3), Texts(t.g_sAnNiuPics),
                          Texts(t.g_sDlgButtonPics), Texts(t.g_sOperationPics), Texts(t.g_sAvatarPics),
                          Texts(t.g_sReadyPics)})
      entries.insert(entries.end(), a.begin(), a.end());
    for (const std::string& e : entries) {
      // The gaps in the card table are empty strings and name no picture.
      if (e.empty()) continue;
      EXPECT_TRUE(have.count(std::stoi(e))) << e;
    }
    // The bubble ids start at 218, so only 232, 235 and 238 (i = 14, 17 and 20) have a picture.
    // The check works both ways: it also fails if one of the other ids gains one.
    for (int i = 0; i < 21; ++i)
      EXPECT_EQ(have.count(std::stoi(t.g_sBubblePics[i])) != 0, i == 14 || i == 17 || i == 20) << i;
  }
}

class SetPictureFromResTest : public ::testing::Test {
 protected:
  std::vector<std::filesystem::path> ProgramFolderFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(f.process.AppPath()))
      if (!e.is_directory()) files.push_back(e.path());
    // The order of a directory walk is unspecified; sorted, two listings are equal exactly when
    // the same paths exist. Contents are not compared.
    std::sort(files.begin(), files.end());
    return files;
  }

  ClientFixture f;
};

TEST_F(SetPictureFromResTest, AMissingIdLeavesTheTargetAsItWasAndWritesNothing) {
  forms::Image bank(f.c().Main().Pic1, "imgTest");
  // The 5 by 7 size shows up in the control's width and height, so a failed load that resized the
  // control would be noticed.
  auto before = std::make_shared<const Picture>(5, 7, Rgba{1, 2, 3, 255});
  bank.SetPicture(before);
  const auto filesBefore = ProgramFolderFiles();

  for (int id : {478, 479, 0, 2, 355, -1}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(SetPictureFromRes(f.c(), id, "GIF", bank));
    EXPECT_EQ(bank.Picture(), before);
    EXPECT_EQ(bank.Width(), 5);
    EXPECT_EQ(bank.Height(), 7);
  }
  // 18 exists as a GIF, so this fails on the type alone.
  EXPECT_FALSE(SetPictureFromRes(f.c(), 18, "BMP", bank));
  EXPECT_EQ(bank.Picture(), before);
  EXPECT_EQ(ProgramFolderFiles(), filesBefore);
}

TEST_F(SetPictureFromResTest, AnExistingIdShowsItsPictureAtItsOwnSizeAndLeavesNoFile) {
  const auto filesBefore = ProgramFolderFiles();
  forms::Image card(f.c().Main().Pic1, "imgTest");
  struct Case {
    int id;
    int w, h;
  };
  // One control takes all four in turn, growing and shrinking, so its size must follow each new
  // picture and not stay at the first one's.
  for (const Case& k : {Case{18, 86, 118}, Case{301, 72, 95}, Case{450, 54, 31}, Case{283, 43, 24}}) {
    SCOPED_TRACE(k.id);
    ASSERT_TRUE(SetPictureFromRes(f.c(), k.id, "GIF", card));
    ASSERT_TRUE(card.Picture());
    EXPECT_EQ(card.Picture()->width(), k.w);
    EXPECT_EQ(card.Picture()->height(), k.h);
    EXPECT_EQ(card.Width(), k.w);
    EXPECT_EQ(card.Height(), k.h);
  }
  // The type is matched like a resource type: without regard to case.
  const PicturePtr last = card.Picture();
  EXPECT_TRUE(SetPictureFromRes(f.c(), 240, "gif", card));
  EXPECT_NE(card.Picture(), last);
  EXPECT_EQ(ProgramFolderFiles(), filesBefore);
}

// Two cards of one face (two decks, a re-sort, a face played to the table) show one decoded picture.
TEST_F(SetPictureFromResTest, ControlsShowingOneIdShareOnePicture) {
  forms::Image first(f.c().Main().Pic1, "imgTest");
  forms::Image second(f.c().Main().Pic1, "imgTest2");
  ASSERT_TRUE(SetPictureFromRes(f.c(), 35, "GIF", first));
  ASSERT_TRUE(SetPictureFromRes(f.c(), 35, "GIF", second));
  EXPECT_EQ(second.Picture(), first.Picture());
  // Loading 36 must give the second control another picture object and leave the shared one, still
  // shown by the first, unchanged.
  ASSERT_TRUE(SetPictureFromRes(f.c(), 36, "GIF", second));
  EXPECT_NE(second.Picture(), first.Picture());
  // The widths are equal, so only the pixels prove that a different face was loaded.
  EXPECT_EQ(second.Picture()->width(), first.Picture()->width());
  EXPECT_NE(second.Picture()->pixels(), first.Picture()->pixels());
}

TEST_F(SetPictureFromResTest, PictureBoxesAndGraphicalButtonsTakePicturesToo) {
  forms::PictureBox& box = f.c().Main().Pic2;
  forms::OptionButton option(f.c().Main().Pic1, "Command2");
  ASSERT_TRUE(SetPictureFromRes(f.c(), 174, "GIF", box));
  ASSERT_TRUE(box.Picture());
  EXPECT_EQ(box.Picture()->width(), 67);
  ASSERT_TRUE(SetPictureFromRes(f.c(), 175, "GIF", option));
  ASSERT_TRUE(option.Picture());
  EXPECT_EQ(option.Picture()->height(), 27);

  const PicturePtr kept = option.Picture();
  EXPECT_FALSE(SetPictureFromRes(f.c(), 478, "GIF", option));
  EXPECT_EQ(option.Picture(), kept);
}

TEST_F(SetPictureFromResTest, EveryCallDrawsOneRandomNumberWhetherItWorksOrNot) {
  // The seed is set before the copy below is taken, so both generators start from the same state.
  f.process.Randomize(12345);
  // A copy by value: draws from the twin do not move the client's generator.
  VbRandom twin = f.process.Random();
  forms::Image img(f.c().Main().Pic1, "imgTest");
  // Missing ids and existing ones are mixed, and 18 comes twice, so a repeated load has to draw as
  // well.
  const int ids[] = {478, 18, 479, 240, 18};
  for (int id : ids) SetPictureFromRes(f.c(), id, "GIF", img);
  for (std::size_t i = 0; i < std::size(ids); ++i) twin.Rnd();
  // The next numbers agree only if the five calls moved the generator by five draws.
  EXPECT_EQ(f.process.Rnd(), twin.Rnd());
}

}  // namespace
}  // namespace kavo
