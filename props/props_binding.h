// The props plug-in binding and the treasure chests, as the rest of the client calls them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

class Client;
namespace forms {
class Image;
}

// Where the plug-in and its companions lie below the program folder, and the plug-in's ProgID.
inline constexpr std::string_view kPluginFile = "/plugin/tools/Gadrel.dll";
inline constexpr std::string_view kPluginCompanions[] = {"/plugin/tools/YQSHOW.dll", "/plugin/tools/Refreska.dll"};
inline constexpr std::string_view kPluginProgId = "Vantor.Gadrel";

// Start, display reset, shut-down and the bank button.
bool InitGameDll(Client& c);
void CloseGameDll(Client& c, int& code);
void ResetPropDisplay(Client& c);
void Bank_Click(Client& c);

// The plug-in's texts: width in half-width cells, a styled notice, a plain line.
int TextCellWidth(std::string_view text);
void ShowPropMessage(Client& c, std::string& text, std::vector<long>& geometry, std::vector<long>& style);
// Posts to the chat history and the ticker; text is cut to its first 45 characters on return.
void PostSystemMessage(Client& c, std::string& text);

// The treasure chests after a hand.
void PlayBaoXiang(Client& c);
void ImgProp_Click(Client& c, int index);
void OpenChests(Client& c, int& chest);
void MoveBao(Client& c, int chest, bool open, int seat);
bool MoveInSteps(Client& c, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, forms::Image& ctl);
void ShowChestRewards(Client& c, int step);
void TimerProp_Timer(Client& c);
// Ends the chest phase with the hand's settlement board, once; nothing more after the plug-in was
// closed.
void EndChestPhase(Client& c);

}  // namespace kavo
