/*
 * Answers method calls by name from a GadrelScript, which comes from parsed text, from the caller,
 * or from TableModeScript when none was given. Invoke is the single way in: it logs and records
 * the call, runs the test's hook, rejects unknown or failing methods, and then dispatches to the
 * helpers that write into the caller's arguments. Two copies of the script matter: script_ stays
 * as it was at construction, while in_->script is the live one that answers are read from and that
 * loses an output at each GetSendBuff. State also passes between calls, since SetUserinfo stores
 * the masks OnRecord matches and OnRecord sets the reward ScoreInfo pays.
 */
#include "tests/peers/gadrel.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/errors/errors.h"
#include "platform/picture/picture.h"
#include "tests/peers/hex.h"

namespace kavo::peers {
namespace {

constexpr std::size_t kCodeByte = 3;
constexpr std::size_t kSeatMaskByte = 6;
constexpr std::uint8_t kEndOfHandCode = 46;
constexpr std::size_t kInitdllKeyArg = 1;

// Every name Invoke may dispatch on must stand here too, because Known runs first and a name
// missing from this list raises 438 before its branch is reached.
const char* const kMethods[] = {"Initdll",      "GetBaoInfo",  "CheckSendBuff", "GetSendBuff", "Rec_MSG",
                                "SetUserinfo",  "ClearUser",   "InitShowEnd",   "GetScoreInfo", "InitShowNext",
                                "ShowGif",      "rec_state",   "setbankstate",  "SetKeyDown",  "FixBuffPos",
                                "UpdataMyProp", "InitExit"};

bool Known(std::string_view method) {
  for (const char* m : kMethods)
    if (com::SameMethodName(method, m)) return true;
  return false;
}

// Renders one argument for the log. Arrays recurse, so an array of three numbers reads "[1 2 3]",
// and strings keep their quotes so that an empty one still shows.
std::string Text(const com::Variant& v) {
  switch (v.Type()) {
    case com::VarType::Empty: return "Empty";
    case com::VarType::Missing: return "Missing";
    case com::VarType::Object: return "Object";
    case com::VarType::String: return "\"" + v.ToString() + "\"";
    case com::VarType::Picture: {
      const PicturePtr& p = v.AsPicture()->picture;
      return p ? "Picture " + std::to_string(p->width()) + "x" + std::to_string(p->height()) : "Picture";
    }
    case com::VarType::Bytes: return "Bytes " + ToHex(*v.AsBytes());
    case com::VarType::Array: {
      std::string out = "[";
      bool first = true;
      for (const com::Variant& e : v.AsArray()->Elements()) {
        out += (first ? "" : " ") + Text(e);
        first = false;
      }
      return out + "]";
    }
    default: return v.ToString();
  }
}

// Accepts only the exact lower-case words. For anything else it returns false and leaves out as it
// was.
bool Flag(std::string_view word, bool& out) {
  if (word == "true") return out = true, true;
  if (word == "false") return out = false, true;
  return false;
}

// A picture of the plug-in's own: a closed chest, or a gold coin.
PicturePtr ChestPicture(int w, int h) {
  auto p = std::make_shared<Picture>(std::max(w, 1), std::max(h, 1), Rgba{0, 0, 0, 0});
  const Rgba wood{139, 69, 19, 255}, lid{101, 50, 14, 255}, gold{255, 200, 0, 255}, edge{60, 30, 8, 255};
  for (int y = 0; y < p->height(); ++y)
    for (int x = 0; x < p->width(); ++x) {
      // Layers are tested from the top down: border, then lock and band, then lid or wood. At
      // 64x52 the lid ends at row 52 * 2 / 5 = 20, the gold band covers rows 20 to 23, and the
      // lock covers columns 28 to 36 and rows 16 to 28.
      const bool border = x < 2 || y < 2 || x >= p->width() - 2 || y >= p->height() - 2;
      const bool band = y >= p->height() * 2 / 5 && y < p->height() * 2 / 5 + 4;
      const bool lock = std::abs(x - p->width() / 2) < 5 && std::abs(y - p->height() * 2 / 5 - 2) < 7;
      p->at(x, y) = border ? edge : (lock || band) ? gold : (y < p->height() * 2 / 5 ? lid : wood);
    }
  return p;
}

PicturePtr CoinPicture(int w, int h) {
  auto p = std::make_shared<Picture>(std::max(w, 1), std::max(h, 1), Rgba{0, 0, 0, 0});
  // The centre lies between pixels when a side is even: 40x40 gives 19.5 for cx, cy and r. Pixels
  // more than 16.5 from it form the darker rim, and those beyond 19.5 keep the transparent fill.
  const double cx = (p->width() - 1) / 2.0, cy = (p->height() - 1) / 2.0, r = std::min(cx, cy);
  for (int y = 0; y < p->height(); ++y)
    for (int x = 0; x < p->width(); ++x) {
      const double d = std::hypot(x - cx, y - cy);
      if (d <= r) p->at(x, y) = d > r - 3 ? Rgba{184, 134, 11, 255} : Rgba{255, 215, 0, 255};
    }
  return p;
}

// Turns a fixed table into a two-dimensional Int32 array with zero lower bounds, such as 15 by 2
// for the chests. The column count is taken from rows[0], so there must be at least one row and
// all rows must be equally wide.
com::Variant Table(const auto& rows) {
  const int n = static_cast<int>(rows.size());
  const int m = static_cast<int>(rows[0].size());
  com::SafeArray a(com::VarType::Int32, {com::Bound{0, n}, com::Bound{0, m}});
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) a.At({i, j}) = com::Variant(rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
  return com::Variant(std::move(a));
}

com::Variant Row(std::span<const std::int32_t> v) { return com::Variant(com::SafeArray::OfLongs(v)); }

}  // namespace

GadrelScript TableModeScript(int layout) {
  GadrelScript s;
  // Only layout 2 shrinks; any other value gives full size. The factor is 800/1024, so x = 512
  // becomes 400, and x = 400 becomes 312.5, which lround takes away from zero to 313.
  const double k = layout == 2 ? 0.78125 : 1.0;
  auto at = [k](double v) { return static_cast<std::int32_t>(std::lround(v * k)); };
  // Chests are numbered row by row, five to a row: g = 1, i = 2 is chest 7, at (480, 350) in full
  // size.
  for (int g = 0; g < 3; ++g)
    for (int i = 0; i < 5; ++i) s.chestPos[static_cast<std::size_t>(5 * g + i)] = {at(320 + 80 * i), at(280 + 70 * g)};
  s.centre = {at(512), at(330)};
  s.seats = {{{at(490), at(590)}, {at(880), at(330)}, {at(490), at(90)}, {at(110), at(330)}}};
  s.prompt = {at(512), at(200)};
  // Timing does not go through at(), because it holds no coordinates and must be the same in both
  // layouts.
  s.timing = {50, 20};
  s.chestSize = {at(64), at(52)};
  s.prizeSize = {at(40), at(40)};
  s.outputs = {GadrelOutput::Of(0, "道具系统已开启，祝您游戏愉快！"),
               GadrelOutput::Notice("欢迎使用道具", {at(240), at(40), at(392), at(150)}, {50, 60, 14, 0x00FFFF, 2})};
  return s;
}

// Reads line by line into a script that starts from the struct's defaults, so a key that never
// appears keeps its default. The first bad line ends the parse and discards everything read so
// far. Repeated keys overwrite, except output, which appends.
std::optional<GadrelScript> ParseGadrelScript(std::string_view text, std::string* why) {
  GadrelScript s;
  std::istringstream in{std::string(text)};
  std::string raw;
  int number = 0;
  // Captures number by reference, so the message names the line being read at the time of the
  // failure, counted from 1 with blank and comment lines included.
  auto bad = [&](const std::string& what) -> std::optional<GadrelScript> {
    if (why) *why = "line " + std::to_string(number) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++number;
    // getline leaves the carriage return of a CRLF file in place, and it would otherwise end up
    // inside the texts.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::istringstream line(raw);
    std::string key;
    if (!(line >> key) || key[0] == '#') continue;
    // Takes the remainder of the line with its inner blanks, without the blanks before it. A line
    // with nothing left gives an empty string.
    auto rest = [&] {
      std::string r;
      std::getline(line >> std::ws, r);
      return r;
    };
    // Maps a missing or out-of-range index to -1, so callers need a single test before they index
    // an array.
    auto pos = [&](int limit) {
      int p = -1;
      line >> p;
      return (p >= 0 && p < limit) ? p : -1;
    };
    auto pair = [&](std::array<std::int32_t, 2>& out) { return static_cast<bool>(line >> out[0] >> out[1]); };
    if (key == "initdll") {
      // The default answer has to go first, or "initdll false" would become {true, false} and
      // accept the first call.
      s.initdll.clear();
      std::string w;
      bool b = false;
      while (line >> w) {
        if (!Flag(w, b)) return bad("initdll takes true or false");
        s.initdll.push_back(b);
      }
      if (s.initdll.empty()) return bad("initdll needs an answer");
    } else if (key == "chests" || key == "userinfo") {
      std::string w;
      line >> w;
      if (!Flag(w, key == "chests" ? s.chests : s.userinfo)) return bad(key + " takes true or false");
    } else if (key == "chest") {
      const int k = pos(15);
      if (k < 0 || !pair(s.chestPos[static_cast<std::size_t>(k)])) return bad("chest <0..14> <x> <y>");
    } else if (key == "seat") {
      const int p = pos(4);
      if (p < 0 || !pair(s.seats[static_cast<std::size_t>(p)])) return bad("seat <0..3> <x> <y>");
    } else if (key == "centre" || key == "prompt" || key == "timing" || key == "chestsize" || key == "prizesize") {
      // Picks the member by reference, so that one read and one error message serve all five keys.
      auto& target = key == "centre" ? s.centre : key == "prompt" ? s.prompt : key == "timing" ? s.timing
                     : key == "chestsize" ? s.chestSize : s.prizeSize;
      if (!pair(target)) return bad(key + " takes two numbers");
    } else if (key == "output") {
      std::string kind;
      line >> kind;
      GadrelOutput o;
      if (kind == "text") {
        o.type = 0;
      } else if (kind == "notice") {
        o.type = 1;
        // The sizes are fixed before reading because the loops below read as many numbers as there
        // are elements. A failed read makes the later ones fail as well, so the single check after
        // both loops covers all nine.
        o.geometry.resize(4);
        o.style.resize(5);
        for (auto& v : o.geometry) line >> v;
        for (auto& v : o.style) line >> v;
        if (!line) return bad("output notice <w> <h> <left> <top> <interval> <ticks> <font> <colour> <align> <text>");
      } else if (kind == "record") {
        o.type = 2;
        auto bytes = ParseHex(rest());
        if (!bytes) return bad("output record <hex>");
        o.record = *bytes;
      } else if (kind == "seat" || kind == "key" || kind == "hover") {
        o.type = kind == "seat" ? 3 : kind == "key" ? 4 : 5;
      } else {
        return bad("unknown output " + kind);
      }
      // A record has already used up the rest of its line as hex; the other kinds take it as their
      // text.
      if (o.type != 2) o.text = rest();
      s.outputs.push_back(std::move(o));
    } else if (key == "score") {
      int asks = -1;
      if (!(line >> asks) || asks < 0) return bad("score <asks>");
      // "score 2" gives {0, 0}: the first two asks get 0, and the third runs past the end and gets
      // 1 with the arrays filled.
      s.scoreAnswers.assign(static_cast<std::size_t>(asks), 0);
    } else if (key == "line" || key == "name" || key == "reward") {
      const int p = pos(4);
      if (p < 0) return bad(key + " <0..3> <text>");
      (key == "line" ? s.lines : key == "name" ? s.names : s.rewards)[static_cast<std::size_t>(p)] = rest();
    } else if (key == "bonus") {
      const int p = pos(4);
      if (p < 0 || !(line >> s.bonus[static_cast<std::size_t>(p)])) return bad("bonus <0..3> <amount>");
    } else if (key == "fail") {
      if (!(line >> s.failing)) return bad("fail <Method> [number]");
      // When no number follows, the stream is already at its end and failNumber keeps its default
      // of 5.
      line >> s.failNumber;
    } else {
      return bad("unknown " + key);
    }
  }
  return s;
}

// Compares the spelling exactly, whereas Invoke dispatches through com::SameMethodName, so the
// name must be given as the caller wrote it. The calls are returned as copies and stay valid if
// calls is cleared.
std::vector<GadrelCall> Gadrel::InProcess::Named(std::string_view method) const {
  std::vector<GadrelCall> out;
  for (const GadrelCall& call : calls)
    if (call.method == method) out.push_back(call);
  return out;
}

Gadrel::Gadrel(std::optional<GadrelScript> script, std::string logPath)
    : Gadrel(std::move(script), std::move(logPath), nullptr) {}

// With a shared in, its script is used as it stands. Otherwise the object makes a private one,
// from script_ or from the full-size table layout, which holds until Initdll brings the table's
// real layout.
Gadrel::Gadrel(std::optional<GadrelScript> script, std::string logPath, std::shared_ptr<InProcess> in)
    : script_(std::move(script)), in_(std::move(in)), logPath_(std::move(logPath)) {
  if (in_) return;
  in_ = std::make_shared<InProcess>();
  in_->script = script_ ? *script_ : TableModeScript(1);
  if (!script_) in_->script.outputs.clear();  // handed out once Initdll has accepted
}

com::ObjectRef Gadrel::Local(std::shared_ptr<InProcess> in) {
  // Copied in a statement of its own, since the next one moves in away. The copy becomes script_,
  // which also marks the object as scripted rather than in table mode. in must not be null.
  GadrelScript script = in->script;
  return com::ObjectRef::Local(std::unique_ptr<Gadrel>(new Gadrel(std::move(script), "", std::move(in))));
}

Gadrel* Gadrel::FromEnvironment() {
  const char* log = std::getenv("KAVO_GADREL_LOG");
  std::optional<GadrelScript> script;
  // An unset or empty path leaves script empty, which selects table mode.
  if (const char* path = std::getenv("KAVO_GADREL_SCRIPT"); path && *path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    script = ParseGadrelScript(text.str(), &why);
    // A script that cannot be read makes a plug-in that refuses, and says why in its log.
    if (!script) {
      script = GadrelScript{};
      script->initdll = {false};
      if (log && *log) std::ofstream(log, std::ios::app) << "script " << path << ": " << why << "\n";
    }
  }
  auto* g = new Gadrel(std::move(script), log ? log : "");
  // Set only here, because an object made by Local belongs to its ObjectRef, and deleting itself
  // in Release would free it twice.
  g->ownsItself_ = true;
  return g;
}

void Gadrel::Release() {
  if (ownsItself_) delete this;
}

void Gadrel::Write(std::string_view method, const std::vector<com::Variant>& args) {
  std::string line(method);
  line += "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) line += ", ";
    // The login key is a secret: the log says only that one came.
    const bool key = com::SameMethodName(method, "Initdll") && i == kInitdllKeyArg;
    line += key ? "***" : Text(args[i]);
  }
  line += ")";
  log_.push_back(line);
  // Opens and closes the file for each line, so a reader in another process finds every finished
  // call there, even while the plug-in is still loaded.
  if (!logPath_.empty()) std::ofstream(logPath_, std::ios::app) << line << "\n";
}

void Gadrel::FillBaoInfo(std::vector<com::Variant>& args) {
  // Checked before the first write, so a call that is too short raises with its arguments
  // untouched.
  if (args.size() < 9) ThrowRuntimeError(VbError::InvalidCall, "GetBaoInfo takes 9 arguments");
  const GadrelScript& s = in_->script;
  args[0] = Table(s.chestPos);
  args[1] = Row(s.centre);
  args[2] = Table(s.seats);
  args[3] = Row(s.prompt);
  // The timing goes out as Int16 elements, unlike the other arrays here, which hold Int32, so its
  // values have to fit in 16 bits.
  com::SafeArray timing(com::VarType::Int16, {com::Bound{0, 2}});
  timing.At({0}) = com::Variant(static_cast<std::int16_t>(s.timing[0]));
  timing.At({1}) = com::Variant(static_cast<std::int16_t>(s.timing[1]));
  args[4] = com::Variant(std::move(timing));
  args[5] = com::Variant(com::PictureHandle{ChestPicture(s.chestSize[0], s.chestSize[1])});
  args[6] = Row(s.chestSize);
  args[7] = com::Variant(com::PictureHandle{CoinPicture(s.prizeSize[0], s.prizeSize[1])});
  args[8] = Row(s.prizeSize);
}

void Gadrel::NextOutput(std::vector<com::Variant>& args) {
  std::deque<GadrelOutput>& outputs = in_->script.outputs;
  // With nothing queued or too few arguments, the caller's values stay as they were and no output
  // is used up.
  if (args.size() < 6 || outputs.empty()) return;
  GadrelOutput o = std::move(outputs.front());
  outputs.pop_front();
  args[1] = com::Variant(o.text);
  // The record, geometry and style slots are written only when the output carries them; otherwise
  // the caller's previous values remain, so the type in args[3] tells which ones to read.
  if (o.type == 2) args[2] = com::Variant(com::Bytes(o.record));
  args[3] = com::Variant(o.type);
  if (!o.geometry.empty()) args[4] = Row(o.geometry);
  if (!o.style.empty()) args[5] = Row(o.style);
}

std::int16_t Gadrel::ScoreInfo(std::vector<com::Variant>& args) {
  if (args.size() < 3) ThrowRuntimeError(VbError::InvalidCall, "GetScoreInfo takes 3 arguments");
  const GadrelScript& s = in_->script;
  // Counts from 0 since the last InitShowEnd, or since construction if there was none. With
  // scoreAnswers {0, 0}, asks 0 and 1 return early without touching args; an entry of 1 falls
  // through and fills them like an ask past the end.
  const auto ask = static_cast<std::size_t>(asksSinceEnd_++);
  if (ask < s.scoreAnswers.size() && s.scoreAnswers[ask] != 1) return s.scoreAnswers[ask];
  std::array<std::string, 4> lines = s.lines, names = s.names, rewards = s.rewards;
  std::array<double, 4> bonus = s.bonus;
  // Table mode starts from blank lines and fills in only the rewarded seat. Resetting rewarded_
  // makes the reward pay out once: the next ask still answers 1, but with blanks.
  if (!script_) {
    lines = names = rewards = {};
    bonus = {};
    if (rewarded_) {
      const auto p = static_cast<std::size_t>(*rewarded_);
      names[p] = nicknames_[p].empty() ? "玩家" : nicknames_[p];
      bonus[p] = 100;
      rewards[p] = "宝箱奖励：100金币";
      lines[p] = "道具奖励 100";
      rewarded_.reset();
    }
  }
  args[0] = com::Variant(com::SafeArray::OfStrings(lines));
  args[1] = com::Variant(com::SafeArray::OfDoubles(bonus));
  // Two rows by four seats: row 0 holds the names and row 1 the reward texts.
  com::SafeArray info(com::VarType::String, {com::Bound{0, 2}, com::Bound{0, 4}});
  for (int p = 0; p < 4; ++p) {
    info.At({0, p}) = com::Variant(names[static_cast<std::size_t>(p)]);
    info.At({1, p}) = com::Variant(rewards[static_cast<std::size_t>(p)]);
  }
  args[2] = com::Variant(std::move(info));
  return 1;
}

// Remembers whom to reward, in table mode only; a scripted object takes its score from the script.
// A later matching record replaces a reward that has not been collected yet.
void Gadrel::OnRecord(const std::vector<com::Variant>& args) {
  if (script_ || args.empty()) return;
  const com::Bytes* b = args[0].AsBytes();
  // The size test must come before the indexing: byte 6 is read below, so at least 7 bytes are
  // needed.
  if (!b || b->size() <= kSeatMaskByte || (*b)[kCodeByte] != kEndOfHandCode) return;
  int seat = 0;
  // Only the low four bits count. With masks {1, 2, 4, 8}, a byte of 0x14 selects position 2. If
  // several positions match, the last one wins; if none does, position 0 is used.
  for (int p = 0; p < 4; ++p)
    if (seatMasks_[static_cast<std::size_t>(p)] & (*b)[kSeatMaskByte] & 0x0F) seat = p;
  rewarded_ = seat;
}

void Gadrel::Invoke(std::string_view method, std::vector<com::Variant>& args, com::Variant& result) {
  // Logging and recording come before any check, so calls that then raise an error are kept too,
  // with the arguments as they were before any answer was written.
  Write(method, args);
  const GadrelCall call{std::string(method), args};
  in_->calls.push_back(call);
  // The hook may clear the calls or change the script; it gets its own copy of the call.
  if (in_->onCall) in_->onCall(call);
  GadrelScript& now = in_->script;
  // Tested before the scripted failure, so an unknown name raises 438 even when the script names
  // it as failing.
  if (!Known(method)) ThrowRuntimeError(static_cast<VbError>(438), "Object doesn't support this property or method: " + std::string(method));
  if (!now.failing.empty() && com::SameMethodName(method, now.failing))
    ThrowRuntimeError(static_cast<VbError>(now.failNumber), std::string(method) + " failed");
  auto is = [&](const char* m) { return com::SameMethodName(method, m); };
  if (is("Initdll")) {
    const std::vector<bool>& answers = now.initdll;
    // The index stops at the last answer: {true, false} gives true, false, false and so on. An
    // empty list accepts. ok is worked out before the script is replaced below, because answers
    // refers into it.
    const bool ok = answers.empty() || answers[std::min(initdllCalls_, answers.size() - 1)];
    ++initdllCalls_;
    if (!script_ && args.size() > 13) {
      // Table mode lays its chests out for the table's size.
      now = TableModeScript(args[13].ToInt16());
      if (!ok) now.outputs.clear();
    } else if (ok && script_) {
      // Refills the queue from the script as it was at construction, so a second Initdll hands the
      // outputs out again. Outputs that a test put into in->script earlier are replaced here;
      // change them after Initdll.
      now.outputs = script_->outputs;
    }
    result = com::Variant(ok);
  } else if (is("GetBaoInfo")) {
    FillBaoInfo(args);
    result = com::Variant(now.chests);
  } else if (is("CheckSendBuff")) {
    // The count lets the caller know how many GetSendBuff calls will yield an output; a test's
    // override replaces it without changing the queue.
    result = in_->checkSendBuff ? *in_->checkSendBuff : com::Variant(static_cast<std::int16_t>(now.outputs.size()));
  } else if (is("GetSendBuff")) {
    NextOutput(args);
  } else if (is("Rec_MSG")) {
    OnRecord(args);
  } else if (is("SetUserinfo")) {
    if (args.size() >= 4) {
      const int p = args[3].ToInt16();
      // Positions outside 0 to 3 are ignored, which keeps the array accesses in range; the call
      // still gets the script's answer.
      if (p >= 0 && p < 4) {
        seatMasks_[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(args[2].ToInt16());
        nicknames_[static_cast<std::size_t>(p)] = args[0].ToString();
      }
    }
    result = com::Variant(now.userinfo);
  } else if (is("ClearUser")) {
    if (!args.empty()) {
      const int p = args[0].ToInt16();
      if (p >= 0 && p < 4) {
        // A mask of 0 matches no record, so OnRecord can no longer select this position by its
        // mask.
        seatMasks_[static_cast<std::size_t>(p)] = 0;
        nicknames_[static_cast<std::size_t>(p)].clear();
      }
    }
  } else if (is("InitShowEnd")) {
    asksSinceEnd_ = 0;
  } else if (is("GetScoreInfo")) {
    result = com::Variant(ScoreInfo(args));
  }
  // The others only need to be heard: rec_state, setbankstate, SetKeyDown, FixBuffPos,
  // UpdataMyProp, InitShowNext, ShowGif, InitExit.
}

}  // namespace kavo::peers
