// Arbitrary server records through the dispatcher of a client whose table is laid out: whatever the
// bytes, the only outcomes are a handled record or the error path that ends the client (which the
// harness answers with a fresh client). Anything else (a crash, a sanitizer report, another
// exception) is a fault.
//
// Input: one byte that sets the scene (the props plug-in's state, whether its object exists and
// whether it fails its calls, automatic play), then 272-byte records; a short last record is
// filled with zeros.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "cardplay/layout.h"
#include "core/client.h"
#include "core/dispatcher.h"
#include "platform/com/object.h"
#include "platform/errors/errors.h"
#include "platform/forms/forms.h"
#include "platform/loop/loop.h"
#include "platform/net/fake_socket.h"
#include "platform/picture/picture.h"
#include "platform/process/process.h"
#include "platform/sound/recording_device.h"
#include "platform/winmsg/bus.h"
#include "services/pictures.h"

// Every client decodes its windows' design pictures and the table's pictures when it is made, and
// a run makes a client for every input: the targets are linked with --wrap for three loaders. The
// table window's design pictures are loaded for real once and afterwards handed to each new table
// window control by control (the same shared pictures); any other form picture and every GIF
// resource is decoded once and copied.
#define KAVO_REAL_LOAD_FORM_PICTURE __real__ZN4kavo15LoadFormPictureESt17basic_string_viewIcSt11char_traitsIcEE
#define KAVO_WRAP_LOAD_FORM_PICTURE __wrap__ZN4kavo15LoadFormPictureESt17basic_string_viewIcSt11char_traitsIcEE
#define KAVO_REAL_DECODE_GIF __real__ZN4kavo9DecodeGifESt4spanIKhLm18446744073709551615EE
#define KAVO_WRAP_DECODE_GIF __wrap__ZN4kavo9DecodeGifESt4spanIKhLm18446744073709551615EE
#define KAVO_REAL_LOAD_DESIGN_PICTURES __real__ZN4kavo8MainForm18LoadDesignPicturesEv
#define KAVO_WRAP_LOAD_DESIGN_PICTURES __wrap__ZN4kavo8MainForm18LoadDesignPicturesEv
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
namespace {

// Copied in one piece: a copy pixel by pixel under the sanitizers costs more than decoding.
std::optional<kavo::Picture> CopyOf(const std::optional<kavo::Picture>& original) {
  if (!original) return std::nullopt;
  kavo::Picture copy(original->width(), original->height());
  std::memcpy(copy.pixels().data(), original->pixels().data(), original->pixels().size() * sizeof(kavo::Rgba));
  return copy;
}

}  // namespace

extern "C" std::optional<kavo::Picture> KAVO_REAL_LOAD_FORM_PICTURE(std::string_view name);
extern "C" std::optional<kavo::Picture> KAVO_WRAP_LOAD_FORM_PICTURE(std::string_view name) {
  static std::map<std::string, std::optional<kavo::Picture>, std::less<>> decoded;
  auto it = decoded.find(name);
  if (it == decoded.end()) it = decoded.emplace(std::string(name), KAVO_REAL_LOAD_FORM_PICTURE(name)).first;
  return CopyOf(it->second);
}

// GIF resources, by their bytes (the same resource always has the same bytes).
extern "C" std::optional<kavo::Picture> KAVO_REAL_DECODE_GIF(std::span<const std::uint8_t> bytes);
extern "C" std::optional<kavo::Picture> KAVO_WRAP_DECODE_GIF(std::span<const std::uint8_t> bytes) {
  static std::map<std::string, std::optional<kavo::Picture>, std::less<>> decoded;
  const std::string_view key(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  auto it = decoded.find(key);
  if (it == decoded.end()) it = decoded.emplace(std::string(key), KAVO_REAL_DECODE_GIF(bytes)).first;
  return CopyOf(it->second);
}

namespace {

using DesignKey = std::pair<std::string, int>;  // control name, array index (-1 for none)

template <typename Visit>
void ForEachControl(const kavo::forms::Container& container, const Visit& visit) {
  for (kavo::forms::Control* control : container.Children()) {
    visit(*control);
    if (const kavo::forms::Container* inner = control->AsContainer()) ForEachControl(*inner, visit);
  }
}

kavo::PicturePtr PictureOf(const kavo::forms::Control& control) {
  if (control.Kind() == kavo::forms::ControlKind::Image) return static_cast<const kavo::forms::Image&>(control).Picture();
  if (const kavo::forms::Container* box = control.AsContainer()) return box->Picture();
  return nullptr;
}

void SetPictureOf(kavo::forms::Control& control, const kavo::PicturePtr& picture) {
  if (control.Kind() == kavo::forms::ControlKind::Image)
    static_cast<kavo::forms::Image&>(control).SetPicture(picture);
  else if (kavo::forms::Container* box = control.AsContainer())
    box->SetPicture(picture);
}

}  // namespace

extern "C" void KAVO_REAL_LOAD_DESIGN_PICTURES(kavo::MainForm* form);
extern "C" void KAVO_WRAP_LOAD_DESIGN_PICTURES(kavo::MainForm* form) {
  struct Design {
    kavo::PicturePtr icon, mouseIcon;
    std::map<DesignKey, kavo::PicturePtr> pictures;
  };
  static std::optional<Design> design;
  if (!design) {
    KAVO_REAL_LOAD_DESIGN_PICTURES(form);
    design.emplace();
    design->icon = form->Icon();
    design->mouseIcon = form->MouseIcon();
    ForEachControl(*form, [&](const kavo::forms::Control& c) {
      if (kavo::PicturePtr p = PictureOf(c)) design->pictures[{c.Name(), c.Index()}] = p;
    });
    return;
  }
  form->SetIcon(design->icon);
  form->SetMouseIcon(design->mouseIcon);
  ForEachControl(*form, [&](kavo::forms::Control& c) {
    const auto it = design->pictures.find({c.Name(), c.Index()});
    if (it != design->pictures.end()) SetPictureOf(c, it->second);
  });
}

namespace kavo::fuzz {
namespace {

// A plug-in that takes every call, or fails every call as a broken one would.
class StandInPlugin : public com::Object {
 public:
  explicit StandInPlugin(bool fails) : fails_(fails) {}
  void Invoke(std::string_view method, std::vector<com::Variant>&, com::Variant&) override {
    if (fails_) ThrowRuntimeError(VbError::Automation, std::string(method) + " failed");
  }
  void Release() override {}

 private:
  bool fails_;
};

// Message boxes answer OK at once, without writing to the error stream.
class SilentFrontEnd : public forms::FrontEnd {
 public:
  int ShowMsgBox(const forms::MsgBoxRequest&) override { return forms::kVbOk; }
  forms::SizeF MeasureText(const forms::StdFont& font, std::string_view text, double wrap) override {
    return forms::EstimateTextSize(font, text, wrap, 15);
  }
};

struct Scene {
  std::int16_t pluginState;
  bool pluginObject;
  bool pluginFails;
  bool autoPlay;

  explicit Scene(std::uint8_t b)
      : pluginState(static_cast<std::int16_t>(b & 3) - 1),
        pluginObject((b & 4) == 0),
        pluginFails((b & 8) != 0),
        autoPlay((b & 16) != 0) {}
};

class Harness {
 public:
  Harness() {
    // Window look-ups of the client stay in a folder of their own.
    char dir[] = "/tmp/kavo-fuzz-XXXXXX";
    if (mkdtemp(dir)) setenv("KAVO_RUNTIME_DIR", (std::string(dir) + "/run").c_str(), 1);
    desktop_.SetFrontEnd(&frontEnd_);
  }
  ~Harness() {
    // The figure a long run reports: records, not inputs.
    std::fprintf(stderr, "kavo-fuzz: %llu records dispatched, %llu ended the client\n", records_, ended_);
  }

  Client& Fresh(const Scene& scene) {
    client_.reset();
    client_ = std::make_unique<Client>(Client::Platform{loop_, process_, desktop_, bus_, &sound_}, std::make_unique<FakeSocket>());
    Client& c = *client_;
    BuildPictureIdTables(c);
    LayoutSeatControls(c);
    LayoutPlayArea(c);
    c.props.Prop_GameDllState = scene.pluginState;
    if (scene.pluginObject) c.props.g_PropPlugin = com::ObjectRef::Local(std::make_unique<StandInPlugin>(scene.pluginFails));
    c.session.g_bAutoPlay = scene.autoPlay;
    // Accounts the coin messages can name, one of them twice.
    const char* accounts[4] = {"me", "bob", "ann", "bob"};
    for (int p = 0; p < 4; ++p) {
      c.game.g_Users[p].account = accounts[p];
      c.game.g_Users[p].coins = 1000.0 * p;
    }
    return c;
  }

  void Run(std::span<const std::uint8_t> input) {
    if (input.empty()) return;
    const Scene scene(input[0]);
    Client* c = &Fresh(scene);
    for (std::size_t at = 1; at < input.size(); at += kRecordSize) {
      GameMessage record;
      const std::size_t n = std::min(kRecordSize, input.size() - at);
      std::copy_n(input.begin() + static_cast<std::ptrdiff_t>(at), n, record.bytes().begin());
      ++records_;
      try {
        ProcessServerMsg(*c, record);
        loop_.RunPending();
      } catch (const ProgramEnded&) {
        ++ended_;
        c = &Fresh(scene);
      }
    }
  }

 private:
  VirtualLoop loop_;
  Process process_ = Process::ForTests("kavo");
  forms::Desktop desktop_{loop_};
  winmsg::Bus bus_{loop_};
  sound::RecordingDevice sound_;
  SilentFrontEnd frontEnd_;
  std::unique_ptr<Client> client_;
  unsigned long long records_ = 0;
  unsigned long long ended_ = 0;
};

}  // namespace
}  // namespace kavo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kavo::fuzz::Harness harness;
  harness.Run(std::span<const std::uint8_t>(data, size));
  return 0;
}
