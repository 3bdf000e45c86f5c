#pragma once

#include <QString>
#include <exception>

#include "Dialogs.h"
#include "PortError.h"

// The text the exception display shows: a full stop is added when the text ends in a
// character that sorts after ".", such as a letter or a digit.
QString ExceptionMessage(const QString& text);

// Runs a handler; an exception it raises ends the handler and goes to the exception display,
// and the program goes on.
template <typename Handler>
void RunGuarded(Dialogs& dialogs, Handler&& handler) {
    try {
        handler();
    } catch (const PortError& e) {
        dialogs.ShowException(e.text());
    } catch (const std::exception& e) {
        dialogs.ShowException(QString::fromLocal8Bit(e.what()));
    }
}
