#pragma once
// Small helpers shared by the tests.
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
bool fileExists(const std::string& path);

}  // namespace TestSupport
