// Arbitrary bytes as the file of past hands: whatever the file holds, loading any hand, saving one
// and loading it back end normally, without a crash, a sanitizer report or an exception. The
// input is the whole file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "cardplay/hand_record.h"
#include "cardplay/own_play.h"
#include "core/client.h"
#include "platform/net/fake_socket.h"
#include "services/pictures.h"

namespace kavo::fuzz {
namespace {

class HandRecordHarness {
 public:
  HandRecordHarness() {
    // In memory where there is such a folder: every save flushes the file to disk.
    std::string pattern = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/kavo-fuzz-hands-XXXXXX";
    if (char* dir = mkdtemp(pattern.data())) {
      setenv("KAVO_RUNTIME_DIR", (std::string(dir) + "/run").c_str(), 1);
      process_.SetAppPath(dir);
    }
    client_ = std::make_unique<Client>(Client::Platform{loop_, process_, desktop_, bus_}, std::make_unique<FakeSocket>());
    BuildPictureIdTables(*client_);
    std::atexit([] { std::fprintf(stderr, "kavo-fuzz: %llu files loaded\n", files); });
  }

  void Run(const std::uint8_t* data, std::size_t size) {
    Client& c = *client_;
    std::ofstream(HandRecordPath(c), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Score& board = *c.forms.Score;
    for (int j = 0; j < 8; ++j) board.State.At(j).Clear();
    for (std::int16_t hand : {0, 1, 2, 32767}) LoadHandRecord(c, hand);
    SaveHandRecord(c, 2);
    LoadHandRecord(c, 2);
    ++files;
  }

 private:
  VirtualLoop loop_;
  Process process_ = Process::ForTests("kavo");
  forms::Desktop desktop_{loop_};
  winmsg::Bus bus_{loop_};
  std::unique_ptr<Client> client_;
  static inline unsigned long long files = 0;
};

}  // namespace
}  // namespace kavo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kavo::fuzz::HandRecordHarness harness;
  harness.Run(data, size);
  return 0;
}
