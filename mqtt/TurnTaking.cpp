/*
 * Picks the next turn from what is waiting: a due reading wins unless the last turn was a reading
 * and others wait.
 */
#include "TurnTaking.h"

TurnTaking::Turn TurnTaking::Next(const State& state, Turn previous) {
    const bool othersWait = state.commandWaiting || state.searching;
    if (state.stationDue && !(previous == Turn::Reading && othersWait)) return Turn::Reading;
    if (state.commandWaiting) return Turn::Command;
    if (state.searching) return Turn::SearchStep;
    if (state.searchDue) return Turn::StartSearch;
    return Turn::Wait;
}
