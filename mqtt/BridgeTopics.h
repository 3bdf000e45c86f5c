#pragma once

#include <QString>

// The topic names of one station of the bridge. Everything the bridge publishes lies under one
// prefix ("kalvetra" unless given), Home Assistant's configs under the discovery prefix. One of
// several stations has a level of its own, <prefix>/<address>, and ids that name the address;
// the one station of a bridge has the prefix itself and the ids a bridge always had.
class BridgeTopics {
public:
    BridgeTopics(const QString& prefix, const QString& discoveryPrefix, int address = 0,
                 bool ownLevel = false);

    // The prefix as a name Home Assistant takes in ids: lower case, every character other than a
    // letter, digit, '_' or '-' made '_'; when that changed the prefix, '_' and the first 8 hex
    // digits of the SHA-1 of the prefix follow, so prefixes that clean alike keep apart.
    static QString NodeId(const QString& prefix);
    // A prefix is one or more levels split by '/', none empty, none starting with '$' (the
    // broker's own topics, $SYS), without the wildcards '+' and '#'. What is wrong with one that
    // is not, empty for one that is.
    static QString PrefixProblem(const QString& prefix);

    [[nodiscard]] const QString& Prefix() const { return prefix_; }
    // <prefix>, or <prefix>/<address> for one of several stations: the "<prefix>" below.
    [[nodiscard]] const QString& Base() const { return base_; }
    [[nodiscard]] const QString& Node() const { return node_; }  // the device's id
    [[nodiscard]] int Address() const { return address_; }
    [[nodiscard]] bool OwnLevel() const { return ownLevel_; }

    // The bridge's own: online while it runs, offline as its will. The one station's availability
    // too when it has no level of its own.
    [[nodiscard]] QString BridgeAvailability() const;  // <bridge prefix>/availability
    // Home Assistant's birth and will: "online" when it (re)started.
    [[nodiscard]] QString HomeAssistantStatus() const;  // <discovery prefix>/status

    [[nodiscard]] QString State() const;                                // <prefix>/state
    [[nodiscard]] QString Value(const QString& key) const;              // <prefix>/<key>: water, outdoor, ...
    [[nodiscard]] QString Attributes() const;                           // <prefix>/attributes
    [[nodiscard]] QString Availability() const;                         // <prefix>/availability
    [[nodiscard]] QString Result() const;                               // <prefix>/result
    [[nodiscard]] QString Command(const QString& key) const;            // <prefix>/set/<key>
    [[nodiscard]] QString CommandFilter() const;                        // <prefix>/set/+
    [[nodiscard]] QString Refresh() const;                              // <prefix>/refresh
    [[nodiscard]] QString Setting(const QString& key) const;            // <prefix>/setting/<key>
    [[nodiscard]] QString SettingAttributes(const QString& key) const;  // <prefix>/setting/<key>/attributes
    // The key of a command topic, empty when the topic is none of this bridge's.
    [[nodiscard]] QString CommandKey(const QString& topic) const;

    // <discovery prefix>/<component>/<node>/<key>/config
    [[nodiscard]] QString Config(const QString& component, const QString& key) const;
    [[nodiscard]] QString UniqueId(const QString& key) const;  // <node>_<key>
    // The entity id Home Assistant gives the entity when it first sees it, so that two stations of
    // one type are not told apart by a _2: <component>.<bridge node>_<address>_<key>.
    [[nodiscard]] QString EntityId(const QString& component, const QString& key) const;
    [[nodiscard]] QString ObjectId(const QString& key) const;  // the same without the component

private:
    QString prefix_;
    QString discovery_;
    int address_;
    bool ownLevel_;
    QString base_;
    QString node_;
};
