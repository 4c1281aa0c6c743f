#pragma once
// One element of a parsed XML document with its attributes, its text and its
// child elements: the interface every reader queries. Trees are built once
// by the parsers and only read afterwards.
#include <vector>

#include "core/types.h"
#include "math/color.h"
#include "math/vector2.h"
#include "xml/xml_attributes.h"
#include "xml/xml_children.h"

namespace Engine {

using XMLList = std::vector<iXML*>;

class iXML {
 public:
  using AttributeIterator = XMLAttributes::const_iterator;
  using ChildIterator = XMLChildren::const_iterator;

  // Returns true and does nothing: documents belong to the resource manager.
  virtual Bool release() = 0;
  // Deletes the children, then the element.
  virtual ~iXML() = default;

  // Appends every child with the tag whose attributes hold every filter
  // entry with exactly its value; returns 0.
  virtual UInt getChildrenWithAttributes(const String& tag, const XMLAttributes& filter, XMLList& out) const = 0;
  // Appends every child with the tag; returns how many.
  virtual UInt getChildren(const String& tag, XMLList& out) const = 0;
  // The first child with the tag; false (out untouched) when none.
  virtual Bool getChild(const String& tag, iXML*& out) const = 0;
  // The index-th child in child order (tag order, then document order).
  virtual Bool getChildAt(UInt index, iXML*& out, String* tag) const = 0;
  // The first child's text read as the type; false (out untouched) when no
  // child has the tag.
  virtual Bool getChildValue(const String& tag, Bool& out) const = 0;
  virtual Bool getChildValue(const String& tag, DXColor& out) const = 0;
  virtual Bool getChildValue(const String& tag, Vector2& out) const = 0;
  virtual Bool getChildValue(const String& tag, LongLong& out) const = 0;
  virtual Bool getChildValue(const String& tag, Double& out) const = 0;
  virtual Bool getChildValue(const String& tag, Float& out) const = 0;
  virtual Bool getChildValue(const String& tag, ULong& out) const = 0;
  virtual Bool getChildValue(const String& tag, Long& out) const = 0;
  // ULong and UInt are one type here, as are Long and Int: the Int form is
  // the Long form.
  virtual Bool getChildValue(const String& tag, WString& out) const = 0;
  virtual Bool getChildValue(const String& tag, String& out) const = 0;
  // Own matches first, then each child's subtree in child order; returns the
  // list's size.
  virtual UInt findDescendants(const String& tag, XMLList& out) const = 0;
  virtual ChildIterator childrenBegin() const = 0;

  // The text as UTF-8.
  virtual String getString() const = 0;
  virtual WString getWString() const = 0;
  // The text read as a number; 0 when it holds none.
  virtual Float getFloat() const = 0;
  virtual Double getDouble() const = 0;
  virtual Int getInt() const = 0;
  virtual UInt getUInt() const = 0;
  virtual Long getLong() const = 0;
  virtual ULong getULong() const = 0;  // "0x" selects hexadecimal
  virtual LongLong getLongLong() const = 0;
  virtual Vector2 getVector2() const = 0;
  // Always read as 0xAARRGGBB, whatever the text's length.
  virtual DXColor getDXColor() const = 0;
  virtual Bool getBool() const = 0;

  // The index-th attribute in name order, or null. Points to one
  // process-wide pair that the next call replaces.
  virtual const std::pair<const WString, WString>* getAttributeAt(UInt index) const = 0;
  // The value, or the empty text when the attribute is missing.
  virtual WString getAttribute(const wchar_t* name) const = 0;
  virtual WString getAttribute(const WString& name) const = 0;
  virtual AttributeIterator attributesBegin() const = 0;
  virtual UInt getChildCount() const = 0;
  virtual UInt getChildCount(const String& tag) const = 0;
  virtual const XMLAttributes& getAttributes() const = 0;
  virtual UInt getAttributeCount() const = 0;
  virtual UInt getChildrenCount() const = 0;
  // The name of the file the element's document was read from (the
  // resource name), so that a reader can name it when it reports a damaged
  // value; empty for a document read from memory.
  virtual const String& getFileName() const = 0;
};

}  // namespace Engine
