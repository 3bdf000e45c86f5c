#pragma once

#include <QElapsedTimer>

#include "Line.h"

// Passes every read and write through to another line and prints the bytes in hex, with the
// time since start, on stderr.
class TracingLine : public Line {
public:
    explicit TracingLine(Line& inner);

    int ReadPort(std::uint8_t* buffer, int count, std::uint32_t& bytesRead) override;
    int WritePort(const std::uint8_t* buffer, int count, std::uint32_t& bytesWritten) override;

private:
    void Print(const char* direction, const std::uint8_t* bytes, std::uint32_t count, int result) const;

    Line& inner_;
    QElapsedTimer clock_;
};
