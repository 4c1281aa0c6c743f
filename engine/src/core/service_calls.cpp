/*
 * Forwards calls from the engine and the frame tick to the input, graphics, sound, settings and
 * constants services. Each service is looked up on every call, and the call does nothing, or
 * returns a default, when the service does not exist. Settings and constants reads start from
 * false or empty, so a missing service gives that default.
 */
#include "service_calls.h"

#include "core/platform.h"
#include "graphics/graphics.h"
#include "input/cinput.h"
#include "math/encoding.h"
#include "math/rect.h"
#include "settings/constants.h"
#include "settings/settings.h"
#include "sound/soundmanager.h"

namespace Engine::ServiceCalls {

namespace {

// The cast takes the input service to be a cInput.
cInput* input() { return static_cast<cInput*>(iInput::instance()); }

}  // namespace

void inputAcquire(Bool acquire) {
  if (!input()) return;
  if (acquire)
    input()->acquireDevices();
  else
    input()->unacquireDevices();
}

void inputPushVirtualKey(UInt key) {
  if (input()) input()->pushVirtualKey(static_cast<Int>(key));
}

// Characters arrive one 16-bit unit per call; the value is truncated to 16 bits.
void inputPushChar(UInt unit) {
  if (input()) input()->pushChar(static_cast<UInt16>(unit));
}

void inputUpdate() {
  if (input()) input()->update();
}

// Handlers are added and removed with a null instance pointer.
void inputAddHandler(Int code, void (*handler)(void*)) {
  if (input()) input()->addHandler(code, handler, nullptr);
}

void inputRemoveHandler(Int code, void (*handler)(void*)) {
  if (input()) input()->removeHandler(code, handler, nullptr);
}

void saveScreenshot() {
  Rect area;
  area.fromOriginSize(Point(0, 0), 0, 0);
  if (iGraphics* graphics = iGraphics::instance()) graphics->saveScreenshot(L"screenshot.jpg", area);
}

void soundSetPaused(Bool paused) {
  if (cSoundManager* sound = cSoundManager::instance()) sound->setPaused(paused);
}

void soundUpdate(Float delta) {
  if (cSoundManager* sound = cSoundManager::instance()) sound->update(delta);
}

Bool isFullscreen() {
  Bool fullscreen = false;
  if (iSettings* settings = iSettings::instance()) settings->getBool("graphics", "fullscreen", fullscreen);
  return fullscreen;
}

void setFullscreen(Bool fullscreen) {
  if (iSettings* settings = iSettings::instance()) settings->setBool("graphics", "fullscreen", fullscreen);
}

Bool onlyWindowed() {
  Bool only_windowed = false;
  if (iConstants* constants = iConstants::instance())
    constants->getBool("graphics", "only_windowed", only_windowed, false);
  return only_windowed;
}

Bool haveSettingsAndGraphics() { return iSettings::instance() && iGraphics::instance(); }

void requestModeChange() {
  if (iGraphics* graphics = iGraphics::instance()) graphics->requestModeChange(true);
}

String windowTitle() {
  WString title;
  if (iConstants* constants = iConstants::instance()) constants->getWString("game", "window_title", title);
  // The constant is read as UTF-16 and converted to UTF-8 for the window title. With no constants
  // service, the title is empty.
  return utf16ToUtf8(title.data(), title.size());
}

Bool cursorToVirtual(Vector2& out) {
  iGraphics* graphics = iGraphics::instance();
  if (!graphics) return false;
  const Point cursor = getCursorClientPos();
  Rect client;
  graphics->getClientRect(client);
  // The cursor is made relative to the client rectangle's top-left before graphics maps it to
  // virtual units. For example, cursor (500, 300) with the client at (100, 50) passes (400, 250).
  const Vector2 in(static_cast<Float>(cursor.x) - client.left, static_cast<Float>(cursor.y) - client.top);
  graphics->windowToVirtual(in, out);
  return true;
}

void graphicsPresent() {
  if (iGraphics* graphics = iGraphics::instance()) graphics->present();
}

void graphicsBeginFrame() {
  if (iGraphics* graphics = iGraphics::instance()) graphics->beginFrame();
}

void graphicsEndFrame() {
  if (iGraphics* graphics = iGraphics::instance()) graphics->endFrame();
}

}  // namespace Engine::ServiceCalls
