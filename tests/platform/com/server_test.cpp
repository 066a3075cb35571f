// Registering a plug-in library and creating its object by ProgID, in process, in a registry folder
// of the test's own; and how a method's failure reaches the caller.
#include "platform/com/server.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <variant>

#include "platform/registry/registry.h"
#include "tests/support/outcome.h"

namespace kavo::com {
namespace {

std::variant<bool, VbError> Raised(VbError e) { return e; }

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kavo-com-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  registry::Registry Reg() const { return registry::Registry(dir_ + "/registry"); }
  std::string Classes() const {
    std::ifstream in(dir_ + "/registry/HKEY_CLASSES_ROOT.reg");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir_;
};

TEST_F(ServerTest, ALibraryIsRegisteredUnderItsProgIdAndItsObjectCreated) {
  std::string why;
  ASSERT_TRUE(RegisterServer(Reg(), KAVO_GADREL_LIBRARY, &why)) << why;
  EXPECT_NE(Classes().find("[Vantor.Gadrel\\InprocServer32]\n@=" + std::string(KAVO_GADREL_LIBRARY)), std::string::npos)
      << Classes();
  ObjectRef a = CreateObject(Reg(), "Vantor.Gadrel");
  ObjectRef b = CreateObject(Reg(), "vantor.gadrel");  // key paths match without regard to case
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_FALSE(a == b);  // a new object each time
  EXPECT_TRUE(a.Call("CheckSendBuff").ToInt16() == 0);
}

TEST_F(ServerTest, WhatCannotBeRegisteredWritesNothing) {
  std::ofstream(dir_ + "/not-a-library.dll") << "MZ";
  struct Case {
    const char* what;
    std::string path;
  };
  for (const Case& k : {Case{"a relative path", "plugin/tools/Gadrel.dll"}, Case{"a missing file", dir_ + "/none.dll"},
                        Case{"not a library", dir_ + "/not-a-library.dll"}}) {
    SCOPED_TRACE(k.what);
    std::string why;
    EXPECT_FALSE(RegisterServer(Reg(), k.path, &why));
    EXPECT_FALSE(why.empty());
  }
  EXPECT_EQ(Classes(), "");
}

TEST_F(ServerTest, AnObjectThatCannotBeMadeRaises429) {
  EXPECT_EQ(testing::Outcome<bool>([&] { return static_cast<bool>(CreateObject(Reg(), "Vantor.Gadrel")); }), Raised(kVbCannotCreate));
  // Registered by hand to a library that is not there.
  ASSERT_TRUE(Reg().CreateKey(registry::RootKey::ClassesRoot, "Other.Thing\\InprocServer32")->SetString("", dir_ + "/gone.dll").ok());
  EXPECT_EQ(testing::Outcome<bool>([&] { return static_cast<bool>(CreateObject(Reg(), "Other.Thing")); }), Raised(kVbCannotCreate));
  // A library that does not make that ProgID.
  ASSERT_TRUE(RegisterServer(Reg(), KAVO_GADREL_LIBRARY));
  ASSERT_TRUE(Reg().CreateKey(registry::RootKey::ClassesRoot, "Vantor.Other\\InprocServer32")->SetString("", KAVO_GADREL_LIBRARY).ok());
  EXPECT_EQ(testing::Outcome<bool>([&] { return static_cast<bool>(CreateObject(Reg(), "Vantor.Other")); }), Raised(kVbCannotCreate));
}

// A method that raises a run-time error keeps its number; anything else it throws arrives as 440.
TEST(ObjectCall, AMethodsFailureReachesTheCallerAsARunTimeError) {
  class Failing final : public Object {
   public:
    void Invoke(std::string_view method, std::vector<Variant>&, Variant&) override {
      if (method == "Own") ThrowRuntimeError(static_cast<VbError>(1234), "own");
      if (method == "Std") throw std::out_of_range("index");
      throw 7;
    }
    void Release() override {}
  };
  ObjectRef o = ObjectRef::Local(std::make_unique<Failing>());
  EXPECT_EQ(testing::Outcome<bool>([&] { return o.Call("Own").IsEmpty(); }), Raised(static_cast<VbError>(1234)));
  EXPECT_EQ(testing::Outcome<bool>([&] { return o.Call("Std").IsEmpty(); }), Raised(VbError::Automation));
  EXPECT_EQ(testing::Outcome<bool>([&] { return o.Call("Other").IsEmpty(); }), Raised(VbError::Automation));
}

}  // namespace
}  // namespace kavo::com
