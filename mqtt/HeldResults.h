#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <deque>
#include <utility>

// The results of commands carried out while the broker is away, kept for it in the order they
// came: at most kMost, the oldest given up first, so that a long outage cannot grow the bridge.
class HeldResults {
public:
    static constexpr std::size_t kMost = 100;

    struct Result {
        QString topic;
        QByteArray payload;
    };

    // False when the oldest result had to go to make room for this one.
    bool Keep(Result result);
    // Every result kept, oldest first; none is kept afterwards.
    std::deque<Result> Take() { return std::exchange(results_, {}); }
    [[nodiscard]] std::size_t Size() const { return results_.size(); }

private:
    std::deque<Result> results_;
};
