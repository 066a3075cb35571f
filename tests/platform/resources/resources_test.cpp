/*
 * Checks the embedded pictures: which ids and names exist, that they decode at the expected sizes,
 * and that their pixels have the colours and transparency their use calls for. Gif and Form do
 * lookup and decoding in one step and report a failure themselves, so the tests can go straight to
 * the pixels. Further tests compare the embedded bytes with generated files on disk. The last
 * groups look at memory, where pages of embedded data are given back once no reading is active,
 * and at the generator, which is run twice and must repeat itself.
 */
#include "platform/resources/resources.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/picture/gif_decode.h"

namespace kavo {
namespace {

// Both ends of a range are included, so {3, 5} gives 3, 4, 5. Nothing is sorted or merged: the
// ranges of kAllIds must be ascending and separate, because the list is compared in order with
// what ResourceIds returns.
std::vector<int> Ids(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<int> ids;
  for (auto [first, last] : ranges)
    for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

// The ids the client holds, as its picture list states them.
const std::vector<int> kAllIds = Ids({{1, 1},
                                      {3, 31},
                                      {35, 47},
                                      {51, 63},
                                      {70, 71},
                                      {80, 82},
                                      {130, 135},
                                      {150, 192},
                                      {232, 232},
                                      {235, 235},
                                      {238, 238},
                                      {240, 354},
                                      {360, 362},
                                      {450, 451},
                                      {506, 516}});

// An inclusive run of ids that share one width and height.
struct SizedRange {
  int first, last, width, height;
};

// Ids left out here, such as 1 or 80 to 82, are only required to decode to a picture that is not
// empty.
const std::vector<SizedRange> kSizes = {
    {3, 31, 86, 118},     {35, 47, 86, 118},  {51, 63, 86, 118},  {301, 354, 72, 95}, {70, 71, 60, 80},
    {150, 151, 48, 30},   {152, 169, 55, 31}, {283, 300, 43, 24}, {170, 177, 67, 27}, {178, 186, 66, 38},
    {187, 192, 62, 25},   {232, 232, 81, 81}, {235, 235, 81, 81}, {238, 238, 81, 81}, {240, 259, 85, 90},
    {260, 273, 200, 200}, {280, 282, 70, 29}, {450, 451, 54, 31}, {506, 509, 57, 13}, {510, 511, 66, 38},
    {513, 514, 66, 38},
};

// A fatal assertion cannot be used in a function that returns a value, so trouble is recorded with
// ADD_FAILURE and an empty picture is returned; the calling test carries on and still ends as
// failed.
Picture Gif(int id) {
  const auto bytes = FindResource("GIF", id);
  if (!bytes) {
    ADD_FAILURE() << "no GIF " << id;
    return Picture();
  }
  auto picture = DecodeGif(*bytes);
  if (!picture) {
    ADD_FAILURE() << "GIF " << id << " does not decode";
    return Picture();
  }
  return *picture;
}

// Works like Gif, but takes a form picture's name, and LoadFormPicture does both lookup and
// decoding.
Picture Form(std::string_view name) {
  auto picture = LoadFormPicture(name);
  if (!picture) {
    ADD_FAILURE() << "no form picture " << name;
    return Picture();
  }
  return *picture;
}

// Takes a plain function pointer so that the predicates below can be passed by name.
int CountPixels(const Picture& picture, bool (*test)(const Rgba&)) {
  return static_cast<int>(std::count_if(picture.pixels().begin(), picture.pixels().end(), test));
}

// Asks for a fully opaque pixel with strong red and little else, so (200, 40, 40) counts but the
// orange (220, 120, 40) does not, nor does any partly transparent one.
bool Red(const Rgba& c) { return c.a == 255 && c.r > 150 && c.g < 90 && c.b < 90; }
bool Clear(const Rgba& c) { return c.a == 0; }
bool Opaque(const Rgba& c) { return c.a == 255; }

TEST(Resources, ExactlyTheListedIdsExist) {
  EXPECT_EQ(ResourceIds("GIF"), kAllIds);
  for (int id : kAllIds) EXPECT_TRUE(FindResource("GIF", id).has_value()) << id;
  // Many of these sit right at the edge of a range, such as 2 and 32 around 3 to 31, to catch a
  // range that is one too long.
  for (int id : {478, 479, 0, 2, 32, 33, 34, 48, 49, 50, 64, 218, 231, 355, 455, 456, 517, -1, 65535})
    EXPECT_FALSE(FindResource("GIF", id).has_value()) << id;
}

TEST(Resources, TypeIsMatchedWithoutCaseAndOnlyGifExists) {
  EXPECT_TRUE(FindResource("gif", 18).has_value());
  EXPECT_TRUE(FindResource("Gif", 18).has_value());
  EXPECT_FALSE(FindResource("PNG", 18).has_value());
  // "GIFS" shows that the whole type name has to match, not just its beginning.
  EXPECT_FALSE(FindResource("GIFS", 18).has_value());
  EXPECT_FALSE(FindResource("", 18).has_value());
  EXPECT_TRUE(ResourceIds("BMP").empty());
}

TEST(Resources, EveryResourceDecodesAtItsSize) {
  // Remembers what the size table covered, so that the second loop decodes just the remaining ids.
  std::set<int> sized;
  for (const SizedRange& range : kSizes) {
    for (int id = range.first; id <= range.last; ++id) {
      const Picture picture = Gif(id);
      EXPECT_EQ(picture.width(), range.width) << id;
      EXPECT_EQ(picture.height(), range.height) << id;
      sized.insert(id);
    }
  }
  // Those without a stated size still decode to a picture.
  for (int id : kAllIds) {
    if (!sized.count(id)) {
      EXPECT_FALSE(Gif(id).empty()) << id;
    }
  }
}

TEST(Resources, FormPicturesDecodeAtTheirDesignSizes) {
  struct Named {
    const char* name;
    int width, height;
  };
  const std::vector<Named> forms = {
      {"MainForm.Pic1", 1024, 768},       {"MainForm.Pic2", 800, 600},       {"MainForm.pic3", 1024, 768},
      {"MainForm.pic4", 1024, 768},       {"MainForm.Skin", 46, 220},        {"MainForm.imgDinglan", 1024, 90},
      {"MainForm.imgDilan", 1024, 117},   {"MainForm.Time_Img", 81, 38},     {"MainForm.Imgwealth", 89, 29},
      {"MainForm.Bird", 82, 80},          {"MainForm.imgLocation", 394, 39}, {"MainForm.imgYqkuang", 86, 118},
      {"MainForm.ImgClose_1", 16, 16},    {"MainForm.ImgClose_2", 16, 16},   {"MainForm.ImgClose_3", 16, 16},
      {"MainForm.ImgMin_1", 16, 16},      {"MainForm.ImgMin_2", 16, 16},     {"MainForm.ImgMin_3", 16, 16},
      {"MainForm.MouseIcon", 32, 32},     {"MainForm.Icon", 32, 32},         {"MainForm.ImgShuffle", 180, 36},
      {"MainForm.imgBeishu", 100, 40},    {"Score.Picture", 634, 495},       {"Score.Image1_0", 18, 18},
      {"Score.Image1_1", 18, 18},         {"Hero.Picture", 666, 482},        {"Hero.Image1_0", 18, 18},
      {"Hero.Image1_1", 18, 18},          {"VosSet.Picture", 222, 285},      {"frmExit.Picture", 320, 182},
      {"frmExit.Image_exit1", 195, 36},   {"frmExit.Image_exit2", 286, 44},  {"frmExit.Image_exit3", 281, 70},
      {"frmOtherExit.Picture", 320, 180}, {"frmOtherExit.imgOK", 70, 29},    {"frmOtherExit.imgCancel", 70, 29},
      {"frmReconnect.Picture", 277, 200}, {"ChuPai.Picture", 180, 64},       {"rule.Picture", 345, 537},
      {"rule.Image_close", 21, 21},       {"Talk.Picture", 317, 170},        {"huifu.Picture", 317, 170},
      {"frmSelect.Picture", 277, 200},    {"Information.Picture", 238, 341},
  };
  std::vector<std::string_view> expected;
  for (const Named& f : forms) {
    const Picture picture = Form(f.name);
    EXPECT_EQ(picture.width(), f.width) << f.name;
    EXPECT_EQ(picture.height(), f.height) << f.name;
    expected.push_back(f.name);
  }
  // The names must come back in byte order, where capitals sort before small letters. Comparing
  // the whole list also catches an embedded picture that has no row above.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FormPictureNames(), expected);
  EXPECT_FALSE(FindFormPicture("MainForm.Pic9").has_value());
  // Unlike the resource type, a form picture's name is matched with regard to case.
  EXPECT_FALSE(FindFormPicture("mainform.pic1").has_value());
}

// Red suits are printed red, black suits carry no red at all; the big joker is red, the small one
// is not. Both sizes, every face, through the id formulas of each size.
TEST(Resources, CardFacesHaveTheirSuitColours) {
  for (int suit = 0; suit < 4; ++suit) {
    const bool red = suit == 0 || suit == 2;
    for (int rank = 3; rank <= 15; ++rank) {
      // Large faces lie 16 apart per suit: rank 3 is id 3 in suit 0 and 19 in suit 1, and rank 15
      // of suit 3 is 63.
      const int large = rank + 16 * suit;
      // Small faces lie 13 apart per suit, with ranks 14 and 15 placed ahead of 3 to 13. In suit 0
      // rank 14 is 287 + 14 = 301, rank 15 is 302 and rank 3 is 300 + 3 = 303; the last one, rank
      // 13 of suit 3, is 300 + 39 + 13 = 352.
      const int small = (rank >= 14 ? 287 : 300) + 13 * suit + rank;
      for (int id : {large, small}) {
        const int reds = CountPixels(Gif(id), Red);
        if (red) {
          EXPECT_GT(reds, 40) << id;
        } else {
          EXPECT_EQ(reds, 0) << id;
        }
      }
    }
  }
  // The jokers fall outside both formulas: 16 and 17 lie between the large faces 15 and 19, and
  // 353 and 354 follow the last small face.
  for (int id : {17, 354}) EXPECT_GT(CountPixels(Gif(id), Red), 40) << id;
  for (int id : {16, 353}) EXPECT_EQ(CountPixels(Gif(id), Red), 0) << id;
}

TEST(Resources, FacesPortraitsAndFansAreAllDifferent) {
  // Pictures are compared only within a group, so a large face is never held against a small one.
  std::vector<std::vector<int>> groups = {Ids({{3, 31}, {35, 47}, {51, 63}}), Ids({{301, 354}}), Ids({{240, 259}}),
                                          Ids({{260, 273}})};
  for (const auto& group : groups) {
    std::map<std::vector<std::uint8_t>, int> seen;
    for (int id : group) {
      const auto bytes = FindResource("GIF", id);
      ASSERT_TRUE(bytes.has_value());
      // When the bytes are already in the map, emplace adds nothing and returns the earlier entry,
      // which lets the message name the id they were first seen under.
      const auto [it, fresh] = seen.emplace(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), id);
      EXPECT_TRUE(fresh) << id << " is the same picture as " << it->second;
    }
  }
}

// Each button's hover (and grey) picture differs from its normal one; the two table-colour ids
// hold the same picture.
TEST(Resources, ButtonStatesDiffer) {
  std::vector<std::pair<int, int>> pairs;
  // Yields 150/151 up to 168/169.
  for (int item = 0; item < 20; item += 2) pairs.emplace_back(150 + item, 151 + item);
  // Starts at item 2, so the pairs run from 283/284 to 299/300.
  for (int item = 2; item < 20; item += 2) pairs.emplace_back(281 + item, 282 + item);
  for (int j = 0; j < 3; ++j) {
    // Three ids per button, 178 to 180 for the first, compared in all three combinations so that
    // no two states look alike.
    pairs.emplace_back(178 + 3 * j, 179 + 3 * j);
    pairs.emplace_back(178 + 3 * j, 180 + 3 * j);
    pairs.emplace_back(179 + 3 * j, 180 + 3 * j);
  }
  for (int j = 0; j < 3; ++j) pairs.emplace_back(187 + 2 * j, 188 + 2 * j);
  for (auto pair : std::vector<std::pair<int, int>>{
           {170, 171}, {172, 173}, {174, 175}, {514, 513}, {511, 510}, {450, 451}, {506, 508}, {507, 509}})
    pairs.push_back(pair);
  for (auto [a, b] : pairs) EXPECT_NE(Gif(a).pixels(), Gif(b).pixels()) << a << " vs " << b;
  EXPECT_EQ(Gif(176).pixels(), Gif(177).pixels());
}

TEST(Resources, TransparencyWhereThePictureIsNotRectangular) {
  // Rounded corners of cards and buttons, the space around bubbles and fans.
  for (int id : {3, 18, 63, 301, 354, 150, 178, 232, 235, 238, 260, 273}) {
    const Picture picture = Gif(id);
    EXPECT_EQ(picture.at(0, 0).a, 0) << id;
    // A blank picture would have a clear corner too, so more than a twelfth of the area must be
    // opaque: for 86 by 118 that is more than 845 pixels.
    EXPECT_GT(CountPixels(picture, Opaque), picture.width() * picture.height() / 12) << id;
  }
  // Tables, bars and window backgrounds cover their whole area.
  for (const char* name :
       {"MainForm.Pic1", "MainForm.Pic2", "MainForm.pic4", "MainForm.imgDilan", "MainForm.imgDinglan", "MainForm.Skin",
        "Score.Picture", "Hero.Picture", "frmExit.Picture", "Information.Picture"})
    EXPECT_EQ(CountPixels(Form(name), Clear), 0) << name;
}

TEST(Resources, FansGrowWithTheCardCount) {
  int previous = 0;
  for (int count = 1; count <= 14; ++count) {
    // Ids 260 to 273 hold 1 to 14 cards. They all measure 200 by 200, so their opaque pixel counts
    // can be compared directly.
    const int covered = CountPixels(Gif(259 + count), Opaque);
    EXPECT_GT(covered, previous) << count << " cards";
    previous = covered;
  }
}

TEST(Resources, BlueTableIsBlueAndNormalTableIsGreen) {
  const Picture green = Form("MainForm.pic3");
  const Picture blue = Form("MainForm.pic4");
  // Both tables are 1024 by 768, so this point is in the middle column, above the centre. The
  // margin of 30 asks for a distinct tint instead of a near-grey.
  const Rgba g = green.at(512, 300), b = blue.at(512, 300);
  EXPECT_GT(g.g, g.b + 30);
  EXPECT_GT(b.b, b.g + 30);
  EXPECT_EQ(Form("MainForm.Pic1").pixels(), green.pixels());
}

// A file that cannot be opened gives an empty vector, which SameAsEmbedded then reports as a
// difference from any picture that has bytes.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Expects gif/<id>.gif and form/<name>.gif under root. It stops at the first mismatch and names it
// in difference, which stays untouched when everything agrees.
bool SameAsEmbedded(const std::filesystem::path& root, std::string& difference) {
  for (int id : kAllIds) {
    const auto embedded = FindResource("GIF", id);
    const auto file = ReadFile(root / "gif" / (std::to_string(id) + ".gif"));
    // With both end iterators given, std::equal compares the lengths as well, so a file that is
    // cut short or has extra bytes does not pass.
    if (!embedded || !std::equal(embedded->begin(), embedded->end(), file.begin(), file.end())) {
      difference = "GIF " + std::to_string(id);
      return false;
    }
  }
  for (std::string_view name : FormPictureNames()) {
    const auto embedded = FindFormPicture(name);
    const auto file = ReadFile(root / "form" / (std::string(name) + ".gif"));
    if (!embedded || !std::equal(embedded->begin(), embedded->end(), file.begin(), file.end())) {
      difference = std::string(name);
      return false;
    }
  }
  return true;
}

// The embedded bytes are exactly the generated files.
TEST(Resources, EmbeddedBytesAreTheGeneratedFiles) {
  std::string difference;
  EXPECT_TRUE(SameAsEmbedded(KAVO_ART_DIR, difference)) << difference;
}

// Whether the page holding this byte is mapped into the process now (the present bit of
// /proc/self/pagemap, readable without privileges).
bool Resident(const std::uint8_t* at) {
  // False also stands for "could not find out", so a test has to see true once before a later
  // false means that the page is gone.
  const int map = ::open("/proc/self/pagemap", O_RDONLY);
  if (map < 0) return false;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  std::uint64_t entry = 0;
  // The page map holds one 8-byte entry per page, so the offset is the page number times 8: with
  // 4096-byte pages, address 0x5000 is page 5 and its entry starts at byte 40.
  const auto got = ::pread(map, &entry, sizeof entry, static_cast<off_t>(reinterpret_cast<std::uintptr_t>(at) / page * 8));
  ::close(map);
  // Bit 63 of the entry is the present bit; a short read leaves no entry to trust.
  return got == static_cast<ssize_t>(sizeof entry) && (entry >> 63) != 0;
}

// Decoding hands the embedded pages back, the first picture's and the last's alike, and they stay
// readable: the next decode gives the same picture.
TEST(Resources, DecodingHandsTheEmbeddedPagesBackAndTheyStayReadable) {
  for (const auto bytes : {*FindResource("GIF", 1), *FindFormPicture("rule.Picture")}) {
    // Reading a byte brings its page into memory, and volatile keeps the compiler from dropping a
    // read whose result is unused.
    volatile std::uint8_t touch = bytes.back();
    (void)touch;
    // A system that hides the page map (some sandboxes) cannot show this.
    if (!Resident(&bytes.back())) GTEST_SKIP() << "no present bits in /proc/self/pagemap here";
    const std::optional<Picture> first = DecodeEmbedded(bytes);
    ASSERT_TRUE(first);
    // The last and the first byte are both checked, so handing back only one end of the data would
    // show.
    EXPECT_FALSE(Resident(&bytes.back()));
    EXPECT_FALSE(Resident(bytes.data()));
    // Reading the bytes again has to bring the pages back with their old content; zeroed pages
    // would not decode to the same pixels.
    const std::optional<Picture> again = DecodeEmbedded(bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixels(), first->pixels());
  }
}

// A decode beside another reading (a window's picture decoding on its own thread) leaves the pages
// mapped, so the other does not read them in again; the last reading to end hands them back.
TEST(Resources, OnlyTheLastReadingToEndHandsTheEmbeddedPagesBack) {
  const auto bytes = *FindFormPicture("rule.Picture");
  volatile std::uint8_t touch = bytes.back();
  (void)touch;
  if (!Resident(&bytes.back())) GTEST_SKIP() << "no present bits in /proc/self/pagemap here";
  {
    // Stands for the other reading for as long as this block lasts. It needs a name, because an
    // unnamed temporary would end within its own statement.
    const EmbeddedReading beside;
    // This decode begins and ends while the other reading is still active, so it is not the last
    // one and must leave the pages alone.
    ASSERT_TRUE(DecodeEmbedded(bytes));
    EXPECT_TRUE(Resident(&bytes.back()));
    EXPECT_TRUE(Resident(bytes.data()));
  }
  // Leaving the block ended the remaining reading, and that alone must have released the pages,
  // since nothing was decoded in between.
  EXPECT_FALSE(Resident(&bytes.back()));
  EXPECT_FALSE(Resident(bytes.data()));
}

// Two fresh runs of the generator give the same bytes as each other and as the build's own run.
TEST(Resources, GeneratorIsDeterministic) {
  // The process id keeps test programs running at the same time out of each other's folders; the
  // removal after it clears what an earlier process with the same id may have left.
  const auto base = std::filesystem::temp_directory_path() / ("kavo-artgen-" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  for (const char* run : {"first", "second"}) {
    // The quotes keep a path with blanks together as one argument when the shell splits the
    // command.
    const std::string command = std::string("\"") + KAVO_ARTGEN + "\" \"" + (base / run).string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::string difference;
    EXPECT_TRUE(SameAsEmbedded(base / run, difference)) << run << ": " << difference;
  }
  // SameAsEmbedded looks only at pictures, so the manifests of the two runs are compared
  // separately.
  EXPECT_EQ(ReadFile(base / "first" / "manifest.txt"), ReadFile(base / "second" / "manifest.txt"));
  std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace kavo
