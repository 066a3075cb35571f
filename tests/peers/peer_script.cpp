#include "tests/peers/peer_script.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "tests/peers/hex.h"

namespace kavo::peers {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kPollSlice{50};  // how often a wait prints what came meanwhile

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

[[noreturn]] void Bad(int line, const std::string& what) {
  throw ScriptError("script line " + std::to_string(line) + ": " + what);
}

int Number(std::string_view text, int line) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) Bad(line, "not a number: " + std::string(text));
  return value;
}

std::vector<std::uint8_t> Hex(std::string_view text, int line) {
  auto bytes = ParseHex(text);
  if (!bytes || bytes->empty()) Bad(line, "not hex bytes: " + std::string(text));
  return std::move(*bytes);
}

// Prints the records not printed yet.
class Printer {
 public:
  Printer(GameServerPeer& peer, std::ostream& out) : peer_(peer), out_(out) {}
  std::size_t Print() {
    const std::vector<Record> records = peer_.Records();
    for (; printed_ < records.size(); ++printed_) out_ << "recv " << ToHex(records[printed_]) << '\n';
    out_.flush();
    return records.size();
  }

 private:
  GameServerPeer& peer_;
  std::ostream& out_;
  std::size_t printed_ = 0;
};

}  // namespace

std::vector<ScriptStep> ParseScript(std::string_view text) {
  std::vector<ScriptStep> steps;
  int lineNo = 0;
  while (!text.empty()) {
    const std::size_t eol = std::min(text.find('\n'), text.size());
    const std::string_view line = Trim(text.substr(0, eol));
    text.remove_prefix(std::min(eol + 1, text.size()));
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;

    const std::size_t space = std::min(line.find_first_of(" \t"), line.size());
    const std::string_view word = line.substr(0, space);
    const std::string_view rest = Trim(line.substr(space));
    ScriptStep step;
    step.line = lineNo;
    if (word == "wait-client" && rest.empty()) {
      step.kind = ScriptStep::Kind::WaitClient;
    } else if (word == "wait-record") {
      step.kind = ScriptStep::Kind::WaitRecords;
      step.count = rest.empty() ? 1 : Number(rest, lineNo);
    } else if (word == "send") {
      step.bytes = Hex(rest, lineNo);
    } else if (word == "sleep") {
      step.kind = ScriptStep::Kind::Sleep;
      step.count = Number(rest, lineNo);
    } else if (word == "close" && rest.empty()) {
      step.kind = ScriptStep::Kind::Close;
    } else if (ParseHex(line)) {
      step.bytes = Hex(line, lineNo);
      if (step.bytes.size() > kRecordSize)
        Bad(lineNo, "a record has at most 272 bytes, this one " + std::to_string(step.bytes.size()));
      step.bytes.resize(kRecordSize, 0);
    } else {
      Bad(lineNo, "unknown step: " + std::string(line));
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

int RunScript(GameServerPeer& peer, const std::vector<ScriptStep>& steps, std::ostream& out, std::ostream& err) {
  Printer printer(peer, out);
  int clientsWaitedFor = 0;
  std::size_t recordsWaitedFor = 0;
  for (const ScriptStep& step : steps) {
    switch (step.kind) {
      case ScriptStep::Kind::WaitClient:
        ++clientsWaitedFor;
        while (!peer.WaitForClient(kPollSlice, clientsWaitedFor)) printer.Print();
        break;
      case ScriptStep::Kind::WaitRecords:
        recordsWaitedFor += static_cast<std::size_t>(step.count);
        for (;;) {
          // Looked at before the count, so records that came just before the client left still count.
          const bool gone = peer.ClientsAccepted() > 0 && !peer.ClientConnected();
          if (printer.Print() >= recordsWaitedFor) break;
          if (gone) {
            err << "script line " << step.line << ": the client left before " << recordsWaitedFor
                << " records had come\n";
            return 1;
          }
          peer.WaitForRecords(recordsWaitedFor, kPollSlice);
        }
        break;
      case ScriptStep::Kind::Send:
        peer.Send(step.bytes);
        break;
      case ScriptStep::Kind::Sleep:
        std::this_thread::sleep_for(milliseconds(step.count));
        break;
      case ScriptStep::Kind::Close:
        peer.DropClient();
        while (!peer.WaitIdle(kPollSlice)) printer.Print();
        break;
    }
  }
  while (!peer.WaitIdle(kPollSlice)) printer.Print();
  while (peer.ClientConnected()) {
    peer.WaitForDisconnect(kPollSlice, peer.ClientsAccepted());
    printer.Print();
  }
  printer.Print();
  return 0;
}

}  // namespace kavo::peers
