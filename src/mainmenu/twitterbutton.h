#pragma once
// The check box that would post to a short-message network. It never
// toggles and never reports a click; nothing is posted.
//
// Layout: a check box element with child message (url, body).
#include "mainmenu/sharemessage.h"
#include "system/gui/guicheckbox.h"

class cTwitterButton : public guiCheckBox {
 public:
  cTwitterButton(Int id, Engine::iXML* element);
  cTwitterButton(Int id, Engine::iXML* parent, const char* name);

  Bool setPressed(Bool pressed) override;
  void setShareText(const char* text) { m_message.m_share_text = text ? text : ""; }
  const cShareMessage& getMessage() const { return m_message; }

 private:
  cShareMessage m_message;
};
