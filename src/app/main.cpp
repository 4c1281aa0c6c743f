#include <clocale>
#include <memory>
#include <exception>

#include "app/application.h"
#include "core/cstring.h"
#include "core/engine.h"
#include "math/encoding.h"
#include "platform/message_box.h"
#include "platform/messages.h"

namespace {

// A failing start (a missing or broken data file, no display) ends with a
// message naming the cause instead of an abort.
int reportFailure(const String& text) {
  Platform::showWarningBox("Error", text);
  return 1;
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  // Numbers in data, settings and profiles always use '.', whatever the
  // user's locale.
  std::setlocale(LC_NUMERIC, "C");
  // A logout, a shutdown or Ctrl+C ends the game without asking, saving as
  // any other end does; only the window's close button asks.
  Platform::quitOnTerminationSignals();
  try {
    Engine::EngineDesc desc;
    desc.m_no_sound = false;
    desc.m_on_init = &appInit;
    desc.m_on_shutdown = &appShutdown;
    desc.m_data_folder = "";
    desc.m_single_instance = true;
    std::unique_ptr<Engine::iEngine> engine(Engine::createEngine(desc));
    engine->run();
  } catch (const char* text) {
    return reportFailure(text);
  } catch (const Engine::cString<String>& text) {
    return reportFailure(text);
  } catch (const Engine::cString<WString>& text) {
    return reportFailure(utf16ToUtf8(text.data(), text.size()));
  } catch (const std::exception& error) {
    return reportFailure(error.what());
  }
  return 0;
}
