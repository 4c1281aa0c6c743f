#pragma once
// What a social-network button would post: a link and a body text (read
// from the button's child message, the body translated), and the text a
// screen asks to share. Nothing of it ever leaves the game: no button here
// opens a link or sends a post.
#include "core/types.h"

namespace Engine {
class iXML;
}

struct cShareMessage {
  // The button element's child message: url (kept as written) and body (a
  // string-table key), both stored as UTF-8.
  void read(Engine::iXML* button);

  String m_url;
  String m_body;
  String m_share_text;
};
