/*
 * Turns the tally into one error: nothing when none was added, else the first message and the
 * counts.
 */
#include "framework/failure_tally.h"

void TFailureTally::RaiseIfAny(std::size_t total, const std::string& what,
                               const std::string& ending) const {
    if (count_ == 0)
        return;
    throw EFailuresError(first_ + "\n全 " + std::to_string(total) + " 個のうち " +
                         std::to_string(count_) + " 個" + what + ending);
}
