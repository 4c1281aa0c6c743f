/*
 * Reads the message file name from the element's message child, converting the attribute from
 * UTF-16 to UTF-8; with no element or no such child the name stays empty.
 */
#include "mainmenu/mailbutton.h"

#include "math/encoding.h"
#include "xml/xml.h"

cMailButton::cMailButton(Int id, Engine::iXML* element) : guiButton(id, element) { readMessage(element); }

cMailButton::cMailButton(Int id, Engine::iXML* parent, const char* name) : guiButton(id, parent, name) {
  Engine::iXML* element = nullptr;
  if (parent && parent->getChild(name, element)) readMessage(element);
}

void cMailButton::readMessage(Engine::iXML* element) {
  Engine::iXML* message = nullptr;
  if (!element || !element->getChild("message", message)) return;
  utf16ToUtf8String(message->getAttribute(L"message_file"), m_message_file);
}
