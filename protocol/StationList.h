#pragma once

#include <QString>
#include <optional>
#include <vector>

// The stations a tool polls in turn over one port, as --da names them: one address, a list
// such as 1,5,17, or all (the stations a quick search finds).
struct StationList {
    std::vector<int> addresses;  // in the order given; empty with all until a search found some
    bool all = false;

    // "5", "1,5,17" (each 0 to 126, none twice) or "all"; nothing for anything else.
    static std::optional<StationList> Parse(const QString& text);
    // More than one station, or all: each gets topics and ids of its own.
    [[nodiscard]] bool Several() const { return all || addresses.size() > 1; }
};
