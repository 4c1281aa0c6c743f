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

std::string u32(UInt v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}

// The 42-byte document: attribute a="b", one empty child c, no text.
std::string compact42() {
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
  EXPECT_EQ(root.readCompact(empty.data(), empty.size(), true, error), 13u);

  const std::string bytes = compact42();
  ASSERT_EQ(bytes.size(), 42u);
  const auto xml = load("c.xml", bytes);
  EXPECT_EQ(lastErrorText(), "");
  EXPECT_EQ(xml->getAttribute(L"a"), L"b");
  EXPECT_EQ(xml->getChildCount("c"), 1u);
  EXPECT_EQ(xml->getName(), "c.xml");
  ASSERT_TRUE(xml->saveCompact("again.xml"));
  EXPECT_EQ(TestSupport::readFile(m_folders.writable + "again.xml"), bytes);
}

// The same tree, element by element, through the reading interface only.
void expectSameTree(const iXML& a, const iXML& b, const std::string& path) {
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
  ASSERT_TRUE(s_log_to_stderr);
  ::testing::internal::CaptureStderr();
  const auto xml = load("empty.xml", "");
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(lastErrorText(), "");
  EXPECT_EQ(xml->getChildCount(), 0u);
  EXPECT_EQ(logged, "(WW) XML file 'empty.xml' is empty.\n");
}

TEST_F(XmlFileTest, TopTagIsDroppedAndChildrenKeepOrder) {
  const auto xml = load("doc.xml", "<root a=\"1\"><x>5</x><x>6</x></root>");
  EXPECT_EQ(xml->getAttribute(L"a"), L"1");
  XMLList xs;
  ASSERT_EQ(xml->getChildren("x", xs), 2u);
  EXPECT_EQ(xs[0]->getInt(), 5);
  EXPECT_EQ(xs[1]->getInt(), 6);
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
  EXPECT_EQ(p->getInt(), 7);
  iXML* q = nullptr;
  ASSERT_TRUE(xml->getChild("q", q));
  EXPECT_EQ(q->getWString(), L"a<b&A");
}

TEST_F(XmlFileTest, BrokenTextNamesLineColumnAndFile) {
  const auto xml = load("game/game.xml", "<r>\n<a>1</a>\n<b>x");
  EXPECT_EQ(lastErrorText(), "no element found line 3 char 4, filename: game/game.xml");
  EXPECT_EQ(xml->getChildCount("a"), 1u);  // what came before the error stays
  iXML* open = nullptr;
  ASSERT_TRUE(xml->getChild("b", open));
  EXPECT_EQ(open->getWString(), L"x");
}

TEST_F(XmlFileTest, TextAroundChildrenJoinsInOrder) {
  const auto xml = load("mixed.xml", "<r>a<x>in</x>b<y/>c</r>");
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
  EXPECT_EQ(lines->getWString().size(), 3 * line.size() + 2);
  // The parser hands even one long run over in pieces.
  const auto one = load("one.xml", "<r>" + std::string(cXML::kMaxTextUnits + 10, 'b') + "</r>");
  EXPECT_EQ(one->getWString().size(), cXML::kMaxTextUnits + 10);
}

TEST_F(XmlFileTest, Utf16WithByteOrderMarkParsesLikeUtf8) {
  const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><g w=\"\xC3\xA9\" /></main>";
  const WString wide = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main><g w=\"\x00e9\" /></main>";
  std::string utf16("\xFF\xFE", 2);
  for (wchar_t unit : wide) utf16 += std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  const auto from16 = load("s16.xml", utf16);
  EXPECT_EQ(lastErrorText(), "");
  const auto from8 = load("s8.xml", "<?xml version=\"1.0\"?><main><g w=\"\xC3\xA9\" /></main>");
  iXML* g16 = nullptr;
  iXML* g8 = nullptr;
  ASSERT_TRUE(from16->getChild("g", g16));
  ASSERT_TRUE(from8->getChild("g", g8));
  EXPECT_EQ(g16->getAttribute(L"w"), g8->getAttribute(L"w"));
  EXPECT_EQ(g16->getAttribute(L"w"), L"\x00e9");
}

TEST_F(XmlFileTest, OpenFileConstructorThrowsTheError) {
  m_files->saveFile("bad.xml", "<r>", 3);
  std::unique_ptr<iFile> file(m_files->openFile("bad.xml"));
  EXPECT_THROW(cXML(file.get(), "bad.xml"), cString<String>);
}

// A document larger than 16 MiB is read in pieces of at most 1 MiB: what
// it holds is its tree, never the bytes after a compact document's end
// (which are not read). The parser holds a piece of markup until it has
// seen all of it: one of more than 16 MiB (a comment) is refused.
TEST(XmlLarge, ALargeDocumentIsReadInPiecesAndHoldsItsTree) {
  const std::size_t large = (std::size_t{16} << 20) + 999;
  std::string many_children = ">" + u32(0) + u32(1200000);
  for (int i = 0; i < 1200000; ++i) many_children += u32(1) + "c" + u32(0) + u32(0) + u32(0);
  many_children += u32(0);
  std::string many_elements = "<r>";
  UInt elements = 0;
  for (; many_elements.size() < large; ++elements) many_elements += "<c>text</c>\n";
  const Int all = std::numeric_limits<Int>::max();
  const struct {
    const char* what;
    std::string bytes;
    UInt children;
    Int total_at_most;
    const char* error;
  } cases[] = {
      {"text of a long line", "<r a=\"b\"><c/>" + std::string(large, 't') + "<c/></r>", 2, all, nullptr},
      {"text of many elements", many_elements + "</r>", elements, all, nullptr},
      {"compact with bytes after its end", compact42() + std::string(large, 'x'), 1, 2 << 20, nullptr},
      {"compact of many children", many_children, 1200000, all, nullptr},
      {"text with a long comment", "<r a=\"b\"><c/><!--" + std::string(large + (2 << 20), 'x') + "--><c/></r>", 1,
       18 << 20, "markup longer than 16777216 bytes line 1 char 13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GT(c.bytes.size(), std::size_t{16} << 20);
    FilesTest::cCountedFile file(c.bytes);
    cXML xml;
    String error;
    EXPECT_EQ(xml.parse(&file, error), c.error == nullptr);
    EXPECT_EQ(error, c.error ? c.error : "");
    EXPECT_EQ(xml.getChildCount("c"), c.children);
    EXPECT_LE(file.largestRead(), 1 << 20);
    EXPECT_LE(file.bytesRead(), c.total_at_most);
  }
}

TEST(XmlHostile, BrokenCompactDataIsRejectedWithoutOverRead) {
  const std::string whole = compact42();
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
    EXPECT_EQ(root.readCompact(data.data(), data.size(), true, error), 0u) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(XmlHostile, DeepNestingIsRefused) {
  std::string compact = ">";
  for (int i = 0; i < 1000; ++i) compact += u32(0) + u32(1) + u32(1) + "a";
  compact += u32(0) + u32(0) + u32(0);
  cXML root;
  String error;
  EXPECT_EQ(root.readCompact(compact.data(), compact.size(), true, error), 0u);
  EXPECT_EQ(error, "compact XML: elements nested too deeply");

  std::string text;
  for (int i = 0; i < 1000; ++i) text += "<a>";
  const cXML deep(text.data(), static_cast<UInt>(text.size()));
  EXPECT_EQ(lastErrorText().rfind("elements nested too deeply line 1", 0), 0u) << lastErrorText();
}

TEST(XmlHostile, EntityBombAndExternalEntitiesAreNotExpanded) {
  std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
  char previous = 'a';
  for (char name = 'b'; name <= 'k'; ++name) {
    bomb += std::string("<!ENTITY ") + name + " \"";
    for (int i = 0; i < 10; ++i) bomb += std::string("&") + previous + ";";
    bomb += "\">";
    previous = name;
  }
  bomb += "]><r>&k;</r>";
  const cXML exploded(bomb.data(), static_cast<UInt>(bomb.size()));
  EXPECT_NE(lastErrorText(), "");
  EXPECT_LT(exploded.getWString().size(), cXML::kMaxTextUnits + 1);

  const std::string secret = TestSupport::freshDir("xml_secret") + "secret.txt";
  TestSupport::writeFile(secret, "SECRET");
  const std::string external =
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + secret + "\">]><r>&e;</r>";
  const cXML linked(external.data(), static_cast<UInt>(external.size()));
  EXPECT_EQ(linked.getWString().find(L"SECRET"), WString::npos);
}

}  // namespace
