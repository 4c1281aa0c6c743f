#pragma once
// An element of a parsed document: a small record in its document's storage
// (attributes, children and text are ranges there). Elements are made only
// by the document's parsers; pointers to them stay valid while the document
// exists.
#include "xml/ixml.h"

namespace Engine {

class cXMLElement : public iXML {
 public:
  cXMLElement(const XMLStore* store, UInt tag);

  Bool release() override;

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
  const String& getFileName() const override;

  // Filled in by the parsers while they build the document.
  UInt tag() const { return m_tag; }
  // Moves the element to other storage, with no attributes, children or text.
  void attachStore(const XMLStore* store);
  void setAttributes(UInt first, UInt count);
  void setChildren(UInt first, UInt count);
  void setText(UInt offset, UInt length);

 private:
  // The first child with the tag and the end of that run, as storage indexes.
  std::pair<UInt, UInt> childRun(const String& tag) const;
  const cXMLElement* firstChild(const String& tag) const;
  const cXMLElement& child(UInt index) const;

  // The view also holds the document's storage for the children and text.
  XMLAttributes m_attributes;
  UInt m_tag = 0;
  UInt m_first_child = 0;
  UInt m_child_count = 0;
  UInt m_text_offset = 0;
  UInt m_text_length = 0;
};

}  // namespace Engine
