/*
 * Carries the messages of a tool with no windows to stderr, so stdout stays free for other output,
 * and answers a question at once from its set of buttons, without waiting for input.
 */
#include "ConsoleDialogs.h"

#include <cstdio>

MsgAnswer ConsoleDialogs::MessageBox(const QString& text, const QString& caption, MsgIcon,
                                     MsgButtons buttons) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    switch (buttons) {
        case MsgButtons::Ok:
        case MsgButtons::OkCancel:
            return MsgAnswer::Ok;
        case MsgButtons::YesNo:
            return MsgAnswer::Yes;
    }
    // Reached when buttons holds a value no case above names; the answer is then Ok.
    return MsgAnswer::Ok;
}

// Heading and items become one text, a line each, so the caption is printed once, before the
// heading.
MsgAnswer ConsoleDialogs::ShowList(const QString& heading, const QStringList& items, const QString& caption,
                                   MsgIcon icon, MsgButtons buttons) {
    return MessageBox((QStringList{heading} + items).join(QLatin1Char('\n')), caption, icon, buttons);
}

void ConsoleDialogs::ShowException(const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }
