// Moving 272-byte records between the socket and the rest of the client: the socket's two events
// fill the receive ring, QueueSendMsg fills the send ring, and the scheduler moves one record per
// turn.
#pragma once

#include <cstdint>
#include <span>

#include "core/game_message.h"

namespace kavo {

class Client;

void Winsock1_DataArrival(Client& c, long bytesTotal);
// Bytes of the game's records into the receive ring, for the receive task.
void ReceiveGameBytes(Client& c, std::span<const std::uint8_t> bytes);
void Winsock1_Close(Client& c);
// Queues one record (a props plug-in record keeps its own check bytes). Returns false when the
// record was not queued: an empty chat text, or a full send ring, which never overwrites records
// that wait.
bool QueueSendMsg(Client& c, GameMessage& msg, bool propRecord = false);
void ResetNetBuffers(Client& c);
// Connects straight to the game server of the command line (closing a connection still open) and
// starts the scheduler with the login task pending, so the login record goes out once connected.
void ConnectDirect(Client& c);

}  // namespace kavo
