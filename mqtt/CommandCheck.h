#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct FieldDesc;

// One regulator setting the bridge offers for writing, with the range it accepts: the rows of the
// table of settings that name a key for the bridge.
struct WritableSetting {
    QString key;          // in topics and ids: water_at_0, water_at_20, shift_mon_1 ... shift_sun_4
    QString name;         // the entity's name on a dashboard, in the program's Czech
    QString englishName;  // the same in English
    int table;
    const FieldDesc* field;
    double min;
    double max;
    double step;
    QString unit;
};

// The check of a command message before anything goes to the regulator.
class CommandCheck {
public:
    enum class Verdict { Accepted, UnknownField, NotAllowed, Invalid };
    struct Outcome {
        Verdict verdict = Verdict::Invalid;
        const WritableSetting* setting = nullptr;
        float value = 0;
        QString reason;  // why it was not accepted
    };

    // The heating curve (table 0) and the week's shifts (tables 8 to 14, four levels a day).
    static const QList<WritableSetting>& Settings();
    static const WritableSetting* Find(const QString& key);

    // In this order: a known setting, writing allowed, a plain finite number in its range.
    static Outcome Check(const QString& key, const QByteArray& payload, bool writingAllowed);
    // The word the result topic carries for a verdict that stops a command.
    static QString ResultWord(Verdict verdict);
};
