#pragma once

#include <QJsonObject>
#include <QLocale>
#include <QString>
#include <QStringList>

#include "RegulatorImage.h"

// One reading of the live values as the program shows them: water, outdoor, demanded and
// attenuation with one decimal, and the deviation, the water temperature less the demanded one
// taken from the two values as shown. The main window, `monitor` and the bridge show this one.
class ShownReading {
public:
    enum Value { Water, Outdoor, Demanded, Attenuation, Deviation };
    static constexpr int kValues = 5;
    // The values' names in every JSON the tools give: the bridge's state and topics, `monitor
    // --json` and table 16 in `read --json`.
    static constexpr const char* kKeys[kValues] = {"water", "outdoor", "demanded", "attenuation",
                                                   "deviation"};

    explicit ShownReading(const MeasurementsData& measurements);

    // The value as read, the deviation as computed; not-a-number for one that is no finite
    // number, and for a deviation there is none of.
    [[nodiscard]] float Number(Value value) const;
    [[nodiscard]] bool Known(Value value) const;
    // The panel's text, with the locale's decimal separator: "NAN", "INF" or "-INF" for a value
    // read that is no finite number, "NAN" for a deviation there is none of.
    [[nodiscard]] QString Text(Value value, const QLocale& locale = QLocale()) const;
    // The five texts in the order above, as the log's lines list them.
    [[nodiscard]] QStringList Texts(const QLocale& locale = QLocale()) const;
    // The five by their keys, each the number shown (one decimal), null for one that is none.
    [[nodiscard]] QJsonObject Json() const;

private:
    float read_[4];
    float deviation_;
};
