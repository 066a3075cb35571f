// The table's two browser panes: the banner over the bird picture (WebBrowser1) and the waiting
// page of the seat shuffle (WebBrowser2). Each download's document is held for its context menu,
// which never opens; a pane whose page fails is hidden, and a banner that failed once stays hidden
// for the rest of the run unless a new login answer shows it.
#pragma once

namespace kavo {

class Client;

void WebBrowser1_DownloadComplete(Client& c);
void WebBrowser2_DownloadComplete(Client& c);
void WebBrowser1_NavigateError(Client& c);
void WebBrowser2_NavigateError(Client& c);
void WebBrowser1_DocumentComplete(Client& c);
bool M_Dom_1_oncontextmenu(Client& c);
bool M_Dom_2_oncontextmenu(Client& c);

}  // namespace kavo
