// Notifications: once per profile, the automatic last message, the queue,
// the slide, the file's warnings, and the mask kept with the profile.
#include "common/gui/notification.h"

#include "common_fixture.h"
#include "log_capture.h"
#include "system_fixture.h"

namespace CommonGuiTest {
namespace {

// A file with `count` items; item 1 is 401 wide.
std::string notifications(Int count,
                          const std::string& root = R"(idle_time="1" speed="0 300" start="0 -100" target="0 20")") {
  std::string items;
  for (Int i = 0; i < count; ++i)
    items += std::string("<item") + (i == 1 ? R"( width="401")" : "") +
             R"(><image rect="0 0 64 64" position="16 16"/><title string="t"/><message string="m"/></item>)";
  return "<notifications " + root +
         R"(><background><left rect="0 0 24 96"/><middle rect="0 0 32 96"/><right rect="0 0 24 96"/></background><items>)" +
         items + "</items></notifications>";
}

class cNotification : public CommonFixture {
 protected:
  void startWith(const std::string& file) {
    m_services.writeData("common/notifications.xml", file);
    start();
  }
  // Runs updates of dt until the state changes; the time it took.
  Float until(::cNotification& n, Int state, Float dt = 0.01f) {
    Float t = 0.0f;
    for (Int i = 0; i < 100000 && n.getState() != state; ++i, t += dt) n.update(dt);
    return t;
  }
};

TEST_F(cNotification, QueuesEachMessageOncePerProfileByItsIndexModuloTheCount) {
  startWith(notifications(14));
  ::cNotification n(*m_progress);
  n.show(3);
  n.show(3);
  n.show(15);  // message 1
  n.show(1);
  n.show(-1);  // as an unsigned number: 4294967295 % 14 = 3
  EXPECT_EQ(n.getQueueLength(), 2u);
  EXPECT_EQ(n.getShownMask(), (1 << 3) | (1 << 1));
}

TEST_F(cNotification, ClearingTheQueueKeepsTheMessagesMarked) {
  startWith(notifications(14));
  ::cNotification n(*m_progress);
  n.show(2);
  n.show(5);
  n.clearQueue();
  EXPECT_EQ(n.getQueueLength(), 0u);
  n.show(2);
  EXPECT_EQ(n.getQueueLength(), 0u);
  EXPECT_EQ(n.getShownMask(), (1 << 2) | (1 << 5));
}

TEST_F(cNotification, TheThirteenthMessageBringsTheLast) {
  startWith(notifications(14));
  ::cNotification n(*m_progress);
  for (Int i = 0; i < 12; ++i) n.show(i);
  EXPECT_EQ(n.getQueueLength(), 12u);
  n.show(12);
  EXPECT_EQ(n.getQueueLength(), 14u);
  EXPECT_EQ(n.getShownMask(), ::cNotification::kAll);
  n.show(13);
  EXPECT_EQ(n.getQueueLength(), 14u);

  ::cNotification early(*m_progress);
  early.show(13);
  for (Int i = 0; i < 13; ++i) early.show(i);
  EXPECT_EQ(early.getQueueLength(), 14u);
  EXPECT_EQ(early.getShownMask(), ::cNotification::kAll);
}

TEST_F(cNotification, SlidesInStaysAndSlidesOutThenShowsTheNext) {
  startWith(notifications(14));
  ::cNotification n(*m_progress);
  n.show(1);
  n.show(2);
  EXPECT_EQ(n.getPosition(), Vector2(0, -100));
  n.update(0.0f);
  EXPECT_EQ(n.getState(), ::cNotification::kSlidingIn);
  EXPECT_EQ(n.getPosition().x, -200.0f);  // 401 wide: centred at -(401 / 2)
  EXPECT_EQ(n.manager().findById(::cNotification::kImage)->getOrigin(), Vector2(280, -100));
  // 120 pixels at 300 per second: the last step overshoots and is clamped.
  for (Int i = 0; i < 3; ++i) n.update(0.125f);
  EXPECT_EQ(n.getState(), ::cNotification::kSlidingIn);
  n.update(0.125f);
  EXPECT_EQ(n.getState(), ::cNotification::kStaying);
  EXPECT_EQ(n.getPosition(), Vector2(-200, 20));
  EXPECT_NEAR(until(n, ::cNotification::kSlidingOut), 1.0f, 0.02f);
  // The update that ends the slide out starts the next message.
  EXPECT_NEAR(until(n, ::cNotification::kSlidingIn), 0.4f, 0.02f);
  EXPECT_EQ(n.getPosition(), Vector2(-200, -100));  // message 2 is 400 wide
  EXPECT_EQ(n.getQueueLength(), 0u);
  until(n, ::cNotification::kIdle);
  EXPECT_EQ(n.getPosition(), Vector2(-200, -100));
}

// Drawing goes to a recording device: nothing while idle, the background's
// three parts and the image while a message is on screen, nothing again
// once it has slid out.
class NotificationDrawing : public SystemTest::SystemFixture {};

TEST_F(NotificationDrawing, DrawsOnlyWhileAMessageIsOnScreen) {
  write("common/notifications.xml", notifications(14));
  start();
  cGameState progress;
  SystemTest::cRecordingDevice& device = record();
  ::cNotification n(progress);
  const auto quadsDrawn = [&]() {
    device.forget();
    n.draw();
    renderer()->flush();
    UInt quads = 0;
    for (const auto& draw : device.draws) quads += draw.quads();
    return quads;
  };
  EXPECT_EQ(quadsDrawn(), 0u);
  n.show(0);
  n.update(0.0f);
  ASSERT_EQ(n.getState(), ::cNotification::kSlidingIn);
  EXPECT_GE(quadsDrawn(), 4u);
  for (Int i = 0; i < 100000 && n.getState() != ::cNotification::kIdle; ++i) n.update(0.01f);
  ASSERT_EQ(n.getState(), ::cNotification::kIdle);
  EXPECT_EQ(quadsDrawn(), 0u);
}

TEST_F(cNotification, WarnsAboutTheFileAndWithoutMessagesShowsNothing) {
  struct Case {
    std::string file;
    const char* warning;
  };
  const Case cases[] = {
      {notifications(2), "(WW) Notifications count (2) not identical to enums (14)!"},
      {"<notifications/>", "(WW) items section not found."},
      {"not xml", "(WW) items section not found."},
  };
  for (const Case& c : cases) {
    Harness::cGameServices services;
    services.writeData("common/notifications.xml", c.file);
    services.start();
    cGameState progress;
    Harness::cLogCapture log;
    ::cNotification n(progress);
    EXPECT_TRUE(log.saw(c.warning)) << c.warning;
    n.show(0);
    n.show(5);
    n.update(0.1f);
    n.draw();
  }
  Harness::cGameServices services;
  services.start();
  cGameState progress;
  ::cNotification none(progress);
  none.show(3);
  EXPECT_EQ(none.getQueueLength(), 0u);
  EXPECT_EQ(none.getShownMask(), 0);
}

TEST_F(cNotification, KeepsItsMaskWithTheProfile) {
  m_services.writeData("common/notifications.xml", notifications(14));
  start("alice");
  m_progress->getNotification()->show(4);
  m_progress->saveProfile();
  restart();
  ::cNotification& n = *m_progress->getNotification();
  EXPECT_EQ(n.getShownMask(), 1 << 4);
  n.show(4);
  EXPECT_EQ(n.getQueueLength(), 0u);
  m_progress->getNotification()->show(5);
  m_progress->resetProfile();  // the stored mask stays what the profile holds
  EXPECT_EQ(n.getShownMask(), 1 << 4);
}

}  // namespace
}  // namespace CommonGuiTest
