// Our own props plug-in, ProgID Vantor.Gadrel: the tests and the local test table load it as the
// client loads the real one (registered, created by ProgID from <program folder>/plugin/tools/
// Gadrel.dll), and in-process tests make the same object directly (Gadrel::Local). It has every
// method the client calls; any other name raises 438. Each call is logged as one line,
// "Method(arg, arg, ...)", with the login key masked, to the file named by KAVO_GADREL_LOG, and kept
// in memory both as that line and with its arguments as Variants. It answers from the script named
// by KAVO_GADREL_SCRIPT, or, without one, in table mode: it accepts, offers chests, posts a line and
// a notice, and rewards the seat of each code 46 at the next settlement.
//
// Script lines (blank lines and lines starting with "#" are skipped):
//   initdll <true|false>...        Initdll's answers in turn, the last one repeating
//   chests <true|false>            GetBaoInfo's answer
//   chest <k> <x> <y> | centre <x> <y> | seat <p> <x> <y> | prompt <x> <y>
//   timing <interval ms> <steps> | chestsize <w> <h> | prizesize <w> <h>   GetBaoInfo's data
//   output text <text> | output notice <w> <h> <left> <top> <interval> <ticks> <font> <colour>
//     <align> <text> | output record <hex> | output seat|key|hover <text>
//                                  outputs handed out, in order, once Initdll has accepted
//   score <n>                      GetScoreInfo answers 0 for the first n asks after each
//                                  InitShowEnd, then 1 with the lines below (in process, any
//                                  answers in turn: GadrelScript::scoreAnswers)
//   line <p> <text> | bonus <p> <amount> | name <p> <text> | reward <p> <text>
//   fail <Method> [number]         the method raises a run-time error (default 5)
//   userinfo <true|false>          SetUserinfo's answer
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/object.h"

namespace kavo::peers {

struct GadrelOutput {
  std::int16_t type = 0;
  std::string text;
  std::vector<std::uint8_t> record;
  std::vector<std::int32_t> geometry;
  std::vector<std::int32_t> style;

  // An output that carries only its text: 0 a ticker line, 3 a seat click, 4 a key, 5 a seat
  // hover (or a type the client does not know).
  static GadrelOutput Of(std::int16_t type, std::string text) {
    GadrelOutput o;
    o.type = type;
    o.text = std::move(text);
    return o;
  }
  static GadrelOutput Notice(std::string text, std::vector<std::int32_t> geometry, std::vector<std::int32_t> style = {}) {
    GadrelOutput o = Of(1, std::move(text));
    o.geometry = std::move(geometry);
    o.style = std::move(style);
    return o;
  }
  static GadrelOutput Record(std::vector<std::uint8_t> bytes) {
    GadrelOutput o = Of(2, "");
    o.record = std::move(bytes);
    return o;
  }
};

struct GadrelScript {
  std::vector<bool> initdll{true};
  bool chests = true;
  std::array<std::array<std::int32_t, 2>, 15> chestPos{};
  std::array<std::int32_t, 2> centre{};
  std::array<std::array<std::int32_t, 2>, 4> seats{};
  std::array<std::int32_t, 2> prompt{};
  std::array<std::int32_t, 2> timing{50, 20};
  std::array<std::int32_t, 2> chestSize{};
  std::array<std::int32_t, 2> prizeSize{};
  std::deque<GadrelOutput> outputs;
  // GetScoreInfo's answers to the first asks after each InitShowEnd, in turn; 1 (with the lines
  // below) after them. Only 1 writes the arrays.
  std::vector<std::int16_t> scoreAnswers;
  std::array<std::string, 4> lines{};
  std::array<double, 4> bonus{};
  std::array<std::string, 4> names{};
  std::array<std::string, 4> rewards{};
  std::string failing;
  int failNumber = 5;
  bool userinfo = true;
};

// The table mode's script for a layout (1 full size, 2 the small table).
GadrelScript TableModeScript(int layout);
// A script from its text; nothing when a line cannot be read (*why says which).
std::optional<GadrelScript> ParseGadrelScript(std::string_view text, std::string* why = nullptr);

// One call as it came in: the method's name as the caller spelt it and the arguments before the
// plug-in wrote any back.
struct GadrelCall {
  std::string method;
  std::vector<com::Variant> args;
};

class Gadrel final : public com::Object {
 public:
  // The object's in-process side, which a test of this process shares with the object it makes
  // (Local) and which outlives it: the client lets go of its plug-in when it closes it, and the test
  // reads on. The object answers from script as it stands at each call, so a test may change it
  // between calls (the next outputs, the score answers, a failing method).
  struct InProcess {
    GadrelScript script;
    std::vector<GadrelCall> calls;  // every call, in order
    // What no script text carries:
    std::function<void(const GadrelCall&)> onCall;  // runs as each call comes in, before its answer
    std::optional<com::Variant> checkSendBuff;      // CheckSendBuff's answer in place of the count

    // The calls of one method, in order.
    std::vector<GadrelCall> Named(std::string_view method) const;
  };

  // script empty: table mode. logPath empty: the log is kept in memory only.
  Gadrel(std::optional<GadrelScript> script, std::string logPath);
  // Made by the library: Release frees it.
  static Gadrel* FromEnvironment();
  // An object variable holding a fresh plug-in of this process that answers from in->script and
  // keeps its calls in *in (no log file).
  static com::ObjectRef Local(std::shared_ptr<InProcess> in);

  void Invoke(std::string_view method, std::vector<com::Variant>& args, com::Variant& result) override;
  void Release() override;

  const std::vector<std::string>& Log() const { return log_; }

 private:
  Gadrel(std::optional<GadrelScript> script, std::string logPath, std::shared_ptr<InProcess> in);

  void Write(std::string_view method, const std::vector<com::Variant>& args);
  void FillBaoInfo(std::vector<com::Variant>& args);
  void NextOutput(std::vector<com::Variant>& args);
  std::int16_t ScoreInfo(std::vector<com::Variant>& args);
  void OnRecord(const std::vector<com::Variant>& args);

  std::optional<GadrelScript> script_;
  std::shared_ptr<InProcess> in_;  // in_->script: what the object answers from now
  std::string logPath_;
  std::vector<std::string> log_;
  bool ownsItself_ = false;
  std::size_t initdllCalls_ = 0;
  int asksSinceEnd_ = 0;
  // Table mode: display positions by seat mask (from SetUserinfo), the seat to reward.
  std::array<std::uint8_t, 4> seatMasks_{};
  std::array<std::string, 4> nicknames_{};
  std::optional<int> rewarded_;
};

}  // namespace kavo::peers
