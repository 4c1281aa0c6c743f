/*
 * Starts and stops the engine services on folders made fresh for each test. The constructor
 * empties the profile values, makes the root, data and writable folders and writes the constants
 * file. start() builds the file manager, resource manager and constants, and the settings and
 * sound services only when their flags are set. stop() deletes the engine profile and then resets
 * the services in the reverse order of their creation. restart() is stop, empty values, start, so
 * settings or sound a test started come back in the new run.
 */
#include "game_services.h"

#include "files/file_manager.h"
#include "logic/profile.h"
#include "logic/properties.h"
#include "resource/resourcemanager.h"
#include "settings/constants.h"
#include "settings/settings.h"
#include "sound/soundmanager.h"
#include "test_support.h"

namespace Harness {

cGameServices::cGameServices(const std::string& constants_groups) : m_constants_groups(constants_groups) {
  Engine::clearAllProperties();
  m_root = TestSupport::freshDir("root");
  TestSupport::freshDir("data");
  m_writable = TestSupport::freshDir("data/orvtest");
  // The test's groups go in as siblings of the "game" group; the name "orvtest" matches the
  // writable folder made above.
  writeData("sys/constants.xml",
            "<constants><game app_directory=\"orvtest\" profiles=\"profiles\"/>" + m_constants_groups + "</constants>");
}

cGameServices::~cGameServices() {
  stop();
  Engine::clearAllProperties();
}

void cGameServices::start() {
  Engine::cProfile::resetRun();
  // The root path is widened char by char into the wide string the file manager takes.
  m_files = std::make_unique<Engine::cFileManager>(std::wstring(m_root.begin(), m_root.end()), "pack", nullptr);
  m_resources = std::make_unique<Engine::cResourceManager>();
  m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
  // Only the services the test asked for are made, so a restart keeps the same set running.
  if (m_settings) m_settings_service = std::make_unique<Engine::cSettings>("sys/settings.xml");
  if (m_sound) m_sound_manager = std::make_unique<Engine::cSoundManager>();
}

void cGameServices::stop() {
  // The profile goes first, while every other service is still up.
  delete Engine::cProfile::instance();
  m_sound_manager.reset();
  m_settings_service.reset();
  m_constants.reset();
  m_resources.reset();
  m_files.reset();
}

void cGameServices::restart() {
  stop();
  Engine::clearAllProperties();
  start();
}

void cGameServices::startSettings() {
  m_settings = true;
  // A second call keeps the running service rather than making a new one.
  if (!m_settings_service) m_settings_service = std::make_unique<Engine::cSettings>("sys/settings.xml");
}

void cGameServices::stopSettings() {
  m_settings = false;
  m_settings_service.reset();
}

void cGameServices::startSound() {
  m_sound = true;
  if (!m_sound_manager) m_sound_manager = std::make_unique<Engine::cSoundManager>();
}

void cGameServices::stopSound() {
  m_sound = false;
  m_sound_manager.reset();
}

void cGameServices::writeData(const std::string& name, const std::string& bytes) const {
  TestSupport::writeFile(dataPath(name), bytes);
}

void cGameServices::writeWritable(const std::string& name, const std::string& bytes) const {
  TestSupport::writeFile(writablePath(name), bytes);
}

std::string cGameServices::readWritable(const std::string& name) const {
  return TestSupport::readFile(writablePath(name));
}

bool cGameServices::hasWritable(const std::string& name) const { return TestSupport::fileExists(writablePath(name)); }

}  // namespace Harness
