#pragma once
// What a failed save of the file manager throws: its "Can't write file ..."
// text, and why the save failed as far as the system told, so that the
// player can be given the remedy that fits.
#include "core/cstring.h"
#include "core/types.h"

namespace Engine {

enum class eSaveFault {
  Other,         // an I/O error, or a cause the system did not tell
  NoSpace,       // the disk, or the user's quota, is full
  NotPermitted,  // the folder may not be written: its mode, another owner, a read-only disk
  Blocked,       // something other than a file lies at the file's name or its temporary's
  TooLarge,      // the text would pass the bound of what its reader takes: no later save fits it either
};

class cSaveError : public cString<String> {
 public:
  cSaveError(const String& text, eSaveFault fault, const String& blocker = String())
      : cString<String>(text), m_fault(fault), m_blocker(blocker) {}

  eSaveFault fault() const { return m_fault; }
  // The path of what lies in the way, for Blocked.
  const String& blocker() const { return m_blocker; }

 private:
  eSaveFault m_fault;
  String m_blocker;
};

// The fault that a failed create, write, flush or rename's error number
// (errno) gives.
eSaveFault saveFaultOf(Int error);

}  // namespace Engine
