#pragma once

#include <QString>

// The bridge's topic names. Everything the bridge publishes lies under one prefix
// ("kalvetra" unless given), Home Assistant's configs under the discovery prefix.
class BridgeTopics {
public:
    BridgeTopics(const QString& prefix, const QString& discoveryPrefix);

    // The prefix as a name Home Assistant takes in ids: lower case, every character other than a
    // letter, digit, '_' or '-' made '_'; when that changed the prefix, '_' and the first 8 hex
    // digits of the SHA-1 of the prefix follow, so prefixes that clean alike keep apart.
    static QString NodeId(const QString& prefix);
    // A prefix is one or more levels split by '/', none empty, without the wildcards '+' and '#'.
    static bool ValidPrefix(const QString& prefix);

    [[nodiscard]] const QString& Prefix() const { return prefix_; }
    [[nodiscard]] const QString& Node() const { return node_; }

    [[nodiscard]] QString State() const;                                // <prefix>/state
    [[nodiscard]] QString Value(const QString& key) const;              // <prefix>/<key>: water, outdoor, ...
    [[nodiscard]] QString Attributes() const;                           // <prefix>/attributes
    [[nodiscard]] QString Availability() const;                         // <prefix>/availability
    [[nodiscard]] QString Result() const;                               // <prefix>/result
    [[nodiscard]] QString Command(const QString& key) const;            // <prefix>/set/<key>
    [[nodiscard]] QString CommandFilter() const;                        // <prefix>/set/+
    [[nodiscard]] QString Setting(const QString& key) const;            // <prefix>/setting/<key>
    [[nodiscard]] QString SettingAttributes(const QString& key) const;  // <prefix>/setting/<key>/attributes
    // The key of a command topic, empty when the topic is none of this bridge's.
    [[nodiscard]] QString CommandKey(const QString& topic) const;

    // <discovery prefix>/<component>/<node>/<key>/config
    [[nodiscard]] QString Config(const QString& component, const QString& key) const;
    [[nodiscard]] QString UniqueId(const QString& key) const;  // <node>_<key>

private:
    QString prefix_;
    QString discovery_;
    QString node_;
};
