// The props plug-in binding and the treasure chests, as the rest of the client calls them.
#pragma once

#include <string>
#include <vector>

namespace kavo {

class Client;

bool InitGameDll(Client& c);
void CloseGameDll(Client& c, int& code);
void ResetPropDisplay(Client& c);
void ShowPropMessage(Client& c, std::string& text, std::vector<long>& geometry, std::vector<long>& style);
void PostSystemMessage(Client& c, const std::string& text);
void PlayBaoXiang(Client& c);
void OpenChests(Client& c, int& chest);

}  // namespace kavo
