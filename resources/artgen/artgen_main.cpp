// kavo_artgen: draws every picture of the client and writes it as a GIF into an output folder,
// with a manifest that the embedding step reads. Run by the build; the output depends only on this
// program and the font file, never on the time, the machine's fonts or its display.
//
//   kavo_artgen <output folder> [--font <file>]

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "resources/artgen/catalogue.h"
#include "resources/artgen/gif_write.h"
#include "resources/artgen/kit.h"

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

int Fail(const std::string& text) {
  std::fprintf(stderr, "kavo_artgen: %s\n", text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_dir;
  std::string font_file = kDefaultFont;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--font" && i + 1 < argc)
      font_file = argv[++i];
    else if (out_dir.empty())
      out_dir = arg;
    else
      return Fail("usage: kavo_artgen <output folder> [--font <file>]");
  }
  if (out_dir.empty()) return Fail("usage: kavo_artgen <output folder> [--font <file>]");

  // Drawing needs no display; fonts need a GUI application object.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QGuiApplication app(qt_argc, qt_argv);

  const int font_id = QFontDatabase::addApplicationFont(QString::fromStdString(font_file));
  const QStringList families = font_id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(font_id);
  if (families.isEmpty()) return Fail("cannot load the font " + font_file + " (package fonts-wqy-microhei)");
  const kavo::art::Kit kit(families.front());

  const std::filesystem::path root(out_dir);
  std::error_code error;
  std::filesystem::create_directories(root / "gif", error);
  std::filesystem::create_directories(root / "form", error);
  if (error) return Fail("cannot create " + out_dir + ": " + error.message());

  const std::vector<kavo::art::ArtPiece> pieces = kavo::art::BuildCatalogue(kit);
  std::set<std::string> seen;
  std::string manifest;
  for (const kavo::art::ArtPiece& piece : pieces) {
    const std::string relative = piece.RelativePath();
    if (!seen.insert(relative).second) return Fail("drawn twice: " + relative);
    const QImage image = piece.draw();
    if (image.width() != piece.width || image.height() != piece.height)
      return Fail(relative + " came out " + std::to_string(image.width()) + "x" + std::to_string(image.height()) +
                  ", expected " + std::to_string(piece.width) + "x" + std::to_string(piece.height));
    const std::string written = kavo::art::WriteGif((root / relative).string(), image);
    if (!written.empty()) return Fail(written);
    if (piece.kind == kavo::art::ArtPiece::Kind::Gif)
      manifest += "GIF " + std::to_string(piece.id) + " " + relative + "\n";
    else
      manifest += "FORM " + piece.name + " " + relative + "\n";
  }

  // The manifest is written last and renamed into place, so its presence means a complete set.
  const std::filesystem::path temporary = root / "manifest.txt.tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << manifest;
    if (!out) return Fail("cannot write the manifest");
  }
  std::filesystem::rename(temporary, root / "manifest.txt", error);
  if (error) return Fail("cannot place the manifest: " + error.message());
  return 0;
}
