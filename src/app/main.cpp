#include <clocale>

#include "core/engine.h"

int main() {
  std::setlocale(LC_ALL, "");
  // Numbers in data and settings always use '.', whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  Engine::EngineDesc desc;
  Engine::iEngine* engine = Engine::createEngine(desc);
  engine->run();
  delete engine;
  return 0;
}
