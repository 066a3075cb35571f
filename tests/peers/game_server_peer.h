// A scripted game server on loopback for tests and for trying the client by hand. It runs on its
// own thread, so the client under test can run on a VirtualLoop in the test's thread: the test
// queues what the server sends (whole records, records cut into chunks, records glued into one
// write, a dropped connection) and reads back every byte the client sent, cut into 272-byte records.
// One client at a time; after it leaves, the next connection (a reconnect) is accepted.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace kavo::peers {

inline constexpr std::size_t kRecordSize = 272;
using Record = std::array<std::uint8_t, kRecordSize>;

struct GameServerPeerOptions {
  std::uint16_t port = 0;  // 0: an ephemeral port
  // The accepted connection's receive buffer in bytes (0: the system's default). A small buffer
  // makes a client's sending back up while the peer does not read.
  int receiveBufferBytes = 0;
};

class GameServerPeer {
 public:
  // Listens on 127.0.0.1 at once; throws std::runtime_error when it cannot.
  explicit GameServerPeer(GameServerPeerOptions options = {});
  ~GameServerPeer();
  GameServerPeer(const GameServerPeer&) = delete;
  GameServerPeer& operator=(const GameServerPeer&) = delete;

  std::uint16_t Port() const { return port_; }

  // Connections: nth counts from 1 since the peer started, so a test can wait for a reconnect.
  bool WaitForClient(std::chrono::milliseconds timeout, int nth = 1);
  bool WaitForDisconnect(std::chrono::milliseconds timeout, int nth = 1);
  int ClientsAccepted() const;
  bool ClientConnected() const;

  // What the client sent, over all connections. Records are counted per connection, so a partial
  // record left by a dropped connection never shifts the next one's.
  std::vector<Record> WaitForRecords(std::size_t n, std::chrono::milliseconds timeout);  // all so far
  std::vector<Record> Records() const;
  // Record number index (from 0), once it is in; nothing when the time is up or no client is
  // connected any more and the record has not come.
  std::optional<Record> WaitForRecord(std::size_t index, std::chrono::milliseconds timeout);
  bool WaitForBytes(std::size_t n, std::chrono::milliseconds timeout);
  std::vector<std::uint8_t> ReceivedBytes() const;

  // Queued to the peer's thread and carried out in order; each returns at once. A send waits for a
  // client to be connected; a drop without a client does nothing.
  void Send(std::span<const std::uint8_t> bytes);  // one write
  // One write per chunk with a pause between; bytes beyond the sizes given go in a last chunk.
  void SendSplit(std::span<const std::uint8_t> bytes, const std::vector<std::size_t>& chunkSizes,
                 std::chrono::milliseconds gap = std::chrono::milliseconds(20));
  void SendGlued(std::span<const Record> records);  // all in one write
  void DropClient();
  // Waits until everything queued so far was carried out.
  bool WaitIdle(std::chrono::milliseconds timeout);

  // Stops (or resumes) reading from the client; takes effect at once.
  void PauseReading(bool paused);

 private:
  struct Command {
    bool drop = false;
    std::vector<std::vector<std::uint8_t>> chunks;
    std::chrono::milliseconds gap{0};
  };

  void Enqueue(Command command);
  void Wake();
  void Run();
  bool RunNextCommand();
  void Accept();
  void ReadClient();
  void Absorb(std::span<const std::uint8_t> bytes);
  bool WriteAll(std::span<const std::uint8_t> bytes);
  void DisconnectClient();
  bool Stopping() const;

  std::uint16_t port_ = 0;
  int receiveBufferBytes_ = 0;
  int listenFd_ = -1;
  int wakeFd_ = -1;
  int clientFd_ = -1;  // the peer's thread only

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  bool paused_ = false;
  bool connected_ = false;
  int accepted_ = 0;
  int disconnected_ = 0;
  std::deque<Command> commands_;
  std::uint64_t queued_ = 0;
  std::uint64_t done_ = 0;
  std::vector<std::uint8_t> received_;
  std::vector<std::uint8_t> partial_;  // bytes of the current connection's unfinished record
  std::vector<Record> records_;

  std::thread thread_;
};

// A loopback port on which nothing listens (bound for a moment and released).
std::uint16_t ClosedLoopbackPort();

}  // namespace kavo::peers
