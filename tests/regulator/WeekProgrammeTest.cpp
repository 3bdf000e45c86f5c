// The weekly programme editor: day tabs over a scripted line and over the simulated regulator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

#include "BusThread.h"
#include "CzechLocale.h"
#include "FakeDialogs.h"
#include "LineBus.h"
#include "NumberEntry.h"
#include "ScriptedLine.h"
#include "SimulatedLine.h"
#include "TestFrames.h"
#include "Typing.h"
#include "WeekProgramme.h"
#include "WindowJob.h"
#include "WindowWork.h"
#include "WireBytes.h"
#include "WriteRecorder.h"

namespace {

// Drives the weekly programme editor through its fields, buttons and tabs and checks what goes
// over the line, what lands in the image and which messages come up. One fixture is answered by
// Station, an in-memory regulator behind a scripted line that can fall silent or refuse a table;
// the other talks to the simulated regulator. Both start a read or a write through RunToEnd on the
// window job, then compare the image, the days the regulator holds and the recorded dialogs. Day
// d, 0 for Monday, is table 8 + d.
const QString kReadError = QStringLiteral("Chyba při čtení dat z regulátoru");
const QString kRangeError = QStringLiteral("Chyba, špatně zadaný rozsah dat");
const QString kWriteError = QStringLiteral("Chyba při zápisu");
// Named by the field's label.
QString NotAFloat(int level) {
    // The level counts from one like the field names, so NotAFloat(2) is the message for
    // ed_utlum2.
    return QStringLiteral(
               "Do pole „Úroveň %1: Posuv teploty vody“ je nutné zadávat pouze čísla nebo "
               "desetinnou čárku.")
        .arg(level);
}
// The days between follow in order: Wednesday, day 2, is table 10. Station and Stored turn a table
// into a day and back by this offset.
constexpr int kMonday = 8;
constexpr int kSunday = 14;

// Notes what the progress bar showed whenever a message came up.
class WatchingDialogs : public FakeDialogs {
public:
    // Null until a fixture sets it; while it is null no state is noted.
    QProgressBar* bar = nullptr;
    // One entry for each message, in order. It is separate from messages, so a test that clears
    // one before a second run has to clear the other too.
    QList<bool> barHiddenAtMessage;
    MsgAnswer MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                         MsgButtons buttons) override {
        // Noted before the base class deals with the message, so the entry is the bar's state at
        // the moment the message was raised.
        if (bar) barHiddenAtMessage.append(bar->isHidden());
        return FakeDialogs::MessageBox(text, caption, icon, buttons);
    }
};

// Each level is one higher than the last, so that swapped levels or fields show up: Day(-3.25f, 6,
// 45) has shifts -3.25 to -0.25, hours 6 to 9 and minutes 45 to 48.
DayProgram Day(float shift, std::uint8_t hour, std::uint8_t minute) {
    DayProgram day{};
    for (int i = 0; i < 4; ++i) {
        day.Shift[i] = shift + i;
        day.Hour[i] = static_cast<std::uint8_t>(hour + i);
        day.Minute[i] = static_cast<std::uint8_t>(minute + i);
    }
    return day;
}

// The day tables on the wire: four shifts, most significant byte first, four hours, four minutes.
QByteArray DayPayload(const DayProgram& day) {
    // The shifts take bytes 0 to 15, the hours 16 to 19 and the minutes 20 to 23. DayFromWire and
    // the 24 bytes cut out in Station::Answer depend on this layout.
    QByteArray bytes;
    for (float shift : day.Shift) bytes += BigEndianBytes(shift);
    for (std::uint8_t hour : day.Hour) bytes += char(hour);
    for (std::uint8_t minute : day.Minute) bytes += char(minute);
    return bytes;
}

// The reverse of DayPayload. It needs 24 bytes: at() throws on a shorter vector.
DayProgram DayFromWire(const std::vector<std::uint8_t>& bytes) {
    DayProgram day{};
    for (int i = 0; i < 4; ++i) {
        day.Shift[i] = BigEndianFloat(bytes, 4 * i);
        day.Hour[i] = bytes.at(16 + i);
        day.Minute[i] = bytes.at(20 + i);
    }
    return day;
}

// Compares bytes, not numbers: a shift has to come back bit for bit, and 0.0 would differ from
// -0.0.
bool SameDay(const DayProgram& a, const DayProgram& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A station answering the day tables on a scripted line, on the bus thread; each request is
// noted.
struct Station {
    struct Request {
        int command;
        int table;
        QByteArray payload;
    };

    // Indexed by table - kMonday; all zeros until a test fills them or a write is taken.
    DayProgram days[7]{};
    // Requests for these tables are still noted, but get no answer, whatever refusedTable says.
    QSet<int> silentTables;
    // -1 matches no table, so by default every write is acknowledged with 0.
    int refusedTable = -1;
    int forgetTable = -1;  // acknowledged and not kept
    // Sent only for refusedTable. The tests expect 2 to be reported as a range error and 3 as a
    // plain write error.
    std::uint8_t refusalCode = 2;
    QList<Request> requests;

    // Command 1 is answered with the day's data, other commands with a short acknowledgement; an
    // empty result means silence. In the request the command is byte 7, the table byte 8, the data
    // starts at byte 11, and the checksum and end byte close the frame.
    QByteArray Answer(const QByteArray& frame) {
        // 11 bytes before the data and 2 after it: 13 is a frame with no data, and the reads of
        // bytes 7 and 8 below need at least that.
        if (frame.size() < 13 || std::uint8_t(frame[0]) != 0x68) return {};
        const int command = frame[7];
        const int table = frame[8];
        // Noted before the check for silence, so a test can see what was sent to a table that
        // never answers.
        requests.append({command, table, frame.mid(11, frame.size() - 13)});
        // The range check also keeps table - kMonday within the seven days.
        if (silentTables.contains(table) || table < kMonday || table > kSunday) return {};
        // The two address bytes change places, so that the reply goes back to the sender.
        const QByteArray to = frame.mid(5, 1), from = frame.mid(4, 1);
        if (command == 1) {
            // 2 address bytes, 1 more and 24 of data make a body of 27 bytes. The length byte,
            // written twice, counts the body only, without the checksum and the end byte.
            const QByteArray body = to + from + char(0x08) + DayPayload(days[table - kMonday]);
            const char length = char(body.size());
            return QByteArray("\x68") + length + length + char(0x68) + body + char(FrameSum(body)) +
                   char(0x16);
        }
        // A refusal is an acknowledgement too, only with a code other than 0; the day held stays
        // as it was.
        const QByteArray body = to + from + char(table == refusedTable ? refusalCode : 0);
        // Keeps what it takes, so that a write reads back as sent.
        if (command == 2 && table != refusedTable && table != forgetTable) {
            // Exactly the day's 24 bytes, leaving off the checksum and the end byte.
            const QByteArray payload = frame.mid(11, 24);
            days[table - kMonday] = DayFromWire(std::vector<std::uint8_t>(payload.begin(), payload.end()));
        }
        return char(0x10) + body + char(FrameSum(body)) + char(0x16);
    }

    // Tables asked with this command, in order, with immediate repeats counted once, so that
    // resends do not matter: 8, 9, 10, 10, 10 gives 8, 9, 10. A table that comes back after
    // another one is listed again.
    QList<int> Tables(int command) const {
        QList<int> tables;
        for (const Request& r : requests)
            if (r.command == command && (tables.isEmpty() || tables.last() != r.table)) tables << r.table;
        return tables;
    }
};

class WeekProgrammeTest : public ::testing::Test {
protected:
    WeekProgrammeTest() {
        bar.setRange(0, 100);
        bar.hide();
        dialogs.bar = &bar;
        line.respond = [this](const QByteArray& frame) {
            // A new request purges an answer still waiting, as the serial channel does; without
            // this the answer to a failed transaction's last resend would meet the next request.
            line.arrivals.clear();
            return station.Answer(frame);
        };
        // After the window job's own handler: the bar as each transaction's end left it.
        QObject::connect(&bus, &BusThread::progressed, &bar, [this] {
            barAtProgress << bar.value();
            barHiddenAtProgress << bar.isHidden();
        });
    }

    bool Read() {
        return RunToEnd(job, [this] { week.tl_cistClick(); });
    }
    bool Write() {
        return RunToEnd(job, [this] { week.tl_zapisClick(); });
    }
    // Goes through the named button, so it also proves that the button is connected; Read and
    // Write call the slots directly.
    bool Click(const char* name) {
        return RunToEnd(job, [this, name] { Button(name)->click(); });
    }

    // A name that matches no field is reported here by name, and the result is then null.
    QLineEdit* Field(const QString& name) {
        auto* field = week.findChild<QLineEdit*>(name);
        EXPECT_NE(field, nullptr) << name.toStdString();
        return field;
    }
    QPushButton* Button(const char* name) { return week.findChild<QPushButton*>(QLatin1String(name)); }

    // The twelve fields in the order of collection.
    QStringList FieldTexts() {
        QStringList texts;
        // Shifts, then hours, then minutes: index 0 is ed_utlum1, index 5 is ed_hod2 and index 11
        // is ed_min4.
        for (const char* prefix : {"ed_utlum", "ed_hod", "ed_min"})
            for (int n = 1; n <= 4; ++n)
                texts << Field(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n))->text();
        return texts;
    }

    // Members are built in this order and destroyed in reverse, so the locale is in place before
    // the first widget and outlasts the last.
    CzechLocale czech;
    QProgressBar bar;
    WatchingDialogs dialogs;
    Station station;
    ScriptedLine line;
    LineBus lineBus{line};
    BusThread& bus = lineBus.bus;
    WindowJob job{bus, bar};
    // Shared with the editor: tests put days straight into it to be shown, and find read or edited
    // days in it.
    RegulatorImage image;
    NumberEntry entry{dialogs};
    HeldValues held;
    // Declared before the journal, so the directory is removed only after the journal is gone.
    QTemporaryDir journalDir;
    ChangeJournal journal{journalDir.filePath(QStringLiteral("journal.jsonl"))};
    WriteRecorder recorder{journal, dialogs};
    // Last of the objects that work together, because it is handed the others and must be
    // destroyed before them.
    WeekProgramme week{image, held, job, dialogs, entry, bar, recorder};
    QList<int> barAtProgress;
    QList<bool> barHiddenAtProgress;
};

// Until a day is shown the fields hold the form's own texts, such as 000 and 01, not the format of
// a shown day, such as 5,00 and 7.
TEST_F(WeekProgrammeTest, startsOnMondayWithTheDesignedTexts) {
    ASSERT_EQ(week.Tabs()->objectName(), QStringLiteral("tab_dny"));
    QStringList captions;
    for (int i = 0; i < week.Tabs()->count(); ++i) captions << week.Tabs()->tabText(i);
    EXPECT_EQ(captions, (QStringList{"Pondělí", "Úterý", "Středa", "Čtvrtek", "Pátek", "Sobota", "Neděle"}));
    EXPECT_EQ(week.Tabs()->currentIndex(), 0);
    EXPECT_EQ(week.ShownDay(), 0);
    EXPECT_EQ(FieldTexts(),
              (QStringList{"000", "000", "000", "000", "01", "02", "03", "04", "00", "00", "00", "00"}));
    EXPECT_EQ(Button("tl_cist_tyden")->text(), QStringLiteral("Čte&ní"));
    EXPECT_EQ(Button("tl_cist_tyden")->toolTip(), QStringLiteral("Přečte týdenní režim regulátoru"));
    EXPECT_EQ(Button("tl_zapis_tyden")->text(), QStringLiteral("Zá&pis"));
    EXPECT_EQ(Button("tl_zapis_tyden")->toolTip(), QStringLiteral("Zapíše týdenní režim regulátoru"));
}

// At its natural size every day's tab and every text shows whole, and nothing lies over anything
// else.
TEST_F(WeekProgrammeTest, atItsSizeHintEveryTextShowsWholeAndApart) {
    week.resize(week.sizeHint());
    week.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&week));
    EXPECT_LT(week.sizeHint().width(), 400);
    for (int i = 0; i < week.Tabs()->count(); ++i) {
        // The last tab has to end within the bar, which means that no day is reached only by
        // scrolling.
        const QRect tab = week.Tabs()->tabRect(i);
        EXPECT_LE(tab.right(), week.Tabs()->width()) << i;
        EXPECT_GE(tab.width(), week.Tabs()->fontMetrics().horizontalAdvance(week.Tabs()->tabText(i))) << i;
    }
    // Everything is measured in the editor's own coordinates, so that controls with different
    // parents can be compared.
    const auto place = [this](const QWidget* w) { return QRect(w->mapTo(&week, QPoint(0, 0)), w->size()); };
    QList<QWidget*> controls;
    for (QLabel* label : week.findChildren<QLabel*>()) {
        controls << label;
        // A wrapping label needs the height its text takes at the width it was given; its width is
        // not checked, since narrower only means more lines.
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_GE(label->height(), needed) << label->text().toStdString();
        if (!label->wordWrap()) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
    }
    for (QLineEdit* field : week.findChildren<QLineEdit*>()) {
        controls << field;
        const bool shift = field->objectName().startsWith(QLatin1String("ed_utlum"));
        // Samples of wide entries. The bytes show as signed numbers, so an hour can be as wide as
        // -56.
        const QString widest = shift ? QStringLiteral("-12,50") : QStringLiteral("-56");
        EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(widest))
            << field->objectName().toStdString();
    }
    for (QPushButton* button : week.findChildren<QPushButton*>()) controls << button;
    // 24 in all. Without this a renamed or missing control would drop out of the checks below
    // unnoticed.
    ASSERT_EQ(controls.size(), 4 + 2 + 4 + 12 + 2) << "levels, column heads, units, fields, buttons";
    for (QWidget* control : controls) {
        EXPECT_TRUE(week.rect().contains(place(control))) << control->objectName().toStdString();
        EXPECT_GE(place(control).top(), week.Tabs()->height()) << control->objectName().toStdString();
        for (QWidget* other : controls) {
            // A control always intersects itself.
            if (other == control) continue;
            EXPECT_FALSE(place(control).intersects(place(other)))
                << control->objectName().toStdString() << " / " << other->objectName().toStdString();
        }
    }
}

TEST_F(WeekProgrammeTest, readFillsAllSevenDaysAndMovesTheBarInStepsOf17) {
    for (int d = 0; d < 7; ++d)
        station.days[d] = Day(d * 1.5f - 4.0f, std::uint8_t(d + 5), std::uint8_t(10 * d));
    // Monday is the day on show, so it gets the values that test the format: byte 200 shows as 200
    // - 256 = -56, 255 as -1, and 0.125 is rounded to 0,13.
    station.days[0] = {{5.0f, -12.5f, 0.125f, 49.99f}, {7, 200, 0, 23}, {0, 30, 255, 59}};
    QSignalSpy moves(&bar, &QProgressBar::valueChanged);

    ASSERT_TRUE(Click("tl_cist_tyden"));

    EXPECT_EQ(station.Tables(1), (QList<int>{8, 9, 10, 11, 12, 13, 14}));
    QList<int> positions;
    for (const auto& move : moves) positions << move.at(0).toInt();
    // Six steps of 17 would make 102, so the bar stops at 100 after Saturday. Sunday no longer
    // changes the value, which is why 100 is here once but twice in barAtProgress.
    EXPECT_EQ(positions, (QList<int>{0, 17, 34, 51, 68, 85, 100}));
    EXPECT_EQ(barAtProgress, (QList<int>{17, 34, 51, 68, 85, 100, 100})) << "full before Sunday is read";
    EXPECT_EQ(barHiddenAtProgress, QList<bool>(7, false));
    EXPECT_TRUE(bar.isHidden());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    for (int d = 0; d < 7; ++d) EXPECT_TRUE(SameDay(image.Week[d], station.days[d])) << "day " << d;
    // Signed bytes without leading zeros; two decimals with the Czech comma, rounded to two.
    EXPECT_EQ(FieldTexts(),
              (QStringList{"5,00", "-12,50", "0,13", "49,99", "7", "-56", "0", "23", "0", "30", "-1", "59"}));
}

TEST_F(WeekProgrammeTest, readWhereOnlyWednesdayFailsKeepsItsEarlierValues) {
    for (int d = 0; d < 7; ++d) station.days[d] = Day(d + 1.0f, std::uint8_t(d + 1), std::uint8_t(d + 2));
    // Table 10 is Wednesday.
    station.silentTables = {10};
    const DayProgram earlier = Day(-3.25f, 6, 45);
    image.Week[2] = earlier;
    // With Wednesday on show, the fields at the end prove that its earlier values are displayed as
    // well as kept.
    week.Tabs()->setCurrentIndex(2);
    ASSERT_EQ(week.ShownDay(), 2);

    ASSERT_TRUE(Read());

    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, kReadError);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Komunikace"));
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
    // The bar is already hidden when the message comes up, not left standing behind it.
    EXPECT_EQ(dialogs.barHiddenAtMessage, (QList<bool>{true}));
    EXPECT_EQ(station.Tables(1), (QList<int>{8, 9, 10, 11, 12, 13, 14}))
        << "a failed day does not stop the read";
    // The failed day moves the bar like the others.
    EXPECT_EQ(bar.value(), 100);
    for (int d : {0, 1, 3, 4, 5, 6}) EXPECT_TRUE(SameDay(image.Week[d], station.days[d])) << "day " << d;
    EXPECT_TRUE(SameDay(image.Week[2], earlier));
    EXPECT_EQ(FieldTexts(),
              (QStringList{"-3,25", "-2,25", "-1,25", "-0,25", "6", "7", "8", "9", "45", "46", "47", "48"}));
}

// A day never read goes out only when the user set each of its fields; the others are named and
// left as the regulator holds them, never sent as zeros.
TEST_F(WeekProgrammeTest, writeWithoutAnEarlierReadSendsOnlyTheDayTypedWhole) {
    const QStringList typed{"-1,5", "2", "0,25", "8", "5", "6", "7", "8", "0", "15", "30", "44"};
    QStringList names;
    for (const char* prefix : {"ed_utlum", "ed_hod", "ed_min"})
        for (int n = 1; n <= 4; ++n) names << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n);
    for (int i = 0; i < 12; ++i) Type(Field(names[i]), typed[i]);

    ASSERT_TRUE(Click("tl_zapis_tyden"));

    ASSERT_EQ(station.Tables(2), (QList<int>{8}));
    // These shifts are exact as floats, so the payload can be compared byte for byte with what was
    // typed.
    const DayProgram monday{{-1.5f, 2.0f, 0.25f, 8.0f}, {5, 6, 7, 8}, {0, 15, 30, 44}};
    ASSERT_EQ(station.requests.size(), 2) << "the write and its read-back";
    EXPECT_EQ(station.requests[0].payload, DayPayload(monday));
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QString& text = dialogs.messages[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("Zapsáno: Pondělí"))) << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Nezapsáno (nepřečteno: přečtěte je znovu tlačítkem Čtení): "
                                     "Úterý, Středa, Čtvrtek, Pátek, Sobota, Neděle")))
        << text.toStdString();
    // Part of the week went out, so this is a warning and not an error.
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Warning);
}

// With no day read and none typed whole nothing goes out, and the message says why.
TEST_F(WeekProgrammeTest, writeWithNoDayKnownSendsNothing) {
    Type(Field("ed_utlum1"), QStringLiteral("4,5"));  // one field of Monday, the rest never read

    // With nothing to send, the job may have no end to wait for. RunToEnd may then give up and
    // return false, which is accepted as long as no request went out.
    ASSERT_TRUE(RunToEnd(
                    job, [this] { week.tl_zapisClick(); }, 500) ||
                station.requests.isEmpty());

    EXPECT_TRUE(station.requests.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(FirstLine(dialogs.messages[0].text), QStringLiteral("Nic nebylo zapsáno."));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("nepřečteno")));
    EXPECT_TRUE(week.DayMarked(0)) << "the typed shift is a change not written";
}

// Wednesday's read failed: a write after Monday's change sends the six days read and never
// Wednesday, whose programme the regulator keeps.
TEST_F(WeekProgrammeTest, aDayWhoseReadFailedIsNotWritten) {
    for (int d = 0; d < 7; ++d) station.days[d] = Day(d + 1.0f, std::uint8_t(d + 1), std::uint8_t(d + 2));
    station.silentTables = {10};
    ASSERT_TRUE(Read());
    dialogs.messages.clear();
    // Wednesday would answer and accept a write from here on, so its absence below is the editor's
    // decision and not the line's.
    station.silentTables.clear();
    station.requests.clear();
    Type(Field("ed_utlum1"), QStringLiteral("7,5"));

    ASSERT_TRUE(Write());

    EXPECT_EQ(station.Tables(2), (QList<int>{8, 9, 11, 12, 13, 14}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(
        QStringLiteral("Nezapsáno (nepřečteno: přečtěte je znovu tlačítkem Čtení): Středa")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(SameDay(station.days[2], Day(3.0f, 3, 4))) << "Wednesday as the regulator had it";
}

// An hour of 25, a minute of 60 or a shift beyond ±50 is asked about first; "Ne" sends nothing.
TEST_F(WeekProgrammeTest, aValueBeyondItsRangeIsAskedAboutFirst) {
    // Makes all seven days known; days never read would be held back from the write for that
    // reason alone.
    ASSERT_TRUE(Read());
    station.requests.clear();
    Type(Field("ed_hod2"), QStringLiteral("25"));
    Type(Field("ed_utlum3"), QStringLiteral("80"));
    dialogs.answers = {MsgAnswer::No};

    // Called directly, because after "Ne" no job starts that could be run to its end.
    week.tl_zapisClick();

    EXPECT_TRUE(station.requests.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);
    // The fields are listed in the order of collection, shifts before hours, although the hour was
    // typed first.
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral(
                  "Hodnota 80 je mimo rozsah -50 až 50: Pondělí – Úroveň 3: Posuv teploty vody.\n"
                  "Hodnota 25 je mimo rozsah 0 až 23: Pondělí – Úroveň 2: Hodina posuvu. Přesto zapsat?"));

    dialogs.messages.clear();
    dialogs.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(Write());
    EXPECT_EQ(station.Tables(2), (QList<int>{8, 9, 10, 11, 12, 13, 14})) << "the regulator is the judge";
    EXPECT_EQ(Field("ed_hod2")->text(), QStringLiteral("25"));
    // The shift is shown again in its two-decimal format, while the hour's text stays as typed.
    EXPECT_EQ(Field("ed_utlum3")->text(), QStringLiteral("80,00")) << "shown as it went out";
}

// One way for Wednesday's write to fail: no answer at all, or an acknowledgement with a code. When
// silent is set the code has no effect. message is compared with the first line of the dialog
// only.
struct WriteFailure {
    const char* name;
    bool silent;
    std::uint8_t code;  // of the acknowledgement, when one comes
    QString message;
    // Found by GoogleTest when it prints the parameter; without it a failure would list the
    // struct's raw bytes.
    friend void PrintTo(const WriteFailure& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface rather than TestWithParam, because the fixture already derives from
// ::testing::Test.
class WeekWriteFailure : public WeekProgrammeTest, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(WeekWriteFailure, stopsAtWednesdayWithOneMessage) {
    const WriteFailure& c = GetParam();
    ASSERT_TRUE(Read());
    dialogs.messages.clear();
    dialogs.barHiddenAtMessage.clear();
    if (c.silent) station.silentTables = {10};
    station.refusedTable = 10;
    station.refusalCode = c.code;
    // Friday is on show, to prove that a failure on Wednesday does not switch the tab.
    week.Tabs()->setCurrentIndex(4);

    ASSERT_TRUE(Write());

    EXPECT_EQ(station.Tables(2), (QList<int>{8, 9, 10})) << "Thursday to Sunday are not sent";
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(FirstLine(dialogs.messages[0].text), c.message);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Komunikace"));
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(dialogs.barHiddenAtMessage, (QList<bool>{true}));
    // 2 x 17, for Monday and Tuesday. Unlike in a read, the failed day does not move the bar,
    // because the write stops there.
    EXPECT_EQ(bar.value(), 34);
    EXPECT_EQ(week.Tabs()->currentIndex(), 4);
}

INSTANTIATE_TEST_SUITE_P(WeekProgramme, WeekWriteFailure,
                         ::testing::Values(WriteFailure{"refusedAsOutOfRange", false, 2, kRangeError},
                                           WriteFailure{"refusedWithAnotherCode", false, 3, kWriteError},
                                           WriteFailure{"noAnswer", true, 0, kWriteError}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(WeekProgrammeTest, aRefusalIsNotReportedAgainForALaterWriteWithoutAnswer) {
    ASSERT_TRUE(Read());
    station.refusedTable = 8;
    ASSERT_TRUE(Write());
    // refusedTable is still 8, but silence comes first in Station::Answer. A range error now could
    // only be the code left over from the first write.
    station.silentTables = {8};
    ASSERT_TRUE(Write());

    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(FirstLine(dialogs.messages[0].text), kRangeError);
    EXPECT_EQ(FirstLine(dialogs.messages[1].text), kWriteError);
}

TEST_F(WeekProgrammeTest, rejectedFieldsKeepThePreviousDayUntilTheTabIsChosenAgain) {
    image.Week[4] = Day(3.25f, 20, 5);
    week.show();
    week.activateWindow();
    // A field can hold the application's focus only in an active window, and the focus is checked
    // below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&week));
    Field("ed_hod1")->setText("9");
    Field("ed_utlum2")->setText("abc");
    // A shift may have decimals but a minute may not, so this is the second rejected field.
    Field("ed_min3")->setText("1.5");

    week.Tabs()->setCurrentIndex(4);

    // One message, for the first rejected field, which takes the focus; both keep their texts.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, NotAFloat(2));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("CHYBA"));
    EXPECT_EQ(week.Tabs()->currentIndex(), 0);
    EXPECT_EQ(week.ShownDay(), 0);
    EXPECT_EQ(FieldTexts(),
              (QStringList{"000", "abc", "000", "000", "9", "02", "03", "04", "00", "00", "1.5", "00"}));
    EXPECT_EQ(QApplication::focusWidget(), Field("ed_utlum2"));
    EXPECT_TRUE(NumberEntry::IsRejected(Field("ed_utlum2")));
    EXPECT_TRUE(NumberEntry::IsRejected(Field("ed_min3")));

    // Chosen again without corrections: refused again, and no 0 stored for the rejected ones.
    week.Tabs()->setCurrentIndex(4);
    EXPECT_EQ(week.Tabs()->currentIndex(), 0);
    EXPECT_EQ(dialogs.messages.size(), 2);

    Field("ed_utlum2")->setText("1,5");
    Field("ed_min3")->setText("15");
    week.Tabs()->setCurrentIndex(4);
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(week.Tabs()->currentIndex(), 4);
    EXPECT_EQ(week.ShownDay(), 4);
    // The form's own texts are stored with the typed ones: 02, 03 and 04 become hours 2, 3 and 4,
    // and 000 becomes a shift of 0.
    EXPECT_TRUE(SameDay(image.Week[0], (DayProgram{{0, 1.5f, 0, 0}, {9, 2, 3, 4}, {0, 0, 15, 0}})));
    EXPECT_EQ(FieldTexts(),
              (QStringList{"3,25", "4,25", "5,25", "6,25", "20", "21", "22", "23", "5", "6", "7", "8"}));
}

TEST_F(WeekProgrammeTest, aRejectedFieldStopsTheWriteBeforeAnythingGoesOut) {
    Field("ed_utlum4")->setText("x");
    // A value the field does not show, so that storing the rejected text as 0 would be noticed.
    image.Week[0].Shift[3] = 9.0f;

    week.tl_zapisClick();
    EXPECT_FALSE(job.Running());
    // Lets events already queued run, so that a job started late would be caught too.
    QTest::qWait(0);

    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, NotAFloat(4));
    EXPECT_TRUE(station.requests.isEmpty()) << "nothing sent";
    EXPECT_EQ(Field("ed_utlum4")->text(), QStringLiteral("x"));
    EXPECT_EQ(image.Week[0].Shift[3], 9.0f) << "nothing stored";
}

// Against the simulated regulator on its pseudo-terminal.
class WeekProgrammeSimTest : public ::testing::Test {
protected:
    // Returns void because ASSERT_TRUE can only be used in such a function. Each test calls it
    // first, with faults where it needs them.
    void Start(sim::Faults faults = {}) {
        sim::Options options;
        options.faults = faults;
        std::string problem;
        ASSERT_TRUE(simulated.StartFor(bus, options, &problem)) << problem;
        bar.setRange(0, 100);
    }
    bool Read() {
        return RunToEnd(job, [this] { week.tl_cistClick(); });
    }
    bool Write() {
        return RunToEnd(job, [this] { week.tl_zapisClick(); });
    }

    // Taken straight from the simulator's table and not over the line, so it checks the editor's
    // reads and writes independently.
    DayProgram Stored(int day) { return DayFromWire(simulated.Bus().tableBytes(0, kMonday + day)); }
    QLineEdit* Field(const char* name) { return week.findChild<QLineEdit*>(QLatin1String(name)); }

    CzechLocale czech;
    SimulatedLine simulated;
    QProgressBar bar;
    FakeDialogs dialogs;
    RegulatorImage image;
    BusThread bus;  // closes its port before the simulator goes
    WindowJob job{bus, bar};
    NumberEntry entry{dialogs};
    HeldValues held;
    QTemporaryDir journalDir;
    ChangeJournal journal{journalDir.filePath(QStringLiteral("journal.jsonl"))};
    WriteRecorder recorder{journal, dialogs};
    WeekProgramme week{image, held, job, dialogs, entry, bar, recorder};
};

TEST_F(WeekProgrammeSimTest, editedDaysReachTheRegulator) {
    Start();
    ASSERT_TRUE(Read());
    ASSERT_TRUE(dialogs.messages.isEmpty());
    for (int d = 0; d < 7; ++d) ASSERT_TRUE(SameDay(image.Week[d], Stored(d))) << "day " << d;

    // Monday edited and left for Thursday, which is edited and still shown at the write.
    Field("ed_utlum2")->setText("-7,25");
    Field("ed_hod2")->setText("6");
    Field("ed_min2")->setText("40");
    // Leaving Monday's tab stores its fields in the image, so the copy of Monday taken below
    // already has the edits.
    week.Tabs()->setCurrentIndex(3);
    Field("ed_utlum4")->setText("12,5");
    Field("ed_min1")->setText("5");
    DayProgram monday = image.Week[0];
    // Thursday's edits are still only in the fields at this point, so the expected values are set
    // by hand.
    DayProgram thursday = image.Week[3];
    thursday.Shift[3] = 12.5f;
    thursday.Minute[0] = 5;

    ASSERT_TRUE(Write());

    EXPECT_TRUE(dialogs.messages.isEmpty());
    // The copy came from the image, so it is checked against the typed numbers first; otherwise a
    // wrongly stored edit would agree with itself.
    EXPECT_EQ(monday.Shift[1], -7.25f);
    EXPECT_EQ(monday.Hour[1], 6);
    EXPECT_EQ(monday.Minute[1], 40);
    EXPECT_TRUE(SameDay(Stored(0), monday));
    EXPECT_TRUE(SameDay(Stored(3), thursday));
    for (int d = 0; d < 7; ++d) EXPECT_TRUE(SameDay(Stored(d), image.Week[d])) << "day " << d;
    EXPECT_TRUE(bar.isHidden());
}

TEST_F(WeekProgrammeSimTest, refusedWednesdayLeavesTheLaterDaysUnsent) {
    Start({.refuseTable = 10});
    ASSERT_TRUE(Read());
    // What the simulator held before the write, to compare the refused and unsent days with.
    DayProgram factory[7];
    for (int d = 0; d < 7; ++d) factory[d] = Stored(d);
    for (int d = 0; d < 7; ++d) image.Week[d] = Day(d - 3.0f, std::uint8_t(d + 8), std::uint8_t(d + 20));
    // A write collects the fields of the day on show, so Monday's old texts would otherwise
    // replace the values just put into the image.
    week.ShowDayProgram(0);

    ASSERT_TRUE(Write());

    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(FirstLine(dialogs.messages[0].text), kRangeError);
    EXPECT_TRUE(SameDay(Stored(0), image.Week[0]));
    EXPECT_TRUE(SameDay(Stored(1), image.Week[1]));
    // Starts at Wednesday itself: the refused day keeps its old values like the four that were
    // never sent.
    for (int d = 2; d < 7; ++d) EXPECT_TRUE(SameDay(Stored(d), factory[d])) << "day " << d;
}

}  // namespace
