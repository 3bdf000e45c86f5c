/*
 * Joins the topic names and Home Assistant ids of one station. The constructor derives the base
 * topic and the node id once, and the other methods append to them or to the two prefixes, so
 * objects built from the same arguments give the same names for publishing, subscribing and
 * configs. The constructor takes the prefix as it is; PrefixProblem is the separate check to make
 * before.
 */
#include "BridgeTopics.h"

#include <QCryptographicHash>
#include <QStringList>

// With prefix "home", address 3 and a level of its own, the base is "home/3" and the node
// "home_3". Without the level both are "home", and the address shows only in ObjectId and
// EntityId.
BridgeTopics::BridgeTopics(const QString& prefix, const QString& discoveryPrefix, int address, bool ownLevel)
    : prefix_(prefix),
      discovery_(discoveryPrefix),
      address_(address),
      ownLevel_(ownLevel),
      base_(ownLevel ? prefix + QLatin1Char('/') + QString::number(address) : prefix),
      node_(ownLevel ? NodeId(prefix) + QLatin1Char('_') + QString::number(address) : NodeId(prefix)) {}

QString BridgeTopics::NodeId(const QString& prefix) {
    QString id = prefix.toLower();
    for (QChar& c : id) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
                           c == QLatin1Char('-');
        if (!plain) c = QLatin1Char('_');
    }
    if (id == prefix) return id;
    // The hash is taken from the prefix as given, not from the cleaned id: "a/b" and "a b" both
    // clean to "a_b" and differ only by it. "Home" gets one too, since lowering its case changed
    // it.
    const QByteArray hash =
        QCryptographicHash::hash(prefix.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return id + QLatin1Char('_') + QString::fromLatin1(hash);
}

QString BridgeTopics::PrefixProblem(const QString& prefix) {
    if (prefix.isEmpty()) return QStringLiteral("it is empty");
    if (prefix.contains(QLatin1Char('+')) || prefix.contains(QLatin1Char('#')))
        return QStringLiteral("'+' and '#' are wildcards, not part of a topic");
    if (prefix.contains(QChar(0))) return QStringLiteral("it holds a NUL character");
    // The split keeps empty parts, so "/a", "a/" and "a//b" each show up as an empty level.
    for (const QString& level : prefix.split(QLatin1Char('/'))) {
        if (level.isEmpty())
            return QStringLiteral("a topic level is empty ('/' at an end or twice in a row)");
        // Topics starting with '$' are the broker's own; nobody subscribed to '#' sees them.
        if (level.startsWith(QLatin1Char('$')))
            return QStringLiteral("a topic level starts with '$', kept for the broker's own topics ($SYS)");
    }
    return {};
}

QString BridgeTopics::BridgeAvailability() const { return prefix_ + QStringLiteral("/availability"); }
QString BridgeTopics::HomeAssistantStatus() const { return discovery_ + QStringLiteral("/status"); }
QString BridgeTopics::State() const { return base_ + QStringLiteral("/state"); }
QString BridgeTopics::Value(const QString& key) const { return base_ + QLatin1Char('/') + key; }
QString BridgeTopics::Attributes() const { return base_ + QStringLiteral("/attributes"); }
QString BridgeTopics::Availability() const { return base_ + QStringLiteral("/availability"); }
QString BridgeTopics::Result() const { return base_ + QStringLiteral("/result"); }
QString BridgeTopics::Command(const QString& key) const { return base_ + QStringLiteral("/set/") + key; }
QString BridgeTopics::CommandFilter() const { return base_ + QStringLiteral("/set/+"); }
QString BridgeTopics::Refresh() const { return base_ + QStringLiteral("/refresh"); }
QString BridgeTopics::Setting(const QString& key) const { return base_ + QStringLiteral("/setting/") + key; }
QString BridgeTopics::SettingAttributes(const QString& key) const {
    return Setting(key) + QStringLiteral("/attributes");
}

QString BridgeTopics::CommandKey(const QString& topic) const {
    const QString head = base_ + QStringLiteral("/set/");
    if (!topic.startsWith(head)) return {};
    const QString key = topic.mid(head.size());
    // A deeper topic is refused, as the '+' of CommandFilter stands for one level: "home/set/x"
    // gives "x", "home/set/x/y" nothing.
    return key.contains(QLatin1Char('/')) ? QString() : key;
}

QString BridgeTopics::Config(const QString& component, const QString& key) const {
    // NodeId leaves no '/' in the node, so a prefix of several levels still takes up one level
    // here.
    return QStringList{discovery_, component, node_, key, QStringLiteral("config")}.join(QLatin1Char('/'));
}

QString BridgeTopics::UniqueId(const QString& key) const { return node_ + QLatin1Char('_') + key; }

// Unlike UniqueId this names the address even for the one station of a bridge: prefix "my-home",
// address 0 and key "water" give "my_home_0_water", where the unique id is "my-home_water".
QString BridgeTopics::ObjectId(const QString& key) const {
    // An entity id has no '-'.
    return QStringLiteral("%1_%2_%3")
        .arg(NodeId(prefix_))
        .arg(address_)
        .arg(key)
        .replace(QLatin1Char('-'), QLatin1Char('_'));
}

QString BridgeTopics::EntityId(const QString& component, const QString& key) const {
    return component + QLatin1Char('.') + ObjectId(key);
}
