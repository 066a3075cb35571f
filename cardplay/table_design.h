// The table controls as the window was designed, before any code runs: the member 0 of every seat,
// toolbar and play-area array and the single controls the layouts place, with their sizes, fonts,
// colours, stretch modes and the pictures that belong to the design. The layouts copy members
// from these and scale them.
#pragma once

namespace kavo {

class MainForm;

void ApplyTableDesign(MainForm& f);

}  // namespace kavo
