#pragma once

// Who has the line next in the bridge: a station's reading, a command, the hourly search. Readings
// take turns with the rest: a command or a search step runs when no reading is due, or after each
// reading, so that stations read back to back never starve them; commands go before the search.
// A refresh asked for makes its station's reading due.
class TurnTaking {
public:
    enum class Turn {
        Reading,      // the station due longest
        Command,      // the oldest command waiting
        StartSearch,  // the hourly search begins, with its first address
        SearchStep,   // the search's next address
        Wait,         // nothing for the line: the broker's traffic until the next reading is due
    };
    struct State {
        bool stationDue = false;
        bool commandWaiting = false;
        bool searching = false;  // a search is under way, addresses still to probe
        bool searchDue = false;  // it is time for the hourly search (stations searched for)
    };

    // previous: the turn taken last (Wait before the first).
    [[nodiscard]] static Turn Next(const State& state, Turn previous);
};
