/*
 * Appends first, then drops the oldest once more than kMost are held.
 */
#include "HeldResults.h"

bool HeldResults::Keep(Result result) {
    results_.push_back(std::move(result));
    if (results_.size() <= kMost) return true;
    results_.pop_front();
    return false;
}
