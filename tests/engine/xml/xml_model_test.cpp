/*
 * Checks the in-memory element model of cXML documents parsed from text. It covers attribute
 * lookup and name order, child order by tag and then document order, typed reads of child text,
 * attribute filters, descendant search, iterators, and standalone XMLAttributes sets. Each test
 * parses its own small document and reads it only through accessors, so a failure points at one of
 * them.
 */
#include <gtest/gtest.h>

#include "xml/xml.h"

using namespace Engine;

namespace {

// Builds from XML text in memory.
std::unique_ptr<cXML> parse(const std::string& text) {
  // The length is passed explicitly, so the text needs no terminator.
  return std::make_unique<cXML>(text.data(), static_cast<UInt>(text.size()));
}

TEST(XmlModel, EmptyElement) {
  const auto xml = parse("<r/>");
  EXPECT_EQ(xml->getAttributeAt(0), nullptr);
  EXPECT_EQ(xml->getAttributeCount(), 0u);
  EXPECT_EQ(xml->getAttribute(L"any"), L"");
  // A sentinel pointer that is only compared, never followed. It shows that a failed getChildAt
  // leaves both out-parameters as they were.
  iXML* child = reinterpret_cast<iXML*>(0x1);
  String tag = "kept";
  EXPECT_FALSE(xml->getChildAt(0, child, &tag));
  EXPECT_EQ(child, reinterpret_cast<iXML*>(0x1));
  EXPECT_EQ(tag, "kept");
  EXPECT_FALSE(xml->getChild("x", child));
  EXPECT_EQ(xml->getChildCount(), 0u);
}

TEST(XmlModel, ChildOrderIsTagOrderThenDocumentOrder) {
  const auto xml = parse("<r><b>b1</b><a>a1</a><b>b2</b><a>a2</a><ab>ab</ab></r>");
  // Tags sort as a, ab, b, and within a tag children keep document order, so b1 and b2 come last.
  const char* expected[] = {"a1", "a2", "ab", "b1", "b2"};
  for (UInt i = 0; i < 5; ++i) {
    iXML* child = nullptr;
    ASSERT_TRUE(xml->getChildAt(i, child, nullptr));
    EXPECT_EQ(child->getString(), expected[i]);
  }
  iXML* first_b = nullptr;
  // getChild returns the first child of that tag in document order.
  ASSERT_TRUE(xml->getChild("b", first_b));
  EXPECT_EQ(first_b->getString(), "b1");
  XMLList list;
  EXPECT_EQ(xml->getChildren("b", list), 2u);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]->getString(), "b2");
  EXPECT_EQ(xml->getChildCount("a"), 2u);
  EXPECT_EQ(xml->getChildrenCount(), 5u);
}

TEST(XmlModel, ChildValues) {
  const auto xml = parse(
      "<r><f></f><n>  2.5 </n><c>80FF0000</c><c6>FF0000</c6><v>3,4</v><h>0x1F</h><t>yes</t>"
      "<s>\xC3\xA9t\xC3\xA9</s></r>");
  Float value = 9.0f;
  // An empty child still counts as found and reads as 0. A missing one returns false and leaves
  // the value untouched.
  EXPECT_TRUE(xml->getChildValue("f", value));
  EXPECT_EQ(value, 0.0f);
  value = 9.0f;
  EXPECT_FALSE(xml->getChildValue("missing", value));
  EXPECT_EQ(value, 9.0f);
  Double number = 0;
  EXPECT_TRUE(xml->getChildValue("n", number));
  EXPECT_EQ(number, 2.5);
  DXColor colour;
  EXPECT_TRUE(xml->getChildValue("c", colour));
  EXPECT_FLOAT_EQ(colour.a, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(colour.r, 1.0f);
  EXPECT_FLOAT_EQ(colour.g, 0.0f);
  EXPECT_TRUE(xml->getChildValue("c6", colour));
  // Six hex digits are taken as the low 24 bits of ARGB, so the alpha byte is 0.
  EXPECT_FLOAT_EQ(colour.a, 0.0f);
  EXPECT_FLOAT_EQ(colour.r, 1.0f);
  EXPECT_TRUE(xml->getChildValue("f", colour));
  EXPECT_EQ(colour.toARGB(), 0u);
  Vector2 vector;
  EXPECT_TRUE(xml->getChildValue("v", vector));
  EXPECT_EQ(vector, Vector2(3.0f, 4.0f));
  ULong hex = 0;
  EXPECT_TRUE(xml->getChildValue("h", hex));
  EXPECT_EQ(hex, 31u);
  Bool flag = true;
  EXPECT_TRUE(xml->getChildValue("t", flag));
  // The child is found, so the call returns true, but 'yes' does not read as true.
  EXPECT_FALSE(flag);
  String narrow;
  EXPECT_TRUE(xml->getChildValue("s", narrow));
  // getString keeps the UTF-8 bytes as they are, while getWString decodes them to wide units.
  EXPECT_EQ(narrow, "\xC3\xA9t\xC3\xA9");
  iXML* s = nullptr;
  ASSERT_TRUE(xml->getChild("s", s));
  EXPECT_EQ(s->getString(), "\xC3\xA9t\xC3\xA9");  // UTF-8, not one byte per character
  EXPECT_EQ(s->getWString(), L"\x00e9t\x00e9");
}

TEST(XmlModel, ColourTextIsOneHexNumberTakenAsArgb) {
  const struct {
    const char* text;
    UInt argb;
  } cases[] = {
      {"80FF0000", 0x80FF0000u}, {"FF0000", 0x00FF0000u},    {"", 0u},
      {"0xFF00FF00", 0xFF00FF00u}, {"0X8000FF00", 0x8000FF00u}, {" \n 12345678\n", 0x12345678u},
      {"1FF00FF00", 0u},          {"zz", 0u},                  {"-1", 0u},
  };
  // Accepted forms may carry a 0x or 0X prefix and surrounding white space. More than eight
  // digits, non-hex text, a sign, or empty text all give 0.
  for (const auto& c : cases) {
    const auto xml = parse(std::string("<r>") + c.text + "</r>");
    EXPECT_EQ(xml->getDXColor().toARGB(), c.argb) << c.text;
  }
}

TEST(XmlModel, FilterMatchesExactValues) {
  const auto xml = parse("<r><i id='x' k='1'/><i id='X'/><i/><i id='x'/><j id='x'/></r>");
  XMLList list(3, nullptr);
  XMLAttributes filter{{L"id", L"x"}};
  // Matching is exact and case-sensitive, so id='X' and the i without an id are skipped. Extra
  // attributes such as k='1' do not prevent a match, and tag j is never considered.
  EXPECT_EQ(xml->getChildrenWithAttributes("i", filter, list), 0u);
  // The list is appended to, not cleared, so the two matches sit after the three null entries, at
  // indexes 3 and 4.
  EXPECT_EQ(list.size(), 5u);
  EXPECT_EQ(list[3]->getAttribute(L"k"), L"1");
  EXPECT_EQ(list[4]->getAttributeCount(), 1u);
  XMLList all;
  // An empty filter matches every i child.
  xml->getChildrenWithAttributes("i", XMLAttributes(), all);
  EXPECT_EQ(all.size(), 4u);
}

TEST(XmlModel, FindDescendantsTakesOwnMatchesFirst) {
  const auto xml = parse("<r><a id='1'><a id='3'/></a><b><a id='4'/></b><a id='2'/></r>");
  XMLList list(3, nullptr);
  // Matches are appended after the three existing entries, and the total of 7 is returned. Direct
  // children (1, 2) come before deeper ones (3, 4).
  EXPECT_EQ(xml->findDescendants("a", list), 7u);
  const wchar_t* ids[] = {L"1", L"2", L"3", L"4"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list[3 + i]->getAttribute(L"id"), ids[i]);
}

TEST(XmlModel, AttributesInNameOrder) {
  const auto xml = parse("<r b='2' a='1' c='3'/>");
  // Attributes are held in name order, so index 1 is b whatever order the document used.
  const auto* second = xml->getAttributeAt(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->first, L"b");
  EXPECT_EQ(xml->getAttributeAt(3), nullptr);
  auto it = xml->attributesBegin();
  EXPECT_EQ(it->second, L"1");
  EXPECT_EQ(xml->getAttribute(WString(L"c")), L"3");
  EXPECT_TRUE(xml->release());
  EXPECT_EQ(xml->getRefCount(), 1);  // a document's release does nothing
}

TEST(XmlModel, IteratorsWalkChildrenAndAttributesInOrder) {
  const auto xml = parse("<r><b n='1'/><a z='3' y='2'/><b n='2'/></r>");
  auto child = xml->childrenBegin();
  // childrenBegin walks the same tag-then-document order that getChildAt indexes.
  for (UInt i = 0; i < xml->getChildCount(); ++i, ++child) {
    iXML* at = nullptr;
    String tag;
    ASSERT_TRUE(xml->getChildAt(i, at, &tag));
    EXPECT_EQ(child->first, tag);
    EXPECT_EQ(child->second, at);
  }
  iXML* a = nullptr;
  ASSERT_TRUE(xml->getChild("a", a));
  WString seen;
  for (const auto& [name, value] : a->getAttributes()) seen += name + L"=" + value + L";";
  // y precedes z by name, though z came first in the tag.
  EXPECT_EQ(seen, L"y=2;z=3;");
  EXPECT_EQ(a->getAttributes().count(L"z"), 1u);
  EXPECT_EQ(a->getAttributes().find(L"x"), a->getAttributes().end());
  iXML* again = nullptr;
  ASSERT_TRUE(xml->getChild("a", again));
  EXPECT_EQ(again, a);  // one element, one address, for the document's life
}

TEST(XmlModel, AttributeSetsOfTheirOwnKeepTheFirstValue) {
  // The initializer list keeps the first b, so the later 'changed' value is dropped.
  XMLAttributes set{{L"b", L"2"}, {L"a", L"1"}, {L"b", L"changed"}};
  EXPECT_FALSE(set.emplace(L"a", L"again"));
  EXPECT_TRUE(set.emplace(L"c", L"3"));
  ASSERT_EQ(set.size(), 3u);
  // The copy is independent: adding d to the set afterwards leaves the copy with three entries.
  const XMLAttributes copy = set;
  set.emplace(L"d", L"4");
  WString seen;
  for (const auto& [name, value] : copy) seen += name + L"=" + value + L";";
  EXPECT_EQ(seen, L"a=1;b=2;c=3;");
  EXPECT_EQ(set.size(), 4u);

  // A document's attributes copied out become a set of their own.
  const auto xml = parse("<r><i id='x' k='1'/></r>");
  iXML* i = nullptr;
  ASSERT_TRUE(xml->getChild("i", i));
  // The copied set can grow without changing the element, which still has two attributes.
  XMLAttributes filter = i->getAttributes();
  filter.emplace(L"m", L"2");
  EXPECT_EQ(i->getAttributeCount(), 2u);
  XMLList found;
  xml->getChildrenWithAttributes("i", filter, found);
  // The added m asks for an attribute the element lacks, so nothing matches, while the element's
  // own attributes match it.
  EXPECT_TRUE(found.empty());
  xml->getChildrenWithAttributes("i", i->getAttributes(), found);
  EXPECT_EQ(found.size(), 1u);
}

}  // namespace
