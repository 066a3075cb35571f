#include "ui/huifu.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "core/client.h"
#include "platform/process/vb_convert.h"
#include "platform/resources/resources.h"
#include "platform/text/vb_strings.h"
#include "services/ini_file.h"
#include "services/sound_paths.h"
#include "ui/chat_box.h"

namespace kavo {
namespace {

// How many phrases "num" names: rounded as the run time rounds; a count below 1 or beyond 16 bits
// gives none, so a broken phrase file never ends the client.
int PhraseCount(const std::string& value) {
  const double n = vb::RoundToEven(vb::Val(value));
  if (!(n >= 1) || n > std::numeric_limits<std::int16_t>::max()) return 0;
  return static_cast<int>(n);
}

}  // namespace

huifu::huifu(forms::Desktop& desktop, Client& client)
    : ClientForm(desktop, client, "huifu"), List1(*this, "List1"), List2(*this, "List2"), Label1(*this, "Label1") {
  SetBorderStyle(forms::kBorderNone);
  Move(0, 0, 317 * forms::kDesignTwipsPerPixel, 170 * forms::kDesignTwipsPerPixel);
  SetDesignPictureOnDemand(*this, "huifu.Picture");
  for (forms::ListBox* list : {&List1, &List2}) {
    list->Move(12 * forms::kDesignTwipsPerPixel, 21 * forms::kDesignTwipsPerPixel, 291 * forms::kDesignTwipsPerPixel, 135 * forms::kDesignTwipsPerPixel);
    list->SetBackColor(forms::VbRgb(158, 121, 81));
  }
  List1.SetFont(forms::StdFont{.Name = "宋体", .Size = 14.25});
  List2.SetVisible(false);
  Label1.SetBackStyle(forms::kBackTransparent);
  Label1.Move(8 * forms::kDesignTwipsPerPixel, 0, 305 * forms::kDesignTwipsPerPixel, 17 * forms::kDesignTwipsPerPixel);
  Label1.SetMousePointer(forms::kPointerHand);
  Label1.OnClick = [this] { Hide(); };
  List1.OnDblClick = [this] { List1_DblClick(this->client()); };
}

void huifu::Form_Load() {
  const std::string file = ProgramFile(client(), "\\chat.txt");
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) {
    classIniFile ini;
    ini.SetINIFileName(file);
    // One read of the section; its keys answer as single reads would.
    const IniSection chat = ini.GetIniSection("chat");
    const int n = PhraseCount(chat.GetIniKey("num"));
    for (int i = 1; i <= n; ++i) List1.AddItem(chat.GetIniKey(std::to_string(i)));
  }
  List1.SetVisible(true);
  List1.ZOrder(0);
}

void List1_DblClick(Client& c) {
  huifu& h = *c.forms.huifu;
  // 1.-3. Unlike a typed line: no rate limit and no spectator test, one record per double-click.
  const std::string box = c.Main().Chat.Text();
  const std::string& prefix = c.chat.g_sChatPrefix;
  const bool privateRemark = !prefix.empty() && vb::InStr(box, prefix) > 0;
  // 4.-5.
  QueueChatLine(c, h.List1.Text(), privateRemark);
  // 6.
  h.Hide();
}

}  // namespace kavo
