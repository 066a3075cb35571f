// The plug-in's texts at the table: plain lines for the chat history and the ticker, and styled
// notices on LbProp that hide themselves after their number of TimerProp ticks.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/client.h"
#include "platform/errors/errors.h"
#include "platform/text/gbk.h"
#include "platform/text/vb_strings.h"
#include "props/props_binding.h"
#include "services/text_routines.h"

namespace kavo {
namespace {

constexpr std::int16_t kHistoryCells = 44;
constexpr int kTickerChars = 45;

}  // namespace

int TextCellWidth(std::string_view text) { return DisplayCells(text); }

void ShowPropMessage(Client& c, std::string& text, std::vector<long>& geometry, std::vector<long>& style) {
  forms::Label& lb = c.Main().LbProp;
  PropsState& p = c.props;
  lb.SetVisible(false);
  // Each value the label refuses (a negative size, a font size or an alignment it cannot take)
  // leaves that one setting as it was.
  auto value = [](const std::vector<long>& v, std::size_t i) { return i < v.size() ? v[i] : 0L; };
  ResumeNext([&] { lb.SetWidth(static_cast<double>(value(geometry, 0))); });
  ResumeNext([&] { lb.SetHeight(static_cast<double>(value(geometry, 1))); });
  lb.SetLeft(static_cast<double>(value(geometry, 2)));
  lb.SetTop(static_cast<double>(value(geometry, 3)));
  ResumeNext([&] { lb.SetFontSize(static_cast<double>(value(style, 2))); });
  lb.SetForeColor(static_cast<forms::VbColor>(value(style, 3)));
  ResumeNext([&] {
    const long alignment = value(style, 4);
    if (alignment < INT16_MIN || alignment > INT16_MAX) ThrowRuntimeError(VbError::Overflow, "alignment");
    lb.SetAlignment(static_cast<int>(alignment));
  });
  lb.SetCaption(text);
  lb.SetVisible(true);
  lb.ZOrder(0);
  const long interval = value(style, 0);
  const long ticks = value(style, 1);
  if (interval < 1 || ticks < 1) return;  // stays until something hides or replaces it
  c.Main().TimerProp.SetInterval(static_cast<int>(std::min(interval, 0x7FFFFFFFL)));
  p.g_nPropMsgLimit = static_cast<std::int16_t>(std::min(ticks, 32767L));
  p.g_nPropMsgTicks = 0;
  p.g_bPropMsgShown = true;
  c.Main().TimerProp.SetEnabled(true);
}

void PostSystemMessage(Client& c, std::string& text) {
  forms::ListBox& history = c.forms.Talk->Text1;
  AddWrappedText(history, text, kHistoryCells);
  if (history.ListCount() > 0) history.SetTopIndex(history.ListCount() - 1);
  text = vb::Left(text, kTickerChars);
  ShowInTicker(c, text);
}

}  // namespace kavo
