/*
 * Builds the topic names and ids from the two prefixes given at construction and a node id worked
 * out once from the first. Commands use them both ways: CommandFilter covers the topics that
 * Command names, and CommandKey takes the key back out of a received topic. The constructor takes
 * the prefix as it is, so ValidPrefix has to be asked beforehand.
 */
#include "BridgeTopics.h"

#include <QCryptographicHash>
#include <QStringList>

BridgeTopics::BridgeTopics(const QString& prefix, const QString& discoveryPrefix)
    : prefix_(prefix), discovery_(discoveryPrefix), node_(NodeId(prefix)) {}

QString BridgeTopics::NodeId(const QString& prefix) {
    QString id = prefix.toLower();
    for (QChar& c : id) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
                           c == QLatin1Char('-');
        if (!plain) c = QLatin1Char('_');
    }
    // "heat_1" is clean already and stays as it is, while "heat/1" cleans to the same id and so
    // gets a hash behind it. The hash is taken from the prefix as given, since the cleaned ids
    // would hash alike. A capital letter alone also counts as a change.
    if (id == prefix) return id;
    const QByteArray hash =
        QCryptographicHash::hash(prefix.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return id + QLatin1Char('_') + QString::fromLatin1(hash);
}

bool BridgeTopics::ValidPrefix(const QString& prefix) {
    if (prefix.isEmpty() || prefix.contains(QLatin1Char('+')) || prefix.contains(QLatin1Char('#')) ||
        prefix.contains(QChar(0)))
        return false;
    // split keeps empty parts, so "/a", "a/" and "a//b" are refused.
    const QStringList levels = prefix.split(QLatin1Char('/'));
    for (const QString& level : levels)
        if (level.isEmpty()) return false;
    return true;
}

QString BridgeTopics::State() const { return prefix_ + QStringLiteral("/state"); }
QString BridgeTopics::Value(const QString& key) const { return prefix_ + QLatin1Char('/') + key; }
QString BridgeTopics::Attributes() const { return prefix_ + QStringLiteral("/attributes"); }
QString BridgeTopics::Availability() const { return prefix_ + QStringLiteral("/availability"); }
QString BridgeTopics::Result() const { return prefix_ + QStringLiteral("/result"); }
QString BridgeTopics::Command(const QString& key) const { return prefix_ + QStringLiteral("/set/") + key; }
QString BridgeTopics::CommandFilter() const { return prefix_ + QStringLiteral("/set/+"); }
QString BridgeTopics::Setting(const QString& key) const {
    return prefix_ + QStringLiteral("/setting/") + key;
}
QString BridgeTopics::SettingAttributes(const QString& key) const {
    return Setting(key) + QStringLiteral("/attributes");
}

QString BridgeTopics::CommandKey(const QString& topic) const {
    const QString head = prefix_ + QStringLiteral("/set/");
    if (!topic.startsWith(head)) return {};
    const QString key = topic.mid(head.size());
    // The '+' of the filter stands for one level, so a key holding another '/' is not a command:
    // "kalvetra/set/a/b" gives an empty key.
    return key.contains(QLatin1Char('/')) ? QString() : key;
}

QString BridgeTopics::Config(const QString& component, const QString& key) const {
    return QStringList{discovery_, component, node_, key, QStringLiteral("config")}.join(QLatin1Char('/'));
}

QString BridgeTopics::UniqueId(const QString& key) const { return node_ + QLatin1Char('_') + key; }
