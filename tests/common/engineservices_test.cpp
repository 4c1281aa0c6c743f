// What the game relies on of the engine, checked from the game's side: the
// order of children read by index, the empty document of a missing file,
// attribute defaults, the range of the random numbers and their replay,
// and the performance rating that makes every screen load in one step.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/platform.h"
#include "game_services.h"
#include "log_capture.h"
#include "math/color.h"
#include "math/convert.h"
#include "math/random.h"
#include "math/vector2.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

namespace {

class EngineServices : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tags mix case, repeats and a raw-byte tag, and are written out of sorted order.
    m_services.writeData("list.xml",
                         "<r><b n=\"1\"/><a n=\"2\"/><B n=\"3\"/><a n=\"4\"/><\xC3\xA9 n=\"5\"/><a_2 n=\"6\"/></r>");
    m_services.start();
  }
  Harness::cGameServices m_services;
};

TEST_F(EngineServices, ChildrenByIndexComeSortedByTagBytesEqualTagsInDocumentOrder) {
  Engine::cXML* list = Engine::iResourceManager::instance()->getXML("list.xml");
  std::vector<std::string> order;
  for (UInt i = 0; i < list->getChildCount(); ++i) {
    Engine::iXML* child = nullptr;
    String tag;
    ASSERT_TRUE(list->getChildAt(i, child, &tag));
    order.push_back(tag + wideToUtf8(child->getAttribute(L"n")));
  }
  // The order goes by bytes: uppercase "B" comes before lowercase, "a" comes before its extension
  // "a_2", the two "a" keep document order (2, then 4), and the raw-byte tag comes last.
  EXPECT_EQ(order, (std::vector<std::string>{"B3", "a2", "a4", "a_26", "b1", "\xC3\xA9" "5"}));
  Engine::iXML* none = nullptr;
  // An index equal to the count is out of range and reports false.
  EXPECT_FALSE(list->getChildAt(list->getChildCount(), none, nullptr));
  list->release();
}

TEST_F(EngineServices, AMissingFileGivesAnEmptyDocumentAndALoggedError) {
  Harness::cLogCapture log;
  Engine::cXML* missing = Engine::iResourceManager::instance()->getXML("no/such.xml");
  // A missing file still gives a document, not null.
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->getChildCount(), 0u);
  EXPECT_EQ(missing->getAttributeCount(), 0u);
  bool named = false;
  for (const std::string& line : log.lines())
    named = named || (line.rfind("(EE) XML error: ", 0) == 0 && line.find("no/such.xml") != std::string::npos);
  EXPECT_TRUE(named);
}

TEST(AttributeDefaults, EmptyOrUnreadableTextLeavesTheDefault) {
  for (const wchar_t* text : {L"", L"abc", L"1 2"}) {
    Float f = 0.5f;
    // "1 2" reads its first number, 1, while the other texts leave 0.5.
    EXPECT_EQ(fromString(f, WString(text)), text == std::wstring(L"1 2") ? 1.0f : 0.5f) << text;
  }
  for (const wchar_t* text : {L"", L"x", L"2", L"true"}) {
    Bool b = true;
    // No text here turns the true default into false.
    EXPECT_TRUE(fromString(b, WString(text))) << text;
  }
  Int i = 7;
  EXPECT_EQ(fromString(i, WString(L"")), 7);
  Vector2 v(3.0f, 4.0f);
  EXPECT_EQ(fromString(v, WString(L"")), Vector2(3.0f, 4.0f));
  String s = "keep";
  EXPECT_EQ(fromString(s, WString(L"")), "keep");
  // A string reads up to the first blank.
  EXPECT_EQ(fromString(s, WString(L"first second")), "first");
  DXColor c(0.0f, 0.0f, 0.0f, 0.25f);
  // Six hex digits set red, green and blue, and "ff" gives 1.0.
  fromString(c, WString(L"ff0000"));
  EXPECT_EQ(c.a, 0.25f);  // six digits keep the alpha
  EXPECT_EQ(c.r, 1.0f);
}

TEST(RandomNumbers, StayInTheirRangesAndReplayFromASeed) {
  randomSeed(12345);
  std::vector<Int> first;
  std::set<Int> seen;
  for (int n = 0; n < 2000; ++n) {
    const Int draw = randomInt(0, 3);
    first.push_back(draw);
    seen.insert(draw);
    const Float f = randomFloat(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  // In 2000 draws, randomInt(0, 3) gave only 0, 1 and 2, so the upper bound is excluded.
  EXPECT_EQ(seen, (std::set<Int>{0, 1, 2}));
  EXPECT_EQ(randomInt(5, 5), 5);
  // With equal or reversed bounds the first argument comes back.
  EXPECT_EQ(randomInt(5, 2), 5);
  randomSeed(12345);
  // randomFloat is called again after each randomInt, so the replay consumes the sequence exactly
  // as the first pass did.
  for (int n = 0; n < 2000; ++n) {
    ASSERT_EQ(randomInt(0, 3), first[static_cast<std::size_t>(n)]);
    randomFloat(-1.0f, 1.0f);
  }
  // Fifteen bits: the largest draw reaches the upper end exactly.
  UInt seed = 1;
  while (randomRaw(static_cast<Int>(seed)) != 32767) ++seed;
  // The seed found gives the largest raw draw, and scaled over 0 to 2 it yields exactly 2.0, so
  // the upper end is inclusive.
  EXPECT_EQ(randomFloat(0.0f, 2.0f, static_cast<Float>(seed)), 2.0f);
}

TEST(DevicePerformance, PassesEveryFastMachineTest) {
  // A rating above 3.2 is what makes every screen load in one step.
  EXPECT_GT(Engine::getDevicePerformance(), 3.2f);
  EXPECT_FALSE(Engine::getDevicePerformance() < 3.2f);
}

}  // namespace
