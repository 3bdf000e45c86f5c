#include "CommandCheck.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "FieldValues.h"
#include "TableCodec.h"

namespace {
// The regulator names no range for the curve's two points; a heating water temperature lies
// well inside this one.
constexpr double kCurveMin = 0;
constexpr double kCurveMax = 100;
constexpr double kShiftMin = -50;
constexpr double kShiftMax = 50;
constexpr double kStep = 0.1;
// A plain number is a few characters; longer messages are not repeated in a reason.
constexpr int kLongestNumber = 32;

QList<WritableSetting> MakeSettings() {
    QList<WritableSetting> settings{
        {QStringLiteral("water_at_0"), QStringLiteral("Teplota vody při 0 °C venku"), 0,
         FindField(0, QStringLiteral("WaterAt0")), kCurveMin, kCurveMax, kStep},
        {QStringLiteral("water_at_20"), QStringLiteral("Teplota vody při 20 °C venku"), 0,
         FindField(0, QStringLiteral("WaterAt20")), kCurveMin, kCurveMax, kStep},
    };
    static const char* const kDayKeys[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    for (int day = 0; day < 7; ++day) {
        for (int level = 0; level < 4; ++level) {
            settings.append({QStringLiteral("shift_%1_%2").arg(QLatin1String(kDayKeys[day])).arg(level + 1),
                             QStringLiteral("Posuv %1 úroveň %2").arg(TablePageName(8 + day)).arg(level + 1),
                             8 + day, FindField(8 + day, QStringLiteral("Shift[%1]").arg(level)), kShiftMin,
                             kShiftMax, kStep});
        }
    }
    return settings;
}
}  // namespace

const QList<WritableSetting>& CommandCheck::Settings() {
    static const QList<WritableSetting> settings = MakeSettings();
    return settings;
}

const WritableSetting* CommandCheck::Find(const QString& key) {
    for (const WritableSetting& setting : Settings())
        if (setting.key == key) return &setting;
    return nullptr;
}

CommandCheck::Outcome CommandCheck::Check(const QString& key, const QByteArray& payload,
                                          bool writingAllowed) {
    Outcome outcome;
    outcome.setting = Find(key);
    if (!outcome.setting) {
        outcome.verdict = Verdict::UnknownField;
        outcome.reason = QStringLiteral("no setting named '%1'").arg(key);
        return outcome;
    }
    if (!writingAllowed) {
        outcome.verdict = Verdict::NotAllowed;
        outcome.reason = QStringLiteral("the bridge runs without --allow-write");
        return outcome;
    }
    const QString text = QString::fromUtf8(payload).trimmed();
    // What Home Assistant sends: digits with a point, nothing else (no exponent, no comma).
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]{1,9}(\\.[0-9]{1,9})?$"));
    const WritableSetting& s = *outcome.setting;
    outcome.verdict = Verdict::Invalid;
    const bool isPlain = text.size() <= kLongestNumber && plain.match(text).hasMatch();
    const double value = isPlain ? QLocale::c().toDouble(text) : 0;
    const double steps = value / s.step;
    if (!isPlain) {
        outcome.reason = QStringLiteral("not a number (a plain decimal number such as 55.5 is taken)");
    } else if (value < s.min || value > s.max) {
        outcome.reason = QStringLiteral("out of range %1 to %2").arg(s.min).arg(s.max);
    } else if (std::abs(steps - std::round(steps)) > 1e-6) {
        outcome.reason = QStringLiteral("not in steps of %1").arg(s.step);
    } else {
        outcome.verdict = Verdict::Accepted;
        outcome.value = static_cast<float>(value);
    }
    return outcome;
}

QString CommandCheck::ResultWord(Verdict verdict) {
    switch (verdict) {
        case Verdict::Accepted:
            return QStringLiteral("accepted");
        case Verdict::UnknownField:
            return QStringLiteral("unknown field");
        case Verdict::NotAllowed:
            return QStringLiteral("writing not allowed");
        case Verdict::Invalid:
            break;
    }
    return QStringLiteral("invalid");
}
