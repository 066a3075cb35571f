// Entry points of the props binding whose behaviour is not built yet. Callers already call them
// at their places, so nothing moves when they are filled in; until then they do nothing.
#include "core/client.h"
#include "props/props_binding.h"

namespace kavo {

bool InitGameDll(Client& c) {
  c.seams.Called("InitGameDll");
  return false;
}
void CloseGameDll(Client& c, int& code) { c.seams.Called("CloseGameDll", code); }
void ResetPropDisplay(Client& c) { c.seams.Called("ResetPropDisplay"); }
void ShowPropMessage(Client& c, std::string& text, std::vector<long>& geometry, std::vector<long>& style) {
  c.seams.Called("ShowPropMessage", text, static_cast<long>(geometry.size()), static_cast<long>(style.size()));
}
void PostSystemMessage(Client& c, const std::string& text) { c.seams.Called("PostSystemMessage", text); }
void PlayBaoXiang(Client& c) { c.seams.Called("PlayBaoXiang"); }
void OpenChests(Client& c, int& chest) { c.seams.Called("OpenChests", chest); }

}  // namespace kavo
