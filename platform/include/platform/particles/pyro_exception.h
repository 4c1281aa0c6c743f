#pragma once
// The particle kit's errors. Every failure to load or prepare an effect is a
// CPyroException whose text says what went wrong; the game catches them per
// effect and names the file itself.
#include <stdexcept>
#include <string>

namespace PyroParticles {

class CPyroException : public std::runtime_error {
 public:
  explicit CPyroException(const std::string& message) : std::runtime_error(message) {}
  const char* GetExceptionMessage() const { return what(); }
};

namespace PyroGraphics {

// A device call that failed; the device's own result code is kept.
class CPyroGraphicsException : public CPyroException {
 public:
  CPyroGraphicsException(const std::string& message, int code) : CPyroException(message), m_code(code) {}
  int GetErrorCode() const { return m_code; }

 private:
  int m_code;
};

}  // namespace PyroGraphics
}  // namespace PyroParticles
