#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

struct WritableSetting;

// The commands checked and waiting for the line, oldest first, at most one per station and
// setting: a newer command for a setting takes the place of the one waiting, which is answered
// as superseded. Each command the queue gives up is answered through the function it was given.
class CommandQueue {
public:
    struct Command {
        int address = 0;
        QString key;
        QByteArray payload;
        const WritableSetting* setting = nullptr;
        float value = 0;
    };
    // A command given up, with the result word and the message it is answered by.
    using Answer = std::function<void(const Command& command, const QString& result, const QString& message)>;
    // The result word of a command a newer one took the place of.
    static inline const QString kSuperseded = QStringLiteral("superseded");

    explicit CommandQueue(Answer answer) : answer_(std::move(answer)) {}

    // Last in the queue, or in the place of the one waiting for the same setting.
    void Add(Command command);
    // The oldest command, taken out of the queue; none when it is empty.
    std::optional<Command> Take();
    [[nodiscard]] bool Empty() const { return commands_.empty(); }
    // Every command still waiting is answered as not executed; none waits afterwards.
    void DropAll();

private:
    std::deque<Command> commands_;
    Answer answer_;
};
