/*
 * Turns a shown port name into a device path, asking the fixed path first, then a non-empty
 * override, then the system's own rule.
 */
#include "DeviceNames.h"

#include <QRegularExpression>

QString DeviceNames::PortName(int index) { return QStringLiteral("COM%1").arg(index); }

int DeviceNames::PortNumber(const QString& name) {
    static const QRegularExpression com(QStringLiteral("^COM(\\d{1,3})$"));
    const QRegularExpressionMatch match = com.match(name);
    if (!match.hasMatch()) return 0;
    const int number = match.captured(1).toInt();
    // COM0 and COM300 pass the pattern but not this range, so they give 0 too.
    return number >= kFirstPort && number <= kLastPort ? number : 0;
}

QString DeviceNames::Resolve(const QString& portName) const {
    if (!fixedPath_.isEmpty()) return fixedPath_;
    const auto it = overrides_.constFind(portName);
    if (it != overrides_.constEnd() && !it->isEmpty()) return *it;
#ifdef Q_OS_WIN
    return QStringLiteral("\\\\.\\") + portName;
#else
    bool ok = false;
    const int number = portName.mid(3).toInt(&ok);
    // Anything but COM with a number passes through unchanged.
    if (!portName.startsWith(QLatin1String("COM")) || !ok) return portName;
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
#endif
}
