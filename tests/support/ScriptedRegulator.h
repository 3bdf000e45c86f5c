#pragma once

#include <QByteArray>
#include <QMap>
#include <cstdint>

#include "TableCodec.h"
#include "TestFrames.h"

// A regulator behind a scripted line, for ScriptedLine::respond: it keeps what it is sent and
// answers reads with it, at its bus address. Its faults: a table whose writes it refuses, one
// whose writes it acknowledges and forgets, one whose reads it leaves unanswered, and a new
// bus address it acknowledges without moving (and stores all the same, or not), and writes it
// takes with an acknowledgement one byte short or none at all.
class ScriptedRegulator {
public:
    int address = 0;
    int refuseTable = -1;
    int forgetTable = -1;
    int silentReadTable = -1;
    bool keepAddress = false;
    bool storeKeptAddress = false;  // with keepAddress: table 7 holds the new address
    bool shortAck = false;          // acknowledgements lose the byte before their end
    bool noAck = false;             // writes are taken without an acknowledgement
    int writesSeen = 0;
    QMap<int, QByteArray> tables;  // payloads; a table never written reads as zeros

    QByteArray Answer(const QByteArray& frame) {
        if (frame.size() < 11 || std::uint8_t(frame.at(0)) != 0x68) return {};
        if (std::uint8_t(frame.at(4)) != address) return {};
        const auto master = std::uint8_t(frame.at(5));
        const auto me = std::uint8_t(address);
        const int command = std::uint8_t(frame.at(7));
        const int table = std::uint8_t(frame.at(8));
        if (table >= kTableCount) return {};
        const int size = TableSizes[static_cast<std::size_t>(table)];
        if (command == 1) {
            if (table == silentReadTable) return {};
            return Sd2(master, me, 0x08, tables.value(table, QByteArray(size, 0)));
        }
        if (command != 2) return {};
        ++writesSeen;
        if (table == refuseTable) return Ack(master, me, 0x02);
        if (table != forgetTable) tables[table] = frame.mid(11, size);
        // The acknowledgement leaves from the old address; the new one holds from the next request.
        if (table == 7 && table != forgetTable && !keepAddress) address = std::uint8_t(frame.at(11));
        if (keepAddress && !storeKeptAddress && table == 7) tables[7][0] = char(me);
        if (noAck) return {};
        QByteArray ack = Ack(master, me, 0x00);
        if (shortAck) ack.remove(4, 1);
        return ack;
    }
};
