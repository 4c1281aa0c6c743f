#pragma once
// Fixtures of the sound tests: wave bytes built by hand, files served from
// memory, and a scripted audio device whose voices the test ends at will.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "files/file_manager.h"
#include "sound/audiosystem.h"

namespace SoundTest {

// Little-endian helpers for building RIFF files.
std::string u16(unsigned value);
std::string u32(std::uint32_t value);
std::string chunk(const std::string& tag, const std::string& body);
// A fmt body of `size` bytes (16 or more) for PCM of this format.
std::string fmtBody(unsigned channels, std::uint32_t rate, unsigned bits, unsigned size = 16);
// "RIFF" <size> "WAVE" followed by the chunks.
std::string riff(const std::string& chunks);
// A canonical PCM file with `samples` bytes of data.
std::string wave(unsigned channels, std::uint32_t rate, unsigned bits, const std::string& samples);
// `frames` 16-bit mono frames of a square wave at 22,050 Hz.
std::string toneWave(unsigned frames);

// An open file over bytes held in memory.
class cMemoryFile : public Engine::iFile {
 public:
  explicit cMemoryFile(std::string bytes) : m_bytes(std::move(bytes)) {}
  LongLong getSize() override { return LongLong(m_bytes.size()); }
  LongLong seek(LongLong offset, Int origin) override;
  Int read(void* buffer, Int size) override;
  Int write(const void*, Int) override { return 0; }
  void close() override {}

 private:
  std::string m_bytes;
  Int m_position = 0;
};

// A file manager serving named byte strings; unknown names give null.
class cMemoryFileManager : public Engine::iFileManager {
 public:
  std::map<std::string, std::string> files;
  int opened = 0;

  const WString& getDataFolder() const override { return m_folder; }
  const WString& getWritableFolder() const override { return m_folder; }
  Bool realFileExists(const WString&) override { return false; }
  void findFiles(const WString&, Engine::WFileList&, Bool) override {}
  void moveFile(const WString&, const WString&) override {}
  Engine::iFile* openFile(const String& name) override;
  Engine::iFile* createFile(const String&, Bool) override { return nullptr; }
  Bool deleteFile(const String&) override { return false; }
  Bool fileExists(const String& name) override { return files.count(name) != 0; }
  Bool realFileExists(const String&) override { return false; }
  Bool isWritableFile(const String&) override { return false; }
  void listFiles(const String&, Engine::FileList&, Bool) override {}
  void listWritableFiles(const String&, Engine::FileList&) override {}
  void moveFile(const String&, const String&) override {}
  Int saveFile(const String&, const void*, UInt) override { return 0; }

 private:
  WString m_folder;
};

// Sends the engine's log lines to stderr (must run before the first line is
// logged) so a test can capture them.
void logToStderr();

// A scripted device. Voices start in the initial state; `end` makes one
// stop as if it had played to its end.
struct FakeBuffer;
struct FakeSource : Engine::iAudioSource {
  enum State { Initial, Playing, Paused, Stopped };
  State state = Initial;
  Engine::iAudioBuffer* buffer = nullptr;
  Bool looping = false;
  Float gain = 1.0f;
  Float pitch = 1.0f;
  int buffer_sets = 0;
  int plays = 0;

  FakeSource();
  ~FakeSource() override;
  void setBuffer(Engine::iAudioBuffer* b) override {
    buffer = b;
    ++buffer_sets;
  }
  void detachBuffer() override { buffer = nullptr; }
  Bool hasBuffer() override { return buffer != nullptr; }
  void play() override {
    state = Playing;
    ++plays;
  }
  void pause() override {
    if (state == Playing) state = Paused;
  }
  void stop() override { state = Stopped; }
  void setLooping(Bool loop) override { looping = loop; }
  Bool isLooping() override { return looping; }
  void setVolume(Float g) override { gain = g; }
  Float getVolume() override { return gain; }
  void setPitch(Float p) override { pitch = p; }
  Float getPitch() override { return pitch; }
  Bool isPlaying() override { return state == Playing; }
  Bool isPaused() override { return state == Paused; }
  void end() { state = Stopped; }
};

struct FakeBuffer : Engine::iAudioBuffer {
  Int frequency = 0, bits = 0, channels = 0, size = -1;
  Bool create(Int f, Int b, Int c, Int) override {
    frequency = f;
    bits = b;
    channels = c;
    return true;
  }
  Bool upload(const void*, Int s) override {
    size = s;
    return true;
  }
};

struct FakeDevice : Engine::iAudioDevice {
  Bool init() override { return true; }
  void shutdown() override {}
  Engine::iAudioSource* createSource() override;
  Engine::iAudioBuffer* createBuffer() override { return new FakeBuffer(); }
  void suspend() override {}
  void resume() override {}
};

// Every fake voice alive, in creation order.
std::vector<FakeSource*>& fakeSources();
// How many more voices the fake device gives (default: unlimited).
extern int g_fake_source_limit;
Engine::iAudioDevice* makeFakeDevice();

}  // namespace SoundTest
