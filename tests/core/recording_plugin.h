// A props plug-in object of this process for the core's tests: records every call by method name
// with the arguments as they came, and can be told to fail a method as a broken plug-in would.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/object.h"
#include "platform/errors/errors.h"

namespace kavo::testing {

struct PluginCall {
  std::string method;
  std::vector<com::Variant> args;
};

class RecordingPlugin : public com::Object {
 public:
  struct Log {
    std::vector<PluginCall> calls;
    std::optional<std::string> failing;  // this method raises a run-time error
    std::function<void(const PluginCall&)> onCall;

    std::vector<PluginCall> Named(const std::string& method) const {
      std::vector<PluginCall> out;
      for (const PluginCall& call : calls)
        if (call.method == method) out.push_back(call);
      return out;
    }
  };

  explicit RecordingPlugin(std::shared_ptr<Log> log) : log_(std::move(log)) {}

  // A plug-in object variable holding a fresh recording plug-in, and the log to read.
  static com::ObjectRef Make(std::shared_ptr<Log> log) {
    return com::ObjectRef::Local(std::make_unique<RecordingPlugin>(std::move(log)));
  }

  void Invoke(std::string_view method, std::vector<com::Variant>& args, com::Variant&) override {
    PluginCall call{std::string(method), args};
    log_->calls.push_back(call);
    if (log_->onCall) log_->onCall(call);
    if (log_->failing && *log_->failing == method)
      ThrowRuntimeError(VbError::Automation, "plug-in method " + std::string(method) + " failed");
  }
  void Release() override {}

 private:
  std::shared_ptr<Log> log_;
};

}  // namespace kavo::testing
