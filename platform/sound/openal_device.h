// The device on the default output of OpenAL Soft. One source, relative to the listener and at
// its place, is the one voice: a buffer that plays takes the source over, and the buffer that
// held it goes quiet. Several devices may live in one process (tests make one per client), so
// each makes its own context current before it touches OpenAL.
#pragma once

#include <memory>
#include <string>

#include "platform/sound/device.h"

namespace kavo::sound {

class OpenAlBuffer;

class OpenAlDevice final : public Device {
 public:
  // Starts opening the default device at once, on a thread of its own; Open waits for it.
  OpenAlDevice();
  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  bool Open() override;
  bool CreateContext() override;
  std::unique_ptr<Buffer> CreateBufferFromFile(const std::string& path) override;

 private:
  friend class OpenAlBuffer;
  bool MakeCurrent() const;

  // OpenAL's device and context, kept out of this header.
  struct Handles;
  std::unique_ptr<Handles> al_;
  unsigned source_ = 0;
  bool haveSource_ = false;
  // The buffer the source holds, if any.
  const OpenAlBuffer* attached_ = nullptr;
};

}  // namespace kavo::sound
