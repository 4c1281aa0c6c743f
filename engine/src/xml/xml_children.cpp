/*
 * Walks an element's run in the store's child list and yields each child as its tag text paired
 * with the element.
 */
#include "xml/xml_children.h"

#include "xml_store.h"

namespace Engine {

XMLChildren::const_iterator::value_type XMLChildren::const_iterator::operator*() const {
  const cXMLElement& child = m_store->elements[m_store->children[m_index]];
  return value_type(m_store->tags[child.tag()], const_cast<cXMLElement*>(&child));
}

XMLChildren::const_iterator::pointer XMLChildren::const_iterator::operator->() const {
  // The pair lives in the iterator, so the pointer holds until the next -> on it.
  m_pair.emplace(**this);
  return &*m_pair;
}

}  // namespace Engine
