/*
 * Handles the events of the two browser panes, keeping their documents in the main form and the
 * first pane's failure in the session, where later events check it.
 */
#include "ui/ad_panes.h"

#include "core/client.h"

namespace kavo {

void WebBrowser1_DownloadComplete(Client& c) {
  MainForm& m = c.Main();
  m.M_Dom_1 = m.WebBrowser1.Document();
}

void WebBrowser2_DownloadComplete(Client& c) {
  MainForm& m = c.Main();
  m.M_Dom_2 = m.WebBrowser2.Document();
}

bool M_Dom_1_oncontextmenu(Client&) { return false; }
bool M_Dom_2_oncontextmenu(Client&) { return false; }

void WebBrowser1_NavigateError(Client& c) {
  c.Main().WebBrowser1.SetVisible(false);
  c.session.g_bAdError = true;
}

void WebBrowser2_NavigateError(Client& c) { c.Main().WebBrowser2.SetVisible(false); }

void WebBrowser1_DocumentComplete(Client& c) {
  // Without this check a completion arriving after the error would make the hidden pane visible
  // again.
  if (c.session.g_bAdError) return;
  MainForm& m = c.Main();
  m.WebBrowser1.SetTop(m.Bird.Top() + 2);
  m.WebBrowser1.SetLeft(m.Bird.Left() + 2);
  m.WebBrowser1.SetVisible(true);
  m.WebBrowser1.ZOrder(0);
}

}  // namespace kavo
