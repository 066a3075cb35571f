/*
 * Keeps one borderless notice window that is placed when it loads and afterwards only switched
 * between visible and hidden.
 */
#include "ui/illegal_play_notice.h"

#include <memory>

#include "core/client.h"
#include "platform/resources/resources.h"

namespace kavo {

using namespace forms;

ChuPai::ChuPai(Desktop& desktop, Client& client) : ClientForm(desktop, client, "ChuPai"), Label1(*this, "Label1") {
  // Borderless, drawn by its picture (the message and the two boxes at its top right).
  SetBorderStyle(kBorderNone);
  SetCaption("出牌非法");
  SetWidth(180 * 15);
  SetHeight(63 * 15);
  SetDesignPictureOnDemand(*this, "ChuPai.Picture");
  Label1.SetBackStyle(kBackTransparent);
  Label1.SetCaption("");
  Label1.Move(136 * 15, 0, 41 * 15, 17 * 15);
  Label1.SetMousePointer(kPointerHand);
  Label1.OnClick = [this] { Label1_Click(); };
}

void ChuPai::Form_Load() {
  SetVisible(true);
  // kSwpNoSize keeps the size but not the place, so this call also sends the window to 0, 0; the
  // Move below has to come after it.
  SetWindowPos(kHwndTopmost, 0, 0, 0, 0, kSwpNoSize);
  const MainForm& table = client().Main();
  // Centred on load only: a notice shown again keeps this place even if the table window has moved
  // since.
  Move(table.Left() + (table.Width() - Width()) / 2, table.Top() + (table.Height() - Height()) / 2);
  Label1.ZOrder(0);
}

void ChuPai::Label1_Click() { SetVisible(false); }

void ShowIllegalPlayNotice(Client& c) { c.forms.ChuPai->SetVisible(true); }

void HideIllegalPlayNotice(Client& c) {
  if (ChuPai* notice = c.forms.ChuPai.IfLoaded()) notice->SetVisible(false);
}

}  // namespace kavo
