// The value files of the settings, the constants and the profile store from
// untrusted bytes: the text before the first zero byte is the file, the
// bytes after it a raw text stored as a String and as a WString value. Each
// store reads the file, takes the raw values, and saves; the settings' next
// start reads the width the run used (a damaged file gives the shipped
// one); the saves must
// settle one reload later (the second and third give the same bytes): the
// first reload may still drop what a hostile file brought in (a section
// name XML cannot read back) or cut a profile value to the engine's
// 255-byte text length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "logic/profile.h"
#include "logic/properties.h"
#include "memory_files.h"
#include "settings/constants.h"
#include "settings/settings.h"
#include "xml/xml.h"

namespace {

WString unitsOf(const std::string& bytes) {
  WString units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    units += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  return units;
}

// The width a start reads: the file's, the shipped file's where the file is
// damaged, else the caller's.
Int widthRead(const String& name) {
  Engine::cSettings settings(name);
  Int width = 7;
  settings.getInt("graphics", "width", width);
  return width;
}

void checkSettings(FuzzSupport::cMemoryFileManager& files, const std::string& raw) {
  const String name = "sys/settings.xml";
  Int width = 7;
  {
    Engine::cSettings settings(name);
    settings.getInt("graphics", "width", width);
    settings.setString("raw", "narrow", raw);
    settings.setWString("raw", "wide", unitsOf(raw));
  }
  // What a save wrote, the next start reads: within the reader's bound, and
  // giving the values the run used.
  if (files.files[name].size() > (1u << 20) || widthRead(name) != width) std::abort();
  const std::string settled = files.files[name];
  { Engine::cSettings again(name); }
  if (files.files[name] != settled) std::abort();
}

void checkConstants() {
  Engine::cConstants constants("sys/settings.xml");
  Int number = 0;
  Bool flag = false;
  WString text;
  constants.getInt("graphics", "width", number, 7);
  constants.getBool("graphics", "fullscreen", flag, true);
  constants.getWString("raw", "wide", text);
}

void checkProfile(FuzzSupport::cMemoryFileManager& files, const std::string& raw) {
  const String name = "00000001.xml";
  {
    Engine::cProfile profile("fuzz");
    Engine::setProperty<Engine::ePropertyType::String>("raw", raw);
    Engine::setProperty<Engine::ePropertyType::WString>("raw", unitsOf(raw));
    profile.save();
  }
  { Engine::cProfile reread("fuzz"); }
  const std::string settled = files.files[name];
  { Engine::cProfile again("fuzz"); }
  if (files.files[name] != settled) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = input.find('\0');
  const std::string file = input.substr(0, zero);
  const std::string raw = zero == std::string::npos ? std::string() : input.substr(zero + 1);

  FuzzSupport::cMemoryFileManager files;
  files.files["sys/settings.xml"] = file;
  files.shipped["sys/settings.xml"] = "<main><graphics width=\"1024\" height=\"768\" /></main>";
  checkSettings(files, raw);
  checkConstants();
  files.files["profiles.xml"] = "<Profiles NextID=\"2\"><Profile Name=\"fuzz\" ID=\"1\" /></Profiles>";
  files.files["00000001.xml"] = file;
  checkProfile(files, raw);
  return 0;
}
