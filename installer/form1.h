// kavoreg's one window. An installation runs the tool from the client's folder; it records that
// folder and the client's executable name under a fixed key, where the lobby looks them up, shows
// one message and ends. The window itself is seen only when a write failed: it then stays open,
// and its button tries the whole write again.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/forms/forms.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"

namespace kavo::installer {

// The key the lobby reads, under HKEY_LOCAL_MACHINE.
inline constexpr std::string_view kKavoKeyPath = "SOFTWARE\\砚湖数码\\Kavo";
// The client's executable: the lobby starts pathname + "/" + exec.
inline constexpr std::string_view kClientExecutable = "kavo";

// The folder of the tool's own executable (App.Path), or nothing, errno telling why.
using ProgramFolder = std::function<std::optional<std::string>()>;

class Form1 : public forms::Form {
 public:
  struct Platform {
    Process& process;
    registry::Registry registry;
    ProgramFolder programFolder;
    // Where the reason for each failed step goes.
    std::ostream& errors;
  };

  Form1(forms::Desktop& desktop, Platform platform);

  forms::Label lMessage;
  forms::CommandButton cmdReg;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  void cmdReg_Click();

  // Writes the key and both values; every step that fails is counted and the next one runs.
  void WriteRegistry();
  // After a write without a failed step: unloads the window, shows the success box and ends.
  void FinishRegistration();

  // The failed steps of the last write.
  std::int16_t ErrorCount() const { return errorCount_; }

 private:
  void StepFailed(const std::string& reason);

  Platform platform_;
  std::int16_t errorCount_ = 0;
  bool finishing_ = false;
};

}  // namespace kavo::installer
