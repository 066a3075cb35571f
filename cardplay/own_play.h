// The card play that the core calls: the own play, the lead suggestion, card pictures, hand order,
// the settlement board and the file of past hands.
#pragma once

#include <cstdint>
#include <vector>

#include "core/game_message.h"

namespace kavo {

class Client;

void PlaySelectedCards(Client& c, int unused);
void SuggestLead(Client& c);
void ShowCardPicture(Client& c, std::int16_t seat, std::int16_t imageIndex, std::int16_t code);
void SortHand(Client& c, std::uint8_t seat, std::int16_t count, std::int16_t unused, std::int16_t first);
void ShowHandSettlement(Client& c);
void SaveHandRecord(Client& c, std::int16_t hand);
void LoadHandRecord(Client& c, std::int16_t hand);

// The raised cards of the own hand as a play takes them: every raised natural card in slot order,
// then every raised wildcard in slot order.
struct RaisedCard {
  std::int32_t value = 0;
  std::int16_t imageIndex = -1;
};
struct RaisedCards {
  std::vector<RaisedCard> cards;
  std::int16_t wildcards = 0;
  std::int16_t count() const { return static_cast<std::int16_t>(cards.size()); }
  std::vector<std::int32_t> values() const;
};
RaisedCards SelectRaisedCards(Client& c);

// Whether reading k of the readings table, for n cards, may go out on the last play.
bool ReadingPlayable(Client& c, int k, std::int16_t n);

// Who plays a reading: the own play for its single reading, or the wildcard choice for the one
// the user picked (which sends whole card bytes and leaves the previous play's list alone).
enum class PlayedFrom { OwnPlay, WildcardChoice };

// Plays reading k with the raised cards: stops the turn clock, fills the Play record, and on the
// user's turn queues it, moves the cards onto the table and closes the hand up.
void PlayReading(Client& c, const RaisedCards& raised, int k, PlayedFrom from);

// The Pass record (code 7, sub-code 1) of the own seat, as the pass button queues it.
GameMessage PassRecord(const Client& c);

}  // namespace kavo
