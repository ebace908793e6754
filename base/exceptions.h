#pragma once
// The error objects every layer above the raw system calls raises. A message is UTF-8 text,
// shown to the user as it stands (after the display's full-stop rule).
#include <cstdint>
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A file operation failed; the system's error code travels with the message, so that a caller
// that shows only the system's words (a verification line) can find them.
class EFileError : public Exception {
  public:
    explicit EFileError(const std::string& message, std::uint32_t systemCode = 0)
        : Exception(message), systemCode_(systemCode) {}
    // A Windows error code, or 0 when there is none.
    std::uint32_t SystemCode() const { return systemCode_; }

  private:
    std::uint32_t systemCode_;
};

// A file could not be opened by name.
class EFOpenError : public EFileError {
    using EFileError::EFileError;
};

// A stream could not deliver the bytes it should have.
class EReadError : public EFileError {
    using EFileError::EFileError;
};

// The user stopped the work. Nothing went wrong, so the error display shows nothing.
class EAbort : public Exception {
  public:
    EAbort() : Exception("中止しました") {}
};
