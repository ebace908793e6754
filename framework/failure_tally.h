#pragma once
// Work that goes on past what fails (a drop told to, an undo) tells the user once, at the end:
// the first failure's message and how many of all there were.
#include <cstddef>
#include <string>

#include "base/exceptions.h"

// Some of the objects of a piece of work failed; the work went on with the others.
class EFailuresError : public Exception {
    using Exception::Exception;
};

class TFailureTally {
  public:
    void Add(const std::string& message) {
        if (count_++ == 0)
            first_ = message;
    }
    std::size_t Count() const { return count_; }

    // Raises EFailuresError when anything failed: the first failure's message, then
    // "全 <total> 個のうち <count> 個<what>" and ending (" (残りは中止しました)" for work the user
    // stopped half way).
    void RaiseIfAny(std::size_t total, const std::string& what,
                    const std::string& ending = "") const;

  private:
    std::size_t count_ = 0;
    std::string first_;
};
