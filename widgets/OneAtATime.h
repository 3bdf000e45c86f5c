#pragma once

#include <QDialog>
#include <QPointer>
#include <deque>

// Message boxes and dialogs shown one at a time, in the order they were raised: one raised while
// another stands open (a modal box runs the event loop, so timers and the bus thread's replies go
// on) waits until it and those before it are closed, whether it only tells or asks, so two are
// never on screen at once.
class OneAtATime {
public:
    // A box that only tells; the queue owns it. With none standing or waiting it is shown at once
    // and the call returns when it is closed; else it comes in its turn and the call returns now.
    void Tell(QDialog* box);
    // A dialog that asks: shown in its turn, the event loop running while it waits; returns its
    // result once it is answered.
    int Ask(QDialog& dialog);
    // One stands open, or waits.
    [[nodiscard]] bool Open() const { return standing_ || !waiting_.empty(); }
    // The boxes still waiting, taken from the queue; the caller owns them.
    std::deque<QPointer<QDialog>> TakeWaiting();

private:
    // Puts it on screen as the one standing; the next comes when it is closed.
    void Stand(QDialog* dialog);
    void Next();

    // Known by its object alone: it is still compared while it is destroyed, when it is no
    // dialog any more.
    QPointer<QObject> standing_;
    std::deque<QPointer<QDialog>> waiting_;
};
