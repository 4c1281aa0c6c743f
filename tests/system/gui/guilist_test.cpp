// Sliders and lists: values along the track, the knob, the list's scroll
// range, selection, removal, clipping, and a list drawn and read back.
#include "system/gui/guilist.h"

#include "system/gui/guibutton.h"
#include "system/gui/guilistitem.h"
#include "system/gui/guimanager.h"
#include "system/gui/guislider.h"
#include "widget_fixture.h"

namespace SystemTest {
namespace {

class guiSlider : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    start();
  }
  static std::string slider(const std::string& track) {
    return R"(<s><button )" + track + R"(><out rect="0 0 10 10" hotspot="5 5"/></button></s>)";
  }
};

TEST_F(guiSlider, DraggingSetsTheValueUnderThePointerWithinTheRange) {
  ::guiSlider s(0, xml(slider(R"(position="100 50" length="200" min="0" max="1")")));
  s.setOrigin(Vector2(10, 0));
  const struct {
    Float x;
    Float value;
  } cases[] = {{160, 0.25f}, {360, 1.0f}, {50, 0.0f}, {310, 1.0f}, {110, 0.0f}, {210, 0.5f}};
  for (const auto& c : cases) {
    s.drag(Vector2(c.x, 50));
    EXPECT_FLOAT_EQ(s.getValue(), c.value) << c.x;
  }
}

TEST_F(guiSlider, APressOnTheTrackTakesThePointerAndMovesTheKnobThere) {
  record();
  guiManager manager;
  auto* s = new ::guiSlider(0, xml(slider(R"(position="100 50" length="200" min="0" max="10")")));
  manager.add(s);
  manager.draw();
  EXPECT_EQ(*s->getCurrentSprite()->getPosition(), Vector2(100, 50));
  m_pointer->press(200, 65);  // beside the knob, inside the 40-pixel band
  manager.update(0.0f);
  EXPECT_EQ(manager.getCaptured(), s);
  EXPECT_FLOAT_EQ(s->getValue(), 5.0f);
  manager.draw();
  EXPECT_EQ(*s->getCurrentSprite()->getPosition(), Vector2(200, 50));
  m_pointer->move(290, 60);  // held: the knob follows along the band
  manager.update(0.0f);
  EXPECT_FLOAT_EQ(s->getValue(), 9.5f);
  m_pointer->move(290, 200);  // off the band: it stays
  manager.update(0.0f);
  EXPECT_FLOAT_EQ(s->getValue(), 9.5f);
  m_pointer->release();
  manager.update(0.0f);
  m_pointer->press(200, 71);  // outside the band
  manager.update(0.0f);
  EXPECT_EQ(manager.getCaptured(), nullptr);
}

TEST_F(guiSlider, AnEmptyRangePutsTheKnobAtTheTrackStart) {
  ::guiSlider s(0, xml(slider(R"(position="100 50" length="200" vertical="1")")));
  s.setRange(3, 3);
  EXPECT_FLOAT_EQ(s.getValue(), 3.0f);
  EXPECT_EQ(s.knobPosition(), Vector2(100, 50));
  s.setRange(0, 4);
  s.drag(Vector2(0, 100));
  EXPECT_FLOAT_EQ(s.getValue(), 1.0f);
  EXPECT_EQ(s.knobPosition(), Vector2(100, 100));
  ASSERT_NE(s.getTrack(), nullptr);
  EXPECT_EQ(*s.getTrack(), Rect(80, 50, 120, 250));
}

TEST_F(guiSlider, ATrackOfNoLengthKeepsItsValue) {
  ::guiSlider s(0, xml(slider(R"(min="0" max="1")")));
  s.setValue(0.5f);
  s.drag(Vector2(30, 0));
  EXPECT_FLOAT_EQ(s.getValue(), 0.5f);
}

// A damaged track number is logged and keeps its default: a position of NaN
// reached an Int cast, a length of 1e9 put the track far off the screen.
TEST_F(guiSlider, ADamagedTrackNumberIsLoggedAndKeepsItsDefault) {
  struct Case {
    const char* track;
    const char* logged;
    Rect rect;
  };
  const Case cases[] = {
      {R"(position="NaN NaN" length="200")", "'position' = 'NaN NaN' is out of range [-100000, 100000].",
       Rect(0, -20, 200, 20)},
      {R"(position="2147483648 -2147483649" length="200")",
       "'position' = '2147483648 -2147483649' is out of range [-100000, 100000].", Rect(0, -20, 200, 20)},
      {R"(position="100 50" length="1e9")", "'length' = '1e9' is out of range [0, 100000].", Rect(100, 30, 100, 70)},
      {R"(position="100 50" length="-1")", "'length' = '-1' is out of range [0, 100000].", Rect(100, 30, 100, 70)},
  };
  for (const Case& c : cases) {
    forgetLog();
    ::guiSlider s(0, xml(slider(c.track)));
    EXPECT_TRUE(logged(c.logged)) << c.track;
    ASSERT_NE(s.getTrack(), nullptr);
    EXPECT_EQ(*s.getTrack(), c.rect) << c.track;
  }
}

class guiList : public WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    writePng("row.png", 8, 8, 0xFF00FF00u);
    writePng("mark.png", 8, 8, 0xFFFF0000u);
    start();
  }

  // A window of 200 x 100 at (20, 10) with rows of 40; slider on the right.
  std::unique_ptr<::guiList> list(const std::string& height = "40") {
    return std::make_unique<::guiList>(
        0, xml(R"(<l position="20 10" extents="200 100" item_height=")" + height +
               R"("><slider><button vertical="1" position="210 0" length="100"><out rect="0 0 10 10"/></button>)"
               R"(<bg rect="0 0 4 100" position="208 0"/></slider><selected_item rect="0 0 200 40"/></l>)"));
  }
  // A row button 200 x 38 with the id, drawn from the green picture.
  guiButton* row(Int id) {
    return new guiButton(id, xml(R"(<r><button><out texture="row.png" rect="0 0 200 38"/></button></r>)"));
  }
};

TEST_F(guiList, ShowsItsSliderOnlyWhenTheRowsDoNotFitWithRoomToSpare) {
  auto l = list();
  EXPECT_FALSE(l->slider().isVisible());
  l->addItem(row(1));
  l->addItem(row(2));
  EXPECT_FALSE(l->slider().isVisible());
  l->addItem(row(3));
  l->addItem(row(4));
  l->addItem(row(5));  // 5 x 40 = 200: exactly full would be 100 / 40 = 2.5 rows
  EXPECT_TRUE(l->slider().isVisible());
  EXPECT_FLOAT_EQ(l->slider().getMax(), 3.0f);
  auto exact = list("50");
  exact->addItem(row(1));
  exact->addItem(row(2));
  EXPECT_TRUE(exact->slider().isVisible());
  EXPECT_FLOAT_EQ(exact->slider().getMin(), 0.0f);
  EXPECT_FLOAT_EQ(exact->slider().getMax(), 0.0f);
  exact->clear();
  EXPECT_FALSE(exact->slider().isVisible());
  EXPECT_EQ(exact->m_selected, ::guiList::kNoSelection);
}

TEST_F(guiList, RowsOfNoHeightNeverScroll) {
  auto l = list("0");
  for (Int i = 1; i <= 4; ++i) l->addItem(row(i));
  EXPECT_FALSE(l->slider().isVisible());
  EXPECT_FLOAT_EQ(l->slider().getValue(), 0.0f);
  l->update(0.0f);
  EXPECT_FLOAT_EQ(l->getScroll(), 0.0f);
}

TEST_F(guiList, RowsThatFitNeverScrollWhateverRangeTheLayoutGaveTheSlider) {
  auto l = std::make_unique<::guiList>(
      0, xml(R"(<l extents="200 100" item_height="40"><slider><button vertical="1" position="210 0" length="100" )"
             R"(min="0" max="5"><out rect="0 0 10 10"/></button></slider></l>)"));
  l->addItem(row(1));
  l->addItem(row(2));
  l->m_selected = 1;
  l->scrollToSelection();
  l->update(0.0f);
  EXPECT_FLOAT_EQ(l->getScroll(), 0.0f);
}

TEST_F(guiList, ScrollsItsRowsWithTheSlider) {
  auto l = list();
  for (Int i = 1; i <= 6; ++i) l->addItem(row(i));
  auto* third = static_cast<guiButton*>(l->getItem(2));
  EXPECT_EQ(*third->getCurrentSprite()->getPosition(), Vector2(0, 79));
  l->m_selected = 4;
  l->scrollToSelection();
  l->update(0.0f);
  EXPECT_FLOAT_EQ(l->getScroll(), 4.0f);
  EXPECT_EQ(*third->getCurrentSprite()->getPosition(), Vector2(0, -81));
  l->m_selected = 5;
  l->scrollToSelection();  // beyond the range: as far as the rows go
  l->update(0.0f);
  EXPECT_FLOAT_EQ(l->getScroll(), 4.0f);
}

TEST_F(guiList, SelectsTheRowClickedInsideTheWindowOnly) {
  auto l = list();
  for (Int i = 1; i <= 6; ++i) l->addItem(row(10 + i));
  // Row 1 spans y 49..87 on screen (10 + 40 - 1).
  m_pointer->press(100, 60);
  l->update(0.0f);
  EXPECT_EQ(l->m_selected, ::guiList::kNoSelection);
  m_pointer->release();
  l->update(0.0f);
  EXPECT_EQ(l->getClickedId(), 12);
  EXPECT_EQ(l->m_selected, 1u);
  // Row 3 lies below the window (y 129..167); the window ends at 110.
  m_pointer->press(100, 140);
  l->update(0.0f);
  m_pointer->release();
  l->update(0.0f);
  EXPECT_EQ(l->getClickedId(), 0);
  EXPECT_EQ(l->m_selected, 1u);
}

TEST_F(guiList, ARowProxySelectsOnThePress) {
  auto l = list();
  auto proxied = std::make_unique<guiButton>(7, xml(R"(<r><button><out rect="0 0 10 10"/></button></r>)"));
  l->addItem(new guiListItem(std::move(proxied), Vector2(200, 40)));
  m_pointer->press(100, 30);
  l->update(0.0f);
  EXPECT_EQ(l->getClickedId(), 7);
  EXPECT_EQ(l->m_selected, 0u);
}

TEST_F(guiList, RemovingARowRemovesThatWidgetAndKeepsASelectionInRange) {
  auto l = list();
  guiButton* rows[3] = {row(5), row(5), row(6)};
  for (guiButton* r : rows) l->addItem(r);
  l->m_selected = 2;
  l->removeItemAt(1);  // the second row of id 5, not the first
  ASSERT_EQ(l->getItemCount(), 2u);
  EXPECT_EQ(l->getItem(0), rows[0]);
  EXPECT_EQ(l->getItem(1), rows[2]);
  EXPECT_EQ(l->m_selected, 1u);
  l->removeItem(rows[2]);  // the selected last row: the selection moves up
  EXPECT_EQ(l->m_selected, 0u);
  guiButton stranger(9, nullptr);
  l->removeItem(&stranger);
  l->removeItemAt(9);
  EXPECT_EQ(l->getItemCount(), 1u);
  l->removeItemAt(0);
  EXPECT_EQ(l->m_selected, ::guiList::kNoSelection);
}

TEST_F(guiList, DrawnRowsAreCutAtTheWindowAndTheHighlightMarksTheSelection) {
  // The 64 x 48 back buffer is the virtual screen; a window of 40 x 30 at
  // (10, 5) with rows of 20, two rows (the second cut at y 35).
  g_screen_width = 64;
  g_screen_height = 48;
  auto l = std::make_unique<::guiList>(
      0,
      xml(R"(<l position="10 5" extents="40 30" item_height="20"><slider><button vertical="1" position="44 0" length="30">)"
          R"(<out rect="0 0 4 8"/></button></slider><selected_item texture="mark.png" rect="0 0 8 4"/></l>)"));
  for (Int i = 1; i <= 3; ++i)
    l->addItem(new guiButton(i, xml(R"(<r><button><out texture="row.png" rect="0 0 40 19"/></button></r>)")));
  l->m_selected = 0;
  ASSERT_TRUE(renderer()->beginFrame());
  l->draw();
  renderer()->endFrame();
  EXPECT_EQ(pixel(20, 12), 0x00FF00u);  // row 0
  EXPECT_EQ(pixel(12, 5), 0xFF0000u);   // the highlight over row 0 (y 4 is outside the window)
  EXPECT_EQ(pixel(12, 4), 0x000000u);
  EXPECT_EQ(pixel(20, 30), 0x00FF00u);  // row 1
  EXPECT_EQ(pixel(20, 36), 0x000000u);  // cut: below the window
  EXPECT_EQ(pixel(55, 30), 0x000000u);  // beside the window, below the knob
  EXPECT_EQ(pixel(5, 12), 0x000000u);
}

}  // namespace
}  // namespace SystemTest
