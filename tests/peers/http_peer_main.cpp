// kavo_http_peer: the HTTP stand-in of the download tests on its own, serving a banner page for a
// client started by hand or by bench/idle/measure.
//
//   kavo_http_peer
//
// Listens on 127.0.0.1 at an ephemeral port and prints "listening <port>"; it serves "/ad.html", a
// page holding one picture, and that picture ("/bird.gif"), answers any other path 404, and prints
// "get <path>" for every request as it comes. Runs until it is killed.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "tests/peers/http_peer.h"

namespace {

kavo::peers::HttpReply Reply(const std::string& type, const std::string& body) {
  kavo::peers::HttpReply reply;
  reply.headers = {{"Content-Type", type}};
  reply.body.assign(body.begin(), body.end());
  return reply;
}

}  // namespace

int main() {
  try {
    kavo::peers::HttpPeer http;
    http.Serve("/ad.html", Reply("text/html", "<html><body style='margin:0'><img src='/bird.gif'></body></html>"));
    // A white pixel.
    http.Serve("/bird.gif", Reply("image/gif", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                                                           ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                                                           43)));
    std::printf("listening %u\n", http.Port());
    std::fflush(stdout);
    for (std::size_t told = 0;; std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
      const auto asked = http.Requests();
      for (; told < asked.size(); ++told) std::printf("get %s\n", asked[told].c_str());
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kavo_http_peer: %s\n", e.what());
    return 2;
  }
}
