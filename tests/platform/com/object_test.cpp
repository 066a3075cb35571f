#include "platform/com/object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kavo::com {
namespace {

struct Log {
  std::vector<std::string> calls;
  int releases = 0;
  bool destroyed = false;
};

// Writes into its by-reference arguments, as a plug-in's polling method does; one method lets go
// of the caller's reference while it runs.
class Counter final : public Object {
 public:
  Counter(std::shared_ptr<Log> log, ObjectRef* holder = nullptr) : log_(std::move(log)), holder_(holder) {}
  ~Counter() override { log_->destroyed = true; }

  void Invoke(std::string_view method, std::vector<Variant>& args, Variant& result) override {
    log_->calls.emplace_back(method);
    if (SameMethodName(method, "Next")) {
      At(args, 0) = Variant(std::string("text ") + std::to_string(++n_));
      At(args, 1) = Variant(Bytes(272, static_cast<std::uint8_t>(n_)));
      result = Variant(std::int32_t{n_});
    } else if (SameMethodName(method, "Drop")) {
      holder_->Reset();
      result = Variant(log_->destroyed);
    } else {
      ThrowRuntimeError(kVbNoSuchMethod, "no such method");
    }
  }
  void Release() override { ++log_->releases; }

 private:
  std::shared_ptr<Log> log_;
  ObjectRef* holder_;
  int n_ = 0;
};

TEST(ObjectRef, ArgumentsComeBackWrittenAndNamesIgnoreCase) {
  auto log = std::make_shared<Log>();
  ObjectRef obj = ObjectRef::Local(std::make_unique<Counter>(log));
  std::vector<Variant> args{Variant(""), Variant()};
  EXPECT_EQ(obj.Call("next", args).ToInt16(), 1);
  EXPECT_EQ(obj.Call("NEXT", args).ToInt16(), 2);
  EXPECT_EQ(args[0].ToString(), "text 2");
  ASSERT_NE(args[1].AsBytes(), nullptr);
  EXPECT_EQ(args[1].UBound(), 271);
  EXPECT_EQ((*args[1].AsBytes())[0], 2);
  EXPECT_EQ(log->calls, (std::vector<std::string>{"next", "NEXT"}));
}

TEST(ObjectRef, ReleasedOnceWhenTheLastReferenceGoesAndErrorsAreRunTimeErrors) {
  auto log = std::make_shared<Log>();
  ObjectRef a = ObjectRef::Local(std::make_unique<Counter>(log));
  ObjectRef b = a;
  a.Reset();
  EXPECT_EQ(log->releases, 0);
  try {
    b.Call("Missing");
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kVbNoSuchMethod);
  }
  b = ObjectRef();
  EXPECT_EQ(log->releases, 1);
  EXPECT_TRUE(log->destroyed);
  try {
    b.Call("Next");
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), VbError::ObjectVariableNotSet);
  }
}

TEST(ObjectRef, AnObjectLetGoOfDuringItsOwnCallLivesUntilTheCallReturns) {
  auto log = std::make_shared<Log>();
  ObjectRef holder;
  holder = ObjectRef::Local(std::make_unique<Counter>(log, &holder));
  Variant destroyedDuringCall = holder.Call("Drop");
  EXPECT_FALSE(destroyedDuringCall.ToBool());
  EXPECT_FALSE(holder);
  EXPECT_EQ(log->releases, 1);
  EXPECT_TRUE(log->destroyed);
}

// A plug-in library's object frees itself in Release; Adopt only calls it.
class SelfFreeing final : public Object {
 public:
  static SelfFreeing* Make(int* releases) { return std::make_unique<SelfFreeing>(releases).release(); }
  explicit SelfFreeing(int* releases) : releases_(releases) {}
  void Invoke(std::string_view, std::vector<Variant>&, Variant& result) override { result = Variant(true); }
  void Release() override {
    ++*releases_;
    std::unique_ptr<SelfFreeing> self(this);
  }

 private:
  int* releases_;
};

TEST(ObjectRef, AnAdoptedObjectIsReleasedAndNotFreedByTheReference) {
  int releases = 0;
  {
    ObjectRef obj = ObjectRef::Adopt(SelfFreeing::Make(&releases));
    EXPECT_TRUE(obj.Call("Anything").ToBool());
  }
  EXPECT_EQ(releases, 1);
  EXPECT_FALSE(ObjectRef::Adopt(nullptr));
}

}  // namespace
}  // namespace kavo::com
