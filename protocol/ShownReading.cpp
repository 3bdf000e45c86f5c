#include "ShownReading.h"

#include <cmath>
#include <limits>

#include "NumberFormat.h"

namespace {
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
}

ShownReading::ShownReading(const MeasurementsData& m)
    : read_{m.WaterTemp, m.OutdoorTemp, m.SetpointTemp, m.Attenuation}, deviation_(kNone) {
    // The difference of the two values as shown, each already rounded to one decimal, in float.
    // The texts' digits are the same in every locale; the C locale's always read back.
    const QLocale c = QLocale::c();
    bool waterOk = false;
    bool demandedOk = false;
    const float water = c.toFloat(FormatPanelValue(m.WaterTemp, c), &waterOk);
    const float demanded = c.toFloat(FormatPanelValue(m.SetpointTemp, c), &demandedOk);
    const float deviation = water - demanded;
    // A value that is no number has no deviation, nor has a difference beyond what a float holds.
    if (waterOk && demandedOk && std::isfinite(deviation)) deviation_ = deviation;
}

float ShownReading::Number(Value value) const {
    const float number = value == Deviation ? deviation_ : read_[value];
    return std::isfinite(number) ? number : kNone;
}

bool ShownReading::Known(Value value) const { return !std::isnan(Number(value)); }

QString ShownReading::Text(Value value, const QLocale& locale) const {
    return FormatPanelValue(value == Deviation ? deviation_ : read_[value], locale);
}

QStringList ShownReading::Texts(const QLocale& locale) const {
    QStringList texts;
    for (int value = Water; value <= Deviation; ++value)
        texts.append(Text(static_cast<Value>(value), locale));
    return texts;
}

QJsonObject ShownReading::Json() const {
    QJsonObject values;
    for (int value = Water; value <= Deviation; ++value) {
        const auto v = static_cast<Value>(value);
        values.insert(QLatin1String(kKeys[value]),
                      Known(v) ? QJsonValue(QLocale::c().toDouble(Text(v, QLocale::c()))) : QJsonValue());
    }
    return values;
}
