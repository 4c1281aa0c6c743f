#pragma once
// Names below an open folder, reached without ever leaving it: no part of a
// name is followed as a link, a ".." part is refused (EXDEV), an absolute
// name is read below the folder (its leading '/' dropped, as empty and "."
// parts are), and the call acts on the last part within the folder that
// holds it, so a folder of the name replaced by a link to elsewhere fails
// the call (ELOOP) instead of carrying it there. Each call returns what its
// system call returns, errno set on failure.
#include <sys/stat.h>
#include <sys/types.h>

#include "core/types.h"

namespace Engine {

// How the folders of a name are resolved: by the kernel (openat2 with
// RESOLVE_BENEATH and RESOLVE_NO_SYMLINKS), or one folder at a time with
// O_NOFOLLOW where the kernel lacks that call. Both refuse the same names.
enum class eBeneathWalk { Kernel, OneFolderAtATime };
// The form in use: the kernel's until it reports that it lacks the call;
// tests set the other to check the fallback.
eBeneathWalk beneathWalk();
void setBeneathWalk(eBeneathWalk walk);

// openat; `name` empty or "." opens the folder itself. O_NOFOLLOW is added.
Int openBeneath(Int folder, const String& name, Int flags, mode_t mode = 0);
// fstatat of the name itself (a link is not followed).
Int statBeneath(Int folder, const String& name, struct stat& info);
Int unlinkBeneath(Int folder, const String& name, Int flags);
Int mkdirBeneath(Int folder, const String& name, mode_t mode);
Int renameBeneath(Int folder, const String& from, const String& to);
// The first folder of the name, from the top, that is not a folder (a link,
// a file): what keeps a call from reaching the name; empty when none does.
String blockedFolderBeneath(Int folder, const String& name);

}  // namespace Engine
