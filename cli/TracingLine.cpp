/*
 * Wraps another line: each transfer is done by the inner one first, then printed with its outcome,
 * and the inner result goes back to the caller unchanged.
 */
#include "TracingLine.h"

#include <QByteArray>
#include <cstdio>

// The inner line is held by reference and must outlive this object.
TracingLine::TracingLine(Line& inner) : inner_(inner) { clock_.start(); }

int TracingLine::ReadPort(std::uint8_t* buffer, int count, std::uint32_t& bytesRead) {
    const int result = inner_.ReadPort(buffer, count, bytesRead);
    Print("<-", buffer, bytesRead, result);
    return result;
}

int TracingLine::WritePort(const std::uint8_t* buffer, int count, std::uint32_t& bytesWritten) {
    const int result = inner_.WritePort(buffer, count, bytesWritten);
    // Prints the bytes asked for, not the number reported in bytesWritten.
    Print("->", buffer, static_cast<std::uint32_t>(count), result);
    return result;
}

void TracingLine::Print(const char* direction, const std::uint8_t* bytes, std::uint32_t count, int result) const {
    const QByteArray hex =
        QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(count)).toHex(' ').toUpper();
    std::fprintf(stderr, "%10.3f %s %s%s\n", clock_.nsecsElapsed() / 1e9, direction, hex.constData(),
                 result ? "" : " (failed)");
}
