#pragma once
// The user's settings: texts under a group and a key, read from
// "sys/settings.xml" when the service is created and written back (into the
// writable folder, atomically) when it is deleted. A copy in the writable
// folder that the game cannot read (its mode, its owner, a folder or FIFO in
// its place) is logged once and told, and it is not written. One that no
// exit of the game wrote (larger than 1 MiB, whose settings would be written
// larger, or one that does not parse or holds no group) is a damaged one:
// logged, and the exit writes it anew. Either way the start reads what a
// start without the copy reads, the data folder's own file. A copy read as
// a whole keeps its own keys (a key it lacks or holds empty is no damage;
// the getters below say what it gives). The file written stays within
// 1 MiB. The file is read within that bound and never charged to the
// budget of what the game holds, so nothing else held refuses it.
//
// A getter returns whether the key was present before the call; callers put
// their default into `out` first. A missing key, or one whose text is empty
// (a number, Bool, colour or vector), leaves `out` unchanged and takes its
// text, so the file written at exit holds the values in effect. A text that
// cannot be read as the asked type leaves `out` unchanged too.
#include "core/singleton.h"
#include "core/types.h"
#include "settings/value_store.h"

class DXColor;
class Vector3;

namespace Engine {

class iSettings : public cSingleton<iSettings> {
 public:
  ~iSettings() override = default;

  virtual Bool getColor(const String& group, const String& key, DXColor& out) = 0;
  virtual Bool getWString(const String& group, const String& key, WString& out) = 0;
  virtual Bool getString(const String& group, const String& key, String& out) = 0;
  virtual Bool getVector3(const String& group, const String& key, Vector3& out) = 0;
  virtual Bool getFloat(const String& group, const String& key, Float& out) = 0;
  virtual Bool getULong(const String& group, const String& key, ULong& out) = 0;
  virtual Bool getLong(const String& group, const String& key, Long& out) = 0;
  virtual Bool getUInt(const String& group, const String& key, UInt& out) = 0;
  virtual Bool getInt(const String& group, const String& key, Int& out) = 0;
  virtual Bool getBool(const String& group, const String& key, Bool& out) = 0;

  virtual void setColor(const String& group, const String& key, const DXColor& value) = 0;
  virtual void setWString(const String& group, const String& key, const WString& value) = 0;
  virtual void setString(const String& group, const String& key, const String& value) = 0;
  virtual void setVector3(const String& group, const String& key, const Vector3& value) = 0;
  virtual void setFloat(const String& group, const String& key, Float value) = 0;
  virtual void setULong(const String& group, const String& key, ULong value) = 0;
  virtual void setLong(const String& group, const String& key, Long value) = 0;
  virtual void setUInt(const String& group, const String& key, UInt value) = 0;
  virtual void setInt(const String& group, const String& key, Int value) = 0;
  virtual void setBool(const String& group, const String& key, Bool value) = 0;
};

class cSettings : public iSettings {
 public:
  explicit cSettings(const String& file_name);
  // Writes the file; a failure is logged, never thrown.
  ~cSettings() override;

  Bool getColor(const String& group, const String& key, DXColor& out) override;
  Bool getWString(const String& group, const String& key, WString& out) override;
  Bool getString(const String& group, const String& key, String& out) override;
  Bool getVector3(const String& group, const String& key, Vector3& out) override;
  Bool getFloat(const String& group, const String& key, Float& out) override;
  Bool getULong(const String& group, const String& key, ULong& out) override;
  Bool getLong(const String& group, const String& key, Long& out) override;
  Bool getUInt(const String& group, const String& key, UInt& out) override;
  Bool getInt(const String& group, const String& key, Int& out) override;
  Bool getBool(const String& group, const String& key, Bool& out) override;

  void setColor(const String& group, const String& key, const DXColor& value) override;
  void setWString(const String& group, const String& key, const WString& value) override;
  void setString(const String& group, const String& key, const String& value) override;
  void setVector3(const String& group, const String& key, const Vector3& value) override;
  void setFloat(const String& group, const String& key, Float value) override;
  void setULong(const String& group, const String& key, ULong value) override;
  void setLong(const String& group, const String& key, Long value) override;
  void setUInt(const String& group, const String& key, UInt value) override;
  void setInt(const String& group, const String& key, Int value) override;
  void setBool(const String& group, const String& key, Bool value) override;

  // The whole file text as written at exit (without the byte-order mark):
  // within 1 MiB, the keys no caller used left out where needed; throws
  // when even the used ones pass it.
  WString buildText() const;
  // Writes the file now; throws on failure like the file manager, and
  // "'<path>' could not be read, so it is not written over" when the file
  // was found at the start but could not be read.
  void save() const;

  const String& getFileName() const { return m_file_name; }

 private:
  template <class T>
  Bool getValue(const String& group, const String& key, T& out);
  void store(const String& group, const String& key, const WString& text);

  cValueStore m_groups;
  // The keys a getter or setter used in this run, with their texts.
  cValueStore m_used;
  String m_file_name;
  // "'<path>'" of a file found but not read: it is not written in this run.
  String m_unread;
};

}  // namespace Engine
