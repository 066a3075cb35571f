#include "tests/lobby_peer/peer_console.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <type_traits>
#include <vector>

namespace kavo::testpeer {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view Trim(std::string_view s) {
  auto b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

// Splits off the last word of s; s keeps the rest, trimmed.
std::string_view PopLastWord(std::string_view& s) {
  s = Trim(s);
  auto cut = s.find_last_of(kBlanks);
  std::string_view word = cut == std::string_view::npos ? s : s.substr(cut + 1);
  s = cut == std::string_view::npos ? std::string_view{} : Trim(s.substr(0, cut));
  return word;
}

template <typename T>
std::optional<T> ParseNumber(std::string_view word) {
  if (word.empty()) return std::nullopt;
  std::string text(word);
  char* end = nullptr;
  errno = 0;
  T v{};
  if constexpr (std::is_signed_v<T>)
    v = static_cast<T>(std::strtoll(text.c_str(), &end, 0));
  else
    v = static_cast<T>(std::strtoull(text.c_str(), &end, 0));
  if (errno != 0 || end == text.c_str() || *end != '\0') return std::nullopt;
  return v;
}

struct Target {
  std::string title;
  std::uint32_t msg;
  std::uint64_t wParam, lParam;
};

std::optional<Target> ParseTarget(std::string_view rest) {
  auto l = ParseNumber<std::uint64_t>(PopLastWord(rest));
  auto w = ParseNumber<std::uint64_t>(PopLastWord(rest));
  auto msg = ParseNumber<std::uint64_t>(PopLastWord(rest));
  if (!l || !w || !msg || *msg > UINT32_MAX) return std::nullopt;
  return Target{std::string(rest), static_cast<std::uint32_t>(*msg), *w, *l};
}

}  // namespace

bool PeerConsole::Execute(std::string_view line) {
  std::string_view rest = Trim(line);
  auto cut = rest.find_first_of(kBlanks);
  const std::string_view command = rest.substr(0, cut);
  rest = cut == std::string_view::npos ? std::string_view{} : Trim(rest.substr(cut));
  const std::string bad = "bad " + std::string(Trim(line));

  if (command == "quit") {
    out_("bye");
    return false;
  }
  if (command == "post" || command == "send") {
    auto t = ParseTarget(rest);
    if (!t) {
      out_(bad);
      return true;
    }
    auto h = peer_->bus().FindWindow(t->title);
    if (!h) {
      out_("notfound");
    } else if (command == "post") {
      out_(peer_->bus().PostMessage(*h, t->msg, t->wParam, t->lParam) ? "posted" : "post-failed");
    } else {
      auto r = peer_->bus().SendMessage(*h, t->msg, t->wParam, t->lParam);
      out_(r ? "sent " + std::to_string(*r) : "sent none");
    }
    return true;
  }
  if (command == "find") {
    out_(peer_->bus().FindWindow(rest) ? "found" : "notfound");
    return true;
  }
  if (command == "answer") {
    auto r = ParseNumber<std::int64_t>(rest);
    if (!r) {
      out_(bad);
      return true;
    }
    peer_->SetSendResult(*r);
    out_("answer " + std::to_string(*r));
    return true;
  }
  if (command == "title") {
    peer_->window().SetTitle(std::string(rest));
    out_((peer_->window().Listening() ? "title " : "title-unbound ") + std::string(rest));
    return true;
  }
  if (command == "sleep") {
    auto ms = ParseNumber<std::int64_t>(rest);
    if (!ms || *ms < 0 || *ms > 600'000) {
      out_(bad);
      return true;
    }
    out_("sleeping");
    peer_->bus().loop().Sleep(static_cast<int>(*ms));
    out_("slept");
    return true;
  }
  out_(bad);
  return true;
}

}  // namespace kavo::testpeer
