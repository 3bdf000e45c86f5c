#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "Catalog.h"

struct FieldDesc;

// One regulator setting the bridge offers for writing, with the range it accepts: the rows of the
// catalogue that name a key for the bridge.
struct WritableSetting {
    QString key;          // in topics and ids: water_at_0, water_at_20, shift_mon_1 ... shift_sun_4
    QString name;         // the entity's name on a dashboard, in the program's Czech
    QString englishName;  // the same in English
    int table;
    const FieldDesc* field;
    double min;
    double max;
    double step;  // a tenth, or one for a field of whole numbers
    QString unit;
};

// The settings the bridge offers, and the check of a command message before anything goes to the
// regulator.
class CommandCheck {
public:
    enum class Verdict { Accepted, UnknownField, NotAllowed, Invalid };
    struct Outcome {
        Verdict verdict = Verdict::Invalid;
        const WritableSetting* setting = nullptr;
        float value = 0;
        QString reason;  // why it was not accepted
    };

    // The catalogue's rows that name a key for the bridge, each of the week's for every day, the
    // days in turn: built in, the heating curve (table 0) and the week's shifts (tables 8 to 14,
    // four levels a day).
    explicit CommandCheck(const Catalog& catalog = Catalog::BuiltIn());

    [[nodiscard]] const QList<WritableSetting>& Settings() const { return settings_; }
    [[nodiscard]] const WritableSetting* Find(const QString& key) const;
    // The tables the settings are in, in the settings' order: what is read to publish their states.
    [[nodiscard]] QList<int> Tables() const;

    // In this order: a known setting, writing allowed, a plain finite number in its range.
    [[nodiscard]] Outcome Check(const QString& key, const QByteArray& payload, bool writingAllowed) const;
    // The word the result topic carries for a verdict that stops a command.
    static QString ResultWord(Verdict verdict);

private:
    QList<WritableSetting> settings_;
};
