#pragma once
// A plain button that carries the name of a message file for a "write to
// us" or "tell a friend" mail. Nothing here sends mail: the screens that
// place it take no action on its id.
//
// Layout: a button element, optionally with child message (message_file).
#include "system/gui/guibutton.h"

class cMailButton : public guiButton {
 public:
  cMailButton(Int id, Engine::iXML* element);
  // The parent's child of that name; without one the button stays empty.
  cMailButton(Int id, Engine::iXML* parent, const char* name);

  const String& getMessageFile() const { return m_message_file; }

 private:
  void readMessage(Engine::iXML* element);

  String m_message_file;
};
