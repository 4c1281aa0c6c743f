/*
 * A check box that keeps a share message read from its element and ignores every press.
 */
#include "mainmenu/twitterbutton.h"

#include "xml/xml.h"

cTwitterButton::cTwitterButton(Int id, Engine::iXML* element) : guiCheckBox(id, element) { m_message.read(element); }

cTwitterButton::cTwitterButton(Int id, Engine::iXML* parent, const char* name) : guiCheckBox(id, parent, name) {
  Engine::iXML* element = nullptr;
  if (parent && parent->getChild(name, element)) m_message.read(element);
}

// Returning false reports no click and changes nothing.
Bool cTwitterButton::setPressed(Bool) { return false; }
