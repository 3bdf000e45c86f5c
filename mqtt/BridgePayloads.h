#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include "LanguageChoice.h"
#include "RegulatorImage.h"

class BridgeTopics;
struct WritableSetting;

// One reading of the live values as the program shows them: texts with one decimal and a point,
// empty for a value that is not a number.
struct BridgeReading {
    QString water;
    QString outdoor;
    QString demanded;
    QString attenuation;
    QString deviation;  // water minus demanded, from the two values as shown (ShownReading)
    QDateTime time;
};

// What the regulator is, for the device and the attributes.
struct RegulatorFacts {
    QString type;
    QString version;
    int address = 0;
};

// The messages the bridge publishes, as JSON built with QJsonDocument or as plain text.
class BridgePayloads {
public:
    // The five live values: key in topics and JSON, the entity's name, and whether it is a
    // difference of two temperatures, which Home Assistant must not convert as a temperature.
    struct Value {
        const char* key;
        const char* name;         // Czech, as the main window's captions
        const char* englishName;  // for Home Assistant in English
        bool difference;
    };
    static const Value kValues[5];

    static BridgeReading ReadingOf(const MeasurementsData& measurements, const QDateTime& time);
    // The value's text as read, of the named one of the five; empty when unknown.
    static QString ValueOf(const BridgeReading& reading, const QString& key);

    // {"water": 41.3, ..., "deviation": -0.4, "time": "2026-12-16T08:30:05+01:00"}; null for a
    // value that is not a number.
    static QByteArray State(const BridgeReading& reading);
    // A value's own topic: the number, or "None", which Home Assistant takes as unknown.
    static QByteArray ValueText(const QString& text);
    // {"type": ..., "version": ..., "address": n}
    static QByteArray Attributes(const RegulatorFacts& facts);

    // The station as a device; named by the regulator's type once it answered, else by the
    // bridge's prefix (and the address, of one of several stations).
    static QJsonObject Device(const BridgeTopics& topics, const RegulatorFacts& facts);
    // The type, version and address are the sensors' attributes (once the regulator answered).
    // Each entity is named in the language asked (MqttOptions::language).
    static QByteArray SensorConfig(const BridgeTopics& topics, const RegulatorFacts& facts,
                                   const Value& value, Language language = Language::Czech);
    // The diagnostic binary sensor of the station's link: on while the regulator answers.
    static QByteArray LinkConfig(const BridgeTopics& topics, const RegulatorFacts& facts,
                                 Language language = Language::Czech);
    // A button that has the live values read at once.
    static QByteArray RefreshConfig(const BridgeTopics& topics, const RegulatorFacts& facts,
                                    Language language = Language::Czech);
    static QByteArray NumberConfig(const BridgeTopics& topics, const RegulatorFacts& facts,
                                   const WritableSetting& setting, Language language = Language::Czech);
    // A value as read, in the C locale with the digits a float needs.
    static QByteArray SettingText(float value);
    // Whether the regulator's value lies in the range the setting's number entity declares.
    static bool InRange(const WritableSetting& setting, float value);
    // A setting's state: its value, or "None" (the number's payload_reset: unknown) for a value
    // out of range, which Home Assistant would drop and keep showing the one before.
    static QByteArray SettingState(const WritableSetting& setting, float value);
    // The number's attributes, the value held in either case: {"held": 500, "in_range": false};
    // a value that is no number as its text ("nan").
    static QByteArray SettingAttributes(const WritableSetting& setting, float value);

    // {"field", "payload" (as received, cut at 64 characters), "result", "message", "time"}
    static QByteArray Result(const QString& field, const QByteArray& payload, const QString& result,
                             const QString& message, const QDateTime& time);
};
