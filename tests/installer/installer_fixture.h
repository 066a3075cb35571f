// Form1 on the virtual loop with a registry in a temporary folder, a program folder the test
// chooses, a front end that records message boxes and the reasons the form reports.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "installer/form1.h"
#include "platform/process/process.h"
#include "tests/platform/forms/forms_fixture.h"

namespace kavo::installer::testing {

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Message boxes, and whether Form1 was still loaded when one came.
class BoxRecorder : public forms::testing::FixedMetricsFrontEnd {
 public:
  int ShowMsgBox(const forms::MsgBoxRequest& request) override {
    formLoadedAtBox.push_back(form && form->IsLoaded());
    return FixedMetricsFrontEnd::ShowMsgBox(request);
  }
  const forms::Form* form = nullptr;
  std::vector<bool> formLoadedAtBox;
};

class InstallerTest : public forms::testing::FormsTest {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "kavo-installer-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    base_ = pattern;
    registryDir_ = base_ + "/registry";
    desktop.SetFrontEnd(&boxes_);
  }
  void TearDown() override {
    form_.reset();
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }

  Form1& MakeForm() {
    form_ = std::make_unique<Form1>(
        desktop, Form1::Platform{process_, registry::Registry(registryDir_), [this] { return Folder(); }, errors_});
    boxes_.form = form_.get();
    return *form_;
  }

  std::optional<std::string> Folder() const {
    if (!folder_) errno = ENOENT;
    return folder_;
  }

  // The registry folder behind a regular file: no write can succeed until it goes.
  void BlockRegistry() {
    Spit(base_ + "/blocker", "a file");
    registryDir_ = base_ + "/blocker/registry";
  }

  // Runs f, which the form ends; the exit code it ended with, or nothing when it did not end.
  template <typename F>
  std::optional<int> EndedBy(F&& f) {
    try {
      f();
    } catch (const ProgramEnded& ended) {
      return ended.exitCode;
    }
    return std::nullopt;
  }

  std::string MachineFile() const { return registryDir_ + "/HKEY_LOCAL_MACHINE.reg"; }

  std::string base_;
  std::string registryDir_;
  std::optional<std::string> folder_ = "/opt/games/kavo";
  Process process_ = Process::ForTests("kavoreg");
  std::ostringstream errors_;
  BoxRecorder boxes_;
  std::unique_ptr<Form1> form_;
};

}  // namespace kavo::installer::testing
