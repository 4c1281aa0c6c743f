// The data tools' XML reader and writer: a file read and written back is
// unchanged, values decode, and malformed input names the file and line.
#include <gtest/gtest.h>

#include "numbers.h"
#include "xml.h"

namespace {

// A declaration, a comment, escaped entities, a numeric reference, CDATA and the indentation all
// survive a parse and write unchanged, so the written form of text is kept, not only its decoded
// value.
TEST(Xml, WritesBackWhatItReadUnchanged) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- note -->\n<root a=\"1\" b=\"x &amp; y\">\n"
      "  <child tag=\"&#160;\"/>text &lt;here&gt;<![CDATA[<raw>]]>\n  <e><f/></e>\n</root>\n";
  EXPECT_EQ(DataKit::writeXml(DataKit::parseXml(text, "t.xml")), text);
}

TEST(Xml, DecodesValuesAndText) {
  const DataKit::XmlDocument doc =
      DataKit::parseXml("<r v='a &quot;b&quot; &#x41;&#160;'><s>one &amp; two</s><s/><t/></r>", "t.xml");
  // &quot; becomes a double quote, &#x41; becomes A, and &#160; becomes U+00A0 encoded as the
  // UTF-8 bytes C2 A0.
  EXPECT_EQ(doc.root->get("v"), "a \"b\" A\xC2\xA0");
  // The second argument is returned when the attribute is absent.
  EXPECT_EQ(doc.root->get("missing", "d"), "d");
  // children(tag) counts only matching children (two s, not t); child returns the first match, or
  // nullptr when there is none.
  EXPECT_EQ(doc.root->children("s").size(), 2u);
  EXPECT_EQ(doc.root->child("s")->text(), "one & two");
  EXPECT_EQ(doc.root->child("none"), nullptr);
  // A single-quoted value is written back double-quoted with the same meaning.
  EXPECT_EQ(DataKit::parseXml(DataKit::writeXml(doc), "again").root->get("v"), doc.root->get("v"));
}

TEST(Xml, EditsKeepAttributeOrder) {
  DataKit::XmlDocument doc = DataKit::parseXml("<r a=\"1\" m=\"2\" z=\"3\"/>", "t.xml");
  // Taking m's index before removing it lets b and c go into its slot. insert shifts later
  // attributes right, so z stays last.
  const std::size_t at = doc.root->indexOf("m");
  doc.root->remove("m");
  doc.root->insert(at, "b", "<&>");
  doc.root->insert(at + 1, "c", "4");
  // Special characters in values are escaped on write: "<&>" becomes &lt;&amp;&gt;.
  EXPECT_EQ(DataKit::writeElement(*doc.root), "<r a=\"1\" b=\"&lt;&amp;&gt;\" c=\"4\" z=\"3\"/>");
}

TEST(Xml, MalformedInputNamesTheFileAndLine) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"<r>\n<a></b></r>", "t.xml:2: </b> closes <a>"},
      {"<r a=\"1\" a=\"2\"/>", "given twice"},
      {"<r a=1/>", "quoted value"},
      {"<r>\n\n<a>", "t.xml:3: element <a> is not closed"},
      {"<r/><s/>", "after the root"},
      {"<r v=\"&nope;\"/>", "unknown entity"},
      {"<r v=\"&#0;\"/>", "bad character reference"},
      {"", "no root element"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      DataKit::parseXml(c.text, "t.xml");
      // Reached only if parseXml returned, which fails the case.
      ADD_FAILURE() << "accepted";
    } catch (const DataKit::cXmlError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(Numbers, WriteWithAPointAndReadStrictly) {
  EXPECT_EQ(DataKit::formatNumber(12.5), "12.5");
  // A tiny negative value prints as "0", with no minus sign.
  EXPECT_EQ(DataKit::formatNumber(-0.0000001), "0");
  // Large values are written with all their digits, not in exponent form.
  EXPECT_EQ(DataKit::formatNumber(1e7), "10000000");
  // A repeating fraction stops at six digits after the point.
  EXPECT_EQ(DataKit::formatNumber(1.0 / 3.0), "0.333333");
  EXPECT_EQ(DataKit::parseNumber("2.25"), 2.25);
  // A comma decimal, an exponent and empty text are all refused; the result then tests false.
  EXPECT_FALSE(DataKit::parseNumber("2,25"));
  EXPECT_FALSE(DataKit::parseNumber("1e3"));
  EXPECT_FALSE(DataKit::parseNumber(""));
  // Runs of spaces and leading or trailing spaces are skipped, giving three numbers.
  EXPECT_EQ(DataKit::parseNumbers(" 1  2 3 ")->size(), 3u);
  EXPECT_FALSE(DataKit::parseNumbers("1 x"));
  EXPECT_EQ(DataKit::parseColour("ff102030"), 0xff102030u);
  // Six hex digits get ff as the top byte; eight are taken as written.
  EXPECT_EQ(DataKit::parseColour("102030"), 0xff102030u);
  EXPECT_FALSE(DataKit::parseColour("1020"));
  EXPECT_FALSE(DataKit::parseColour("gg102030"));
}

}  // namespace
