// The standalone peer's command language, one command per line on its standard input, so that a test
// in another process can make the lobby act:
//   post <title> <msg> <w> <l>   -> "posted" | "notfound" | "post-failed"
//   send <title> <msg> <w> <l>   -> "sent <result>" | "sent none" | "notfound"
//   find <title>                 -> "found" | "notfound"
//   answer <result>              -> "answer <result>"   (the result for sent messages from now on)
//   title <new title>            -> "title <t>" | "title-unbound <t>"   (caption change)
//   sleep <ms>                   -> "sleeping", then "slept" (blocks the peer's thread: nothing is
//                                   handled in between)
//   quit                         -> "bye"
// Numbers are decimal or 0x-hex; a title is everything between the command and the numbers, so it
// may hold blanks. Anything else answers "bad <line>".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tests/lobby_peer/lobby_peer.h"

namespace kavo::testpeer {

class PeerConsole {
 public:
  PeerConsole(LobbyPeer& peer, std::function<void(const std::string&)> out) : peer_(&peer), out_(std::move(out)) {}
  // Runs one command line; false once the peer should end.
  bool Execute(std::string_view line);

 private:
  LobbyPeer* peer_;
  std::function<void(const std::string&)> out_;
};

}  // namespace kavo::testpeer
