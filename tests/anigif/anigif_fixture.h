// What the animated-GIF control's tests share: a control hosted on a form of a virtual loop (run
// or design mode), GIFs made at test time by ImageMagick and gifsicle, giflib's own reading of a
// stream to compare with, and a writer of hand-made streams for the parser's cases.
#pragma once

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "anigif/ani_gif.h"
#include "platform/forms/forms.h"
#include "platform/loop/loop.h"

namespace kavo::anigif_testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A folder of its own for each test's tool runs.
inline std::filesystem::path ScratchDir() {
  static int counter = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("kavo-anigif-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs a shell command in a scratch folder where {out} names the output file; returns its bytes.
inline Bytes RunTool(const std::string& command, const std::string& outName = "out.gif") {
  const auto dir = ScratchDir();
  std::string line = command;
  for (std::size_t at; (at = line.find("{out}")) != std::string::npos;) line.replace(at, 5, (dir / outName).string());
  for (std::size_t at; (at = line.find("{dir}")) != std::string::npos;) line.replace(at, 5, dir.string());
  const int status = std::system(("cd " + dir.string() + " && " + line + " 2>/dev/null").c_str());
  EXPECT_EQ(status, 0) << line;
  Bytes bytes = ReadFile(dir / outName);
  std::filesystem::remove_all(dir);
  return bytes;
}

// ImageMagick: the arguments, then the output GIF.
inline Bytes Magick(const std::string& args) { return RunTool("convert-im6.q16 " + args + " {out}"); }

// gifsicle over a GIF made by ImageMagick: `make` gives ImageMagick's arguments for in.gif, and
// gifsicle's arguments name it {in}.
inline Bytes Gifsicle(const std::string& make, std::string args) {
  for (std::size_t at; (at = args.find("{in}")) != std::string::npos;) args.replace(at, 4, "{dir}/in.gif");
  return RunTool("convert-im6.q16 " + make + " {dir}/in.gif && gifsicle " + args + " -o {out}");
}

// giflib's reading of a whole stream.
struct SlurpedFrame {
  int left = 0, top = 0, width = 0, height = 0;
  bool interlaced = false;
  Bytes indices;
  std::vector<std::uint32_t> colours;  // 0x00RRGGBB, the table the frame uses
  int delayCs = 0, disposal = 0, transparent = -1;
};
struct Slurped {
  bool ok = false;
  int loopCount = -1;  // -1: no looping extension
  std::vector<SlurpedFrame> frames;
};

inline Slurped Slurp(const Bytes& bytes) {
  struct Source {
    const Bytes* bytes;
    std::size_t at = 0;
  } source{&bytes};
  const auto read = [](GifFileType* gif, GifByteType* out, int n) {
    auto* s = static_cast<Source*>(gif->UserData);
    const std::size_t count = std::min<std::size_t>(n, s->bytes->size() - s->at);
    std::copy_n(s->bytes->data() + s->at, count, out);
    s->at += count;
    return static_cast<int>(count);
  };
  Slurped result;
  int error = 0;
  GifFileType* gif = DGifOpen(&source, read, &error);
  if (!gif) return result;
  if (DGifSlurp(gif) == GIF_OK) {
    result.ok = true;
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      SlurpedFrame f;
      f.left = image.ImageDesc.Left;
      f.top = image.ImageDesc.Top;
      f.width = image.ImageDesc.Width;
      f.height = image.ImageDesc.Height;
      f.interlaced = image.ImageDesc.Interlace;
      f.indices.assign(image.RasterBits, image.RasterBits + static_cast<std::size_t>(f.width) * f.height);
      const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
      for (int c = 0; map && c < map->ColorCount; ++c)
        f.colours.push_back(static_cast<std::uint32_t>(map->Colors[c].Red) << 16 | map->Colors[c].Green << 8 |
                            map->Colors[c].Blue);
      GraphicsControlBlock gcb{};
      if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
        f.delayCs = gcb.DelayTime;
        f.disposal = gcb.DisposalMode;
        f.transparent = gcb.TransparentColor;
      }
      for (int e = 0; e < image.ExtensionBlockCount; ++e) {
        const ExtensionBlock& block = image.ExtensionBlocks[e];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0" && e + 1 < image.ExtensionBlockCount &&
            image.ExtensionBlocks[e + 1].ByteCount >= 3)
          result.loopCount = image.ExtensionBlocks[e + 1].Bytes[1] | image.ExtensionBlocks[e + 1].Bytes[2] << 8;
      }
      result.frames.push_back(std::move(f));
    }
  }
  DGifCloseFile(gif, &error);
  return result;
}

// Hand-made streams, byte by byte.
struct Stream {
  Bytes bytes;
  Stream& Add(std::initializer_list<int> list) {
    for (int b : list) bytes.push_back(static_cast<std::uint8_t>(b));
    return *this;
  }
  Stream& Word(int v) { return Add({v & 0xFF, (v >> 8) & 0xFF}); }
  // Signature and logical screen; a global table of 2^bits grey entries when bits > 0.
  // `colours` (0x00RRGGBB) replaces the first grey entries.
  static Stream Header(const std::string& signature = "GIF89a", int width = 1, int height = 1, int bits = 1,
                       const std::vector<std::uint32_t>& colours = {}) {
    Stream s;
    for (char c : signature) s.bytes.push_back(static_cast<std::uint8_t>(c));
    s.Word(width).Word(height).Add({bits > 0 ? 0x80 | (bits - 1) : 0, 0, 0});
    for (int i = 0; i < (bits > 0 ? 1 << bits : 0); ++i) {
      const std::uint32_t c = i < static_cast<int>(colours.size()) ? colours[i] : static_cast<std::uint32_t>(i * 0x010101);
      s.Add({static_cast<int>(c >> 16) & 0xFF, static_cast<int>(c >> 8) & 0xFF, static_cast<int>(c) & 0xFF});
    }
    return s;
  }
  Stream& Control(int disposal, int delayCs, int transparent = -1) {
    return Add({0x21, 0xF9, 4, disposal << 2 | (transparent >= 0 ? 1 : 0)})
        .Word(delayCs)
        .Add({transparent >= 0 ? transparent : 0, 0});
  }
  Stream& Loop(int count) {
    Add({0x21, 0xFF, 11});
    for (char c : std::string("NETSCAPE2.0")) bytes.push_back(static_cast<std::uint8_t>(c));
    return Add({3, 1}).Word(count).Add({0});
  }
  // An image of w x h, every pixel `index`, with a local table of 2^localBits entries if asked.
  Stream& Image(int left, int top, int w, int h, int localBits = 0, int index = 0) {
    return ImageOf(left, top, w, h, Bytes(static_cast<std::size_t>(w) * h, static_cast<std::uint8_t>(index)), localBits);
  }
  // An image of the given indices (rows top to bottom). The data restarts the code table every
  // two pixels, so every code keeps the starting width.
  Stream& ImageOf(int left, int top, int w, int h, const Bytes& indices, int localBits = 0) {
    Add({0x2C}).Word(left).Word(top).Word(w).Word(h).Add({localBits > 0 ? 0x80 | (localBits - 1) : 0});
    for (int i = 0; i < (localBits > 0 ? 1 << localBits : 0); ++i) Add({255, i, 0});
    int minCode = 2;
    for (std::uint8_t v : indices)
      while (v >= (1 << minCode)) ++minCode;
    const int clear = 1 << minCode, end = clear + 1, width = minCode + 1;
    Bytes data;
    unsigned acc = 0;
    int bits = 0;
    auto put = [&](int code) {
      acc |= static_cast<unsigned>(code) << bits;
      bits += width;
      while (bits >= 8) {
        data.push_back(static_cast<std::uint8_t>(acc));
        acc >>= 8;
        bits -= 8;
      }
    };
    for (std::size_t i = 0; i < indices.size(); ++i) {
      if (i % 2 == 0) put(clear);
      put(indices[i]);
    }
    put(end);
    if (bits) data.push_back(static_cast<std::uint8_t>(acc));
    Add({minCode});
    for (std::size_t at = 0; at < data.size(); at += 255) {
      const std::size_t n = std::min<std::size_t>(255, data.size() - at);
      bytes.push_back(static_cast<std::uint8_t>(n));
      bytes.insert(bytes.end(), data.begin() + at, data.begin() + at + n);
    }
    return Add({0});
  }
  Stream& Trailer() { return Add({0x3B}); }
};

// A form of twips holding one control.
struct HostForm : forms::Form {
  explicit HostForm(forms::Desktop& d) : Form(d, "Host") {
    SetBorderStyle(forms::kBorderNone);
    Move(0, 0, 15 * 640, 15 * 480);
    SetBackColor(forms::VbRgb(0, 128, 0));
  }
};

class AniGifTest : public ::testing::Test {
 protected:
  // A control of w x h pixels at (0, 0) on a form of its own, loaded (which reads the bag); run
  // mode unless told.
  ucAniGIF& Host(int w = 100, int h = 100, bool runMode = true, forms::PropertyBag bag = {}) {
    auto& hosted = hosts.emplace_back();
    hosted.form = std::make_unique<HostForm>(desktop);
    hosted.control = std::make_unique<ucAniGIF>(*hosted.form, "bombPlayer");
    ucAniGIF& c = *hosted.control;
    c.Move(0, 0, 15.0 * w, 15.0 * h);
    c.SetUserMode(runMode);
    c.SetBackColor(forms::VbRgb(0, 0, 255));
    c.SetSavedProperties(std::move(bag));
    hosted.form->Load();
    return c;
  }
  struct Hosted {
    std::unique_ptr<HostForm> form;
    std::unique_ptr<ucAniGIF> control;
  };
  VirtualLoop loop;
  forms::Desktop desktop{loop};
  std::vector<Hosted> hosts;
};

// Loads bytes through the array front end.
inline bool LoadBytes(ucAniGIF& control, const Bytes& bytes) {
  return control.LoadAnimatedGIF_Array(GifSourceArray::Of(bytes));
}

// The frame's indices as the strip holds them (rows top to bottom).
inline Bytes StripIndices(const ucAniGIF& control, int frame) {
  const FrameRecord& f = control.Frames().at(frame - 1);
  Bytes out;
  const gdi::Bitmap& strip = *control.Strip();
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) out.push_back(static_cast<std::uint8_t>(strip.ValueAt(f.streamStart + x, y)));
  return out;
}

}  // namespace kavo::anigif_testing

namespace kavo::anigif_testing {

// Animations made at test time, each showing some feature of real GIFs.
struct Generated {
  const char* name;
  std::string make;      // ImageMagick arguments
  std::string gifsicle;  // gifsicle arguments run over ImageMagick's result, when not empty
};

inline std::vector<Generated> GeneratedAnimations() {
  const std::string shapes =
      "-dispose None -size 30x20 xc:red -dispose Background ( -size 30x20 xc:none -fill blue -draw 'rectangle 3,3 "
      "12,12' ) -dispose Previous ( -size 30x20 xc:none -fill yellow -draw 'circle 20,10 20,4' ) -dispose None ( "
      "-size 10x8 xc:lime -repage +2+9 ) -loop 0";
  const std::string gradients =
      "-size 40x30 gradient:red-blue ( -size 20x10 gradient:yellow-green -repage +5+7 ) ( -size 40x30 "
      "pattern:checkerboard ) -set delay 12 -loop 4";
  return {
      {"local tables, an offset frame, delays, loops", gradients, ""},
      {"transparency with each disposal", shapes, ""},
      {"interlaced noise", "-seed 7 -size 33x17 plasma: -seed 8 -size 33x17 plasma: -interlace GIF -loop 2", ""},
      {"a frame off the logical screen", "-size 20x10 xc:red ( -size 10x10 xc:blue -repage 20x10+15+2 ) -set page 20x10", ""},
      {"gifsicle: interlace, loop count, a transparent colour", gradients,
       "--interlace --loopcount=7 --transparent=#ff0000 {in}"},
      {"gifsicle: restore previous on frame 2, background on 3", shapes,
       "-d 5 {in} '#0' --disposal=previous '#1' --disposal=background '#2' --disposal=none '#3'"},
      {"gifsicle: disposal 3 at left 7 and at a 32-wide canvas's edge",
       "-size 32x12 xc:white ( -size 9x5 xc:black -repage +7+3 ) ( -size 25x6 xc:red -repage +7+0 ) ( -size 4x4 "
       "xc:blue -repage +28+8 ) ( -size 5x5 xc:orange -repage +27+7 ) -set page 32x12",
       "{in} '#0' --disposal=previous '#1' '#2' '#3' --disposal=none '#4'"},
  };
}

// ImageMagick's composition of every frame (-coalesce), flattened on a background colour: rows of
// r, g, b bytes, frame after frame, each the logical screen's size.
inline Bytes Coalesce(const Bytes& gif, const std::string& background) {
  const auto dir = ScratchDir();
  {
    std::ofstream out(dir / "in.gif", std::ios::binary);
    out.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
  }
  const std::string line = "convert-im6.q16 " + (dir / "in.gif").string() + " -coalesce -background '" + background +
                           "' -alpha remove -alpha off -depth 8 rgb:" + (dir / "out.rgb").string() + " 2>/dev/null";
  EXPECT_EQ(std::system(line.c_str()), 0);
  Bytes rgb = ReadFile(dir / "out.rgb");
  std::filesystem::remove_all(dir);
  return rgb;
}

inline Bytes Make(const Generated& g) {
  // Parentheses are the shell's otherwise.
  std::string make;
  for (char c : g.make) {
    if (c == '(' || c == ')') make += '\\';
    make += c;
  }
  return g.gifsicle.empty() ? Magick(make) : Gifsicle(make, g.gifsicle);
}

}  // namespace kavo::anigif_testing
