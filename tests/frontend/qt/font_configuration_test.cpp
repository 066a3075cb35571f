// The configuration read from the program's earliest start is the one the program would read
// itself. This binary reads it in its own pre-initializer and waits for the reading to end there,
// before any library's initializer (the C library's among them) has run: the worst case of the
// race the program's own start runs. It runs with FONTCONFIG_FILE naming a configuration of the
// test's own, so a reading that did not see the environment finds another configuration.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/qt/font_configuration.h"

namespace {

void ReadBeforeTheLibraries(int, char**, char** environment) {
  kavo::qt::ReadFontConfigurationAheadBeforeInitializers(environment);
  kavo::qt::AwaitFontConfiguration();
}
[[gnu::section(".preinit_array"), gnu::used]] void (*const kReadBeforeTheLibraries)(int, char**, char**) =
    &ReadBeforeTheLibraries;

std::vector<std::string> Strings(FcStrList* list) {
  std::vector<std::string> out;
  while (FcChar8* s = FcStrListNext(list)) out.emplace_back(reinterpret_cast<const char*>(s));
  FcStrListDone(list);
  return out;
}

// The file and face a family at a size is drawn with, and the first of its fallbacks.
std::string Matched(FcConfig* config, const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  std::string out;
  if (FcFontSet* sorted = FcFontSort(config, pattern, FcTrue, nullptr, &result)) {
    for (int i = 0; i < sorted->nfont && i < 4; ++i) {
      FcChar8* file = nullptr;
      int index = 0;
      FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file);
      FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
      out += std::string(file ? reinterpret_cast<const char*>(file) : "?") + "#" + std::to_string(index) + " ";
    }
    FcFontSetDestroy(sorted);
  }
  FcPatternDestroy(pattern);
  return out;
}

TEST(FontConfiguration, ReadBeforeTheLibrariesStartItIsTheConfigurationTheProgramWouldRead) {
  FcConfig* ahead = FcConfigGetCurrent();
  FcConfig* own = FcInitLoadConfigAndFonts();
  ASSERT_NE(own, nullptr);

  const std::vector<std::string> files = Strings(FcConfigGetConfigFiles(ahead));
  EXPECT_NE(std::find(files.begin(), files.end(), std::string(KAVO_TEST_FONTS_CONF)), files.end());
  EXPECT_EQ(files, Strings(FcConfigGetConfigFiles(own)));
  EXPECT_EQ(Strings(FcConfigGetFontDirs(ahead)), Strings(FcConfigGetFontDirs(own)));
  EXPECT_EQ(Strings(FcConfigGetCacheDirs(ahead)), Strings(FcConfigGetCacheDirs(own)));
  EXPECT_EQ(FcConfigGetFonts(ahead, FcSetSystem)->nfont, FcConfigGetFonts(own, FcSetSystem)->nfont);
  for (const char* family : {"Kavo Test Alias:size=12", "宋体:size=9", "宋体:size=10.5:weight=bold",
                             "WenQuanYi Micro Hei Mono:size=15.75", "Sans"}) {
    SCOPED_TRACE(family);
    EXPECT_EQ(Matched(ahead, family), Matched(own, family));
  }
  EXPECT_NE(Matched(ahead, "Kavo Test Alias:size=12").find("wqy-microhei.ttc#1 "), std::string::npos);
  FcConfigDestroy(own);
}

}  // namespace
