// Handlers of the table window that the core and the card play call directly.
#pragma once

namespace kavo {

class Client;

void PaintSkinFrame(Client& c);
void jiaoPai_Click(Client& c, int index);
void Pic1_KeyDown(Client& c, int keyCode, int shift);
void Operation_Click(Client& c, int index);
void Tou_Click(Client& c, int index);
void Tou_MouseMove(Client& c, int index, int button, int shift, float x, float y);
void AnNiu_Click(Client& c, int index);
// Presses on the own hand's cards and on the bare table.
void cardImage0_MouseDown(Client& c, int index, int button, int shift, float x, float y);
void Pic1_MouseDown(Client& c, int button, int shift, float x, float y);
// frmSelect's reading list, and its opening with the readings of the raised cards.
void lbSelect_Click(Client& c, int index);
void OpenWildcardChoice(Client& c);

}  // namespace kavo
