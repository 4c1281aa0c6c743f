/*
 * Keeps the start and stop callbacks and user data taken from the engine description, and runs
 * them with that data, answering true when a callback is absent. It also builds the window class
 * name from the program path.
 */
#include "core/engine.h"

#include <cwctype>

namespace Engine {

iEngine::iEngine(const EngineDesc& desc)
    : m_on_init(desc.m_on_init), m_on_shutdown(desc.m_on_shutdown), m_user_data(desc.m_user_data) {}

iEngine::~iEngine() = default;

// The base run calls the frame hook once and returns. cEngine defines its own run with the message
// loop.
Bool iEngine::run() {
  if (m_frame_hook) m_frame_hook(m_frame_hook_data);
  return true;
}

Bool iEngine::onInit() { return m_on_init ? m_on_init(m_user_data) : true; }

Bool iEngine::onShutdown() { return m_on_shutdown ? m_on_shutdown(m_user_data) : true; }

// The name is a fixed prefix plus the file name after the last slash, with only A to Z lowered. A
// path without a slash gives an empty name, which cEngine takes as no single-instance lock.
String windowClassName(const String& program_path) {
  const std::size_t slash = program_path.find_last_of('/');
  if (slash == String::npos) return String();
  String name = "Orvanta_" + program_path.substr(slash + 1);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

}  // namespace Engine
