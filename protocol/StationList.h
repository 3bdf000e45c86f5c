#pragma once

#include <QString>
#include <optional>
#include <vector>

// The stations polled in turn over one port: as --da names them, one address, a list such as
// 1,5,17, or all (the stations a quick search finds); as the stations window takes them, the
// addresses typed.
struct StationList {
    std::vector<int> addresses;  // in the order given; empty with all until a search found some
    bool all = false;

    enum class Form {
        Option,  // "5", "1,5,17" (one comma between, no sign, none twice) or "all"
        Typed,   // commas, semicolons or white space between, any number; one typed twice is taken once
    };
    // Each address 0 to 126; nothing for anything else, and then wrong, when given, is the first
    // part that is no address of the list.
    static std::optional<StationList> Parse(const QString& text, Form form = Form::Option,
                                            QString* wrong = nullptr);
    // More than one station, or all: each gets topics and ids of its own.
    [[nodiscard]] bool Several() const { return all || addresses.size() > 1; }
};
