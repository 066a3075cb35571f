// Entry points of the props binding whose behaviour is not built yet. Callers already call them
// at their places, so nothing moves when they are filled in; until then they do nothing.
#include "core/client.h"
#include "props/props_binding.h"

namespace kavo {

bool InitGameDll(Client&) { return false; }
void CloseGameDll(Client&, int&) {}
void ResetPropDisplay(Client&) {}
void ShowPropMessage(Client&, std::string&, std::vector<long>&, std::vector<long>&) {}
void PostSystemMessage(Client&, const std::string&) {}
void PlayBaoXiang(Client&) {}
void OpenChests(Client&, int&) {}

}  // namespace kavo
