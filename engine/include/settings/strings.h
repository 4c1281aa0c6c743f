#pragma once
// The string table: translates the texts the game shows, looked up by their
// whole source text in "sys/strings.xml". With the constant game/DumpStrings
// on, texts without an entry come back marked with "!!!!!!!" and are written
// to "strdubp.xml" at shut-down, in the table's own format.
#include <map>
#include <set>

#include "core/singleton.h"
#include "core/types.h"

namespace Engine {

class iStringManager : public cSingleton<iStringManager> {
 public:
  ~iStringManager() override = default;

  // The translation, or the text itself. The reference returned for a text
  // without an entry is overwritten by the next such call: copy it to keep it.
  virtual const WString& translate(const WString& text) = 0;
  virtual Bool isDumpStrings() = 0;
  virtual void setDumpStrings(Bool dump) = 0;
};

class cStringManager : public iStringManager {
 public:
  cStringManager();
  // Writes "strdubp.xml" when dumping is on; a failure is logged, never thrown.
  ~cStringManager() override;

  const WString& translate(const WString& text) override;
  Bool isDumpStrings() override { return m_dump_strings; }
  void setDumpStrings(Bool dump) override { m_dump_strings = dump; }

  // The dump file's whole text, every recorded text escaped.
  WString buildDumpText() const;

 private:
  std::map<WString, WString> m_translations;
  std::set<WString> m_untranslated;
  Bool m_dump_strings = false;
};

}  // namespace Engine
