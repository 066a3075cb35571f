// The table's picture buttons light up under the pointer: each button loads its hover picture once
// when the pointer comes over it, and the surfaces around the buttons (the table, the bottom bar,
// the phrase panel) put the normal pictures back. The wealth badge builds its tooltip here too.
#pragma once

namespace kavo {

class Client;

// The buttons: show the hover picture, once until a surface restores it.
void AnNiu_MouseMove(Client& c, int index, int button, int shift, float x, float y);
void Operation_MouseMove(Client& c, int index, int button, int shift, float x, float y);
void jiaoPai_MouseMove(Client& c, int index, int button, int shift, float x, float y);
void Bank_MouseMove(Client& c, int button, int shift, float x, float y);
void imgword1_MouseMove(Client& c, int button, int shift, float x, float y);
void imgword2_MouseMove(Client& c, int button, int shift, float x, float y);

// The surfaces: put the normal pictures back (the table and the bottom bar also hide the player card).
void Pic1_MouseMove(Client& c, int button, int shift, float x, float y);
void imgDilan_MouseMove(Client& c, int button, int shift, float x, float y);
void imgLocation_MouseMove(Client& c, int button, int shift, float x, float y);

// The wealth badge and its label: "财富加倍 ×" and the multiplier shown, in a room that has one.
void Imgwealth_MouseMove(Client& c, int button, int shift, float x, float y);
void lbwealth_MouseMove(Client& c, int button, int shift, float x, float y);

// The three pass bubbles of the other seats, in front. Nothing calls it.
void SetSpeakBubblePictures(Client& c);

}  // namespace kavo
