/*
 * Reads a button's share message into UTF-8 strings, with the body translated when a string table
 * exists.
 */
#include "mainmenu/sharemessage.h"

#include "math/encoding.h"
#include "settings/strings.h"
#include "xml/xml.h"

void cShareMessage::read(Engine::iXML* button) {
  Engine::iXML* message = nullptr;
  // Without a button or its message child, both strings stay unchanged.
  if (!button || !button->getChild("message", message)) return;
  utf16ToUtf8String(message->getAttribute(L"url"), m_url);
  WString body = message->getAttribute(L"body");
  if (Engine::iStringManager* strings = Engine::iStringManager::instance()) body = strings->translate(body);
  utf16ToUtf8String(body, m_body);
}
