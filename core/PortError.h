#pragma once

#include <QString>
#include <stdexcept>

// A failure to open or configure the serial port. Carries the Czech text shown to the user.
class PortError : public std::runtime_error {
public:
    explicit PortError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    [[nodiscard]] const QString& text() const { return text_; }

private:
    QString text_;
};
