#pragma once
// The read-only tuning values of the engine and the game, read once from
// "sys/constants.xml" and asked for by group and key. Nothing is written back.
//
// Every getter returns whether the key was present before the call. The
// getters without a default leave `out` unchanged and add the key with an
// empty text when it is missing; the getters with a default store the
// default's text under a missing key and read `out` back from that text.
#include "core/singleton.h"
#include "core/types.h"
#include "settings/value_store.h"

class DXColor;
class Vector3;

namespace Engine {

class iConstants : public cSingleton<iConstants> {
 public:
  ~iConstants() override = default;

  virtual Bool getWString(const String& group, const String& key, WString& out) = 0;
  virtual Bool getString(const String& group, const String& key, String& out) = 0;
  virtual Bool getVector3(const String& group, const String& key, Vector3& out) = 0;
  virtual Bool getColor(const String& group, const String& key, DXColor& out) = 0;
  virtual Bool getFloat(const String& group, const String& key, Float& out, Float default_value) = 0;
  virtual Bool getULong(const String& group, const String& key, ULong& out, ULong default_value) = 0;
  virtual Bool getLong(const String& group, const String& key, Long& out, Long default_value) = 0;
  virtual Bool getUInt(const String& group, const String& key, UInt& out, UInt default_value) = 0;
  virtual Bool getInt(const String& group, const String& key, Int& out, Int default_value) = 0;
  virtual Bool getBool(const String& group, const String& key, Bool& out, Bool default_value) = 0;
};

class cConstants : public iConstants {
 public:
  // Loads the named XML document through the resource manager (an absent or
  // broken file gives an empty store) and drops the document afterwards. A
  // copy in the writable folder that does not parse is ignored with a logged
  // error, and the shipped file is read instead.
  explicit cConstants(const String& file_name);
  ~cConstants() override;

  Bool getWString(const String& group, const String& key, WString& out) override;
  Bool getString(const String& group, const String& key, String& out) override;
  Bool getVector3(const String& group, const String& key, Vector3& out) override;
  Bool getColor(const String& group, const String& key, DXColor& out) override;
  Bool getFloat(const String& group, const String& key, Float& out, Float default_value) override;
  Bool getULong(const String& group, const String& key, ULong& out, ULong default_value) override;
  Bool getLong(const String& group, const String& key, Long& out, Long default_value) override;
  Bool getUInt(const String& group, const String& key, UInt& out, UInt default_value) override;
  Bool getInt(const String& group, const String& key, Int& out, Int default_value) override;
  Bool getBool(const String& group, const String& key, Bool& out, Bool default_value) override;

  const String& getFileName() const { return m_file_name; }

 private:
  template <class T>
  Bool getWithDefault(const String& group, const String& key, T& out, T default_value);

  cValueStore m_groups;
  String m_file_name;
};

}  // namespace Engine
