// The table window's own close and minimise buttons and its drag strip, on the title strip that
// PaintSkinFrame draws. Each button looks normal, lit (under the pointer) or pressed; one flag
// keeps both lit until the pointer crosses the drag strip or the bare window again.
#pragma once

namespace kavo {

class Client;

// The buttons act for index 0 only; 1..3 are the hidden holders of their three pictures.
void ImgClose_MouseMove(Client& c, int index, int button, int shift, float x, float y);
void ImgClose_MouseDown(Client& c, int index, int button, int shift, float x, float y);
void ImgClose_MouseUp(Client& c, int index, int button, int shift, float x, float y);
void ImgClose_Click(Client& c, int index);
void ImgMin_MouseMove(Client& c, int index, int button, int shift, float x, float y);
void ImgMin_MouseDown(Client& c, int index, int button, int shift, float x, float y);
void ImgMin_MouseUp(Client& c, int index, int button, int shift, float x, float y);
void ImgMin_Click(Client& c, int index);

// A left press on the strip hands the window's move to the system.
void LbMove_MouseDown(Client& c, int button, int shift, float x, float y);
void LbMove_MouseMove(Client& c, int button, int shift, float x, float y);
// The window's own surface (its frame).
void MainForm_MouseMove(Client& c, int button, int shift, float x, float y);

}  // namespace kavo
