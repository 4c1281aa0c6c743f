/*
 * Drives cXML through its file and byte interfaces. It covers the compact binary form (read, write
 * and round trip), text files loaded by name, exact error texts, size and count bounds, and
 * malformed or deeply nested input. Small helpers build documents byte by byte. XmlFileTest saves
 * them through a file manager so that cXML can open them by name, while the bounds tests hand a
 * counting file straight to parse and check how much was read and kept. Errors are compared by
 * exact text, which carries the reason and, for text input, the line and character.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/cstring.h"
#include "files/file.h"
#include "files_fixture.h"
#include "log/log.h"
#include "test_support.h"
#include "xml/xml.h"

using namespace Engine;

namespace {

// Produces the little-endian four bytes of v, the width of every count and length in the compact
// form.
std::string u32(UInt v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}

// The 42-byte document: attribute a="b", one empty child c, no text.
std::string compact42() {
  // The layout is the '>' marker, attribute count 1, name length 1 and the two-byte unit for a,
  // then value length 1 and b, then child count 1 and tag length 1 with the byte c. Then come the
  // child's attribute, child and text counts of 0, and the root's text count of 0. That makes 1 +
  // 9 × 4 + 2 + 2 + 1 = 42 bytes.
  return ">" + u32(1) + u32(1) + std::string("a\0", 2) + u32(1) + std::string("b\0", 2) + u32(1) + u32(1) + "c" +
         u32(0) + u32(0) + u32(0) + u32(0);
}

class XmlFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folders = FilesTest::makeFolders("xmltest");
    m_files = FilesTest::makeFileManager(m_folders);
  }
  // Writes a file into the writable folder and loads it by name.
  std::unique_ptr<cXML> load(const std::string& name, const std::string& bytes) {
    // saveFile writes into m_folders.writable, which later tests read from or delete files in
    // directly.
    m_files->saveFile(name, bytes.data(), static_cast<UInt>(bytes.size()));
    return std::make_unique<cXML>(String(name));
  }
  FilesTest::Folders m_folders;
  std::unique_ptr<cFileManager> m_files;
};

TEST_F(XmlFileTest, CompactVectorsReadAndWriteByteExact) {
  const std::string empty = ">" + u32(0) + u32(0) + u32(0);
  ASSERT_EQ(empty.size(), 13u);
  cXML root;
  String error;
  // readCompact returns the bytes it consumed: 13 for the marker and three zero counts. The
  // failing cases below expect 0.
  EXPECT_EQ(root.readCompact(empty.data(), empty.size(), true, error), 13u);

  const std::string bytes = compact42();
  ASSERT_EQ(bytes.size(), 42u);
  const auto xml = load("c.xml", bytes);
  EXPECT_EQ(lastErrorText(), "");
  EXPECT_EQ(xml->getAttribute(L"a"), L"b");
  EXPECT_EQ(xml->getChildCount("c"), 1u);
  EXPECT_EQ(xml->getName(), "c.xml");
  ASSERT_TRUE(xml->saveCompact("again.xml"));
  // Writing back must give the same 42 bytes, so saveCompact emits exactly the layout it reads.
  EXPECT_EQ(TestSupport::readFile(m_folders.writable + "again.xml"), bytes);
}

// The same tree, element by element, through the reading interface only.
void expectSameTree(const iXML& a, const iXML& b, const std::string& path) {
  // Compares attribute count and pairs, then text, then child tags in iteration order. It recurses
  // with the tag appended to the path so that a failure names the element.
  ASSERT_EQ(a.getAttributeCount(), b.getAttributeCount()) << path;
  auto attribute_a = a.attributesBegin();
  auto attribute_b = b.attributesBegin();
  for (UInt i = 0; i < a.getAttributeCount(); ++i, ++attribute_a, ++attribute_b)
    EXPECT_EQ(*attribute_a, *attribute_b) << path;
  EXPECT_EQ(a.getWString(), b.getWString()) << path;
  ASSERT_EQ(a.getChildCount(), b.getChildCount()) << path;
  auto child_a = a.childrenBegin();
  auto child_b = b.childrenBegin();
  for (UInt i = 0; i < a.getChildCount(); ++i, ++child_a, ++child_b) {
    ASSERT_EQ(child_a->first, child_b->first) << path;
    expectSameTree(*child_a->second, *child_b->second, path + "/" + child_a->first);
  }
}

TEST_F(XmlFileTest, CompactCopyReadsBackAsTheSameTree) {
  // Forty waves, each with a group, a note of UTF-8 text and a path sibling, give repeated tags
  // and non-ASCII text for the round trip.
  std::string text = "<game v='1'>\n";
  for (int i = 0; i < 40; ++i)
    text += "  <wave id='" + std::to_string(i) + "' delay='0.5'><group enemy='orc' count='" + std::to_string(i % 7) +
            "'/><note>t\xC3\xA9xt " + std::to_string(i) + "</note></wave>\n  <path p='" + std::to_string(i) + "'/>\n";
  text += "</game>";
  const auto original = load("game.xml", text);
  ASSERT_EQ(lastErrorText(), "");
  ASSERT_TRUE(original->saveCompact("game.bin"));
  const auto copy = std::make_unique<cXML>(String("game.bin"));
  EXPECT_EQ(lastErrorText(), "");
  expectSameTree(*original, *copy, "");
  EXPECT_EQ(copy->getChildCount("wave"), 40u);
}

TEST_F(XmlFileTest, CompactRepeatedAttributeKeepsTheFirstValue) {
  // Two attributes both named a, with values 1 and 2, followed by zero children and zero text.
  const std::string bytes = ">" + u32(2) + u32(1) + std::string("a\0", 2) + u32(1) + std::string("1\0", 2) + u32(1) +
                            std::string("a\0", 2) + u32(1) + std::string("2\0", 2) + u32(0) + u32(0);
  const auto xml = load("twice.xml", bytes);
  EXPECT_EQ(lastErrorText(), "");
  EXPECT_EQ(xml->getAttributeCount(), 1u);
  EXPECT_EQ(xml->getAttribute(L"a"), L"1");
}

// The log manager picks its output once: the lines go to stderr from the
// start, so a test can read them.
const bool s_log_to_stderr = setenv("ORVANTA_LOG", "stderr", 1) == 0;

TEST_F(XmlFileTest, EmptyFileIsAnEmptyDocumentWithAWarningNamingIt) {
  // The variable must have been set before any log line, since the warning is read from stderr.
  ASSERT_TRUE(s_log_to_stderr);
  ::testing::internal::CaptureStderr();
  const auto xml = load("empty.xml", "");
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(lastErrorText(), "");
  EXPECT_EQ(xml->getChildCount(), 0u);
  // An empty file is not an error: lastErrorText stays empty and only this warning is logged.
  EXPECT_EQ(logged, "(WW) XML file 'empty.xml' is empty.\n");
}

TEST_F(XmlFileTest, TopTagIsDroppedAndChildrenKeepOrder) {
  const auto xml = load("doc.xml", "<root a=\"1\"><x>5</x><x>6</x></root>");
  EXPECT_EQ(xml->getAttribute(L"a"), L"1");
  XMLList xs;
  ASSERT_EQ(xml->getChildren("x", xs), 2u);
  EXPECT_EQ(xs[0]->getInt(), 5);
  EXPECT_EQ(xs[1]->getInt(), 6);
  // The outer element's attributes and children belong to the document itself, so no child is
  // called root.
  EXPECT_EQ(xml->getChildCount("root"), 0u);
}

TEST_F(XmlFileTest, EveryElementNamesTheFileItsDocumentWasReadFrom) {
  const auto text = load("menu/layout.xml", "<r><button><out rect='0 0 1 1'/></button></r>");
  ASSERT_TRUE(text->saveCompact("menu/baked.xml"));
  const auto baked = std::make_unique<cXML>(String("menu/baked.xml"));
  for (const cXML* document : {text.get(), baked.get()}) {
    iXML* button = nullptr;
    iXML* out = nullptr;
    ASSERT_TRUE(document->getChild("button", button));
    ASSERT_TRUE(button->getChild("out", out));
    // Elements of both the text and the compact document report the document's file name. A
    // document built from memory reports an empty one.
    EXPECT_EQ(document->getFileName(), document->getName());
    EXPECT_EQ(out->getFileName(), document->getName());
  }
  EXPECT_EQ(baked->getFileName(), "menu/baked.xml");
  const std::string memory = "<r><c/></r>";
  const cXML in_memory(memory.data(), static_cast<UInt>(memory.size()));
  iXML* child = nullptr;
  ASSERT_TRUE(in_memory.getChild("c", child));
  EXPECT_EQ(child->getFileName(), "");
}

TEST_F(XmlFileTest, TextKeepsWhiteSpaceAndReadsAsNumber) {
  const auto xml = load("p.xml", "<r><p>\n  7\n</p><q><![CDATA[a<b]]>&amp;&#65;</q></r>");
  iXML* p = nullptr;
  ASSERT_TRUE(xml->getChild("p", p));
  EXPECT_EQ(p->getWString(), L"\n  7\n");
  // getInt reads past the white space that getWString keeps.
  EXPECT_EQ(p->getInt(), 7);
  iXML* q = nullptr;
  ASSERT_TRUE(xml->getChild("q", q));
  // The CDATA section and the two references are decoded and joined: a<b, then &, then A.
  EXPECT_EQ(q->getWString(), L"a<b&A");
}

TEST_F(XmlFileTest, BrokenTextNamesLineColumnAndFile) {
  const auto xml = load("game/game.xml", "<r>\n<a>1</a>\n<b>x");
  // The message gives the reason, then line and character, then the file. Parsing stops at the end
  // of input with b still open.
  EXPECT_EQ(lastErrorText(), "no element found line 3 char 4, filename: game/game.xml");
  EXPECT_EQ(xml->getChildCount("a"), 1u);  // what came before the error stays
  iXML* open = nullptr;
  ASSERT_TRUE(xml->getChild("b", open));
  EXPECT_EQ(open->getWString(), L"x");
}

TEST_F(XmlFileTest, TextAroundChildrenJoinsInOrder) {
  const auto xml = load("mixed.xml", "<r>a<x>in</x>b<y/>c</r>");
  // Text around the child elements joins in the parent, and each child's own text stays with that
  // child.
  EXPECT_EQ(xml->getWString(), L"abc");
  iXML* x = nullptr;
  ASSERT_TRUE(xml->getChild("x", x));
  EXPECT_EQ(x->getWString(), L"in");
}

TEST_F(XmlFileTest, MissingFileIsReported) {
  const cXML xml(String("nowhere.xml"));
  EXPECT_EQ(lastErrorText(), "file object is null, filename: nowhere.xml");
}

TEST_F(XmlFileTest, ListedFileThatCannotBeOpenedIsAnEmptyDocument) {
  m_files->saveFile("gone.xml", "<r a=\"1\"/>", 10);
  // The file stays listed by the manager but is gone from disk by the time cXML opens it.
  ASSERT_EQ(std::remove((m_folders.writable + "gone.xml").c_str()), 0);
  std::unique_ptr<cXML> xml;
  ASSERT_NO_THROW(xml = std::make_unique<cXML>(String("gone.xml")));
  EXPECT_EQ(xml->getAttributeCount(), 0u);
  EXPECT_EQ(lastErrorText().rfind("Can't open file \"", 0), 0u) << lastErrorText();
  const String tail = "\"., filename: gone.xml";
  ASSERT_GE(lastErrorText().size(), tail.size());
  EXPECT_EQ(lastErrorText().substr(lastErrorText().size() - tail.size()), tail);
}

TEST_F(XmlFileTest, TextCapHoldsForEachPieceNotTheWholeText) {
  const std::string line(40000, 'a');
  const auto lines = load("lines.xml", "<r>" + line + "\n" + line + "\n" + line + "</r>");
  // Three runs of 40000 plus two newlines make 120002 units, and all of them are kept.
  EXPECT_EQ(lines->getWString().size(), 3 * line.size() + 2);
  // The parser hands even one long run over in pieces.
  const auto one = load("one.xml", "<r>" + std::string(cXML::kMaxTextUnits + 10, 'b') + "</r>");
  // A single run 10 units past kMaxTextUnits is also kept whole.
  EXPECT_EQ(one->getWString().size(), cXML::kMaxTextUnits + 10);
}

TEST_F(XmlFileTest, Utf16WithByteOrderMarkParsesLikeUtf8) {
  const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><g w=\"\xC3\xA9\" /></main>";
  const WString wide = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><g w=\"\x00e9\" /></main>";
  // FF FE marks little-endian UTF-16, and each wide unit is written low byte first.
  std::string utf16("\xFF\xFE", 2);
  for (wchar_t unit : wide) utf16 += std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  const auto from16 = load("s16.xml", utf16);
  EXPECT_EQ(lastErrorText(), "");
  const auto from8 = load("s8.xml", "<?xml version=\"1.0\"?><main><g w=\"\xC3\xA9\" /></main>");
  iXML* g16 = nullptr;
  iXML* g8 = nullptr;
  ASSERT_TRUE(from16->getChild("g", g16));
  ASSERT_TRUE(from8->getChild("g", g8));
  // Both encodings must give the same attribute value: é as one wide unit.
  EXPECT_EQ(g16->getAttribute(L"w"), g8->getAttribute(L"w"));
  EXPECT_EQ(g16->getAttribute(L"w"), L"\x00e9");
}

TEST_F(XmlFileTest, OpenFileConstructorThrowsTheError) {
  m_files->saveFile("bad.xml", "<r>", 3);
  std::unique_ptr<iFile> file(m_files->openFile("bad.xml"));
  // A parse error from this constructor is thrown as a cString<String>.
  EXPECT_THROW(cXML(file.get(), "bad.xml"), cString<String>);
}

// A document larger than 1 MiB is read in pieces of at most 1 MiB: what it
// holds is its tree, never the bytes after a compact document's end (which
// are not read). One larger than 16 MiB is not read at all. The parser
// holds a piece of markup (a comment) until it has seen all of it: one
// that takes it past its memory is refused, and the document keeps nothing.
TEST(XmlLarge, ALargeDocumentIsReadInPiecesAndHoldsItsTree) {
  // 12 MiB is the size of the large documents below.
  const std::size_t large = std::size_t{12} << 20;
  std::string many_children = ">" + u32(0) + u32(200000);
  // 200000 empty children, each a one-byte tag c and three zero counts, then the root's text
  // count.
  for (int i = 0; i < 200000; ++i) many_children += u32(1) + "c" + u32(0) + u32(0) + u32(0);
  many_children += u32(0);
  std::string many_elements = "<r>";
  UInt elements = 0;
  // Elements are added until the text reaches 12 MiB and counted so that the expected child count
  // matches.
  for (; many_elements.size() < large; ++elements)
    many_elements += "<c/><!-- a comment, which is not kept, so the element costs no more -->\n";
  const std::string beyond(std::size_t{16} << 20, 'x');
  const Int all = std::numeric_limits<Int>::max();
  // The compact case with trailing bytes may read at most 2 MiB. "<r a=\"b\"><c/>" is 13
  // characters, so the long comment is reported at char 13. The documents over 16 MiB allow 0
  // bytes, since their size alone refuses them.
  const struct {
    const char* what;
    std::string bytes;
    UInt children;
    Int total_at_most;
    const char* error;
  } cases[] = {
      {"text of a long line", "<r a=\"b\"><c/>" + std::string(3 << 20, 't') + "<c/></r>", 2, all, nullptr},
      {"text of many elements", many_elements + "</r>", elements, all, nullptr},
      {"compact with bytes after its end", compact42() + std::string(large, 'x'), 1, 2 << 20, nullptr},
      {"compact of many children", many_children, 200000, all, nullptr},
      {"text with a long comment", "<r a=\"b\"><c/><!--" + std::string(large, 'x') + "--><c/></r>", 0, 12 << 20,
       "more than 8388608 bytes of parser memory line 1 char 13"},
      {"text larger than 16 MiB", "<r>" + beyond + "</r>", 0, 0, "document larger than 16777216 bytes"},
      {"compact larger than 16 MiB", compact42() + beyond, 0, 0, "document larger than 16777216 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every document is over 1 MiB, so it needs more than one read.
    ASSERT_GT(c.bytes.size(), std::size_t{1} << 20);
    FilesTest::cCountedFile file(c.bytes);
    cXML xml;
    String error;
    // parse returns true exactly when no error is expected, and the error text must match.
    EXPECT_EQ(xml.parse(&file, error), c.error == nullptr);
    EXPECT_EQ(error, c.error ? c.error : "");
    EXPECT_EQ(xml.getChildCount("c"), c.children);
    // No single read may exceed 1 MiB, and the total may not exceed the case's limit.
    EXPECT_LE(file.largestRead(), 1 << 20);
    EXPECT_LE(file.bytesRead(), c.total_at_most);
  }
}

// A name of letters for each number.
std::string letters(UInt number) {
  // Writes base-26 digits, lowest first: 0 gives a, 25 gives z, 26 gives ab. Each number thus gets
  // a distinct name.
  std::string name;
  do {
    name += static_cast<char>('a' + number % 26);
    number /= 26;
  } while (number > 0);
  return name;
}

// Text whose start tags are given, in order, by `tag(i)`.
template <class Tag>
std::string elements(UInt count, Tag tag) {
  std::string text = "<r>";
  for (UInt i = 0; i < count; ++i) text += tag(i);
  return text + "</r>";
}

// A compact root of `count` children, each given by `child(i)` (its tag
// and its element).
template <class Child>
std::string compactChildren(UInt count, Child child) {
  std::string bytes = ">" + u32(0) + u32(count);
  for (UInt i = 0; i < count; ++i) bytes += child(i);
  return bytes + u32(0);
}

std::string emptyChild(const std::string& tag) {
  // Builds a tag byte count and the tag, then an element with no attributes, no children and no
  // text.
  return u32(static_cast<UInt>(tag.size())) + tag + u32(0) + u32(0) + u32(0);
}

// What a document holds, at each bound and one past it, in both forms:
// within the bounds the tree is read; past one the document is refused,
// naming the bound, and keeps nothing. The shapes are the cheapest that
// reach each bound, and the largest a layout of 16 MiB can take.
TEST(XmlBounds, ADocumentPastABoundIsRefusedAndKeepsNothing) {
  // The default limits give the bounds, which the error texts spell out as 262144 elements, 524288
  // attributes, 4096 names and 4194304 text units.
  const XMLReadLimits limits;
  const auto empty = [](UInt) { return std::string("<a/>"); };
  const auto two_attributes = [](UInt) { return std::string("<a b=\"\" c=\"\"/>"); };
  const auto named = [](UInt i) { return "<t" + std::to_string(i) + " n" + std::to_string(i) + "=\"\"/>"; };
  std::string many_attributes = "<r";
  for (UInt i = 0; i < 1600000; ++i) many_attributes += " " + letters(i) + "=\"\"";
  many_attributes += "/>";
  // There are limits.attributes + 1 attributes, all named a with empty values, so the refusal
  // comes from the count of entries and not from distinct names.
  std::string repeated_attribute = ">" + u32(limits.attributes + 1);
  for (UInt i = 0; i <= limits.attributes; ++i) repeated_attribute += u32(1) + std::string("a\0", 2) + u32(0);
  repeated_attribute += u32(0) + u32(0);
  // A compact text of kMaxTextUnits two-byte units.
  const std::string long_text = u32(cXML::kMaxTextUnits) + std::string(2 * cXML::kMaxTextUnits, 'u');
  // The ATTLIST gives each a three default attributes, so attributes / 3 + 1 empty elements
  // receive more than the bound although none is written.
  const std::string with_defaults = "<!DOCTYPE r [<!ATTLIST a x CDATA \"1\" y CDATA \"2\" z CDATA \"3\">]>" +
                                    elements(limits.attributes / 3 + 1, empty);
  // A refused document may hold at most 1024 bytes, while an accepted tree may take up to 24 MiB.
  const std::size_t nothing = 1024;
  const std::size_t tree = std::size_t{24} << 20;
  // Two attributes per element reach exactly limits.attributes, and inserting d at offset 5 lands
  // inside the first <a, one over. The named shape uses two distinct names per element. Padding
  // "<r/>" with 16 MiB - 4 spaces is exactly 16 MiB. The 16 MiB layout of empty elements fails
  // with the same message as one element past the bound.
  const struct {
    const char* what;
    std::string bytes;
    const char* error;
    UInt children;
    std::size_t held_at_most;
  } cases[] = {
      {"elements at the bound", elements(limits.elements, empty), nullptr, limits.elements, tree},
      {"an element past the bound", elements(limits.elements + 1, empty),
       "more than 262144 elements line 1 char 1048583", 0, nothing},
      {"a layout of 16 MiB of empty elements", elements((16u << 20) / 4 - 2, empty),
       "more than 262144 elements line 1 char 1048583", 0, nothing},
      {"attributes at the bound", elements(limits.attributes / 2, two_attributes), nullptr, limits.attributes / 2,
       tree},
      {"an attribute past the bound", elements(limits.attributes / 2, two_attributes).insert(5, " d=\"\""),
       "more than 524288 attributes line 1 char 3670024", 0, nothing},
      {"attributes the document type adds past the bound", with_defaults,
       "more than 524288 attributes line 1 char 699118", 0, nothing},
      {"distinct names at the bound", elements(limits.names / 2, named), nullptr, limits.names / 2, tree},
      {"a distinct name past the bound", elements(limits.names / 2, named).insert(3, "<x/>"),
       "more than 4096 distinct tags and attribute names line 1 char 32603", 0, nothing},
      {"text at the bound", "<r>" + std::string(limits.units, 'u') + "</r>", nullptr, 0, tree},
      {"text past the bound", "<r>" + std::string(limits.units + 1, 'u') + "</r>",
       "more than 4194304 units of text, values and names line 1 char 4194308", 0, nothing},
      {"bytes at the bound", "<r/>" + std::string((16u << 20) - 4, ' '), nullptr, 0, nothing},
      {"a byte past the bound", "<r/>" + std::string((16u << 20) - 3, ' '), "document larger than 16777216 bytes", 0,
       nothing},
      {"one start tag of 1.6 million attributes", many_attributes,
       "more than 8388608 bytes of parser memory line 1 char 0", 0, nothing},
      {"compact elements at the bound", compactChildren(limits.elements, [](UInt) { return emptyChild("a"); }), nullptr,
       limits.elements, tree},
      {"a compact element past the bound", compactChildren(limits.elements + 1, [](UInt) { return emptyChild("a"); }),
       "compact XML: more than 262144 elements", 0, nothing},
      {"a compact attribute past the bound", repeated_attribute, "compact XML: more than 524288 attributes", 0,
       nothing},
      {"a compact name past the bound",
       compactChildren(limits.names + 1, [](UInt i) { return emptyChild("t" + std::to_string(i)); }),
       "compact XML: more than 4096 distinct tags and attribute names", 0, nothing},
      {"compact text past the bound",
       compactChildren(limits.units / cXML::kMaxTextUnits + 1,
                       [&](UInt) { return u32(1) + "a" + u32(0) + u32(0) + long_text; }),
       "compact XML: more than 4194304 units of text, values and names", 0, nothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FilesTest::cCountedFile file(c.bytes);
    cXML xml;
    String error;
    EXPECT_EQ(xml.parse(&file, error), c.error == nullptr);
    EXPECT_EQ(error, c.error ? c.error : "");
    // A refused document keeps no children.
    EXPECT_EQ(xml.getChildCount(), c.children);
    EXPECT_LE(xml.heldBytes(), c.held_at_most);
  }
}

TEST(XmlHostile, BrokenCompactDataIsRejectedWithoutOverRead) {
  const std::string whole = compact42();
  // Counts and lengths are checked against the bytes left. 0xFFFFFFFF attributes or 0x10000000
  // children cannot fit, and a 40-unit name needs 80 bytes where 14 remain. Cut at 30 bytes, the
  // data ends after the child's attribute count. Cut at 38 bytes, it ends after the child's text
  // count.
  const struct {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"huge attribute count", ">" + u32(0xFFFFFFFF) + u32(0), "compact XML: attribute count past the end of the data"},
      {"huge child count", ">" + u32(0) + u32(0x10000000) + u32(0),
       "compact XML: child count past the end of the data"},
      {"wide string past the end", ">" + u32(1) + u32(40) + std::string("a\0", 2) + u32(0) + u32(0) + u32(0),
       "compact XML: attribute past the end of the data"},
      {"text over the cap", ">" + u32(0) + u32(0) + u32(65537) + std::string(131074, 'x'),
       "compact XML: text past the end of the data"},
      {"truncated", whole.substr(0, 30), "compact XML: child count past the end of the data"},
      {"no text", whole.substr(0, 38), "compact XML: text past the end of the data"},
  };
  for (const auto& c : cases) {
    // An exactly sized copy, so a sanitiser sees any read past the end.
    std::vector<char> data(c.bytes.begin(), c.bytes.end());
    cXML root;
    String error;
    // readCompact returns 0 on every failure, with the reason in error.
    EXPECT_EQ(root.readCompact(data.data(), data.size(), true, error), 0u) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(XmlHostile, DeepNestingIsRefused) {
  std::string compact = ">";
  // Each level is an element with no attributes and one child tagged a, 1000 deep, followed by the
  // innermost element's three zero counts.
  for (int i = 0; i < 1000; ++i) compact += u32(0) + u32(1) + u32(1) + "a";
  compact += u32(0) + u32(0) + u32(0);
  cXML root;
  String error;
  EXPECT_EQ(root.readCompact(compact.data(), compact.size(), true, error), 0u);
  EXPECT_EQ(error, "compact XML: elements nested too deeply");

  std::string text;
  for (int i = 0; i < 1000; ++i) text += "<a>";
  // 1000 nested open tags in text meet the same refusal, reported with its position.
  const cXML deep(text.data(), static_cast<UInt>(text.size()));
  EXPECT_EQ(lastErrorText().rfind("elements nested too deeply line 1", 0), 0u) << lastErrorText();
}

TEST(XmlHostile, EntityBombAndExternalEntitiesAreNotExpanded) {
  std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
  char previous = 'a';
  // Each entity from b to k refers to the previous one ten times, so k would expand to 10^10
  // copies of a's text.
  for (char name = 'b'; name <= 'k'; ++name) {
    bomb += std::string("<!ENTITY ") + name + " \"";
    for (int i = 0; i < 10; ++i) bomb += std::string("&") + previous + ";";
    bomb += "\">";
    previous = name;
  }
  bomb += "]><r>&k;</r>";
  const cXML exploded(bomb.data(), static_cast<UInt>(bomb.size()));
  EXPECT_NE(lastErrorText(), "");
  // The document gets an error, and its text stays within kMaxTextUnits.
  EXPECT_LT(exploded.getWString().size(), cXML::kMaxTextUnits + 1);

  const std::string secret = TestSupport::freshDir("xml_secret") + "secret.txt";
  TestSupport::writeFile(secret, "SECRET");
  // A SYSTEM entity names a freshly written file, whose text must not appear in the document.
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + secret + "\">]><r>&e;</r>";
  const cXML linked(external.data(), static_cast<UInt>(external.size()));
  EXPECT_EQ(linked.getWString().find(L"SECRET"), WString::npos);
}

}  // namespace
