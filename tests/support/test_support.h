#pragma once
// Small helpers shared by the tests.
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

// A fresh empty folder below the test's own home (ORV_TEST_HOME), removed
// and re-created on each call with the same name.
std::string freshDir(const std::string& name);

std::string sourceDir();   // the repository root
std::string binDir();      // where the program and bin/data live

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
// A file of `size` zero bytes that takes no room on the disk: a hole, for
// sizes no test could write.
void writeSparseFile(const std::string& path, std::uint64_t size);
bool fileExists(const std::string& path);

// Makes every save of the file fail, as a full disk or a folder made
// read-only does, for root too: a folder takes the name of the temporary
// file the atomic replace writes first (".<name>.tmp" beside the file),
// which no one can open as a file. unblockSave removes it again.
void blockSave(const std::string& path);
void unblockSave(const std::string& path);

}  // namespace TestSupport
