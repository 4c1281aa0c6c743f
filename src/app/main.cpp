#include <clocale>

#include "app/program.h"
#include "platform/messages.h"

int main() {
  std::setlocale(LC_ALL, "");
  // Numbers in data, settings and profiles always use '.', whatever the
  // user's locale.
  std::setlocale(LC_NUMERIC, "C");
  // A logout, a shutdown or Ctrl+C ends the game without asking, saving as
  // any other end does; only the window's close button asks.
  Platform::quitOnTerminationSignals();
  Engine::EngineDesc desc;
  desc.m_no_sound = false;
  desc.m_data_folder = "";
  desc.m_single_instance = true;
  return runProgram(desc);
}
