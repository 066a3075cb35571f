// The built kavoreg, offscreen, copied into folders of the test's choosing, with the registry in a
// temporary folder: a table of runs as an installation would make them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "tests/app/child_process.h"

namespace kavo::testing {
namespace {

constexpr const char* kSuccess = "Kavo导入注册表成功";
constexpr const char* kKeyLine = "[SOFTWARE\\砚湖数码\\Kavo]\n";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct RunResult {
  std::optional<int> exit;
  std::string errors;
};

class KavoregBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kavoreg-binary-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    base_ = pattern;
    registry_ = base_ + "/registry";
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }

  // A copy of the tool in folder (made as needed), run there with the given arguments.
  RunResult RunFrom(const std::string& folder, const std::vector<std::string>& args = {}) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(KAVOREG_BINARY, folder + "/kavoreg", std::filesystem::copy_options::overwrite_existing);
    ChildProcess child(folder + "/kavoreg", args,
                       {{"QT_QPA_PLATFORM", "offscreen"},
                        {"KAVO_REGISTRY_DIR", registry_},
                        {"XDG_RUNTIME_DIR", base_},
                        {"DISPLAY", ""},
                        {"WAYLAND_DISPLAY", ""}});
    RunResult run;
    run.exit = child.Wait(20000);
    run.errors = child.Stderr();
    return run;
  }

  std::string MachineFile() const { return registry_ + "/HKEY_LOCAL_MACHINE.reg"; }
  static std::string Recorded(const std::string& folder) {
    return std::string(kKeyLine) + "pathname=" + folder + "\nexec=kavo\n";
  }

  std::string base_;
  std::string registry_;
};

TEST_F(KavoregBinaryTest, RecordsItsOwnFolderWholeAndEndsAfterTheSuccessBox) {
  // A folder of more than 200 characters, with blanks and Chinese, in components the file
  // system takes.
  std::string longFolder = base_;
  for (int i = 0; i < 4; ++i) longFolder += "/砚湖数码 游戏 Kavo 安装目录 第" + std::to_string(i) + "层 with blanks";
  ASSERT_GT(longFolder.size(), 200u);
  struct Case {
    std::string folder;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases{
      {base_ + "/plain", {}},
      {longFolder, {}},
      {base_ + "/with args", {"--ignored", "also ignored"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    std::filesystem::remove_all(registry_);
    const RunResult run = RunFrom(c.folder, c.args);
    EXPECT_EQ(run.exit, 0) << run.errors;
    EXPECT_NE(run.errors.find(kSuccess), std::string::npos) << run.errors;
    EXPECT_EQ(Slurp(MachineFile()), Recorded(c.folder));
  }
}

TEST_F(KavoregBinaryTest, ASecondRunWritesTheSameValuesAndKeepsEverythingElse) {
  std::filesystem::create_directories(registry_);
  Spit(MachineFile(),
       "[SOFTWARE\\Other\\Game]\n"
       "pathname=/elsewhere\n"
       "\n"
       "[SOFTWARE\\砚湖数码\\Kavo]\n"
       "version=2.1\n");
  const std::string folder = base_ + "/games/kavo";
  const std::string expected =
      "[SOFTWARE\\Other\\Game]\n"
      "pathname=/elsewhere\n"
      "\n"
      "[SOFTWARE\\砚湖数码\\Kavo]\n"
      "version=2.1\n"
      "pathname=" + folder + "\n"
      "exec=kavo\n";
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const RunResult r = RunFrom(folder);
    EXPECT_EQ(r.exit, 0) << r.errors;
    EXPECT_NE(r.errors.find(kSuccess), std::string::npos) << r.errors;
    EXPECT_EQ(Slurp(MachineFile()), expected);
  }
}

TEST_F(KavoregBinaryTest, AFailedWriteEndsAtOnceWithoutSuccessAndLeavesTheRegistryAsItWas) {
  // The registry folder behind a regular file (tests may run as root, so not by permissions).
  Spit(base_ + "/blocker", "a file");
  const std::string open = registry_;
  registry_ = base_ + "/blocker/registry";
  RunResult run = RunFrom(base_ + "/plain");
  EXPECT_EQ(run.exit, 1);
  EXPECT_EQ(run.errors.find(kSuccess), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find(registry_ + "/HKEY_LOCAL_MACHINE.reg: Not a directory"), std::string::npos) << run.errors;
  EXPECT_EQ(Slurp(base_ + "/blocker"), "a file");

  // Folders whose names the registry cannot hold faithfully, after an earlier good run.
  registry_ = open;
  ASSERT_EQ(RunFrom(base_ + "/good").exit, 0);
  const std::string before = Slurp(MachineFile());
  ASSERT_EQ(before, Recorded(base_ + "/good"));
  for (const std::string& name : {std::string("two\nlines"), std::string("caf\xE9")}) {
    SCOPED_TRACE(::testing::PrintToString(name));
    run = RunFrom(base_ + "/" + name);
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(run.errors.find(kSuccess), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(MachineFile()), std::string::npos) << run.errors;
    EXPECT_EQ(Slurp(MachineFile()), before);
  }
}

}  // namespace
}  // namespace kavo::testing
