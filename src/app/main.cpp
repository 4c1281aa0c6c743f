#include <clocale>
#include <exception>

#include "core/cstring.h"
#include "core/engine.h"
#include "math/encoding.h"
#include "platform/message_box.h"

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
  // Numbers in data and settings always use '.', whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  try {
    Engine::EngineDesc desc;
    Engine::iEngine* engine = Engine::createEngine(desc);
    engine->run();
    delete engine;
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
