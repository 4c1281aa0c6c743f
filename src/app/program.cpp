#include "app/program.h"

#include <memory>

#include "app/application.h"
#include "core/titled_string.h"
#include "log/log.h"
#include "platform/message_box.h"

int runProgram(Engine::EngineDesc& desc) {
  desc.m_on_init = &appInit;
  desc.m_on_shutdown = &appShutdown;
  try {
    std::unique_ptr<Engine::iEngine> engine(Engine::createEngine(desc));
    engine->run();
  } catch (...) {
    // A failing start (a missing or broken data file, no display) ends with
    // a message naming the cause instead of an abort.
    Platform::showWarningBox(Engine::titleOfCurrentException(), Engine::describeCurrentException());
    return 1;
  }
  return 0;
}
