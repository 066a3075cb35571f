/*
 * Remembers in the client's game state, under each pane's name, the last web address it was sent
 * to; a refused address leaves the earlier entry in place.
 */
#include "core/ad_pane.h"

#include <cctype>

#include "core/client.h"

namespace kavo {

bool IsWebAddress(std::string_view address) {
  const auto scheme = address.find("://");
  if (scheme == std::string_view::npos || scheme + 3 >= address.size()) return false;
  std::string lower;
  for (char ch : address.substr(0, scheme)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower == "http" || lower == "https";
}

bool NavigatePane(Client& c, forms::Pane& pane, const std::string& address) {
  if (!IsWebAddress(address)) return false;
  c.game.paneLocations[pane.Name()] = address;
  return true;
}

std::string PaneLocation(const Client& c, const forms::Pane& pane) {
  const auto it = c.game.paneLocations.find(pane.Name());
  return it == c.game.paneLocations.end() ? std::string() : it->second;
}

}  // namespace kavo
