// The parameter pages against a scripted regulator (every frame seen, answers chosen per table)
// and against the simulated one on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>
#include <string_view>

#include "BusThread.h"
#include "Catalog.h"
#include "FakeDialogs.h"
#include "FieldValues.h"
#include "LineBus.h"
#include "NumberEntry.h"
#include "ParameterPages.h"
#include "ScriptedLine.h"
#include "SimulatedLine.h"
#include "Tables.h"
#include "TestFrames.h"
#include "WindowJob.h"
#include "WindowWork.h"
#include "WireBytes.h"
#include "WriteRecorder.h"

namespace {

// The expected messages are spelled out here, so a changed wording in the window makes these tests
// fail.
const QString kReadFailed = QStringLiteral("Chyba při čtení dat z regulátoru");
const QString kRangeError = QStringLiteral("Chyba, špatně zadaný rozsah dat");
const QString kWriteFailed = QStringLiteral("Chyba při zápisu");
// %1 is the field's label.
const QString kNotFloat = QStringLiteral("Do pole „%1“ je nutné zadávat pouze čísla nebo desetinnou čárku.");
// The wording for whole-number fields, which unlike the one above does not offer a decimal comma.
const QString kNotWhole = QStringLiteral("Do pole „%1“ je nutné zadávat pouze čísla.");

// The bytes are copied out of the local vector, so the array stays valid after the return.
QByteArray Factory(int table) {
    const std::vector<std::uint8_t> bytes = sim::factoryTable(table, 0);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A regulator behind a scripted line: reads are answered from its tables, writes acknowledged,
// one table refused with function code 2 when asked.
struct ScriptedRegulator {
    // Payload bytes as they travel, keyed by table number. A test changes them before a read to
    // choose what the pages show, and looks at them after a write to see what was kept.
    QMap<int, QByteArray> tables;
    // -1 matches no table number, so by default nothing is refused and, below, nothing is
    // forgotten.
    int refuse = -1;
    int forget = -1;     // acknowledged and not kept
    bool noAck = false;  // writes are kept without an acknowledgement

    ScriptedRegulator() {
        for (int t = 0; t < kTableCount; ++t) tables[t] = Factory(t);
        // Second, minute, hour, weekday, day, month, year.
        tables[15] = QByteArray::fromHex("00220C030F071A");
    }

    // The offset must lie inside the table's payload. The pointer holds until that table is next
    // replaced, which an accepted write does, so the setters below fetch it anew each time.
    std::uint8_t* At(int table, int offset) {
        return reinterpret_cast<std::uint8_t*>(tables[table].data()) + offset;
    }
    void SetFloat(int table, int offset, float v) { sim::putFloat(At(table, offset), v); }
    void SetShort(int table, int offset, std::int16_t v) { sim::putInt16(At(table, offset), v); }
    void SetByte(int table, int offset, std::uint8_t v) { *At(table, offset) = v; }

    // Keeps what it takes, so that a write reads back as sent.
    QByteArray Answer(const QByteArray& frame) {
        // The length check covers the fixed positions read below. An empty return value stands for
        // silence on the line, the same as a regulator that does not answer.
        if (frame.size() < 13 || std::uint8_t(frame[0]) != 0x68) return {};
        // The answer goes back with the two addresses swapped. The destination is not compared
        // with any address of its own, so this regulator answers wherever it is called; tests
        // about the address look at the frames sent instead.
        const std::uint8_t da = frame[4], sa = frame[5];
        const int table = std::uint8_t(frame[8]);
        // Function 1 is a read and is answered before the refusal is considered, so a refused
        // table can still be read.
        if (std::uint8_t(frame[7]) == 1) return Sd2(sa, da, 0x08, tables.value(table));
        if (std::uint8_t(frame[7]) != 2) return {};
        // The refusal comes before the table is stored, so a refused write leaves the old bytes in
        // place and a later read still shows them.
        if (table == refuse) return Ack(sa, da, 0x02);
        // The payload starts at byte 11 and byte 9 gives its length. A forgotten table is skipped
        // here but still acknowledged below.
        if (table != forget) tables[table] = frame.mid(11, std::uint8_t(frame[9]));
        return noAck ? QByteArray() : Ack(sa, da, 0x00);
    }
};

// Notes, for every message, whether the progress bar was still up and which page showed.
class WatchingDialogs : public FakeDialogs {
public:
    // Both pointers stay null until Create sets them; a message that came earlier would be noted
    // as no bar and page -1.
    QProgressBar* bar = nullptr;
    QStackedWidget* pages = nullptr;
    QList<bool> barShown;
    QList<int> pageShown;

    MsgAnswer MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                         MsgButtons buttons) override {
        // The state is noted before the message is handed on, so it is the one at the moment the
        // message appears, not after the window has reacted to the answer.
        barShown.append(bar && !bar->isHidden());
        pageShown.append(pages ? pages->currentIndex() : -1);
        return FakeDialogs::MessageBox(text, caption, icon, buttons);
    }
};

class PagesTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        // A default-constructed QLocale is a copy of the current default, kept so that TearDown
        // can put it back. Create builds the pages later than this, so they start under the Czech
        // locale with its decimal comma.
        savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    }
    void TearDown() override {
        // The pages refer to the job, so they go first. Both must go here rather than with the
        // fixture's members: the job uses the bus, which belongs to the derived fixture and is
        // destroyed before the members of this base class.
        pages.reset();
        job.reset();
        QLocale::setDefault(savedLocale);
    }

    void Create(BusThread& bus) {
        bar.setRange(0, 100);
        bar.hide();
        // The job has to exist before the pages that take a reference to it. A test that calls
        // Create a second time must reset the pages first, because this assignment destroys the
        // old job.
        job = std::make_unique<WindowJob>(bus, bar);
        pages = std::make_unique<ParameterPages>(image, held, *job, dialogs, entry, bar, recorder);
        pages->SetDefaultChoices();
        dialogs.bar = &bar;
        dialogs.pages = pages->Pages();
        // Connected last, so the bar's setup above is not recorded. QProgressBar emits
        // valueChanged only when the value differs from the one before, so a repeated value adds
        // nothing to the list.
        progressWatch =
            QObject::connect(&bar, &QProgressBar::valueChanged, [this](int v) { progress.append(v); });
    }

    template <typename T>
    T* Child(const QString& name) {
        // An unknown name is reported with the name itself and null is returned, so the failure
        // says which control was asked for.
        T* child = pages->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    // The whole read or write, every job of it ended.
    bool Read() {
        // Calls the slot directly and runs until the job has ended. Click, below, goes through the
        // button instead and so also covers its connection to the slot.
        return RunToEnd(*job, [this] { pages->tl_cistClick(); });
    }
    bool Write() {
        return RunToEnd(*job, [this] { pages->tl_zapisClick(); });
    }
    bool Click(const char* button) {
        return RunToEnd(*job, [this, button] { Child<QPushButton>(QLatin1String(button))->click(); });
    }

    QLineEdit* Edit(const char* name) { return Child<QLineEdit>(QLatin1String(name)); }
    QComboBox* Combo(const char* name) { return Child<QComboBox>(QLatin1String(name)); }
    QString Text(const char* name) { return Edit(name)->text(); }

    // Types into an edit box or over the text of a combo box.
    void Enter(const char* name, const QString& text) {
        // The name is looked up as a plain QWidget, since the caller does not say whether it means
        // an edit box or a combo box.
        QWidget* w = Child<QWidget>(QLatin1String(name));
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            // setEditText changes the text but not the current index, as typing does. What gets
            // written then depends on how the pages match the text to an item, which the Entry
            // cases rely on.
            box->setEditText(text);
        } else {
            qobject_cast<QLineEdit*>(w)->setText(text);
        }
    }

    QLocale savedLocale;
    RegulatorImage image;
    WatchingDialogs dialogs;
    // Members are built in the order declared: the dialogs come before the entry and the recorder
    // that use them, the temporary folder before the journal inside it, and the journal before its
    // recorder.
    NumberEntry entry{dialogs};
    HeldValues held;
    QTemporaryDir journalDir;
    ChangeJournal journal{journalDir.filePath(QStringLiteral("journal.jsonl"))};
    WriteRecorder recorder{journal, dialogs};
    QProgressBar bar;
    std::unique_ptr<WindowJob> job;
    std::unique_ptr<ParameterPages> pages;
    QList<int> progress;
    QMetaObject::Connection progressWatch;
};

class ParameterPagesTest : public PagesTestBase {
protected:
    void CreateAnswering() {
        // The answer is worked out from the regulator's tables at the moment a frame is sent, so a
        // test may change tables, refusals or acknowledgements between two jobs without setting
        // the line up again.
        line.respond = [this](const QByteArray& frame) {
            // A new request purges an answer still waiting, as the serial channel does.
            line.arrivals.clear();
            return regulator.Answer(frame);
        };
        Create(bus);
    }
    // The line records read requests as well, including the read-backs after a write. Filtering by
    // function 2 leaves the table numbers written, in the order they were sent.
    QList<int> Written() const { return TablesSent(line.writes, 2); }
    QByteArray Payload(int table) const { return WrittenPayload(line.writes, table); }

    ScriptedLine line;
    ScriptedRegulator regulator;
    // The line must be declared before the bus object that is built on it, and the reference below
    // must follow its owner.
    LineBus lineBus{line};
    BusThread& bus = lineBus.bus;
};

TEST_F(ParameterPagesTest, pagesAndControlsAsCreated) {
    Create(bus);
    QStackedWidget* tab_karty = pages->Pages();
    QListWidget* list = pages->PageList();
    ASSERT_EQ(tab_karty->objectName(), QStringLiteral("tab_karty"));
    // The position in this list is the page index used throughout the tests: 1 is "regul", 4 the
    // clock and 6 "ostat", the page shown at the start.
    const QStringList names{"ekvi", "regul", "snimac1", "snimac2", "cas", "erro", "ostat", "pid", "rego"};
    const QStringList captions{"Ekviterm", "Regulace ONOF", "Snímač 1", "Snímač 2", "Čas",
                               "Error",    "Ostatní",       "PID",      "REGO"};
    ASSERT_EQ(tab_karty->count(), 9);
    ASSERT_EQ(list->count(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(tab_karty->widget(i)->objectName(), names[i]);
        EXPECT_EQ(list->item(i)->text(), captions[i]);
    }
    EXPECT_EQ(tab_karty->currentWidget()->objectName(), QStringLiteral("ostat"));
    EXPECT_EQ(list->currentRow(), 6);
    // The list and the page shown follow each other.
    list->setCurrentRow(1);
    EXPECT_EQ(tab_karty->currentWidget()->objectName(), QStringLiteral("regul"));
    tab_karty->setCurrentIndex(7);
    EXPECT_EQ(list->currentRow(), 7);

    const QList<std::pair<const char*, QString>> texts{
        {"ed_sp0", "80"},       {"ed_sp20", "20"},      {"ed_prvni_low", "-1,5"},
        {"ed_prvni_high", "3"}, {"ed_druhy_low", "-3"}, {"ed_druhy_high", "1,5"},
        {"ed_strs1", "0"},      {"ed_ends1", "100"},    {"ed_strs2", "-50"},
        {"ed_ends2", "50"},     {"ed_realhod", "0"},    {"ed_realmin", "0"},
        {"ed_den", "1"},        {"ed_rok", "02"},       {"ed_heslo", "0"},
        {"ed_adresa", "0"},     {"ed_pb", "0"},         {"ed_ti", "0,01"},
        {"ed_di", "0,01"},      {"ed_dser", "5"},       {"ed_dead", "0"},
        {"ed_f2", "0"}};
    for (const auto& [name, text] : texts) EXPECT_EQ(Text(name), text) << name;

    const QList<std::pair<const char*, QString>> selections{{"cb_type1", "4-20mA"},
                                                            {"cb_type2", "4-20mA"},
                                                            {"cb_dp1", "000.0"},
                                                            {"cb_dp2", "000.0"},
                                                            {"cb_denty", "Pondělí"},
                                                            {"cb_mesic", "Leden"},
                                                            {"cb_rele1", "Bez funkce (no)"},
                                                            {"cb_rele2", "Bez funkce (no)"},
                                                            {"cb_filtr", "8"},
                                                            {"cb_lock", "odemčena"},
                                                            {"cb_rego", "Dvoustavová regulace"}};
    for (const auto& [name, text] : selections) {
        EXPECT_EQ(Combo(name)->currentText(), text) << name;
        // Because the boxes are editable, their text may name no item at all, a case the reading
        // and writing tests below count on.
        EXPECT_TRUE(Combo(name)->isEditable()) << name;
    }
    // The filter's items run from 0 to 15, so an item's index is also the value stored.
    EXPECT_EQ(Combo("cb_filtr")->count(), 16);
    EXPECT_EQ(Combo("cb_mesic")->itemText(11), QStringLiteral("Prosinec"));
    EXPECT_EQ(Combo("cb_denty")->itemText(6), QStringLiteral("Neděle"));
    EXPECT_EQ(Combo("cb_rego")->itemText(1), QStringLiteral("Třístavová regulace"));
    EXPECT_EQ(Combo("cb_rele2")->itemText(2), QStringLiteral("Při poruše vypne (OFF)"));

    EXPECT_EQ(Child<QLabel>(QStringLiteral("lb_dser"))->text(),
              QStringLiteral("Doba přeběhu servopohonu (5-1000s)"));
    EXPECT_EQ(Child<QLabel>(QStringLiteral("lb_dead"))->text(), QStringLiteral("Necitlivost (0-10%)"));
    for (const QLabel* label : pages->findChildren<QLabel*>())
        EXPECT_EQ(label->text(), label->text().trimmed()) << label->objectName().toStdString();

    auto* check = Child<QCheckBox>(QStringLiteral("check_time"));
    EXPECT_EQ(check->text(), QStringLiteral("povolení zápisu nového č&asu"));
    EXPECT_FALSE(check->isChecked());
    auto* cist = Child<QPushButton>(QStringLiteral("tl_cist"));
    auto* zapis = Child<QPushButton>(QStringLiteral("tl_zapis"));
    EXPECT_EQ(cist->text(), QStringLiteral("&Čtení"));
    EXPECT_EQ(cist->toolTip(), QStringLiteral("Přečte parametry regulátoru a zobrazí je na kartách"));
    EXPECT_EQ(zapis->text(), QStringLiteral("&Zápis"));
    EXPECT_EQ(zapis->toolTip(), QStringLiteral("Zapíše nastavené parametry do RAM regulátoru"));
    // Building the pages puts nothing on the line.
    EXPECT_TRUE(line.writes.isEmpty());
}

TEST_F(ParameterPagesTest, unansweredReadMakesAllTenReadsReportsOnceAndShowsTheImage) {
    Create(bus);  // nothing answers
    // The box and the selection get values that differ from the empty image, so it shows when the
    // failed read fills the controls anyway.
    Enter("ed_sp0", QStringLiteral("55"));
    Enter("cb_rele1", QStringLiteral("Při poruše vypne (OFF)"));
    // Without a value other than 0 here, the reset to 0 at the start of the read might emit no
    // signal and the list below would begin at 10.
    bar.setValue(37);
    progress.clear();
    ASSERT_TRUE(Click("tl_cist"));

    // A read does not stop at the first silent table: all ten requests go out, each moves the bar
    // by 10, and one message at the end covers them all. Table 3 is read here but is not among the
    // tables a write sends.
    EXPECT_EQ(TablesSent(line.writes, 1), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 15, 17}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, kReadFailed);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Komunikace"));
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
    // After a read the message appears while the bar is still up; a failed write hides the bar
    // first.
    EXPECT_EQ(dialogs.barShown, (QList<bool>{true}));
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(progress, (QList<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));

    // The zeroed image tells the two formats apart: floats show two decimals, whole numbers none.
    for (const char* name :
         {"ed_sp0", "ed_sp20", "ed_strs1", "ed_ends1", "ed_strs2", "ed_ends2", "ed_prvni_low",
          "ed_prvni_high", "ed_druhy_low", "ed_druhy_high", "ed_pb", "ed_ti", "ed_di"})
        EXPECT_EQ(Text(name), QStringLiteral("0,00")) << name;
    for (const char* name : {"ed_dser", "ed_dead", "ed_f2", "ed_heslo", "ed_adresa", "ed_realmin",
                             "ed_realhod", "ed_den", "ed_rok"})
        EXPECT_EQ(Text(name), QStringLiteral("0")) << name;
    for (const char* name : {"cb_type1", "cb_dp1", "cb_type2", "cb_dp2", "cb_rego", "cb_rele1", "cb_rele2",
                             "cb_filtr", "cb_lock"})
        EXPECT_EQ(Combo(name)->currentIndex(), 0) << name;
    // Weekday and month count from 1 in the table, so the image's 0 lies below the first item and
    // selects nothing, while the other boxes show their item 0.
    for (const char* name : {"cb_denty", "cb_mesic"}) {
        EXPECT_EQ(Combo(name)->currentIndex(), -1) << name;
        EXPECT_TRUE(Combo(name)->currentText().isEmpty()) << name;
    }
}

TEST_F(ParameterPagesTest, readFillsEveryKindOfFieldInItsFormat) {
    // Five significant digits survive: 1234.567 is rounded to 1234.6 and shown with two decimals
    // as 1234,60, while 123456 needs the exponent form 1,2346E+05.
    regulator.SetFloat(0, 0, 1234.567f);
    regulator.SetFloat(0, 4, 0.004f);
    regulator.SetFloat(4, 0, -1.5f);
    regulator.SetFloat(17, 0, 123456.0f);
    regulator.SetByte(1, 0, 0);
    regulator.SetByte(1, 1, 2);
    regulator.SetByte(2, 0, 0xFF);  // -1 names no item
    regulator.SetByte(4, 16, 1);
    // Written as the two bytes FED4 and shown as -300, so the sign of a 16-bit field is kept.
    regulator.SetShort(4, 17, -300);
    regulator.SetShort(6, 0, 15);
    regulator.SetShort(6, 2, -1);
    regulator.SetByte(6, 4, 1);
    // Single bytes are shown as signed numbers: 200 becomes 200 - 256 = -56, and the minute 250
    // below becomes -6.
    regulator.SetByte(7, 0, 200);
    regulator.SetByte(15, 1, 250);
    CreateAnswering();
    ASSERT_TRUE(Read());

    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(Text("ed_sp0"), QStringLiteral("1234,60"));
    EXPECT_EQ(Text("ed_sp20"), QStringLiteral("0,00"));
    EXPECT_EQ(Text("ed_prvni_low"), QStringLiteral("-1,50"));
    EXPECT_EQ(Text("ed_pb"), QStringLiteral("1,2346E+05"));
    EXPECT_EQ(Combo("cb_type1")->currentText(), QStringLiteral("0-20mA"));
    EXPECT_EQ(Combo("cb_dp1")->currentText(), QStringLiteral("00.00"));
    EXPECT_EQ(Combo("cb_type2")->currentIndex(), -1);
    EXPECT_TRUE(Combo("cb_type2")->currentText().isEmpty());
    EXPECT_EQ(Combo("cb_rego")->currentText(), QStringLiteral("Třístavová regulace"));
    EXPECT_EQ(Text("ed_dser"), QStringLiteral("-300"));
    EXPECT_EQ(Combo("cb_filtr")->currentText(), QStringLiteral("15"));
    EXPECT_EQ(Text("ed_heslo"), QStringLiteral("-1"));
    EXPECT_EQ(Combo("cb_lock")->currentText(), QStringLiteral("zamčena"));
    EXPECT_EQ(Text("ed_adresa"), QStringLiteral("-56"));
    EXPECT_EQ(Text("ed_realmin"), QStringLiteral("-6"));
    EXPECT_EQ(Text("ed_realhod"), QStringLiteral("12"));
    EXPECT_EQ(Text("ed_den"), QStringLiteral("15"));
    EXPECT_EQ(Text("ed_rok"), QStringLiteral("26"));
}

struct ClockCase {
    int weekday;
    int month;
    const char* dayItem;  // nullptr: nothing selected
    const char* monthItem;
};

// googletest calls PrintTo to name the case in a failure. It is found through the argument's
// namespace, so it must stay in the same one as the struct, as must the others below.
void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << "weekday " << c.weekday << ", month " << c.month;
}

// Joining the fixture with WithParamInterface gives each case a fresh line, regulator and set of
// pages.
class ClockFill : public ParameterPagesTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockFill, weekdayAndMonthSelectTheItemOneLower) {
    const ClockCase& c = GetParam();
    regulator.SetByte(15, 3, std::uint8_t(c.weekday));
    // The table's value less one is the item's index: month 12 selects item 11, "Prosinec". Month
    // 13 would be item 12, past the end, and 0 would be item -1; both leave the box empty.
    regulator.SetByte(15, 5, std::uint8_t(c.month));
    CreateAnswering();
    ASSERT_TRUE(Read());
    for (const auto& [name, item] : {std::pair{"cb_denty", c.dayItem}, std::pair{"cb_mesic", c.monthItem}}) {
        QComboBox* box = Combo(name);
        if (item) {
            EXPECT_EQ(box->currentText(), QString::fromUtf8(item)) << name;
        } else {
            EXPECT_EQ(box->currentIndex(), -1) << name;
            EXPECT_TRUE(box->currentText().isEmpty()) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Clock, ClockFill,
                         ::testing::Values(ClockCase{1, 12, "Pondělí", "Prosinec"},
                                           ClockCase{7, 1, "Neděle", "Leden"},
                                           ClockCase{8, 13, nullptr, nullptr},
                                           ClockCase{0, 0, nullptr, nullptr},
                                           ClockCase{255, 255, nullptr, nullptr}));

TEST_F(ParameterPagesTest, unchangedPagesAreWrittenBackAsTheyWereRead) {
    CreateAnswering();
    ASSERT_TRUE(Read());
    // Without this tick the clock table is left out of the write, and the loop below expects a
    // payload for table 15 as well.
    Child<QCheckBox>(QStringLiteral("check_time"))->setChecked(true);
    ASSERT_TRUE(Click("tl_zapis"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    for (int table : {0, 1, 2, 4, 5, 6, 15, 7, 17})
        EXPECT_EQ(Payload(table).toHex(), regulator.tables[table].toHex()) << "table " << table;
}

struct OrderCase {
    bool clock;
    // The tables in the order they go out. The bus address, table 7, comes last with or without
    // the clock, and the clock is sent before table 17.
    QList<int> tables;
    QList<int> progress;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << (c.clock ? "with the clock" : "without the clock");
}

class WriteOrder : public ParameterPagesTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(WriteOrder, tablesGoOutInOrderWithTheUnshownFieldsFixed) {
    // Unshown fields holding other values: the write sends its own.
    regulator.SetShort(4, 23, 77);
    regulator.tables[5].replace(2, 3, QByteArray::fromHex("010203"));
    regulator.SetByte(6, 5, 9);
    regulator.SetShort(7, 1, 99);
    regulator.SetByte(15, 0, 42);
    CreateAnswering();
    ASSERT_TRUE(Read());
    line.writes.clear();
    // The read has moved the bar too, so its values are dropped before the write is measured.
    progress.clear();
    Child<QCheckBox>(QStringLiteral("check_time"))->setChecked(GetParam().clock);

    ASSERT_TRUE(Write());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(Written(), GetParam().tables);
    // The bar moves by 10 for each table written: eight tables end at 80, and nine with the clock
    // at 90.
    EXPECT_EQ(progress, GetParam().progress);
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(Payload(4).mid(23).toHex(), QByteArray("0005"));
    EXPECT_EQ(Payload(5).mid(2).toHex(), QByteArray("000000"));
    EXPECT_EQ(Payload(6).mid(5).toHex(), QByteArray("00"));
    // The word after the address goes out as 003c, which is 60, in place of the 99 that was read.
    EXPECT_EQ(Payload(7).mid(1).toHex(), QByteArray("003c"));
    if (GetParam().clock) {
        // The seconds were read as 42 and are sent as 00; the other six bytes are the ones the
        // regulator gave.
        EXPECT_EQ(Payload(15).toHex(), QByteArray("00220c030f071a"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clock, WriteOrder,
    ::testing::Values(OrderCase{false, {0, 1, 2, 4, 5, 6, 17, 7}, {0, 10, 20, 30, 40, 50, 60, 70, 80}},
                      OrderCase{
                          true, {0, 1, 2, 4, 5, 6, 15, 17, 7}, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}}));

struct RefusalCase {
    int table;
    // The refused table is itself the last entry, since it was sent before it could be refused; no
    // table after it goes out.
    QList<int> written;
    const char* page;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << "table " << c.table; }

class Refusal : public ParameterPagesTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, stopsAtTheRefusedTableAndTurnsToItsPage) {
    CreateAnswering();
    ASSERT_TRUE(Read());
    line.writes.clear();
    // Set after the read, which leaves every control filled from the regulator. Just the write
    // meets the refusal.
    regulator.refuse = GetParam().table;
    Child<QCheckBox>(QStringLiteral("check_time"))->setChecked(true);
    // Page 1, "regul", is the target of none of the cases, so a turn to the expected page can be
    // told from staying put.
    pages->Pages()->setCurrentIndex(1);

    ASSERT_TRUE(Write());
    EXPECT_EQ(Written(), GetParam().written);
    ASSERT_EQ(dialogs.messages.size(), 1);
    // The message has further lines after this one, so only its first line is compared with the
    // constant.
    EXPECT_EQ(FirstLine(dialogs.messages[0].text), kRangeError);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Komunikace"));
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(dialogs.barShown, (QList<bool>{false}));
    EXPECT_EQ(dialogs.pageShown, (QList<int>{1})) << "the page turns when the message is closed";
    EXPECT_EQ(pages->Pages()->currentWidget()->objectName(), QLatin1String(GetParam().page));
}

INSTANTIATE_TEST_SUITE_P(Tables, Refusal,
                         ::testing::Values(RefusalCase{0, {0}, "ekvi"}, RefusalCase{1, {0, 1}, "snimac1"},
                                           RefusalCase{2, {0, 1, 2}, "snimac2"},
                                           RefusalCase{4, {0, 1, 2, 4}, "rego"},
                                           RefusalCase{5, {0, 1, 2, 4, 5}, "erro"},
                                           RefusalCase{6, {0, 1, 2, 4, 5, 6}, "ostat"},
                                           RefusalCase{15, {0, 1, 2, 4, 5, 6, 15}, "cas"},
                                           RefusalCase{17, {0, 1, 2, 4, 5, 6, 15, 17}, "pid"},
                                           RefusalCase{7, {0, 1, 2, 4, 5, 6, 15, 17, 7}, "ostat"}));

TEST_F(ParameterPagesTest, unansweredWriteStopsWithTheWriteErrorAndKeepsThePage) {
    CreateAnswering();
    ASSERT_TRUE(Read());
    // This first failure serves to leave a refusal behind; what the test is about is the second
    // failure further down.
    regulator.refuse = 5;
    ASSERT_TRUE(Write());
    ASSERT_EQ(dialogs.messages.size(), 1);
    // As the regulator's refusal (status 2) shows.
    ASSERT_EQ(FirstLine(dialogs.messages[0].text), kRangeError);

    // The refusal's code is still in the bus thread's link; the next failure has nothing to do
    // with it.
    line.respond = nullptr;
    line.arrivals.clear();
    line.writes.clear();
    pages->Pages()->setCurrentIndex(2);
    ASSERT_TRUE(Write());
    // Silence stops the write at its first table, unlike a read, which goes on through all ten.
    EXPECT_EQ(Written(), (QList<int>{0}));
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(FirstLine(dialogs.messages[1].text), kWriteFailed);
    EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("Komunikace"));
    EXPECT_EQ(dialogs.messages[1].icon, MsgIcon::Error);
    // The page turns for a refusal, which concerns the values on it, but not for a failure of the
    // line.
    EXPECT_EQ(pages->Pages()->currentIndex(), 2);
    EXPECT_TRUE(bar.isHidden());
}

struct ClockWriteCase {
    // Also used as the test's name suffix, where googletest accepts letters, digits and
    // underscores only.
    const char* name;
    int refuse;        // table refused, -1 none
    bool clockSilent;  // the clock write gets no answer
    // Whether the permission is still ticked after the first write, and so whether the second
    // write sends the clock.
    bool tickedAfter;
    friend void PrintTo(const ClockWriteCase& c, std::ostream* os) { *os << c.name; }
};

class ClockWrite : public ParameterPagesTest, public ::testing::WithParamInterface<ClockWriteCase> {};

// Once the regulator has taken the clock, a later write must not set it back to the time shown.
TEST_P(ClockWrite, permissionIsWithdrawnOnceTheClockIsAcknowledged) {
    const ClockWriteCase& c = GetParam();
    CreateAnswering();
    ASSERT_TRUE(Read());
    auto* check = Child<QCheckBox>(QStringLiteral("check_time"));
    check->setChecked(true);
    regulator.refuse = c.refuse;
    if (c.clockSilent) {
        line.respond = [this](const QByteArray& frame) {
            line.arrivals.clear();
            // The clock frame is dropped before it reaches the regulator, so the new time is
            // neither acknowledged nor kept. Reads of table 15 are still answered, because only
            // function 2 is matched.
            return IsTableRequest(frame, 2) && std::uint8_t(frame[8]) == 15 ? QByteArray()
                                                                            : regulator.Answer(frame);
        };
    }
    ASSERT_TRUE(Write());
    EXPECT_EQ(check->isChecked(), c.tickedAfter);

    // For the second write everything is answered again, so table 15 goes out exactly when the
    // tick was left standing.
    regulator.refuse = -1;
    line.respond = [this](const QByteArray& frame) {
        line.arrivals.clear();
        return regulator.Answer(frame);
    };
    line.writes.clear();
    // Messages of the first write are expected in some cases, so they are dropped before any
    // message counts as a failure.
    dialogs.messages.clear();
    ASSERT_TRUE(Write());
    for (const auto& m : dialogs.messages) ADD_FAILURE() << m.text.toStdString();
    EXPECT_EQ(Written().contains(15), c.tickedAfter);
}

// Table 6 goes out ahead of the clock, so refusing it ends the write with the clock unsent and the
// permission still standing. Refused, unanswered and unsent all keep the tick; an acknowledgement
// alone removes it.
INSTANTIATE_TEST_SUITE_P(Answers, ClockWrite,
                         ::testing::Values(ClockWriteCase{"acknowledged", -1, false, false},
                                           ClockWriteCase{"refused", 15, false, true},
                                           ClockWriteCase{"unanswered", -1, true, true},
                                           ClockWriteCase{"stoppedBeforeTheClock", 6, false, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// A regulator that takes a write without a valid acknowledgement: the read-back shows it held,
// the window says so, nothing after it goes out, and the journal records it as held.
TEST_F(ParameterPagesTest, aWriteHeldWithoutItsAcknowledgementIsSaidSo) {
    CreateAnswering();
    ASSERT_TRUE(Read());
    Enter("ed_sp0", QStringLiteral("61,5"));
    // The regulator stores what it is sent and stays silent, so the read-back finds 61,5 in place
    // although no acknowledgement came.
    regulator.noAck = true;
    line.writes.clear();
    ASSERT_TRUE(Write());

    EXPECT_EQ(Written(), (QList<int>{0}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QString& text = dialogs.messages[0].text;
    EXPECT_EQ(FirstLine(text), QStringLiteral("Potvrzení nepřišlo, ale regulátor hodnotu drží (Ekviterm)."));
    EXPECT_TRUE(text.contains(QStringLiteral("Nepotvrzeno, ale regulátor hodnoty drží: Ekviterm")))
        << text.toStdString();
    const QList<JournalRecord> records = journal.Read();
    // Table 0 holds two floats, but a single one was changed, so there is one record and not two.
    ASSERT_EQ(records.size(), 1);
    EXPECT_TRUE(records[0].verified);
    EXPECT_FALSE(records[0].acknowledged);
}

// "Nastavit čas počítače" fills the clock from the computer's and allows it to be written, and
// nothing goes out until "Zápis" sends it: the regulator then holds the computer's time.
TEST_F(ParameterPagesTest, computerTimeFillsTheClockAndGoesOutOnlyWithTheWrite) {
    CreateAnswering();
    ASSERT_TRUE(Read());
    auto* check = Child<QCheckBox>(QStringLiteral("check_time"));
    ASSERT_FALSE(check->isChecked());
    // Sunday 31 December 2028, 23:59:40.
    pages->SetComputerClock([] { return QDateTime(QDate(2028, 12, 31), QTime(23, 59, 40)); });
    line.writes.clear();
    Click("tl_cas_pocitace");
    // Filling the clock is local to the pages; no frame leaves before the write below.
    EXPECT_TRUE(line.writes.isEmpty());
    EXPECT_EQ(Text("ed_realhod"), QStringLiteral("23"));
    EXPECT_EQ(Text("ed_realmin"), QStringLiteral("59"));
    EXPECT_EQ(Text("ed_den"), QStringLiteral("31"));
    EXPECT_EQ(Combo("cb_mesic")->currentText(), QStringLiteral("Prosinec"));
    EXPECT_EQ(Text("ed_rok"), QStringLiteral("28"));
    EXPECT_EQ(Combo("cb_denty")->currentText(), QStringLiteral("Neděle"));
    EXPECT_TRUE(check->isChecked());
    // Page 4 is the clock's page, marked because its values now differ from what was read.
    EXPECT_TRUE(pages->PageMarked(4));

    ASSERT_TRUE(Write());
    for (const auto& m : dialogs.messages) ADD_FAILURE() << m.text.toStdString();
    // The 40 seconds of the computer's time are not sent. The rest reads 59 minutes, 23 hours,
    // weekday 7, day 31, month 12, year 28, in hex 3b 17 07 1f 0c 1c.
    ASSERT_TRUE(Written().contains(15));
    // Second (always 0 on a write), minute, hour, weekday, day, month, year.
    EXPECT_EQ(Payload(15).toHex(), QByteArray("003b17071f0c1c"));
}

// The link follows the regulator to the address it has acknowledged; the PID table goes out
// before, while the regulator still listens at the old one.
TEST_F(ParameterPagesTest, busAddressGoesOutLastAndTheLinkFollowsIt) {
    CreateAnswering();
    ASSERT_TRUE(Read());
    // An old address other than the new one is needed to tell the frames before the change from
    // those after it.
    bus.SetDestAddress(3);
    QSignalSpy moved(pages.get(), &ParameterPages::BusAddressWritten);
    Enter("ed_adresa", QStringLiteral("12"));
    line.writes.clear();
    ASSERT_TRUE(Write());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(Written(), (QList<int>{0, 1, 2, 4, 5, 6, 17, 7}));
    // Byte 4 of a frame is its destination. Even the write of the new address must go to the old
    // one, because the regulator has not taken the change yet; the one frame after it is the
    // read-back, already sent to 12.
    for (qsizetype i = 0; i + 1 < line.writes.size(); ++i)
        EXPECT_EQ(std::uint8_t(line.writes[i][4]), 3) << "sent to the old address";
    EXPECT_EQ(std::uint8_t(line.writes.last()[4]), 12) << "read back at the new address";
    EXPECT_EQ(bus.State().destAddress, 12);
    // One signal with the new address, sent after the regulator has acknowledged it; the refused
    // change below must not add a second.
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0][0].toInt(), 12);
    line.writes.clear();
    ASSERT_TRUE(Read());
    ASSERT_FALSE(line.writes.isEmpty());
    for (const QByteArray& frame : line.writes)
        EXPECT_EQ(std::uint8_t(frame[4]), 12) << "read at the new address";

    // Refused: the link stays where it was.
    regulator.refuse = 7;
    Enter("ed_adresa", QStringLiteral("40"));
    ASSERT_TRUE(Write());
    EXPECT_EQ(bus.State().destAddress, 12);
    EXPECT_EQ(moved.size(), 1);
    line.writes.clear();
    ASSERT_TRUE(Read());
    ASSERT_FALSE(line.writes.isEmpty());
    for (const QByteArray& frame : line.writes)
        EXPECT_EQ(std::uint8_t(frame[4]), 12) << "still at the old address";
}

// Before anything is read every field holds a number its own check takes, in either language.
TEST_F(ParameterPagesTest, startingTextsAreNumbersInEitherLanguage) {
    for (const QLocale& locale : {QLocale(QLocale::Czech, QLocale::CzechRepublic),
                                  QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        // The starting texts are formed when the pages are built, so each language needs new
        // pages. The old ones go before Create replaces the job they refer to.
        pages.reset();
        Create(bus);
        for (QLineEdit* edit : pages->findChildren<QLineEdit*>()) {
            // An editable combo box contains a line edit of its own, whose text is an item's name
            // and not a number.
            if (edit->parent() && qobject_cast<QComboBox*>(edit->parent())) continue;
            // Fields other than the address are tested as floats here, whole-number fields
            // included.
            const auto kind = edit->objectName() == QLatin1String("ed_adresa") ? NumberEntry::Kind::Address
                                                                               : NumberEntry::Kind::Float;
            EXPECT_TRUE(NumberEntry::Accepts(edit->text(), kind))
                << locale.name().toStdString() << ' ' << edit->objectName().toStdString() << " \""
                << edit->text().toStdString() << '"';
        }
    }
    // The pages from the last round of the loop are still there, so this text was made under the
    // English locale, with a point.
    EXPECT_EQ(Text("ed_prvni_low"), QStringLiteral("-1.5")) << "in English";
}

struct EntryCase {
    const char* control;
    QString text;
    // Table, offset and bytes are used when the entry is accepted; a case with a message is judged
    // by that message and never reads them.
    int table;
    int offset;
    QByteArray bytes;  // hex, as written at offset
    QString message;   // the validator's, empty when the entry is a number
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.control << " \"" << c.text.toStdString() << '"';
}

class Entry : public ParameterPagesTest, public ::testing::WithParamInterface<EntryCase> {};

// A number is stored and written; anything else is reported once, keeps its text, marked, and
// nothing at all goes out.
TEST_P(Entry, aNumberIsWrittenAndANonNumberStopsTheWholeWrite) {
    const EntryCase& c = GetParam();
    CreateAnswering();
    ASSERT_TRUE(Read());
    line.writes.clear();
    Child<QCheckBox>(QStringLiteral("check_time"))->setChecked(true);
    Enter(c.control, c.text);

    if (c.message.isEmpty()) {
        // A number beyond its label's range is asked about first; said yes to, it goes out.
        dialogs.answers = {MsgAnswer::Yes};
        ASSERT_TRUE(Write());
        EXPECT_EQ(Written(), (QList<int>{0, 1, 2, 4, 5, 6, 15, 17, 7}));
        const QByteArray bytes = QByteArray::fromHex(c.bytes);
        // Compared at the field's offset and for its width only, so the rest of the table may hold
        // whatever was read.
        EXPECT_EQ(Payload(c.table).mid(c.offset, bytes.size()).toHex(), bytes.toHex());
        // A question is allowed here, but an error box, which has no yes and no, would mean that
        // the number was not taken.
        for (const auto& m : dialogs.messages)
            EXPECT_EQ(m.buttons, MsgButtons::YesNo) << m.text.toStdString();
        return;
    }
    // The slot is called without waiting for a job, since the refusal must come before one is
    // started.
    pages->tl_zapisClick();
    EXPECT_FALSE(job->Running());
    // Lets events already queued run, so a send that was merely postponed would be seen by the
    // next check.
    QTest::qWait(0);
    EXPECT_TRUE(line.writes.isEmpty()) << "nothing sent";
    ASSERT_EQ(dialogs.messages.size(), 1);
    auto* edit = Child<QLineEdit>(QLatin1String(c.control));
    QString message = c.message;
    // The placeholder becomes the control's accessible name, which carries the label's text.
    // Messages that already name the field contain no placeholder and stay as they are.
    EXPECT_EQ(dialogs.messages[0].text, message.replace(QStringLiteral("%1"), edit->accessibleName()));
    EXPECT_FALSE(edit->accessibleName().isEmpty());
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("CHYBA"));
    EXPECT_EQ(Text(c.control), c.text) << "the text typed stays";
    EXPECT_TRUE(NumberEntry::IsRejected(edit));
    // The page holding the refused field is brought to the front, so the marked text is in sight.
    EXPECT_EQ(pages->Pages()->currentIndex(), pages->Pages()->indexOf(edit->parentWidget()));
    // Put right, it goes out.
    Enter(c.control, QStringLiteral("7"));
    EXPECT_FALSE(NumberEntry::IsRejected(edit));
    ASSERT_TRUE(Write());
    EXPECT_EQ(Written(), (QList<int>{0, 1, 2, 4, 5, 6, 15, 17, 7}));
}

// The combo rows show how a typed text becomes bytes. "xyz" matches no item and gives index -1,
// sent as ff, or as ffff in the filter's two bytes. Weekday and month add one to the index:
// "Pátek" is item 4 and goes out as 05, while "leden" in lower case does not match "Leden", so -1
// + 1 is sent as 00.
INSTANTIATE_TEST_SUITE_P(
    Texts, Entry,
    ::testing::Values(
        EntryCase{"ed_pb", "abc", 17, 0, "00000000", kNotFloat},
        // A decimal point where the user's separator is the comma: said how to type it.
        EntryCase{"ed_sp0", "61.5", 0, 0, "00000000",
                  QStringLiteral("Do pole „%1“ zadejte desetinnou čárku: 61,5, ne 61.5.")},
        EntryCase{"ed_pb", " -1.5e2 ", 17, 0, "00000000",
                  QStringLiteral("Do pole „%1“ zadejte desetinnou čárku: -1,5e2, ne -1.5e2.")},
        EntryCase{"ed_pb", "1.000,5", 17, 0, "00000000", kNotFloat},
        EntryCase{"ed_sp20", "", 0, 4, "00000000", kNotFloat},
        EntryCase{"ed_strs2", "-1,5", 2, 2, "bfc00000", {}},
        EntryCase{"ed_ti", "1,5e2", 17, 4, "43160000", {}},
        // Too small for a float is still a number: it stores as 0.
        EntryCase{"ed_ti", "1e-50", 17, 4, "00000000", {}},
        EntryCase{"ed_di", "-1e-50", 17, 8, "00000000", {}},
        EntryCase{"ed_sp0", "1e-400", 0, 0, "00000000", {}},
        EntryCase{"ed_sp20", "1e39", 0, 4, "00000000", kNotFloat},
        // No digit groups, in either kind of entry.
        EntryCase{"ed_pb", "2 500", 17, 0, "00000000", kNotFloat},
        EntryCase{"ed_pb", QStringLiteral("2\u00a0500,5"), 17, 0, "00000000", kNotFloat},
        EntryCase{"ed_heslo", "2 500", 6, 2, "0000", kNotWhole},
        EntryCase{"ed_heslo", QStringLiteral("2\u00a0500"), 6, 2, "0000", kNotWhole},
        EntryCase{"ed_dser", "1,000", 4, 17, "0000", kNotWhole},
        EntryCase{"ed_heslo", "12a", 6, 2, "0000", kNotWhole},
        EntryCase{"ed_rok", "x", 15, 6, "00", kNotWhole}, EntryCase{"ed_adresa", "126", 7, 0, "7e", {}},
        // Numbers their fields cannot hold are refused, named with what fits.
        EntryCase{"ed_adresa", "300", 7, 0, "",
                  QString::fromUtf8("Hodnota 300 se do pole „Adresa "
                                    "regulátoru (0 až 126)“ nevejde: zadejte číslo od 0 do 126.")},
        EntryCase{"ed_adresa", "127", 7, 0, "",
                  QString::fromUtf8("Hodnota 127 se do pole „Adresa "
                                    "regulátoru (0 až 126)“ nevejde: zadejte číslo od 0 do 126.")},
        EntryCase{
            "ed_dser", "70000", 4, 17, "",
            QString::fromUtf8("Hodnota 70000 se do pole „Doba "
                              "přeběhu servopohonu (5-1000s)“ nevejde: zadejte číslo od -32768 do 32767.")},
        EntryCase{"ed_rok", "256", 15, 6, "",
                  QString::fromUtf8("Hodnota 256 se do pole „Rok "
                                    "(poslední dvojčíslí)“ nevejde: zadejte číslo od -128 do 255.")},
        EntryCase{"ed_realhod", "-1", 15, 2, "ff", {}},
        // Combo boxes: typed text naming no item is index -1.
        EntryCase{"cb_rele1", "xyz", 5, 0, "ff", {}}, EntryCase{"cb_rego", "", 4, 16, "ff", {}},
        EntryCase{"cb_filtr", "99", 6, 0, "ffff", {}}, EntryCase{"cb_filtr", "12", 6, 0, "000c", {}},
        EntryCase{"cb_dp2", "00.00", 2, 1, "02", {}}, EntryCase{"cb_denty", "Pátek", 15, 3, "05", {}},
        EntryCase{"cb_mesic", "leden", 15, 5, "00", {}}));

TEST_F(ParameterPagesTest, sensorOneTypeTakesTheUsersChoiceAtOnce) {
    Create(bus);
    QComboBox* type1 = Combo("cb_type1");
    type1->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is raised by hand.
    emit type1->activated(0);
    EXPECT_EQ(image.Sensor1.Type, 0);
    // The extra letter makes the text name no item. Index -1 lands in the one-byte field as 255,
    // at once and without a write.
    QTest::keyClicks(type1->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(image.Sensor1.Type, 255);

    QComboBox* type2 = Combo("cb_type2");
    type2->setCurrentIndex(0);
    emit type2->activated(0);
    EXPECT_EQ(image.Sensor2.Type, 0) << "untouched";
    // With 7 in the field, a handler that stored the chosen index 0 would be caught; the field was
    // 0 before, which proves little.
    image.Sensor2.Type = 7;
    emit type2->activated(0);
    EXPECT_EQ(image.Sensor2.Type, 7);
    EXPECT_TRUE(line.writes.isEmpty());
}

// Every row of the table of settings with a control: on the page its row names, under its label,
// named by it for a screen reader and a refused entry's message, with the row's items.
TEST_F(ParameterPagesTest, everySettingStandsOnItsPageUnderItsLabel) {
    Create(bus);
    QStackedWidget* tab_karty = pages->Pages();
    for (const SettingRow& row : SettingRows()) {
        // Rows without a control have nothing on a page to check.
        if (!row.control) continue;
        QWidget* control = Child<QWidget>(QLatin1String(row.control));
        ASSERT_NE(control, nullptr);
        const QString label = QString::fromUtf8(row.label);
        int page = -1;
        for (int i = 0; i < tab_karty->count(); ++i)
            if (tab_karty->widget(i)->isAncestorOf(control)) page = i;
        ASSERT_GE(page, 0) << row.control;
        EXPECT_EQ(pages->PageList()->item(page)->text(), QString::fromUtf8(row.page)) << row.control;
        // The label's name is the control's with its three-letter prefix changed, so "ed_sp0" and
        // "cb_rele1" belong to "lb_sp0" and "lb_rele1".
        auto* lb = tab_karty->widget(page)->findChild<QLabel*>(QStringLiteral("lb_") +
                                                               QLatin1String(row.control).mid(3));
        ASSERT_NE(lb, nullptr) << row.control;
        EXPECT_EQ(lb->text(), label) << row.control;
        // The buddy is the control that a label's keyboard shortcut moves the focus to.
        EXPECT_EQ(lb->buddy(), control) << row.control;
        EXPECT_EQ(control->accessibleName(), label) << row.control;
        if (auto* box = qobject_cast<QComboBox*>(control)) {
            ASSERT_EQ(box->count(), std::ssize(row.choices)) << row.control;
            // The order matters as well as the texts, because an item's index is what gets stored.
            for (int i = 0; i < box->count(); ++i)
                EXPECT_EQ(box->itemText(i), QString::fromUtf8(row.choices[i])) << row.control;
            EXPECT_EQ(box->currentText(), QString::fromUtf8(row.initial)) << row.control;
        } else {
            EXPECT_EQ(qobject_cast<QLineEdit*>(control)->text(), QString::fromUtf8(row.initial))
                << row.control;
        }
    }
}

// Relay 1 is the first byte of the error table, relay 2 the second: each label says which.
TEST_F(ParameterPagesTest, theTwoRelayLabelsNameTheirRelay) {
    Create(bus);
    EXPECT_EQ(Child<QLabel>(QStringLiteral("lb_rele1"))->text(),
              QStringLiteral("Nastavení chování relé 1 při error"));
    EXPECT_EQ(Child<QLabel>(QStringLiteral("lb_rele2"))->text(),
              QStringLiteral("Nastavení chování relé 2 při error"));
    EXPECT_EQ(Combo("cb_rele1")->accessibleName(), QStringLiteral("Nastavení chování relé 1 při error"));
    EXPECT_EQ(Combo("cb_rele2")->accessibleName(), QStringLiteral("Nastavení chování relé 2 při error"));
    // The row's control is a character pointer. Comparing it with a string_view compares the text,
    // where two bare pointers would compare addresses.
    EXPECT_EQ(Catalog::BuiltIn().Row(5, QStringLiteral("Relay1Mode"))->control, std::string_view("cb_rele1"));
    EXPECT_EQ(Catalog::BuiltIn().Row(5, QStringLiteral("Relay2Mode"))->control, std::string_view("cb_rele2"));
}

// Each setting shown and taken back, every field in turn holding a value of its own: a fill or a
// collection reaching the wrong field, or losing a value on the way, does not give the image back.
TEST_F(ParameterPagesTest, fillingThenCollectingEveryRowGivesTheImageBack) {
    Create(bus);
    RegulatorImage expected{};
    int n = 0;
    for (const SettingRow& row : SettingRows()) {
        // The day programs have no controls on these pages, so they are neither filled nor
        // collected here.
        if (row.table == kFirstDayTable) continue;
        const FieldDesc* field = FindField(static_cast<unsigned>(row.table), QLatin1String(row.field));
        ASSERT_NE(field, nullptr) << row.field;
        ++n;
        QString value;
        switch (row.kind) {
            case SettingKind::Choice:
                // The remainder keeps the index within the row's items. With two items and n = 5
                // the value is 1; a row counted from one gets 1 to the number of items instead.
                value = QString::number(n % std::ssize(row.choices));
                break;
            case SettingKind::ChoiceFromOne:
                value = QString::number(1 + n % std::ssize(row.choices));
                break;
            case SettingKind::Fixed:
                // A fixed field is sent with its own constant whatever the image held, so the
                // expected image must hold that constant too.
                value = QString::number(row.fixed);
                break;
            case SettingKind::Address:
                // Addresses may not be negative, so this field gets the plain counter where other
                // whole numbers get its negative.
                value = QString::number(n);
                break;
            default:
                value =
                    field->type == FieldType::Float ? QStringLiteral("-%1.25").arg(n) : QString::number(-n);
                break;
        }
        ASSERT_TRUE(SetField(expected, *field, value)) << row.field << " " << value.toStdString();
    }
    // The pages work on this same image by reference, so replacing its contents is enough before
    // filling the controls.
    image = expected;
    pages->FillControls();
    // Whatever the image held before, every field of the collected tables is the pages' again.
    std::memset(static_cast<void*>(&image), 0x5A, sizeof image);
    ASSERT_EQ(pages->CollectForFile(), 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // Compared field by field for the tables the pages collect. A comparison of the whole image
    // would fail on the tables that still hold the pattern.
    for (int table : {0, 1, 2, 4, 5, 6, 7, 15, 17})
        for (const FieldDesc& field : TableFields(static_cast<unsigned>(table)))
            EXPECT_TRUE(SameValue(field, image, expected))
                << table << " " << field.name << ": " << FieldText(image, field).toStdString() << " for "
                << FieldText(expected, field).toStdString();
}

// Against the simulated regulator, through a real serial device.
class ParameterPagesSimTest : public PagesTestBase {
protected:
    void Start(sim::Faults faults = {}) {
        sim::Options options;
        options.faults = faults;
        std::string problem;
        // The simulator is started and joined to the bus before the pages are created on it.
        ASSERT_TRUE(simulated.StartFor(bus, options, &problem)) << problem;
        Create(bus);
    }
    // Looks into the simulator's own tables and not over the bus, so the checks do not depend on
    // the reading code under test.
    std::vector<std::uint8_t> Bytes(int table) const { return simulated.Bus().tableBytes(0, table); }

    SimulatedLine simulated;
    BusThread bus;  // closes its port before the simulator goes
};

TEST_F(ParameterPagesSimTest, readShowsTheFactorySettingsAndWritingThemBackChangesNothing) {
    Start();
    std::map<int, std::vector<std::uint8_t>> before;
    // The clock, table 15, is left out: its permission is not ticked, so this write does not send
    // it.
    for (int table : {0, 1, 2, 4, 5, 6, 7, 17}) before[table] = Bytes(table);

    ASSERT_TRUE(Read());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(progress, (QList<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(Text("ed_sp0"), QStringLiteral("60,00"));
    EXPECT_EQ(Text("ed_sp20"), QStringLiteral("25,00"));
    EXPECT_EQ(Text("ed_strs1"), QStringLiteral("-20,00"));
    EXPECT_EQ(Text("ed_ti"), QStringLiteral("120,00"));
    EXPECT_EQ(Text("ed_dser"), QStringLiteral("120"));
    EXPECT_EQ(Text("ed_heslo"), QStringLiteral("1234"));
    EXPECT_EQ(Combo("cb_type1")->currentText(), QStringLiteral("4-20mA"));
    EXPECT_EQ(Combo("cb_rele1")->currentText(), QStringLiteral("Při poruše zapne (ON)"));
    EXPECT_EQ(Combo("cb_rele2")->currentText(), QStringLiteral("Při poruše vypne (OFF)"));
    EXPECT_EQ(Combo("cb_filtr")->currentText(), QStringLiteral("5"));

    ASSERT_TRUE(Write());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // Tables 4 to 7 contain fields that go out with fixed values, so this also requires the
    // factory settings to hold those same values.
    for (const auto& [table, bytes] : before) EXPECT_EQ(Bytes(table), bytes) << "table " << table;
}

TEST_F(ParameterPagesSimTest, refusedErrorRelaysLeaveTheLaterTablesUnwritten) {
    sim::Faults faults;
    faults.refuseTable = 5;
    Start(faults);
    ASSERT_TRUE(Read());
    // One changed field on each side of the refusal: table 0 is written before table 5, while
    // tables 6 and 17 would follow it.
    Enter("ed_sp0", QStringLiteral("70"));
    Enter("ed_heslo", QStringLiteral("4321"));
    Enter("ed_pb", QStringLiteral("7"));

    ASSERT_TRUE(Write());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(FirstLine(dialogs.messages[0].text), kRangeError);
    EXPECT_EQ(pages->Pages()->currentWidget()->objectName(), QStringLiteral("erro"));
    EXPECT_EQ(sim::getFloat(Bytes(0).data()), 70.0f) << "written before the refusal";
    // The factory values 1234 and 2.5 still stand, so the 4321 and the 7 typed above never reached
    // the regulator.
    EXPECT_EQ(sim::getInt16(Bytes(6).data() + 2), 1234);
    EXPECT_EQ(sim::getFloat(Bytes(17).data()), 2.5f);
}

}  // namespace
