// The card play that the core calls: the own play, the lead suggestion, card pictures, hand order,
// the settlement board and the file of past hands.
#pragma once

#include <cstdint>

namespace kavo {

class Client;

void PlaySelectedCards(Client& c, int unused);
void SuggestLead(Client& c);
void ShowCardPicture(Client& c, std::int16_t seat, std::int16_t imageIndex, std::int16_t code);
void SortHand(Client& c, std::uint8_t seat, std::int16_t count, std::int16_t unused, std::int16_t first);
void ShowHandSettlement(Client& c);
void SaveHandRecord(Client& c, std::int16_t hand);
void LoadHandRecord(Client& c, std::int16_t hand);

}  // namespace kavo
