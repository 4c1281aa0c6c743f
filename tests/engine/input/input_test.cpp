/*
 * Drives an Engine::cInput through the InputTest fixture. Synthetic SDL events are fed to its
 * devices, and nothing is dispatched until update(); afterwards each test checks handler call
 * order, touch state, queues and device state. The handler codes follow from the expectations: a
 * key's scan code plus 256 runs on its press and the bare scan code on its release. Mouse presses
 * use 520 and up and the left release uses 512. Joystick buttons use 1056 + n on press and 1024 +
 * n on release, and 1100 runs after each fed key, button and joystick event.
 */
#include <optional>
#include <string>
#include <utility>

#include "fake_graphics.h"
#include "input_fixture.h"
#include "log/log.h"
#include "math/vector2.h"

using namespace Engine;

namespace {

constexpr Int kA = 30;  // scan code of A

TEST_F(InputTest, APressAndReleaseInOneFrameReachTheirSetsInOrder) {
  for (const Int code : {kA, kA + 256, 1100}) watch(code);
  feed(SdlEvents::key(SDL_SCANCODE_A, true));
  feed(SdlEvents::key(SDL_SCANCODE_A, false));
  // Feeding only queues the events on the devices; no handler runs before update.
  EXPECT_TRUE(calls.empty());
  input->update();
  EXPECT_EQ(calls, (std::vector<Int>{kA + 256, 1100, kA, 1100}));
}

TEST_F(InputTest, KeyRepeatsAreNoEvents) {
  watch(1100);
  feed(SdlEvents::key(SDL_SCANCODE_A, true));
  // The third argument marks the event as a key repeat, so only the first press reaches 1100 and
  // the count stays at one.
  feed(SdlEvents::key(SDL_SCANCODE_A, true, true));
  input->update();
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(InputTest, DevicesNotYetAcquiredAreAcquiredAndReportFromTheNextFrame) {
  input->unacquireDevices();
  watch(kA + 256);
  feed(SdlEvents::key(SDL_SCANCODE_A, true));
  // This update only acquires the devices, and the press fed before it is not reported.
  input->update();  // acquires
  EXPECT_TRUE(calls.empty());
  feed(SdlEvents::key(SDL_SCANCODE_A, false));
  // Both events fall in the second frame, but only the press set kA + 256 is watched, so exactly
  // one call is logged.
  feed(SdlEvents::key(SDL_SCANCODE_A, true));
  input->update();
  EXPECT_EQ(calls, (std::vector<Int>{kA + 256}));
}

TEST_F(InputTest, MouseButtonsAndTheTouch) {
  for (const Int code : {512, 513, 520, 521, 522, 523, 1100}) watch(code);
  feed(SdlEvents::button(SDL_BUTTON_LEFT, true));
  input->update();
  // A left press runs 520 and then 1100, and starts a touch.
  EXPECT_EQ(calls, (std::vector<Int>{520, 1100}));
  EXPECT_EQ(input->getTouchCount(), 1);

  // The right button ends the touch although the left one is still held.
  calls.clear();
  feed(SdlEvents::button(SDL_BUTTON_RIGHT, true));
  // X1 runs 523 in the same frame after the right button's 521, each followed by 1100.
  feed(SdlEvents::button(SDL_BUTTON_X1, true));
  input->update();
  EXPECT_EQ(calls, (std::vector<Int>{521, 1100, 523, 1100}));
  EXPECT_EQ(input->getTouchCount(), 0);
  // With no touch held, the query fails even when no output vector is given.
  EXPECT_FALSE(input->getTouchPosition(0, nullptr));
}

// A touchpad's tap or a quick click brings press and release in one frame.
TEST_F(InputTest, ATapWithinOneFrameHoldsTheTouchForThatFrameOnly) {
  watch(520);
  watch(512);
  feed(SdlEvents::button(SDL_BUTTON_LEFT, true));
  feed(SdlEvents::button(SDL_BUTTON_LEFT, false));
  input->update();
  // The press and the release in one frame both run, press first.
  EXPECT_EQ(calls, (std::vector<Int>{520, 512}));
  // The tap still counts as a touch for this frame, although the button is already up.
  EXPECT_EQ(input->getTouchCount(), 1);
  // The next frame ends the tap's touch.
  input->update();
  EXPECT_EQ(input->getTouchCount(), 0);

  // Pressed again in the frame that ends the tap: held on.
  feed(SdlEvents::button(SDL_BUTTON_LEFT, true));
  feed(SdlEvents::button(SDL_BUTTON_LEFT, false));
  input->update();
  feed(SdlEvents::button(SDL_BUTTON_LEFT, true));
  input->update();
  EXPECT_EQ(input->getTouchCount(), 1);

  // A release whose press came in an earlier frame ends the touch at once.
  feed(SdlEvents::button(SDL_BUTTON_LEFT, false));
  input->update();
  EXPECT_EQ(input->getTouchCount(), 0);

  feed(SdlEvents::button(SDL_BUTTON_LEFT, true));
  feed(SdlEvents::button(SDL_BUTTON_LEFT, false));
  input->update();
  // resetTouches drops the tap's touch at once, and the following update does not bring it back.
  input->resetTouches();
  input->update();
  EXPECT_EQ(input->getTouchCount(), 0);
}

TEST_F(InputTest, SwapMouseButtonsFollowsTheSetting) {
  struct Case {
    std::optional<String> value;
    Bool swapped;
  };
  // Each value is built with its terminating zero included. Of these, only "1" swaps the buttons,
  // so "10" shows that a leading 1 is not enough.
  const Case cases[] = {{std::nullopt, false},
                        {String("1", 2), true},
                        {String("0", 2), false},
                        {String("10", 3), false},
                        {String("", 1), false}};
  watch(520);
  watch(521);
  for (const Case& c : cases) {
    // The source is replaced for each case, and the expectations change with it, so the setting is
    // not fixed at the first frame.
    input->setMouseSettingsSource([&c] { return c.value; });
    calls.clear();
    feed(SdlEvents::button(SDL_BUTTON_LEFT, true));
    input->update();
    EXPECT_EQ(calls, std::vector<Int>{c.swapped ? 521 : 520});
    // The touch follows the logical left button: when swapped, the physical left press gives 521
    // and no touch.
    EXPECT_EQ(input->getTouchCount(), c.swapped ? 0 : 1);
    calls.clear();
    feed(SdlEvents::button(SDL_BUTTON_RIGHT, true));
    input->update();
    EXPECT_EQ(calls, std::vector<Int>{c.swapped ? 520 : 521});
    EXPECT_EQ(input->getTouchCount(), c.swapped ? 1 : 0);
  }
}

// No settings source is installed here at all, unlike the nullopt case above.
TEST_F(InputTest, NoSettingMeansNoSwap) {
  watch(520);
  feed(SdlEvents::button(SDL_BUTTON_LEFT, true));
  input->update();
  EXPECT_EQ(calls, std::vector<Int>{520});
}

TEST_F(InputTest, TouchPositionIsInWholeVirtualUnits) {
  Vector2 position(-1.0f, -1.0f);
  EXPECT_FALSE(input->getTouchPosition(0, &position));  // button up
  feed(SdlEvents::button(SDL_BUTTON_LEFT, true, 101, 51));
  input->update();
  // Only one touch exists, so index 1 fails.
  EXPECT_FALSE(input->getTouchPosition(1, &position));
  EXPECT_TRUE(input->getTouchPosition(0, nullptr));

  ASSERT_TRUE(input->getTouchPosition(0, &position));
  // With no graphics device the position equals the pixel position, 101 by 51.
  EXPECT_EQ(position, Vector2(101.0f, 51.0f));  // no graphics device: one unit a pixel
  {
    FakeGraphics graphics(2.0f);
    // While a FakeGraphics of scale 2 exists, a motion event moves the held touch, and pixels are
    // divided by the scale: 101 / 2 = 50.5 gives 50 and 51 / 2 = 25.5 gives 25.
    feed(SdlEvents::motion(101, 51, 0, 0));
    ASSERT_TRUE(input->getTouchPosition(0, &position));
    EXPECT_EQ(position, Vector2(50.0f, 25.0f));
    feed(SdlEvents::motion(-3, 7, 0, 0));  // captured outside the window
    ASSERT_TRUE(input->getTouchPosition(0, &position));
    // Halving -3 and 7 gives -1.5 and 3.5, read as -1 and 3, so the fraction is cut toward zero
    // rather than floored.
    EXPECT_EQ(position, Vector2(-1.0f, 3.0f));
  }
  input->resetTouches();
  EXPECT_EQ(input->getTouchCount(), 0);
  EXPECT_FALSE(input->getTouchPosition(0, &position));
}

TEST_F(InputTest, EmulatedClickCallsPressThenReleaseOnly) {
  for (const Int code : {512, 520, 1100}) watch(code);
  input->emulateLeftClick();
  input->update();
  // An emulated click runs the left press and release sets but not 1100, leaves no touch, and
  // repeats nothing in the next frame.
  EXPECT_EQ(calls, (std::vector<Int>{520, 512}));
  EXPECT_EQ(input->getTouchCount(), 0);
  calls.clear();
  input->update();
  EXPECT_TRUE(calls.empty());
}

TEST_F(InputTest, HandlerSetsHoldEachPairOnceAndIgnoreBadCodesAndNullCallbacks) {
  watch(kA);
  Tag tag{&calls, -7};
  input->addHandler(kA, &record, &tag);
  // The same callback and instance pair added twice is kept once, and a null callback is not
  // added.
  input->addHandler(kA, &record, &tag);
  input->addHandler(kA, nullptr, &tag);
  // Codes below 0 and above 1100 are ignored by add, remove and clear alike.
  for (const Int code : {-1, 1101, 5000}) {
    input->addHandler(code, &record, &tag);
    input->removeHandler(code, &record, &tag);
    input->clearHandlers(code);
  }
  feed(SdlEvents::key(SDL_SCANCODE_A, true));
  feed(SdlEvents::key(SDL_SCANCODE_A, false));
  input->update();
  // The release set kA holds two entries: the watched kA tag and the -7 tag, each called once.
  ASSERT_EQ(calls.size(), 2u);

  input->removeHandler(kA, &record, &tag);
  // A null callback and null instance match no entry, so nothing further is removed.
  input->removeHandler(kA, nullptr, nullptr);
  calls.clear();
  feed(SdlEvents::key(SDL_SCANCODE_A, false));
  input->update();
  // A release alone still reaches the kA set, and only the watched tag is left.
  EXPECT_EQ(calls, std::vector<Int>{kA});

  input->clearAllHandlers();
  calls.clear();
  feed(SdlEvents::key(SDL_SCANCODE_A, false));
  input->update();
  EXPECT_TRUE(calls.empty());
}

// A handler that removes another handler and adds a third: the frame's
// list is already made, so the changes apply from the next frame.
struct Rewirer {
  cInput* input;
  std::vector<Int>* log;
  void* victim;
  void* newcomer;
};
// Runs on the press of A. It logs 0, then removes the victim from 1100 and adds the newcomer
// there, while the 1100 list for this event has already been taken.
void rewire(void* instance) {
  auto* r = static_cast<Rewirer*>(instance);
  r->log->push_back(0);
  r->input->removeHandler(1100, &InputTest::record, r->victim);
  r->input->addHandler(1100, &InputTest::record, r->newcomer);
}

TEST_F(InputTest, HandlersChangedDuringTheDispatchApplyNextFrame) {
  Tag victim{&calls, 1};
  Tag newcomer{&calls, 2};
  Rewirer rewirer{input.get(), &calls, &victim, &newcomer};
  input->addHandler(kA + 256, &rewire, &rewirer);
  input->addHandler(1100, &record, &victim);
  feed(SdlEvents::key(SDL_SCANCODE_A, true));
  input->update();
  // The victim still runs after the rewire in the same frame, and the newcomer does not.
  EXPECT_EQ(calls, (std::vector<Int>{0, 1}));
  calls.clear();
  feed(SdlEvents::key(SDL_SCANCODE_A, false));
  input->update();
  // In the next frame the release reaches 1100, where only the newcomer is left.
  EXPECT_EQ(calls, std::vector<Int>{2});
}

struct CharLog {
  cInput* input;
  std::u16string text;
  Bool mutate = false;
};
// Appends each character. When mutate is set, it removes and re-adds itself while the handler list
// is being walked, and pushes '!' during dispatch, once.
void logChar(UInt16 character, void* instance) {
  auto* log = static_cast<CharLog*>(instance);
  log->text.push_back(static_cast<char16_t>(character));
  if (!log->mutate) return;
  // Changing the set and pushing while it is walked.
  log->input->removeCharHandler(&logChar, instance);
  log->input->addCharHandler(&logChar, instance);
  log->input->pushChar('!');
  log->mutate = false;
}

TEST_F(InputTest, CharactersReachTheirHandlersAndAFullQueueDropsTheRest) {
  CharLog log{input.get(), u""};
  // The queued 'x' is discarded by the update that finds no character handler.
  input->pushChar('x');  // no handler yet: dropped at the next update
  input->update();
  input->addCharHandler(&logChar, &log);
  // The queue holds 1024 characters, so the 1025th, 'b', is dropped.
  for (UInt i = 0; i < 1025; ++i) input->pushChar(static_cast<UInt16>(i < 1024 ? 'a' : 'b'));
  input->update();
  EXPECT_EQ(log.text, std::u16string(1024, u'a'));

  log.text.clear();
  log.mutate = true;
  input->pushChar(0x00E9);
  input->pushChar(8);
  input->update();
  // Both queued characters reach the handler in this frame, although it was removed and re-added
  // after the first one.
  EXPECT_EQ(log.text, u"\u00e9\b");
  log.text.clear();
  input->update();
  // The '!' pushed during dispatch waits for the next frame, and the re-added handler is still
  // registered.
  EXPECT_EQ(log.text, u"!");

  input->clearCharHandlers();
  log.text.clear();
  input->pushChar('z');
  input->update();
  EXPECT_TRUE(log.text.empty());
}

void logKey(Int key, void* instance) { static_cast<std::vector<Int>*>(instance)->push_back(key); }

TEST_F(InputTest, VirtualKeysQueueLikeCharacters) {
  std::vector<Int> keys;
  input->addVirtualKeyHandler(&logKey, &keys);
  for (UInt i = 0; i < 1030; ++i) input->pushVirtualKey(static_cast<Int>(i));
  input->update();
  // Of 1030 keys pushed, the first 1024 are kept, so the last one seen is 1023 and the newer ones
  // are dropped.
  ASSERT_EQ(keys.size(), 1024u);
  EXPECT_EQ(keys.back(), 1023);
  input->removeVirtualKeyHandler(&logKey, &keys);
  keys.clear();
  input->pushVirtualKey(13);
  input->update();
  EXPECT_TRUE(keys.empty());
}

using AxisCall = std::pair<Int, Long>;
void logAxis(Int code, Long value, void* instance) {
  static_cast<std::vector<AxisCall>*>(instance)->push_back({code, value});
}

TEST_F(InputTest, MouseAxesOnlyWhenMovedAndTheWheelResetComesFirst) {
  std::vector<AxisCall> axes;
  input->addMouseAxisHandler(&logAxis, &axes);
  // With no movement and no wheel, no axis is reported.
  input->update();
  EXPECT_TRUE(axes.empty());

  feed(SdlEvents::motion(4, 5, 4, 0));
  feed(SdlEvents::motion(9, 3, 5, -2));
  feed(SdlEvents::wheel(-1));
  // The wheel reset makes 530 report 0 ahead of everything else in the frame.
  input->resetMouseWheel();
  input->update();
  // Motion deltas are summed over the frame, 4 + 5 = 9 on 528 and 0 - 2 = -2 on 529. One wheel
  // step of -1 is reported as -120 on 530.
  EXPECT_EQ(axes, (std::vector<AxisCall>{{530, 0}, {528, 9}, {529, -2}, {530, -120}}));

  axes.clear();
  feed(SdlEvents::motion(9, 4, 0, 1));
  input->update();
  // Only the y delta is non-zero, so only 529 is reported, with 1.
  EXPECT_EQ(axes, (std::vector<AxisCall>{{529, 1}}));
  input->removeMouseAxisHandler(&logAxis, &axes);
  axes.clear();
  feed(SdlEvents::motion(9, 5, 0, 1));
  input->update();
  EXPECT_TRUE(axes.empty());
}

TEST_F(InputTest, JoystickButtonsAxesAndHats) {
  for (const Int code : {1024 + 3, 1056 + 3, 1056 + 31, 1100}) watch(code);
  std::vector<AxisCall> axes;
  input->addJoystickAxisHandler(&logAxis, &axes);
  ASSERT_TRUE(input->hasJoystick());

  input->update();  // at rest: every axis, no hat
  // At rest all eight axes, 1088 to 1095, report 0, and the centred hat reports nothing.
  EXPECT_EQ(axes, (std::vector<AxisCall>{
                      {1088, 0}, {1089, 0}, {1090, 0}, {1091, 0}, {1092, 0}, {1093, 0}, {1094, 0}, {1095, 0}}));

  axes.clear();
  feed(SdlEvents::joyButton(kJoystickId, 3, true));
  feed(SdlEvents::joyButton(kJoystickId, 3, false));
  feed(SdlEvents::joyButton(kJoystickId, 31, true));
  feed(SdlEvents::joyAxis(kJoystickId, 1, 32767));
  feed(SdlEvents::joyHat(kJoystickId, 2, SDL_HAT_RIGHT));
  input->update();
  // Button 3's press (1059) and release (1027) and button 31's press (1087) run in order, each
  // followed by 1100.
  EXPECT_EQ(calls, (std::vector<Int>{1059, 1100, 1027, 1100, 1087, 1100}));
  // Eight axes plus the moved hat make nine calls.
  ASSERT_EQ(axes.size(), 9u);
  // Axis 1, raw 32767, is reported as 32768.
  EXPECT_EQ(axes[1], AxisCall(1089, 32768));
  // Hat 2 pushed right is reported last, as code 1098 with 9000.
  EXPECT_EQ(axes[8], AxisCall(1098, 9000));

  input->removeJoystickAxisHandler(&logAxis, &axes);
  axes.clear();
  input->update();
  EXPECT_TRUE(axes.empty());
}

TEST_F(InputTest, IsKeyDownReadsTheStateOncePerFrame) {
  feed(SdlEvents::key(SDL_SCANCODE_RCTRL, true));
  // Right Ctrl is code 157, and the left one, 29, stays up.
  EXPECT_TRUE(input->isKeyDown(157));
  EXPECT_FALSE(input->isKeyDown(29));
  feed(SdlEvents::key(SDL_SCANCODE_RCTRL, false));
  // The key state is taken once and held until update, so the release fed since does not show yet.
  EXPECT_TRUE(input->isKeyDown(157));  // still this frame's state
  input->update();
  EXPECT_FALSE(input->isKeyDown(157));
  // Codes outside 0 to 255 read as up.
  for (const Int code : {-1, 256, 100000}) EXPECT_FALSE(input->isKeyDown(code));
}

TEST_F(InputTest, KeyNames) {
  Int named = 0;
  for (Int code = 0; code < 256; ++code)
    if (!input->getKeyName(code).empty()) ++named;
  // Out of the 256 codes, 144 have a name.
  EXPECT_EQ(named, 144);
  const std::pair<Int, const char*> cases[] = {
      {1, "Esc"},       {14, "Back"},     {29, "L Ctr"},        {43, "\\"},       {56, "L Menu"},
      {70, "Scrol"},    {83, "NumPad ."}, {179, "NumPad ."},    {86, "OEM_102"},  {144, "Pre Vtrack"},
      {156, "NumPad Enter"}, {183, "SYSRQ"}, {184, "R Alt"},    {237, "MediaSelect"}};
  for (const auto& [code, name] : cases) EXPECT_EQ(input->getKeyName(code), name) << code;
}

TEST_F(InputTest, AnUnnamedKeyGetsAnEmptyEntry) {
  // getKeyName hands back a writable reference. An unnamed code gets an empty entry, and what is
  // written to it is kept for later calls.
  String& name = input->getKeyName(84);
  EXPECT_TRUE(name.empty());
  name = "Extra";
  EXPECT_EQ(input->getKeyName(84), "Extra");
}

TEST_F(InputTest, ALostDeviceIsReportedAndItsEventsDropped) {
  watch(1100);
  const std::pair<Platform::cInputDevice*, String> devices[] = {
      {input->devices().keyboard(), "m_keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), m_keyboard_buffer"},
      {input->devices().mouse(), "m_mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), m_mouse_buffer"},
      {input->devices().joystick(), "m_joystick->GetDeviceData(m_joystick_buffer, &event_count)"}};
  for (const auto& [device, expression] : devices) {
    lastErrorText().clear();
    calls.clear();
    feed(SdlEvents::key(SDL_SCANCODE_A, true));
    feed(SdlEvents::button(SDL_BUTTON_MIDDLE, true));
    feed(SdlEvents::joyButton(kJoystickId, 0, true));
    device->failNextRead(Platform::eReadResult::InputLost);
    input->update();
    // The stubbed failure report copies the failing expression into lastErrorText, so the text
    // names the device's read call and the lost-input error.
    EXPECT_NE(lastErrorText().find(expression), String::npos) << lastErrorText();
    EXPECT_NE(lastErrorText().find("DIERR_INPUTLOST"), String::npos) << lastErrorText();
    // Three events were fed, one per device, and the lost device's event is dropped, so 1100 runs
    // twice.
    EXPECT_EQ(calls.size(), 2u);
    // The lost device is left unacquired, and this update acquires it again.
    input->update();  // not acquired: acquires again
    EXPECT_TRUE(device->isAcquired());
  }
}

TEST_F(InputTest, ExclusiveModesResetAndCursor) {
  EXPECT_FALSE(input->isMouseExclusive());
  input->setMouseExclusive(true);
  EXPECT_TRUE(input->isMouseExclusive());
  EXPECT_TRUE(input->devices().mouse()->isExclusive());
  EXPECT_TRUE(input->devices().mouse()->isAcquired());
  input->setJoystickExclusive(true);
  EXPECT_TRUE(input->isJoystickExclusive());
  // Resetting a device clears its exclusive mode.
  input->resetJoystickDevice();
  EXPECT_FALSE(input->devices().joystick()->isExclusive());
  input->resetMouseDevice();
  EXPECT_FALSE(input->devices().mouse()->isExclusive());

  // Without a video system there is no cursor: setting the current one is
  // a no-op, and restoring goes back to what was shown at the start.
  EXPECT_EQ(input->getCursor(), nullptr);
  EXPECT_EQ(input->setCursor(nullptr), nullptr);
  input->restoreCursor();
  EXPECT_EQ(input->getCursor(), Platform::currentCursor());
}

}  // namespace
