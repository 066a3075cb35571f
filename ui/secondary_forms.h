// The secondary windows of the table, each a single instance loaded on first touch and rebuilt
// after Unload. Their controls and handlers come with the windows' own files.
#pragma once

#include "platform/forms/forms.h"

namespace kavo {

class Client;

// A secondary window of the table: knows its client, so its handlers reach the shared state.
class ClientForm : public forms::Form {
 public:
  ClientForm(forms::Desktop& desktop, Client& client, std::string name)
      : forms::Form(desktop, std::move(name)), client_(&client) {}
  Client& client() const { return *client_; }

 private:
  Client* client_;
};

#define KAVO_SECONDARY_FORM(Name)                                                          \
  class Name : public ClientForm {                                                          \
   public:                                                                                  \
    Name(forms::Desktop& desktop, Client& client) : ClientForm(desktop, client, #Name) {}  \
  };

// Shells until each window is built; a window that grows controls gets a header of its own.
KAVO_SECONDARY_FORM(frmExit)
KAVO_SECONDARY_FORM(frmOtherExit)
KAVO_SECONDARY_FORM(frmReconnect)
KAVO_SECONDARY_FORM(Hero)
KAVO_SECONDARY_FORM(huifu)
KAVO_SECONDARY_FORM(Information)
KAVO_SECONDARY_FORM(Score)
KAVO_SECONDARY_FORM(Talk)
KAVO_SECONDARY_FORM(VosSet)
KAVO_SECONDARY_FORM(rule)
KAVO_SECONDARY_FORM(frmSelect)
#undef KAVO_SECONDARY_FORM

template <typename T>
typename forms::FormRef<T>::Factory MakeForm(forms::Desktop& desktop, Client& client) {
  return [d = &desktop, c = &client] { return std::make_unique<T>(*d, *c); };
}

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
        frmSelect(MakeForm<kavo::frmSelect>(desktop, client)) {}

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
};

}  // namespace kavo
