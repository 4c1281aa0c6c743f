#pragma once
// The engine services a game class needs, without a window: a data folder
// and a private writable folder of the test's own, with the file manager,
// the resource manager and the constants (app folder "orvtest", profile
// folder "profiles") on them; the settings, the input service and the sound
// manager when asked for. Deleting it stops the services, deletes the
// engine profile and empties the profile values, so the next test starts
// clean.
#include <memory>
#include <string>

namespace Engine {
class cConstants;
class cFileManager;
class cResourceManager;
class cSettings;
class cSoundManager;
}  // namespace Engine

namespace Harness {

class cGameServices {
 public:
  // Fresh folders; `constants_groups` are added to the constants' root
  // element (the "game" group is there already). The services start with
  // start(), after the test has laid out its data files: the file manager
  // indexes the folders once, when it starts.
  explicit cGameServices(const std::string& constants_groups = "");
  ~cGameServices();
  cGameServices(const cGameServices&) = delete;
  cGameServices& operator=(const cGameServices&) = delete;

  void start();
  // A new run on the same folders: the engine profile is deleted (which
  // writes it, as at the end of a run), the values emptied, and every
  // service made anew; the profile store holds nothing of the run before.
  void restart();

  // The settings service on "sys/settings.xml" (written when it is deleted).
  void startSettings();
  void stopSettings();
  // The sound manager on the device the test installed (see cScriptedAudio).
  void startSound();
  void stopSound();

  // Files below the data folder and the writable folder.
  void writeData(const std::string& name, const std::string& bytes) const;
  void writeWritable(const std::string& name, const std::string& bytes) const;
  std::string readWritable(const std::string& name) const;
  bool hasWritable(const std::string& name) const;
  std::string writablePath(const std::string& name) const { return m_writable + name; }
  std::string dataPath(const std::string& name) const { return m_root + "data/" + name; }

 private:
  void stop();

  std::string m_constants_groups;
  std::string m_root;
  std::string m_writable;
  bool m_settings = false;
  bool m_sound = false;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cResourceManager> m_resources;
  std::unique_ptr<Engine::cConstants> m_constants;
  std::unique_ptr<Engine::cSettings> m_settings_service;
  std::unique_ptr<Engine::cSoundManager> m_sound_manager;
};

}  // namespace Harness
