#pragma once

#include <QElapsedTimer>
#include <QSignalSpy>
#include <algorithm>

#include "BusThread.h"
#include "Line.h"
#include "SerialChannel.h"

// The bus thread over a line of the test's own (a scripted line, the in-process simulator):
// every port leads to it, and the port is open.
class LineBus {
public:
    explicit LineBus(Line& line) {
        bus.Channel().SetInProcessLine(&line);
        bus.Channel().OpenPort(1);
        bus.Start();
    }

    BusThread bus;
};

// Waits until every job asked so far has ended and its result has been handled where it went:
// a job asked last runs after all of them, and the results come back in order.
inline bool Settle(BusThread& bus, int timeoutMs = 10000) {
    QSignalSpy spy(&bus, &BusThread::ended);
    const int last = bus.SetSourceAddress(bus.State().sourceAddress);  // changes nothing
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        for (const QList<QVariant>& arguments : spy)
            if (arguments.at(0).toInt() == last) return true;
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) return false;
        spy.wait(static_cast<int>(std::max<qint64>(1, left)));
    }
}
