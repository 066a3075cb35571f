// A props plug-in object of this process for the scheduler's tests: it hands out scripted outputs
// through its by-reference arguments as the plug-in does, answers the score request as told, and
// keeps every call with the arguments as they came in.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/object.h"
#include "platform/errors/errors.h"

namespace kavo::testing {

struct Output {
  std::int16_t type = 0;
  std::string text;
  com::Variant record;
  com::Variant geometry;
  com::Variant style;
  com::Variant picture;
};

inline Output Out(std::int16_t type, std::string text, com::Variant record = {}, com::Variant geometry = {},
                  com::Variant style = {}) {
  Output o;
  o.type = type;
  o.text = std::move(text);
  o.record = std::move(record);
  o.geometry = std::move(geometry);
  o.style = std::move(style);
  return o;
}

inline com::Variant Longs(std::vector<std::int32_t> v) { return com::Variant(com::SafeArray::OfLongs(v)); }

// Hands out scripted outputs through its by-reference arguments, as the plug-in does.
class ScriptedPlugin final : public com::Object {
 public:
  struct Script {
    std::deque<Output> outputs;
    std::optional<com::Variant> pendingAnswer;  // CheckSendBuff's answer in place of the count
    std::function<void()> afterOutput;
    std::vector<std::string> methods;
    std::vector<std::vector<com::Variant>> args;  // of each call, as passed in
    std::vector<com::Variant> typeArgs;  // the type variable as the client passed it in
    std::deque<std::int16_t> scoreAnswers;
    std::array<std::string, 4> lines{"l0", "l1", "l2", "l3"};
    std::array<double, 4> bonus{10, 0, -5, 2.5};
    std::string reward10 = "chest";
    std::vector<com::Variant> initShowNextArgs;
  };

  explicit ScriptedPlugin(std::shared_ptr<Script> s) : s_(std::move(s)) {}

  void Invoke(std::string_view method, std::vector<com::Variant>& args, com::Variant& result) override {
    s_->methods.emplace_back(method);
    s_->args.push_back(args);
    if (method == "CheckSendBuff") {
      result = s_->pendingAnswer ? *s_->pendingAnswer : com::Variant(static_cast<std::int32_t>(s_->outputs.size()));
    } else if (method == "GetSendBuff") {
      s_->typeArgs.push_back(At(args, 3));
      if (s_->outputs.empty()) return;
      Output o = s_->outputs.front();
      s_->outputs.pop_front();
      At(args, 0) = o.picture;
      At(args, 1) = com::Variant(o.text);
      At(args, 2) = o.record;
      At(args, 3) = com::Variant(o.type);
      At(args, 4) = o.geometry;
      At(args, 5) = o.style;
      if (s_->afterOutput) s_->afterOutput();
    } else if (method == "GetScoreInfo") {
      const std::int16_t answer = s_->scoreAnswers.empty() ? 1 : s_->scoreAnswers.front();
      if (!s_->scoreAnswers.empty()) s_->scoreAnswers.pop_front();
      result = com::Variant(answer);
      if (answer != 1) return;
      At(args, 0) = com::Variant(com::SafeArray::OfStrings(s_->lines));
      At(args, 1) = com::Variant(com::SafeArray::OfDoubles(s_->bonus));
      com::SafeArray rewards = *At(args, 2).AsArray();
      rewards.At({1, 0}) = com::Variant(s_->reward10);
      At(args, 2) = com::Variant(rewards);
    } else if (method == "InitShowNext") {
      s_->initShowNextArgs = args;
    }
  }
  void Release() override {}

  static com::ObjectRef Make(std::shared_ptr<Script> s) {
    return com::ObjectRef::Local(std::make_unique<ScriptedPlugin>(std::move(s)));
  }

  // The arguments of each call of one method.
  static std::vector<std::vector<com::Variant>> CallsOf(const Script& s, const std::string& method) {
    std::vector<std::vector<com::Variant>> out;
    for (std::size_t i = 0; i < s.methods.size(); ++i)
      if (s.methods[i] == method) out.push_back(s.args[i]);
    return out;
  }

 private:
  std::shared_ptr<Script> s_;
};

}  // namespace kavo::testing
