// A client whose table is laid out as at start-up, at a chosen scale (or started for real from a
// direct command line, on a screen of that scale), with the lobby stand-in in process under the
// lobby's title and the entry points still to come recorded by name: what the tests of card faces,
// the own play and the hand's clicks share.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cardplay/hand_model.h"
#include "cardplay/layout.h"
#include "cardplay/own_play.h"
#include "core/client.h"
#include "core/net_state.h"
#include "platform/picture/gif_decode.h"
#include "platform/resources/resources.h"
#include "platform/winmsg/messages.h"
#include "platform/winmsg/window.h"
#include "services/pictures.h"
#include "tests/support/client_fixture.h"
#include "tests/support/seam_calls.h"

namespace kavo::testing {

inline constexpr const char* kPlayLobbyTitle = "云杉棋苑";

// A card value with its own byte: natural, or a wildcard (bits 16..19 = 1).
constexpr std::int32_t PlayCard(int rank, int suit, std::uint8_t id) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(id) << 24 | rank << 8 | suit);
}
constexpr std::int32_t PlayWildCard(int rank, int suit, std::uint8_t id) { return PlayCard(rank, suit, id) | 1 << 16; }

// The table reset for a hand, then these cards dealt to the user as the deal places them: slot k
// shown by image k, in a row from 400 at the resting top, face up.
inline void DealOwnCards(Client& c, const std::vector<std::int32_t>& cards) {
  ResetTable(c);
  MainForm& m = c.Main();
  SeatRecord& own = c.table.custom[0];
  own.count = static_cast<std::int16_t>(cards.size());
  for (std::size_t k = 0; k < cards.size(); ++k) {
    own.slots[k] = {cards[k], static_cast<std::int16_t>(k)};
    forms::Image& card = m.cardImage0.At(static_cast<int>(k));
    const double sx = c.settings.g_sngScaleX;
    card.Move((400 + 0.22 * m.cardImage0.At(0).Width() * static_cast<double>(k)) * sx, c.table.g_nHandTop);
    card.SetVisible(true);
    ShowCardPicture(c, 0, static_cast<std::int16_t>(k), CardPictureCode(cards[k]));
  }
}

class PlayTest : public ::testing::Test {
 protected:
  // A started client takes its scale from the screen; widthPx and heightPx, when given, name it.
  explicit PlayTest(float scale = 1.0f, bool startUp = false, int widthPx = 0, int heightPx = 0) {
    if (scale < 1) f.desktop.SetScreen({800 * 15.0, 600 * 15.0, 15, 15});
    if (widthPx > 0) f.desktop.SetScreen({widthPx * 15.0, heightPx * 15.0, 15, 15});
    lobby_ = std::make_unique<winmsg::Window>(f.bus, kPlayLobbyTitle);
    lobby_->SetWndProc([this](winmsg::Window&, std::uint32_t msg, std::uint64_t w, std::uint64_t) {
      lobbyGot.push_back(msg == winmsg::WM_SYSCOMMAND ? static_cast<std::uint32_t>(w) : msg);
      return std::int64_t{0};
    });
    if (startUp) {
      f.process.SetCommand(std::string("acc$key$127.0.0.1$5000$Room$0$$0$$$0$") + kPlayLobbyTitle + "$$1$0$");
      m().Load();
    } else {
      c().session.g_sLobbyTitle = kPlayLobbyTitle;
      c().settings.g_sngScaleX = scale;
      c().settings.g_sngScaleY = scale;
      BuildPictureIdTables(c());
      LayoutSeatControls(c());
      LayoutPlayArea(c());
    }
    c().seams.onCall = [this](std::string_view name, const std::vector<std::string>& args) {
      calls.push_back(CallText(name, args));
    };
  }

  Client& c() { return f.c(); }
  MainForm& m() { return f.c().Main(); }

  void Connect() {
    if (f.socket->State() == kSocketConnected) return;
    if (f.socket->State() == kSocketClosed) f.socket->Connect("game.example", 5000);
    f.socket->AcceptConnect();
  }

  void Deal(const std::vector<std::int32_t>& cards) { DealOwnCards(c(), cards); }
  // Connected and logged in at this seat, with these check bytes for the records it queues.
  void SeatedAt(std::uint8_t seat, std::array<std::uint8_t, 2> check) {
    Connect();
    c().game.g_bLoggedIn = true;
    c().table.custom[0].seatMask = seat;
    c().net.g_CheckBytes = check;
  }
  // The turn as the server hands it on: clock running, play buttons shown.
  void TurnComes() {
    c().game.g_bMyTurn = myTurn;
    c().game.g_bMayPlayCards = true;
    c().table.g_nHintCount = 0;
    c().table.g_nHintCursor = 0;
    c().table.g_bHintsReady = false;
    c().sched.g_vTurnCountdown = true;
    c().sched.g_nCountdown = 7;
    c().session.g_nTurnSeconds = 15;
    m().Number.SetVisible(true);
    m().Time_Img.SetVisible(true);
    for (int i = 0; i <= 2; ++i) {
      m().Operation.At(i).SetEnabled(true);
      m().Operation.At(i).SetVisible(true);
    }
  }
  void LastPlay(int kind, std::vector<int> ranks) {
    c().table.g_vLastPlayType = kind;
    c().table.g_nLastPlayCount = static_cast<std::int16_t>(ranks.size());
    for (std::size_t i = 0; i < ranks.size(); ++i) c().table.g_LastPlayCards[i] = ranks[i] << 8 | 1;
  }
  bool myTurn = true;
  // Raises the card of hand slot k as a click does.
  void Raise(int k) {
    forms::Image& card = m().cardImage0.At(c().table.custom[0].slots.at(static_cast<std::size_t>(k)).imageIndex);
    card.SetTop(c().table.g_nHandTop - card.Height() / 5);
  }

  // The records waiting in the send ring, oldest first.
  std::vector<GameMessage> Queued() const {
    const NetState& n = f.client->net;
    std::vector<GameMessage> out;
    for (std::int32_t at = n.g_lSendRead; at != n.g_lSendWrite; at = (at + static_cast<std::int32_t>(kRecordSize)) % kRingSize)
      out.emplace_back(std::span<const std::uint8_t>(n.g_SendRing.data() + at, kRecordSize));
    return out;
  }

  static Picture Resource(int id) {
    auto bytes = FindResource("GIF", id);
    EXPECT_TRUE(bytes) << id;
    return bytes ? DecodeGif(*bytes).value_or(Picture()) : Picture();
  }
  static bool Shows(const forms::Image& image, const Picture& want) {
    const PicturePtr has = image.Picture();
    return has && has->width() == want.width() && has->height() == want.height() && has->pixels() == want.pixels();
  }

  ClientFixture f;
  std::vector<std::uint32_t> lobbyGot;  // posts by number; restore and minimise by their command
  std::vector<std::string> calls;       // "PlaySound(...,false,0)"

 private:
  std::unique_ptr<winmsg::Window> lobby_;
};

}  // namespace kavo::testing
