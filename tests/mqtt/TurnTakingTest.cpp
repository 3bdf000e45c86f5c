#include <gtest/gtest.h>

#include "TurnTaking.h"

namespace {
using Turn = TurnTaking::Turn;

const char* Name(Turn turn) {
    switch (turn) {
        case Turn::Reading:
            return "reading";
        case Turn::Command:
            return "command";
        case Turn::StartSearch:
            return "start search";
        case Turn::SearchStep:
            return "search step";
        case Turn::Wait:
            return "wait";
    }
    return "?";
}
}  // namespace

TEST(TurnTakingTest, readingsTakeTurnsWithCommandsAndTheSearch) {
    const struct {
        bool due, command, searching, searchDue;
        Turn previous;
        Turn next;
    } cases[] = {
        // Nothing asks for the line.
        {false, false, false, false, Turn::Wait, Turn::Wait},
        {false, false, false, false, Turn::Reading, Turn::Wait},
        // A reading due with nothing else waiting: readings back to back.
        {true, false, false, false, Turn::Wait, Turn::Reading},
        {true, false, false, false, Turn::Reading, Turn::Reading},
        // A reading due goes first, then a command or a search step has its turn.
        {true, true, false, false, Turn::Wait, Turn::Reading},
        {true, true, false, false, Turn::Command, Turn::Reading},
        {true, true, false, false, Turn::Reading, Turn::Command},
        {true, false, true, false, Turn::SearchStep, Turn::Reading},
        {true, false, true, false, Turn::Reading, Turn::SearchStep},
        {true, false, true, false, Turn::StartSearch, Turn::Reading},
        // Commands go before the search.
        {false, true, true, false, Turn::SearchStep, Turn::Command},
        {true, true, true, false, Turn::Reading, Turn::Command},
        {false, true, false, true, Turn::Wait, Turn::Command},
        // No reading due: commands one after another, then the search.
        {false, true, false, false, Turn::Command, Turn::Command},
        {false, false, true, false, Turn::SearchStep, Turn::SearchStep},
        {false, false, false, true, Turn::Wait, Turn::StartSearch},
        {false, false, false, true, Turn::Command, Turn::StartSearch},
        // A search under way goes on; its being due again starts none.
        {false, false, true, true, Turn::SearchStep, Turn::SearchStep},
        // A search that is only due holds no reading back, after a reading neither.
        {true, false, false, true, Turn::Reading, Turn::Reading},
        {true, false, false, true, Turn::Wait, Turn::Reading},
    };
    for (const auto& c : cases) {
        TurnTaking::State state;
        state.stationDue = c.due;
        state.commandWaiting = c.command;
        state.searching = c.searching;
        state.searchDue = c.searchDue;
        EXPECT_STREQ(Name(TurnTaking::Next(state, c.previous)), Name(c.next))
            << "due " << c.due << ", command " << c.command << ", searching " << c.searching
            << ", search due " << c.searchDue << ", after " << Name(c.previous);
    }
}
