/*
 * Keeps waiting commands in arrival order and sees that each one superseded or dropped is
 * answered.
 */
#include "CommandQueue.h"

#include <utility>

void CommandQueue::Add(Command command) {
    for (Command& waiting : commands_) {
        // The same key at another station is a different setting, so both must match.
        if (waiting.key != command.key || waiting.address != command.address) continue;
        // Answered before the overwrite, while the entry still holds the old command.
        answer_(waiting, kSuperseded,
                QStringLiteral("a newer command for the setting came before this one was carried out"));
        waiting = std::move(command);
        return;
    }
    commands_.push_back(std::move(command));
}

std::optional<CommandQueue::Command> CommandQueue::Take() {
    if (commands_.empty()) return std::nullopt;
    Command oldest = std::move(commands_.front());
    commands_.pop_front();
    return oldest;
}

void CommandQueue::DropAll() {
    // Emptied before the answers go out, so a callback already sees an empty queue.
    const std::deque<Command> dropped = std::exchange(commands_, {});
    for (const Command& command : dropped)
        answer_(command, QStringLiteral("not executed"),
                QStringLiteral("the bridge stopped before carrying it out"));
}
