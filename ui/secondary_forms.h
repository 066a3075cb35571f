// The secondary windows of the table, each a single instance loaded on first touch and rebuilt
// after Unload. Their controls and handlers come with the windows' own files.
#pragma once

#include "platform/forms/forms.h"
#include "ui/client_form.h"
#include "ui/frm_reconnect.h"
#include "ui/frm_select.h"
#include "ui/huifu.h"
#include "ui/hero_board.h"
#include "ui/illegal_play_notice.h"
#include "ui/information.h"
#include "ui/leave_dialogs.h"
#include "ui/rule.h"
#include "ui/score_board.h"
#include "ui/talk.h"
#include "ui/vos_set.h"

namespace kavo {

class Client;

// Returns a recipe, not a window: no T is built until the factory is called, and each call builds
// a new one. It keeps plain pointers to the desktop and the client, so both must outlive it.
template <typename T>
typename forms::FormRef<T>::Factory MakeForm(forms::Desktop& desktop, Client& client) {
  return [d = &desktop, c = &client] { return std::make_unique<T>(*d, *c); };
}

// Gives the client one reference per window. Constructing this only stores the factories, so it
// creates no window itself.
struct SecondaryForms {
  SecondaryForms(forms::Desktop& desktop, Client& client)
      : frmExit(MakeForm<kavo::frmExit>(desktop, client)),
        frmOtherExit(MakeForm<kavo::frmOtherExit>(desktop, client)),
        frmReconnect(MakeForm<kavo::frmReconnect>(desktop, client)),
        Hero(MakeForm<kavo::Hero>(desktop, client)),
        huifu(MakeForm<kavo::huifu>(desktop, client)),
        Information(MakeForm<kavo::Information>(desktop, client)),
        Score(MakeForm<kavo::Score>(desktop, client)),
        Talk(MakeForm<kavo::Talk>(desktop, client)),
        VosSet(MakeForm<kavo::VosSet>(desktop, client)),
        rule(MakeForm<kavo::rule>(desktop, client)),
        frmSelect(MakeForm<kavo::frmSelect>(desktop, client)),
        ChuPai(MakeForm<kavo::ChuPai>(desktop, client)) {}

  // The members bear the names of their classes and hide them inside this struct, which is why the
  // types are written with kavo:: here and in the constructor. A new window needs both a member
  // and a MakeForm entry, best kept in the same order, since members are initialised as declared.
  forms::FormRef<kavo::frmExit> frmExit;
  forms::FormRef<kavo::frmOtherExit> frmOtherExit;
  forms::FormRef<kavo::frmReconnect> frmReconnect;
  forms::FormRef<kavo::Hero> Hero;
  forms::FormRef<kavo::huifu> huifu;
  forms::FormRef<kavo::Information> Information;
  forms::FormRef<kavo::Score> Score;
  forms::FormRef<kavo::Talk> Talk;
  forms::FormRef<kavo::VosSet> VosSet;
  forms::FormRef<kavo::rule> rule;
  forms::FormRef<kavo::frmSelect> frmSelect;
  forms::FormRef<kavo::ChuPai> ChuPai;
};

}  // namespace kavo
