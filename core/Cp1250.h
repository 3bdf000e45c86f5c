#pragma once

#include <QByteArray>
#include <QString>

// Code page 1250, the regulator's and the log file's 8-bit Czech text, converted through iconv.
QString FromCp1250(const QByteArray& bytes);
QByteArray ToCp1250(const QString& text);
