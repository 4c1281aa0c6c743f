#pragma once
// XML documents: one element of a parsed tree with its attributes, its text
// and its children. The document object is the root element itself (the
// top-level element's tag is not kept). A cXML is also a resource (kind XML)
// that the resource manager caches by file name; readers only query it.
#include <cstddef>
#include <map>
#include <vector>

#include "core/types.h"
#include "math/color.h"
#include "math/vector2.h"
#include "resource/resource.h"

namespace Engine {

class iFile;
class iXML;

using XMLList = std::vector<iXML*>;
// Ordered by name, UTF-16 units compared as unsigned numbers.
using XMLAttributes = std::map<WString, WString>;
// Ordered by tag (bytes compared unsigned); one tag keeps document order.
using XMLChildren = std::multimap<String, iXML*>;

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
};

class cXML : public iXML, public cResource {
 public:
  // Limits of untrusted documents: the units kept of each piece of text
  // (a compact wide string, one piece of character data from the parser).
  static constexpr UInt kMaxTextUnits = 65536;
  static constexpr UInt kMaxDepth = 256;

  // An empty element (resource name empty).
  cXML();
  // Loads the file through the file manager; never throws. A failure is
  // logged "(EE) XML error: <text>, filename: <name>." and left in
  // lastErrorText(); the tree keeps what was read before the error.
  explicit cXML(const String& file_name);
  // XML text in memory (no compact form); a failure only sets lastErrorText().
  cXML(const void* data, UInt size);
  // Reads an open file; a failure throws cString<String> with the error.
  cXML(iFile* file, const String& name);
  ~cXML() override;
  cXML(const cXML&) = delete;
  cXML& operator=(const cXML&) = delete;

  Bool release() override;
  eResourceType getType() const override { return RT_XML; }

  UInt getChildrenWithAttributes(const String& tag, const XMLAttributes& filter, XMLList& out) const override;
  UInt getChildren(const String& tag, XMLList& out) const override;
  Bool getChild(const String& tag, iXML*& out) const override;
  Bool getChildAt(UInt index, iXML*& out, String* tag) const override;
  Bool getChildValue(const String& tag, Bool& out) const override;
  Bool getChildValue(const String& tag, DXColor& out) const override;
  Bool getChildValue(const String& tag, Vector2& out) const override;
  Bool getChildValue(const String& tag, LongLong& out) const override;
  Bool getChildValue(const String& tag, Double& out) const override;
  Bool getChildValue(const String& tag, Float& out) const override;
  Bool getChildValue(const String& tag, ULong& out) const override;
  Bool getChildValue(const String& tag, Long& out) const override;
  Bool getChildValue(const String& tag, WString& out) const override;
  Bool getChildValue(const String& tag, String& out) const override;
  UInt findDescendants(const String& tag, XMLList& out) const override;
  ChildIterator childrenBegin() const override;

  String getString() const override;
  WString getWString() const override;
  Float getFloat() const override;
  Double getDouble() const override;
  Int getInt() const override;
  UInt getUInt() const override;
  Long getLong() const override;
  ULong getULong() const override;
  LongLong getLongLong() const override;
  Vector2 getVector2() const override;
  DXColor getDXColor() const override;
  Bool getBool() const override;

  const std::pair<const WString, WString>* getAttributeAt(UInt index) const override;
  WString getAttribute(const wchar_t* name) const override;
  WString getAttribute(const WString& name) const override;
  AttributeIterator attributesBegin() const override;
  UInt getChildCount() const override;
  UInt getChildCount(const String& tag) const override;
  const XMLAttributes& getAttributes() const override;
  UInt getAttributeCount() const override;
  UInt getChildrenCount() const override;

  // Reads a whole file (text, or compact when the first byte is '>') into
  // this element. False with `error` set on failure.
  Bool parse(iFile* file, String& error);
  // Reads the compact form from `size` bytes. Every count is checked against
  // the bytes left; returns the bytes consumed, 0 with `error` set when the
  // data are broken (the element then keeps what was read).
  std::size_t readCompact(const void* data, std::size_t size, Bool top_level, String& error);
  // Writes the element and its subtree in the compact form.
  Bool writeCompact(iFile* file, Bool top_level) const;
  // Writes the compact form into a file of the writable folder.
  Bool saveCompact(const String& file_name) const;

  // Building a tree (parsers, tools, tests).
  cXML* addChild(const String& tag);
  // Keeps the first value when the name is already there.
  void setAttribute(WString name, WString value);
  // Appends all the units given (the parsers cap each piece).
  void appendText(const wchar_t* text, std::size_t count);
  void appendText(const UInt16* units, std::size_t count);

 private:
  Bool parseText(const char* data, std::size_t size, String& error);
  std::size_t readCompactAt(const unsigned char* data, std::size_t size, Bool top_level, UInt depth, String& error);
  const cXML* firstChild(const String& tag) const;

  XMLAttributes m_attributes;
  XMLChildren m_child_elements;
  WString m_text;
};

}  // namespace Engine
