#pragma once

#include <QString>

// The text with every control character (C0, DEL, C1) written as \xNN, so that bytes from the
// line can neither move a terminal's cursor nor break a line of a file.
QString VisibleText(const QString& text);
