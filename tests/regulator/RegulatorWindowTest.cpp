#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>

#include "BoxReader.h"
#include "BusThread.h"
#include "ChangeHistory.h"
#include "CzechLocale.h"
#include "ExtendedCatalog.h"
#include "FakeDialogs.h"
#include "FileSizeLimit.h"
#include "Frames.h"
#include "LineBus.h"
#include "LineGate.h"
#include "NumberFormat.h"
#include "ParameterPages.h"
#include "PdfFiles.h"
#include "Progress.h"
#include "QtDialogs.h"
#include "RegulatorWindow.h"
#include "ScriptedLine.h"
#include "ServiceReport.h"
#include "SettingsStore.h"
#include "SimulatedLine.h"
#include "SpontaneousShows.h"
#include "Station.h"
#include "TestFrames.h"
#include "Typing.h"
#include "WeekProgramme.h"
#include "WindowChecks.h"
#include "WindowJob.h"
#include "WindowWork.h"
#include "WireBytes.h"

namespace {

const QString kNoConnection = QStringLiteral("Nebylo navázáno spojení s regulátorem.\n");
const QString kEepromFailed = QStringLiteral("Zápis do EEPROM se nezdařil.");

// The simulated regulator's own logic answering on a scripted line, so that a test can look at
// the window at the moment each request goes out.
class StationLine {
public:
    ScriptedLine line;
    sim::Station station{0, sim::Clock::now(), std::time(nullptr)};
    bool silent = false;
    int refuseTable = -1;
    int forgetTable = -1;      // its writes acknowledged and not kept
    int unreadableTable = -1;  // its reads get no answer
    // Table 7 is acknowledged and stored, and the station goes on answering at its address.
    bool keepsAddress = false;
    int storedAddress = -1;
    std::function<void(const QByteArray& request)> onRequest;

    StationLine() {
        line.respond = [this](const QByteArray& frame) { return Answer(frame); };
    }

private:
    QByteArray Answer(const QByteArray& frame) {
        if (onRequest) onRequest(frame);
        // An answer to a request sent again after the transaction gave up is on the line by
        // now: the write purges it.
        line.arrivals.clear();
        const auto now = sim::Clock::now();
        sim::FrameReader reader;
        reader.push(reinterpret_cast<const std::uint8_t*>(frame.constData()),
                    static_cast<std::size_t>(frame.size()), now);
        const std::optional<sim::Frame> request = reader.next();
        if (silent || !request) return {};
        const bool write = request->data.size() > 1 && request->data[0] == 2;
        const bool read = request->data.size() > 1 && request->data[0] == 1;
        if (forgetTable >= 0 && write && request->data[1] == forgetTable)
            return Ack(request->sa, request->da, 0x00);
        if (read && request->data[1] == unreadableTable) return {};
        if (keepsAddress && write && request->data[1] == 7 && request->data.size() > 4) {
            storedAddress = request->data[4];
            return Ack(request->sa, request->da, 0x00);
        }
        if (keepsAddress && read && request->data[1] == 7 && storedAddress >= 0 &&
            request->da == station.address()) {
            QByteArray data;
            data.append(char(storedAddress));
            data.append(char(0));
            data.append(char(60));
            return Sd2(request->sa, request->da, 0x08, data);
        }
        const sim::Bytes answer = station.handle(*request, refuseTable, now);
        return QByteArray(reinterpret_cast<const char*>(answer.data()),
                          static_cast<qsizetype>(answer.size()));
    }
};

// Calls back for every event of one type that reaches the objects it filters.
class EventRecorder : public QObject {
public:
    EventRecorder(QEvent::Type type, std::function<void(QObject*)> seen)
        : type_(type), seen_(std::move(seen)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == type_) seen_(watched);
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void(QObject*)> seen_;
};

// The window over the station on a scripted line, or over the simulated regulator on its
// pseudo-terminal. The gate holds the bus thread in the middle of a job when a test asks.
class RegulatorWindowTest : public ::testing::Test {
protected:
    RegulatorWindowTest() : settings(dir.filePath("Velkast.ini")) {
        station.line.respond = [this, answer = station.line.respond](const QByteArray& frame) {
            gate.Pass();
            return answer(frame);
        };
    }
    ~RegulatorWindowTest() override {
        gate.Open();
        window.reset();
    }

    // Created as start-up does; the hidden first check and the reads after it are awaited.
    void Create(BusThread& bus) {
        window = std::make_unique<RegulatorWindow>(bus, settings, dialogs, *catalog);
        QSignalSpy ended(&window->Job(), &WindowJob::ended);
        window->SetDefaultChoices();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->CheckPending(); }, 5000));
        ASSERT_TRUE(!ended.isEmpty() || ended.wait(10000));
    }
    void CreateOnStation() { Create(lineBus.bus); }
    void CreateOnSimulator(sim::Options options = {}) {
        std::string problem;
        ASSERT_TRUE(simulated.StartFor(simBus, std::move(options), &problem)) << problem;
        Create(simBus);
    }

    void ShowAndAwaitCheck() {
        QSignalSpy ended(&window->Job(), &WindowJob::ended);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->CheckPending(); }, 5000));
        ASSERT_TRUE(!ended.isEmpty() || ended.wait(10000));
    }

    bool Run(const std::function<void()>& action) { return RunToEnd(window->Job(), action); }

    template <typename T>
    T* Child(const char* name) {
        T* child = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // The buttons that start work on the line.
    QList<QPushButton*> JobButtons() {
        QList<QPushButton*> buttons;
        for (const char* name : {"tl_cist", "tl_zapis", "tl_cist_tyden", "tl_zapis_tyden", "tl_eeprom"})
            buttons << Child<QPushButton>(name);
        return buttons;
    }

    CzechLocale czech;
    QTemporaryDir dir;
    SettingsStore settings;
    FakeDialogs dialogs;
    LineGate gate;
    StationLine station;
    LineBus lineBus{station.line};
    SimulatedLine simulated;
    BusThread simBus;  // started only on the simulator; closes its port before the simulator goes
    const ExtendedCatalog extended;                // with settings in a table nothing names
    const Catalog* catalog = &Catalog::BuiltIn();  // the one Create gives the window
    std::unique_ptr<RegulatorWindow> window;
};

TEST(AdvanceProgressTest, movesForwardAndStopsAtAHundred) {
    QProgressBar bar;
    bar.setRange(0, 100);
    const QList<std::tuple<int, int, int>> cases{
        {95, 10, 100}, {100, 17, 100}, {90, 10, 100}, {0, 17, 17}, {83, 17, 100}};
    for (const auto& [from, step, to] : cases) {
        bar.setValue(from);
        AdvanceProgress(bar, step);
        EXPECT_EQ(bar.value(), to) << from << "+" << step;
    }
    StartProgress(bar);
    QList<int> seen;
    for (int i = 0; i < 7; ++i) {
        AdvanceProgress(bar, 17);
        seen << bar.value();
    }
    EXPECT_EQ(seen, (QList<int>{17, 34, 51, 68, 85, 100, 100}));
}

TEST_F(RegulatorWindowTest, checkRunsHiddenAtStartAndAgainAtEveryShowing) {
    station.silent = true;  // nobody answers
    window = std::make_unique<RegulatorWindow>(lineBus.bus, settings, dialogs);
    QSignalSpy ended(&window->Job(), &WindowJob::ended);
    window->SetDefaultChoices();
    ASSERT_TRUE(window->CheckPending()) << "armed from creation";
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->CheckPending(); }, 5000));
    ASSERT_TRUE(!ended.isEmpty() || ended.wait(10000));
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1);
    // The port, the address that did not answer and where to change them.
    EXPECT_EQ(dialogs.messages[0].text,
              kNoConnection +
                  QStringLiteral(
                      "Na portu COM1 (9600 Bd) neodpovídá žádný regulátor na adrese 0.\nPort, rychlost a "
                      "adresu regulátoru nastavíte v nabídce Konfigurace › Komunikační port."));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Komunikace"));
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(station.line.writes.size(), 1) << "only the probe: nothing is read after a failed check";

    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].text.startsWith(kNoConnection));
    EXPECT_EQ(station.line.writes.size(), 2);

    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

// Closing the window while its check still waits on a silent regulator, with a change not
// written: the question comes first and the check's failure only once it is answered, never the
// two on screen at once (Qt's own boxes, answered by a person at the screen).
TEST_F(RegulatorWindowTest, closingDuringTheCheckAsksFirstAndTheFailureComesAfterTheAnswer) {
    QtDialogs screen;
    window = std::make_unique<RegulatorWindow>(lineBus.bus, settings, screen);
    QSignalSpy ended(&window->Job(), &WindowJob::ended);
    window->SetDefaultChoices();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->CheckPending(); }, 5000));
    ASSERT_TRUE(!ended.isEmpty() || ended.wait(10000));
    station.silent = true;
    gate.HoldAt(1);
    window->show();
    ASSERT_TRUE(gate.AwaitHeld()) << "the showing's check waits for an answer";
    Child<QLineEdit>("ed_sp0")->setText(QStringLiteral("61,5"));
    ASSERT_TRUE(window->HasUnsentChanges());

    BoxReader person;
    // The regulator's silence is over while the question stands.
    QTimer::singleShot(10, [this] { gate.Open(); });
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return person.seen.size() == 2 && !QApplication::activeModalWidget(); }, 10000))
        << person.seen.join(", ").toStdString();
    EXPECT_TRUE(person.seen[0].endsWith(QStringLiteral("Zahodit je a zavřít okno?")));
    EXPECT_TRUE(person.seen[1].startsWith(kNoConnection)) << person.seen[1].toStdString();
    EXPECT_EQ(person.mostAtOnce, 1) << "never two boxes on screen at once";
    EXPECT_FALSE(window->isVisible()) << "the first button, Ano, closed it";
}

TEST_F(RegulatorWindowTest, eepromButtonAsNamed) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    auto* eeprom = Child<QPushButton>("tl_eeprom");
    EXPECT_EQ(eeprom->text(), QStringLiteral("Zápis do &EEPROM"));
    EXPECT_EQ(eeprom->toolTip(), QStringLiteral("Zápis RAM do EEPROM po nastavení regulátoru"));
}

// Minimising and restoring is the window system's showing, not the program's: nothing is
// checked or read again, and what the user typed stays.
TEST_F(RegulatorWindowTest, restoringTheMinimisedWindowNeitherChecksNorReadsAgain) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    ASSERT_TRUE(dialogs.messages.isEmpty());
    const qsizetype requests = station.line.writes.size();
    Child<QLineEdit>("ed_sp0")->setText(QStringLiteral("12,5"));

    SpontaneousShows restored(window.get());
    window->showMinimized();
    window->showNormal();
    // A check would start with the showing itself: pending at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return restored.count >= 1; }, 5000))
        << "the restore reached the window as the window system's showing";
    EXPECT_FALSE(window->CheckPending());
    EXPECT_FALSE(window->Busy());
    ASSERT_TRUE(Settle(lineBus.bus));
    EXPECT_EQ(station.line.writes.size(), requests);
    EXPECT_EQ(Child<QLineEdit>("ed_sp0")->text(), QStringLiteral("12,5"));

    // The program's own showing still checks and reads afresh.
    window->hide();
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    EXPECT_GT(station.line.writes.size(), requests);
    EXPECT_NE(Child<QLineEdit>("ed_sp0")->text(), QStringLiteral("12,5"));
}

struct AddressCase {
    const char* name;
    QString typed;
    int refuse;       // table the regulator refuses, -1 none
    int address;      // where the link and the regulator stand afterwards
    int stored;       // "ADRESA"/"DA" afterwards, -1 not written
    QString message;  // empty: none
    friend void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }
};

class BusAddress : public RegulatorWindowTest, public ::testing::WithParamInterface<AddressCase> {};

// The regulator moves when it takes table 7: the link and the stored address follow it once it
// has acknowledged, so the next read reaches it.
TEST_P(BusAddress, linkAndStoredAddressFollowTheAcknowledgedAddress) {
    const AddressCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    station.refuseTable = c.refuse;
    Child<QLineEdit>("ed_adresa")->setText(c.typed);
    ASSERT_TRUE(Run([this] { window->Pages().tl_zapisClick(); }));

    QStringList shown;
    for (const auto& m : dialogs.messages) shown << m.text;
    for (QString& text : shown) text = FirstLine(text);
    EXPECT_EQ(shown, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    EXPECT_EQ(station.station.address(), c.address);
    EXPECT_EQ(lineBus.bus.State().destAddress, c.address);
    EXPECT_EQ(settings.ReadInteger("ADRESA", "DA", -1), c.stored);

    dialogs.messages.clear();
    station.refuseTable = -1;
    ASSERT_TRUE(Run([this] { window->Pages().tl_cistClick(); }));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "the next read reaches the regulator";
}

INSTANTIATE_TEST_SUITE_P(Writes, BusAddress,
                         ::testing::Values(AddressCase{"moved", QStringLiteral("5"), -1, 5, 5, {}},
                                           AddressCase{"unchanged", QStringLiteral("0"), -1, 0, -1, {}},
                                           AddressCase{"addressRefused", QStringLiteral("5"), 7, 0, -1,
                                                       QStringLiteral("Chyba, špatně zadaný rozsah dat")},
                                           AddressCase{"pidRefusedAddressNotSent", QStringLiteral("5"), 17, 0,
                                                       -1,
                                                       QStringLiteral("Chyba, špatně zadaný rozsah dat")}),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct EepromCase {
    const char* name;
    std::function<void(StationLine&)> regulator;
    QString why;  // the failure's reason; empty: stored
    friend void PrintTo(const EepromCase& c, std::ostream* os) { *os << c.name; }
};

class Eeprom : public RegulatorWindowTest, public ::testing::WithParamInterface<EepromCase> {};

// The store is asked first; a failed one is reported with why and what it means for the
// settings written, a successful one in the status line.
TEST_P(Eeprom, askedFirstAndAFailureSaysWhyAndThatTheSettingsAreInRamOnly) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    GetParam().regulator(station);
    station.line.writes.clear();
    dialogs.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(Run([this] { window->tl_eepromClick(); }));

    ASSERT_FALSE(station.line.writes.isEmpty());
    EXPECT_EQ(std::uint8_t(station.line.writes.first()[7]), 6) << "the EEPROM command";
    EXPECT_TRUE(window->Bar().isHidden());
    ASSERT_GE(dialogs.messages.size(), 1);
    EXPECT_EQ(
        dialogs.messages[0].text,
        QStringLiteral("Uložit nastavení z RAM regulátoru do jeho EEPROM? Zůstane i po výpadku napájení."));
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);
    const bool failed = !GetParam().why.isEmpty();
    EXPECT_EQ(Child<QLabel>("lb_stav")->text(),
              failed ? QStringLiteral("Zápis do EEPROM se nezdařil") : QStringLiteral("Uloženo do EEPROM"));
    if (!failed) {
        EXPECT_EQ(dialogs.messages.size(), 1);
        return;
    }
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1].text,
              kEepromFailed + QLatin1Char(' ') + GetParam().why +
                  QStringLiteral("\nZapsané nastavení je jen v RAM regulátoru a při příštím výpadku napájení "
                                 "se ztratí, dokud se do EEPROM neuloží."));
    EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("Komunikace"));
    EXPECT_EQ(dialogs.messages[1].icon, MsgIcon::Error);
    EXPECT_EQ(dialogs.messages[1].buttons, MsgButtons::Ok);
}

INSTANTIATE_TEST_SUITE_P(Answers, Eeprom,
                         ::testing::Values(EepromCase{"acknowledged", [](StationLine&) {}, {}},
                                           EepromCase{"silent", [](StationLine& s) { s.silent = true; },
                                                      QStringLiteral("Regulátor neodpověděl.")},
                                           EepromCase{"refused",
                                                      [](StationLine& s) {
                                                          s.line.respond = [](const QByteArray&) {
                                                              return Ack(0, 0, 0x02);
                                                          };
                                                      },
                                                      QStringLiteral("Regulátor uložení odmítl (kód 2).")},
                                           EepromCase{"badChecksum",
                                                      [](StationLine& s) {
                                                          s.line.respond = [](const QByteArray&) {
                                                              QByteArray ack = Ack(0, 0, 0x00);
                                                              ack[4] = char(ack[4] + 1);
                                                              return ack;
                                                          };
                                                      },
                                                      QStringLiteral("Regulátor neodpověděl.")}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// "Ne" to the question sends nothing.
TEST_F(RegulatorWindowTest, eepromStoreDeclinedSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    station.line.writes.clear();
    dialogs.answers = {MsgAnswer::No};
    window->tl_eepromClick();
    ASSERT_TRUE(Settle(lineBus.bus));
    EXPECT_TRUE(station.line.writes.isEmpty());
    EXPECT_FALSE(window->Busy());
}

struct ProgressCase {
    const char* name;
    std::function<void(RegulatorWindow&)> sequence;
    QList<int> values;  // the bar's position as each transaction's end left it
    friend void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }
};

class Progress : public RegulatorWindowTest, public ::testing::WithParamInterface<ProgressCase> {};

// The bar moves on as each transaction ends, in sight all the while, and goes when the work
// is done.
TEST_P(Progress, barAdvancesAsEachTransactionEnds) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    QProgressBar& bar = window->Bar();
    QList<int> values;
    QList<bool> visible;
    // Connected after the window's own job: the bar as the window left it at each transaction.
    QObject::connect(&lineBus.bus, &BusThread::progressed, &bar, [&] {
        values << bar.value();
        visible << bar.isVisible();
    });
    ASSERT_TRUE(Run([&] { GetParam().sequence(*window); }));

    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(values, GetParam().values);
    EXPECT_EQ(visible, QList<bool>(GetParam().values.size(), true));
    EXPECT_FALSE(bar.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, Progress,
    ::testing::Values(ProgressCase{"parameterRead",
                                   [](RegulatorWindow& w) { w.Pages().tl_cistClick(); },
                                   {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
                      ProgressCase{"parameterWrite",
                                   [](RegulatorWindow& w) { w.Pages().tl_zapisClick(); },
                                   {10, 20, 30, 40, 50, 60, 70, 80}},
                      ProgressCase{"parameterWriteWithClock",
                                   [](RegulatorWindow& w) {
                                       w.findChild<QCheckBox*>("check_time")->setChecked(true);
                                       w.Pages().tl_zapisClick();
                                   },
                                   {10, 20, 30, 40, 50, 60, 70, 80, 90}},
                      ProgressCase{"weekRead",
                                   [](RegulatorWindow& w) { w.Week().tl_cistClick(); },
                                   {17, 34, 51, 68, 85, 100, 100}},
                      ProgressCase{"weekWrite",
                                   [](RegulatorWindow& w) { w.Week().tl_zapisClick(); },
                                   {17, 34, 51, 68, 85, 100, 100}},
                      // The probe moves nothing; the week starts again from nothing.
                      ProgressCase{"showing",
                                   [](RegulatorWindow& w) {
                                       w.hide();
                                       w.show();
                                   },
                                   {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 17, 34, 51, 68, 85, 100, 100}}),
    [](const auto& tested) { return std::string(tested.param.name); });

struct HeldCase {
    const char* name;
    const char* button;  // clicked
    int heldAt;          // the frame of the work the bus thread is held in
    int bar;             // the bar's position while held there
    int frames;          // written by the whole work
    friend void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }
};

class WhileRunning : public RegulatorWindowTest, public ::testing::WithParamInterface<HeldCase> {};

// No second piece of work can be started while one runs, not even between the jobs of a
// sequence of writes; "Zpět" stays usable.
TEST_P(WhileRunning, workButtonsAreDisabledUntilTheWorkEnds) {
    const HeldCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    const QList<QPushButton*> buttons = JobButtons();
    for (QPushButton* button : buttons)
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();

    // Every change of each button's state, as it happens.
    QMap<QString, QList<bool>> changes;
    EventRecorder recorder(QEvent::EnabledChange, [&](QObject* o) {
        auto* button = static_cast<QPushButton*>(o);
        changes[button->objectName()] << button->isEnabled();
    });
    for (QPushButton* button : buttons) button->installEventFilter(&recorder);

    QSignalSpy ended(&window->Job(), &WindowJob::ended);
    const qsizetype before = station.line.writes.size();
    gate.HoldAt(c.heldAt);
    dialogs.answers = {MsgAnswer::Yes};  // the store is asked first
    Child<QPushButton>(c.button)->click();
    ASSERT_TRUE(gate.AwaitHeld());

    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Bar().value() == c.bar; }, 5000))
        << window->Bar().value();
    EXPECT_TRUE(window->Bar().isVisible());
    EXPECT_TRUE(window->Busy());
    for (QPushButton* button : buttons)
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(Child<QPushButton>("tl_cancel")->isEnabled());
    // A click on a disabled button starts nothing.
    QTest::mouseClick(Child<QPushButton>(c.button), Qt::LeftButton);

    gate.LetGo();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(ended.size(), 1);
    EXPECT_FALSE(window->Busy());
    EXPECT_TRUE(window->Bar().isHidden());
    for (const auto& m : dialogs.messages)
        EXPECT_EQ(m.buttons, MsgButtons::YesNo) << "only the store's question: " << m.text.toStdString();
    for (QPushButton* button : buttons) {
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_EQ(changes.value(button->objectName()), (QList<bool>{false, true}))
            << button->objectName().toStdString() << ": disabled once, enabled once";
    }
    ASSERT_TRUE(Settle(lineBus.bus));
    EXPECT_EQ(station.line.writes.size() - before, c.frames) << "the work once, nothing more";
}

INSTANTIATE_TEST_SUITE_P(Buttons, WhileRunning,
                         ::testing::Values(HeldCase{"parameterRead", "tl_cist", 4, 30, 10},
                                           HeldCase{"parameterWrite", "tl_zapis", 5, 20, 16},
                                           HeldCase{"weekRead", "tl_cist_tyden", 2, 17, 7},
                                           HeldCase{"weekWrite", "tl_zapis_tyden", 13, 100, 14},
                                           HeldCase{"eeprom", "tl_eeprom", 1, 100, 1}),
                         [](const auto& tested) { return std::string(tested.param.name); });

struct CloseCase {
    const char* name;
    std::function<void(RegulatorWindow&)> close;
    bool silent;  // the regulator does not answer
    int heldAt;   // the frame of the showing's work the window is closed in
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

class CloseWhileReading : public RegulatorWindowTest, public ::testing::WithParamInterface<CloseCase> {};

// The probe, ten parameter tables and seven days: what a showing sends when left alone.
constexpr int kShowingFrames = 1 + 10 + 7;

// "Zpět", the close box and Esc close the window at once, however long the line takes; the
// work stops after the transaction under way and says nothing more. The next showing starts
// afresh.
TEST_P(CloseWhileReading, windowClosesAtOnceAndTheWorkStopsSilently) {
    const CloseCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    ASSERT_TRUE(dialogs.messages.isEmpty());
    station.line.writes.clear();
    station.silent = c.silent;
    QSignalSpy ended(&window->Job(), &WindowJob::ended);
    gate.HoldAt(c.heldAt);
    window->show();
    ASSERT_TRUE(gate.AwaitHeld());

    c.close(*window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Busy());
    gate.LetGo();
    ASSERT_TRUE(Settle(lineBus.bus));

    EXPECT_EQ(station.line.writes.size(), c.heldAt) << "nothing after the transaction under way";
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_TRUE(window->Bar().isHidden());
    for (QPushButton* button : JobButtons())
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();

    station.silent = false;
    station.line.writes.clear();
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(station.line.writes.size(), kShowingFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CloseWhileReading,
    ::testing::Values(CloseCase{"zpetDuringTheParameterRead",
                                [](RegulatorWindow& w) {
                                    QTest::mouseClick(w.findChild<QPushButton*>("tl_cancel"), Qt::LeftButton);
                                },
                                false, 1 + 3},
                      CloseCase{"closeBoxDuringTheWeekRead", [](RegulatorWindow& w) { w.close(); }, false,
                                1 + 10 + 2},
                      // Closed while the probe waits for a regulator that is not there: no "no connection".
                      CloseCase{"escapeDuringTheProbe",
                                [](RegulatorWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }, true, 1}),
    [](const auto& tested) { return std::string(tested.param.name); });

struct AcknowledgedCase {
    const char* name;
    bool clock;   // the clock is written too
    int heldAt;   // the frame of the write the window is closed in
    int address;  // typed, and where the regulator stands afterwards
    friend void PrintTo(const AcknowledgedCase& c, std::ostream* os) { *os << c.name; }
};

class CloseWhileWriting : public RegulatorWindowTest,
                          public ::testing::WithParamInterface<AcknowledgedCase> {};

// A close asked for during a write waits for its end: every table goes out and is read back,
// the program follows the regulator to its new address, its clock is not set back later, and
// then the window closes.
TEST_P(CloseWhileWriting, theWriteRunsToItsEndThenTheWindowCloses) {
    const AcknowledgedCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    auto* clock = Child<QCheckBox>("check_time");
    clock->setChecked(c.clock);
    Child<QLineEdit>("ed_adresa")->setText(QString::number(c.address));
    station.line.writes.clear();
    gate.HoldAt(c.heldAt);
    Child<QPushButton>("tl_zapis")->click();
    ASSERT_TRUE(gate.AwaitHeld());

    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "not before the write has ended";
    EXPECT_FALSE(Child<QLabel>("lb_stav")->text().isEmpty()) << "the window says why it stays";
    gate.LetGo();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isVisible(); }, 10000));

    EXPECT_GT(station.line.writes.size(), c.heldAt) << "the write went on to its end";
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(clock->isChecked()) << "the regulator took the clock";
    EXPECT_EQ(station.station.address(), c.address);
    EXPECT_EQ(lineBus.bus.State().destAddress, c.address);
    EXPECT_EQ(settings.ReadInteger("ADRESA", "DA", -1), c.clock ? -1 : c.address);

    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "the next showing reaches the regulator";
}

// Without the clock the address is the eighth table written, with it the clock is the seventh.
INSTANTIATE_TEST_SUITE_P(Tables, CloseWhileWriting,
                         ::testing::Values(AcknowledgedCase{"busAddress", false, 8, 5},
                                           AcknowledgedCase{"clock", true, 7, 0}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// From the program's point of view: change the heating curve, write, commit to EEPROM,
// close, open again: the values read back are the new ones.
TEST_F(RegulatorWindowTest, writtenHeatingCurveSurvivesEepromAndReopening) {
    ASSERT_NO_FATAL_FAILURE(CreateOnSimulator());
    sim::SimulatedBus& bus = simulated.Bus();

    // The hidden start-up check read the regulator's values into the pages.
    auto* sp0 = Child<QLineEdit>("ed_sp0");
    auto* sp20 = Child<QLineEdit>("ed_sp20");
    ASSERT_NE(sp0, nullptr);
    ASSERT_NE(sp20, nullptr);
    EXPECT_EQ(sp0->text(), FormatFixed(BigEndianFloat(bus.tableBytes(0, 0), 0), 2));

    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    sp0->setText(QStringLiteral("57,5"));
    sp20->setText(QStringLiteral("31,25"));
    ASSERT_TRUE(Run([this] { window->Pages().tl_zapisClick(); }));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
    dialogs.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(Run([this] { window->tl_eepromClick(); }));
    ASSERT_EQ(dialogs.messages.size(), 1) << "only the question before the store";
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);
    dialogs.messages.clear();
    EXPECT_EQ(BigEndianFloat(bus.eepromBytes(0, 0), 0), 57.5f);
    EXPECT_EQ(BigEndianFloat(bus.eepromBytes(0, 0), 4), 31.25f);
    for (QWidget* w : window->Pages().ChangedControls()) ADD_FAILURE() << w->objectName().toStdString();
    EXPECT_FALSE(window->HasUnsentChanges()) << "all written";
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);

    sp0->setText(QStringLiteral("1"));  // whatever stood there, reopening reads afresh
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    EXPECT_EQ(sp0->text(), QStringLiteral("57,50"));
    EXPECT_EQ(sp20->text(), QStringLiteral("31,25"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// A new bus address over a real serial device: the rest of the write still reaches the
// regulator, and so does everything after it.
TEST_F(RegulatorWindowTest, newBusAddressOnTheSimulatedRegulator) {
    ASSERT_NO_FATAL_FAILURE(CreateOnSimulator());
    sim::SimulatedBus& bus = simulated.Bus();
    ASSERT_TRUE(dialogs.messages.isEmpty());

    Child<QLineEdit>("ed_adresa")->setText(QStringLiteral("9"));
    Child<QLineEdit>("ed_pb")->setText(QStringLiteral("7,5"));
    ASSERT_TRUE(Run([this] { window->Pages().tl_zapisClick(); }));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
    EXPECT_EQ(bus.stationAddress(0), 9);
    EXPECT_EQ(BigEndianFloat(bus.tableBytes(9, 17), 0), 7.5f) << "the PID table went out before the move";
    EXPECT_EQ(settings.ReadInteger("ADRESA", "DA", -1), 9);

    dialogs.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(Run([this] { window->tl_eepromClick(); }));
    ASSERT_EQ(dialogs.messages.size(), 1) << "only the question before the store";
    dialogs.messages.clear();
    EXPECT_EQ(bus.eepromBytes(9, 7).at(0), 9);
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "the check and the reads reach the regulator at 9";
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void PutFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The file from its "[backup]" line on: the fields, without the lines saying where it came from.
QByteArray Body(const QByteArray& file) { return file.mid(file.indexOf("[backup]")); }

QByteArray Edited(const QByteArray& text, const char* pattern, const char* with) {
    return QString::fromUtf8(text)
        .replace(QRegularExpression(QString::fromUtf8(pattern)), QString::fromUtf8(with))
        .toUtf8();
}

// Everything the pages and the week show, by control.
QMap<QString, QString> Shown(QWidget& window) {
    QMap<QString, QString> shown;
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) shown[edit->objectName()] = edit->text();
    for (QComboBox* box : window.findChildren<QComboBox*>()) shown[box->objectName()] = box->currentText();
    return shown;
}

// A file of other values, loaded and written, reaches the regulator; saved again after a fresh
// read it holds the same fields.
TEST_F(RegulatorWindowTest, aFileLoadedAndWrittenComesBackTheSame) {
    ASSERT_NO_FATAL_FAILURE(CreateOnSimulator());
    sim::SimulatedBus& bus = simulated.Bus();
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    const QString first = dir.filePath("prvni.txt");
    dialogs.saveSettingsNames = {first};
    ASSERT_TRUE(Run([this] { window->tl_do_souboruClick(); }));
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
    const QByteArray saved = FileBytes(first);
    EXPECT_TRUE(saved.contains("\n# regulator type: ZORVAN VEDU – ekvitermní regulátor\n"))
        << saved.constData();
    EXPECT_TRUE(saved.contains("\n# bus address: 0\n"));

    const QString other = dir.filePath("jiny.txt");
    QByteArray edited = Edited(saved, "WaterAt0=[^\n]*\n", "WaterAt0=61.5\n");
    edited = Edited(edited, "ServoRunTime=[^\n]*\n", "ServoRunTime=300\n");
    edited = Edited(edited, "(\\[table 10\\]\n(?:[^\n]*\n)*?)Shift\\[1\\]=[^\n]*\n", "\\1Shift[1]=-7.25\n");
    edited = Edited(edited, "(\\[table 1\\]\nType=)[^\n]*\n", "\\10\n");
    ASSERT_NE(edited, saved);
    PutFile(other, edited);

    const std::uint64_t before = bus.requestsSeen();
    dialogs.openSettingsNames = {other};
    window->tl_ze_souboruClick();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
    EXPECT_EQ(bus.requestsSeen(), before) << "a load sends nothing";
    EXPECT_EQ(Child<QLineEdit>("ed_sp0")->text(), QStringLiteral("61,50"));
    EXPECT_EQ(Child<QLineEdit>("ed_dser")->text(), QStringLiteral("300"));
    EXPECT_EQ(Child<QComboBox>("cb_type1")->currentText(), QStringLiteral("0-20mA"));
    EXPECT_NE(BigEndianFloat(bus.tableBytes(0, 0), 0), 61.5f);

    ASSERT_TRUE(Run([this] { window->Pages().tl_zapisClick(); }));
    window->Week().Tabs()->setCurrentIndex(2);  // the day of table 10
    EXPECT_EQ(Child<QLineEdit>("ed_utlum2")->text(), QStringLiteral("-7,25"));
    ASSERT_TRUE(Run([this] { window->Week().tl_zapisClick(); }));
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
    EXPECT_EQ(BigEndianFloat(bus.tableBytes(0, 0), 0), 61.5f);
    EXPECT_EQ(BigEndianFloat(bus.tableBytes(0, 10), 4), -7.25f);

    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    Child<QLineEdit>("ed_sp0")->setText(QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());  // reads everything afresh
    const QString second = dir.filePath("druhy.txt");
    dialogs.saveSettingsNames = {second};
    ASSERT_TRUE(Run([this] { window->tl_do_souboruClick(); }));
    EXPECT_EQ(Body(FileBytes(second)), Body(edited));
}

struct DamagedFile {
    const char* name;
    QByteArray text;
    const char* says;  // part of the message
};

// A damaged file names its line and field; the pages, the week and the line stay untouched.
TEST_F(RegulatorWindowTest, aDamagedFileChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    const QString good = dir.filePath("dobry.txt");
    dialogs.saveSettingsNames = {good};
    ASSERT_TRUE(Run([this] { window->tl_do_souboruClick(); }));
    const QByteArray saved = FileBytes(good);
    ASSERT_TRUE(saved.contains("[end]"));
    const auto lineOf = [&saved](const char* text) {
        return QStringLiteral("line %1:").arg(saved.left(saved.indexOf(text)).count('\n') + 1);
    };
    const QList<DamagedFile> files{
        {"badNumber", Edited(saved, "ServoRunTime=[^\n]*\n", "ServoRunTime=hodne\n"),
         "not a value for ServoRunTime"},
        {"unknownField", Edited(saved, "WaterAt20=", "WaterAt21="), "no such field in table 0: WaterAt21"},
        {"fieldTwice", Edited(saved, "\\[table 0\\]\n", "[table 0]\nWaterAt0=50\n"), "WaterAt0 given twice"},
        {"cutShort", saved.left(saved.indexOf("[table 12]")), "cut short"},
        {"fieldMissing", Edited(saved, "Password=[^\n]*\n", ""), "table 6 lacks Password"},
        {"clockTable", Edited(saved, "\\[end\\]\n", "[table 15]\nHour=3\n[end]\n"),
         "not a table a backup holds"},
    };
    // Values unlike the file's, so that any change would show.
    window->Pages().Pages()->setCurrentIndex(0);
    Child<QLineEdit>("ed_sp0")->setText(QStringLiteral("33,33"));
    Child<QLineEdit>("ed_utlum1")->setText(QStringLiteral("4,5"));
    const QMap<QString, QString> shown = Shown(*window);
    const RegulatorImage image = window->Image();
    const qsizetype writes = station.line.writes.size();
    for (const DamagedFile& bad : files) {
        const QString path = dir.filePath(QLatin1String(bad.name));
        PutFile(path, bad.text);
        dialogs.messages.clear();
        dialogs.openSettingsNames = {path};
        window->tl_ze_souboruClick();
        ASSERT_EQ(dialogs.messages.size(), 1) << bad.name;
        const QString text = dialogs.messages[0].text;
        EXPECT_TRUE(text.contains(QLatin1String(bad.says))) << bad.name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(path)) << bad.name;
        EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
        EXPECT_EQ(Shown(*window), shown) << bad.name;
        EXPECT_EQ(std::memcmp(&window->Image(), &image, sizeof image), 0) << bad.name;
    }
    // The line at fault is named for those that have one.
    dialogs.messages.clear();
    dialogs.openSettingsNames = {dir.filePath("badNumber")};
    window->tl_ze_souboruClick();
    EXPECT_TRUE(dialogs.messages.value(0).text.contains(lineOf("ServoRunTime=")))
        << dialogs.messages.value(0).text.toStdString();

    dialogs.messages.clear();
    dialogs.openSettingsNames = {dir.filePath("neni.txt")};
    window->tl_ze_souboruClick();
    EXPECT_TRUE(dialogs.messages.value(0).text.startsWith(
        QStringLiteral("Soubor %1 nelze číst").arg(dir.filePath("neni.txt"))));
    EXPECT_EQ(Shown(*window), shown);
    EXPECT_EQ(station.line.writes.size(), writes) << "nothing sent";
}

// The comparison lists each field that differs by page and label, both values as the pages
// show them; the pages keep what they show.
TEST_F(RegulatorWindowTest, compareListsWhatDiffersByPageAndLabel) {
    ASSERT_NO_FATAL_FAILURE(CreateOnSimulator());
    sim::SimulatedBus& bus = simulated.Bus();
    const QString path = dir.filePath("stav.txt");
    dialogs.saveSettingsNames = {path};
    ASSERT_TRUE(Run([this] { window->tl_do_souboruClick(); }));
    ASSERT_TRUE(dialogs.messages.isEmpty());

    dialogs.openSettingsNames = {path};
    ASSERT_TRUE(Run([this] { window->tl_porovnatClick(); }));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Porovnat s regulátorem"));
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Žádné rozdíly: regulátor má nastaveno totéž co soubor."));

    QByteArray edited = Edited(FileBytes(path), "WaterAt0=[^\n]*\n", "WaterAt0=61.5\n");
    edited = Edited(edited, "ServoRunTime=[^\n]*\n", "ServoRunTime=300\n");
    edited = Edited(edited, "(\\[table 10\\]\n(?:[^\n]*\n)*?)Shift\\[1\\]=[^\n]*\n", "\\1Shift[1]=-7.25\n");
    edited = Edited(edited, "(\\[table 2\\]\nType=)[^\n]*\n", "\\10\n");
    PutFile(path, edited);
    const QMap<QString, QString> shown = Shown(*window);
    dialogs.messages.clear();
    dialogs.openSettingsNames = {path};
    ASSERT_TRUE(Run([this] { window->tl_porovnatClick(); }));
    // In a list that scrolls however long it is.
    EXPECT_TRUE(dialogs.messages.isEmpty());
    ASSERT_EQ(dialogs.lists.size(), 1);
    EXPECT_EQ(dialogs.lists[0].caption, QStringLiteral("Porovnat s regulátorem"));
    const QStringList lines = QStringList{dialogs.lists[0].heading} + dialogs.lists[0].items;
    const auto regulator = [&bus](int table, std::size_t at) {
        return FormatFixed(BigEndianFloat(bus.tableBytes(0, table), at), 2);
    };
    const std::vector<std::uint8_t> regulation = bus.tableBytes(0, 4);
    const int servo = static_cast<std::int16_t>(regulation[17] << 8 | regulation[18]);
    EXPECT_EQ(lines,
              QStringList({
                  QStringLiteral("Rozdíly mezi souborem a regulátorem (4):"),
                  QStringLiteral(
                      "Ekviterm – Teplota vody při 0°C venkovní teploty: soubor 61,50 °C, regulátor %1 °C")
                      .arg(regulator(0, 0)),
                  QStringLiteral("Snímač 2 – Typ snímače: soubor 0-20mA, regulátor 4-20mA"),
                  QStringLiteral("REGO – Doba přeběhu servopohonu (5-1000s): soubor 300 s, regulátor %1 s")
                      .arg(servo),
                  QStringLiteral("Týdenní režim – Středa – Úroveň 2: Posuv teploty vody (±50°C): soubor "
                                 "-7,25 °C, regulátor %1 °C")
                      .arg(regulator(10, 4)),
              }))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Shown(*window), shown);
}

}  // namespace

namespace {

// The service report printed to PDF: the regulator's texts and address, every page's labels and
// values as the window shows them, the week as a table, and no section split between pages.
// Printed to a PDF file on a full disk: the earlier file stays whole and the reason is said.
TEST_F(RegulatorWindowTest, aProtokolThatCannotBeWrittenLeavesTheEarlierFileAndSaysWhy) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    const QString pdf = dir.filePath("protokol.pdf");
    {
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    dialogs.printerAnswers = {true};
    dialogs.onPrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
    {
        const FileSizeLimit fullDisk(1000);
        ASSERT_TRUE(Run([this] { window->tl_protokolClick(); }));
    }
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
    EXPECT_TRUE(
        dialogs.messages[0].text.startsWith(QStringLiteral("Protokol nelze vytisknout: soubor %1").arg(pdf)))
        << dialogs.messages[0].text.toStdString();
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
}

TEST_F(RegulatorWindowTest, protokolPrintsTheSettingsOnA4PagesBreakingBetweenSections) {
    ASSERT_NO_FATAL_FAILURE(CreateOnSimulator());
    window->tl_protokolClick();  // cancelled: nothing is read or printed
    EXPECT_EQ(dialogs.printerDialogs, 1);
    EXPECT_FALSE(window->Busy());

    const QString pdf = dir.filePath("protokol.pdf");
    dialogs.printerAnswers = {true};
    dialogs.onPrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
    const QString waterAt0 = window->findChild<QLineEdit*>("ed_sp0")->text();
    ASSERT_TRUE(Run([this] { window->tl_protokolClick(); }));
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.first().text.toStdString();
    ASSERT_TRUE(QFile::exists(pdf));

    const int pages = PdfPages(pdf);
    ASSERT_GE(pages, 1);
    const QString text = PdfText(pdf);
    for (const QString& expected :
         {QStringLiteral("Servisní protokol regulátoru ZORVAN VEDU"), QStringLiteral("Typ zařízení"),
          QStringLiteral("ZORVAN"), QStringLiteral("Adresa regulátoru"), QStringLiteral("Ekviterm"),
          QStringLiteral("Teplota vody při 0°C venkovní teploty"), waterAt0 + QStringLiteral(" °C"),
          QStringLiteral("Klávesnice"), QStringLiteral("Týdenní režim"), QStringLiteral("Neděle"),
          QStringLiteral("Hodiny regulátoru při tisku"), QStringLiteral("Čas počítače"),
          QStringLiteral("Rozdíl")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("neviditelné")));
    // The keypad's password as the page shows it, never in the clear.
    const std::vector<std::uint8_t> other = simulated.Bus().tableBytes(0, 6);
    const int password = static_cast<std::int16_t>(other.at(2) << 8 | other.at(3));
    ASSERT_GT(password, 99) << "a password that cannot pass for another number on the page";
    EXPECT_TRUE(text.contains(QStringLiteral("●●●●")));
    EXPECT_FALSE(text.contains(QString::number(password)));
    // Each section whole on one page: the week's table with its heading.
    for (int page = 1; page <= pages; ++page) {
        const QString onPage = PdfText(pdf, page);
        if (onPage.contains(QStringLiteral("Týdenní režim"))) {
            EXPECT_TRUE(onPage.contains(QStringLiteral("Neděle")));
        }
    }
}

}  // namespace

namespace {
// Typed, written and not kept, written again, put back from the history: what the window shows
// and what the journal holds at each step.
// The common commands from the keyboard: F5 reads the pages, Shift+F5 the week, Ctrl+W writes
// the pages, Ctrl+Shift+W the week; each starts with its first table.
TEST_F(RegulatorWindowTest, theCommonCommandsHaveTheirKeys) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    const struct {
        QKeyCombination keys;
        int command;  // 1 read, 2 write
        int first;
    } cases[] = {{Qt::Key_F5, 1, 0},
                 {Qt::SHIFT | Qt::Key_F5, 1, 8},
                 {Qt::CTRL | Qt::Key_W, 2, 0},
                 {Qt::CTRL | Qt::SHIFT | Qt::Key_W, 2, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.keys).toString().toStdString());
        const qsizetype before = station.line.writes.size();
        ASSERT_TRUE(Run([&] { QTest::keySequence(window.get(), QKeySequence(c.keys)); }));
        const QList<int> tables = TablesSent(station.line.writes.mid(before), c.command);
        ASSERT_FALSE(tables.isEmpty());
        EXPECT_EQ(tables.first(), c.first);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(RegulatorWindowTest, changesAreMarkedVerifiedJournalledAndCanBePutBack) {
    QTemporaryDir journalDir;
    ChangeJournal journal(journalDir.filePath(QStringLiteral("journal.jsonl")));
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    window->SetJournal(journal);
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    auto* sp0 = Child<QLineEdit>("ed_sp0");
    const QString factory = sp0->text();
    ASSERT_FALSE(window->HasUnsentChanges());

    EXPECT_EQ(QAccessible::queryAccessibleInterface(sp0)->text(QAccessible::Description), QString());
    sp0->setText(QStringLiteral("61,5"));
    EXPECT_TRUE(sp0->property("changed").toBool());
    EXPECT_TRUE(window->Pages().PageMarked(0));
    EXPECT_FALSE(window->Pages().PageMarked(1));
    EXPECT_TRUE(window->HasUnsentChanges());
    // Not in bold alone: a screen reader hears it, of the field and of its page.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sp0)->text(QAccessible::Description),
              QStringLiteral("nezapsáno"));
    EXPECT_EQ(window->Pages().PageList()->item(0)->data(Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("nezapsáno"));
    EXPECT_EQ(window->Pages().PageList()->item(1)->data(Qt::AccessibleDescriptionRole).toString(), QString());

    // Closing asks first; "No" keeps the window and the change.
    dialogs.answers = {MsgAnswer::No};
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(window->isVisible());
    dialogs.messages.clear();

    // Acknowledged and not kept: a failure naming both values, the later tables not sent.
    station.forgetTable = 0;
    ASSERT_TRUE(Run([this] { window->Pages().tl_zapisClick(); }));
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QString text = dialogs.messages[0].text;
    EXPECT_TRUE(
        text.contains(QStringLiteral("Ekviterm – Teplota vody při 0°C venkovní teploty: regulátor drží %1 °C "
                                     "místo 61,50 °C")
                          .arg(factory)))
        << text.toStdString();
    // Acknowledged is not kept: the table is listed as such, never as written.
    EXPECT_TRUE(text.contains(QStringLiteral("Zapsáno: nic\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Nepřevzato (regulátor zápis potvrdil, ale drží jiné hodnoty): "
                                             "Ekviterm (Teplota vody při 0°C venkovní teploty: odesláno "
                                             "61,50 °C, drží %1 °C)")
                                  .arg(factory)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Nezapsáno: Snímač 1, Snímač 2"))) << text.toStdString();
    EXPECT_TRUE(sp0->property("changed").toBool()) << "still not what the regulator holds";
    QList<JournalRecord> records = journal.Read();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].source, QStringLiteral("gui"));
    EXPECT_EQ(records[0].field, QStringLiteral("WaterAt0"));
    EXPECT_EQ(records[0].newValue.toDouble(), 61.5);
    EXPECT_FALSE(records[0].verified);

    station.forgetTable = -1;
    dialogs.messages.clear();
    ASSERT_TRUE(Run([this] { window->Pages().tl_zapisClick(); }));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(sp0->property("changed").toBool());
    EXPECT_FALSE(window->HasUnsentChanges());
    records = journal.Read();
    ASSERT_EQ(records.size(), 2) << "only the field that changed";
    EXPECT_TRUE(records[1].verified);
    EXPECT_EQ(ChangeJournal::ValueText(records[1].oldValue),
              QLocale::c().toString(QLocale().toDouble(factory), 'g', 6));

    // The history, newest first; its old value goes back onto the page, unsent.
    window->tl_historieClick();
    ChangeHistory& history = window->History();
    ASSERT_EQ(history.Shown().size(), 2);
    EXPECT_TRUE(history.Shown()[0].verified);
    EXPECT_EQ(history.Filter()->count(), 3) << "all, the page, the field";
    history.SetFilter(QStringLiteral("Ekviterm – Teplota vody při 0°C venkovní teploty"));
    ASSERT_EQ(history.Shown().size(), 2);
    history.Choose(0);
    history.tl_vratitClick();
    EXPECT_EQ(sp0->text(), factory);
    EXPECT_TRUE(sp0->property("changed").toBool());
    EXPECT_EQ(journal.Read().size(), 2) << "nothing sent";

    dialogs.answers = {MsgAnswer::Yes};
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

// Settings in a table nothing named before, added to the catalogue: read onto their page,
// written from it, saved in the file and taken back from it, and in the report under their page.
TEST_F(RegulatorWindowTest, aSettingInANewTableIsOnItsPageInTheFileAndInTheReport) {
    catalog = &extended.catalog();
    ASSERT_NO_FATAL_FAILURE(CreateOnSimulator());
    sim::SimulatedBus& bus = simulated.Bus();
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    const QListWidget* list = window->Pages().PageList();
    ASSERT_EQ(list->count(), 10);
    EXPECT_EQ(list->item(9)->text(), QStringLiteral("Pomocné"));
    QLineEdit* byte = Child<QLineEdit>("ed_pomoc_bajt");
    ASSERT_NE(byte, nullptr);
    EXPECT_EQ(Child<QLabel>("lb_pomoc_bajt")->text(), QStringLiteral("Pomocný bajt (0 až 10)"));
    // The simulated regulator's table 19 holds the byte 1 and the float 1.
    EXPECT_EQ(byte->text(), QStringLiteral("1"));
    EXPECT_EQ(Child<QLineEdit>("ed_pomoc_hodnota")->text(), QStringLiteral("1,00"));

    Type(byte, QStringLiteral("7"));
    ASSERT_TRUE(Run([this] { window->Pages().tl_zapisClick(); }));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
    EXPECT_EQ(bus.tableBytes(0, ExtendedCatalog::kTable).at(1), 7);

    const QString path = dir.filePath("pomocne.txt");
    dialogs.saveSettingsNames = {path};
    ASSERT_TRUE(Run([this] { window->tl_do_souboruClick(); }));
    const QByteArray saved = FileBytes(path);
    EXPECT_TRUE(saved.contains("\ntables=0 1 2 4 5 6 17 8 9 10 11 12 13 14 19 7\n")) << saved.constData();
    EXPECT_TRUE(saved.contains("\n[table 19]\nByte1=0\nByte2=7\nValue1=0\nValue2=1\n[table 7]\n"))
        << saved.constData();
    PutFile(path, Edited(saved, "Byte2=7\n", "Byte2=3\n"));
    dialogs.openSettingsNames = {path};
    window->tl_ze_souboruClick();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
    EXPECT_EQ(byte->text(), QStringLiteral("3"));

    const QString pdf = dir.filePath("pomocne.pdf");
    dialogs.printerAnswers = {true};
    dialogs.onPrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
    ASSERT_TRUE(Run([this] { window->tl_protokolClick(); }));
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.first().text.toStdString();
    const QString text = PdfText(pdf);
    for (const char* expected : {"Pomocné", "Pomocný bajt (0 až 10)", "Pomocná hodnota (±100)", "1,00 °C"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

// "Protokol" and the settings file never pass a value typed and not written for the regulator's.
TEST_F(RegulatorWindowTest, valuesNotWrittenAreMarkedInTheFileAndTheReport) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    EXPECT_TRUE(window->NotHeld(Catalog::BuiltIn().FileTables()).isEmpty());
    Child<QLineEdit>("ed_pb")->setText(QStringLiteral("3,5"));
    window->Week().Tabs()->setCurrentIndex(0);
    Child<QLineEdit>("ed_hod2")->setText(QStringLiteral("7"));
    window->Week().CollectShownDay();
    window->Pages().CollectForFile();
    const QStringList notHeld = window->NotHeld(Catalog::BuiltIn().FileTables());
    EXPECT_EQ(notHeld, (QStringList{"table 17 Gain", "table 8 Hour[1]"}));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("nastaveni.txt"));
    dialogs.saveSettingsNames = {path};
    ASSERT_TRUE(Run([this] { window->tl_do_souboruClick(); }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("# NOT WRITTEN: the regulator does not hold these values"));
    EXPECT_TRUE(bytes.contains("table 17 Gain, table 8 Hour[1]"));

    ReportHeader header;
    header.notHeld = notHeld;
    const QString report = ReportSections(header, window->Image()).join(QString());
    EXPECT_EQ(report.count(QStringLiteral("[nezapsáno]")), 3) << "the note and the two values";
}
}  // namespace

namespace {

bool IsTableRead(const QByteArray& frame, int table) {
    return frame.size() >= 13 && std::uint8_t(frame[0]) == 0x68 && std::uint8_t(frame[7]) == 1 &&
           std::uint8_t(frame[8]) == table;
}

class WindowSize : public RegulatorWindowTest, public ::testing::WithParamInterface<bool> {};

// On every page and every day, at the window's natural size and at its smallest, in the room a
// 1920×1080 screen at 200 % leaves under the title bar: every control lies in the window, every
// text has its room, every control has a name, every page's name and every day show whole, and
// the buttons are never scrolled away with the pages.
TEST_P(WindowSize, everyPageAndDayFitsAndEveryControlIsNamed) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    const bool smallest = GetParam();
    window->resize(smallest ? window->minimumSize() : window->sizeHint());
    const QRect room(0, 0, 960, 500);
    QListWidget* list = window->Pages().PageList();
    QTabBar* days = window->Week().Tabs();
    const auto check = [&](const QString& where) {
        QApplication::processEvents();
        for (const QString& fault : LayoutFaults(window.get(), room))
            ADD_FAILURE() << where.toStdString() << ": " << fault.toStdString();
        for (const QString& fault : UnnamedControls(window.get()))
            ADD_FAILURE() << where.toStdString() << ": " << fault.toStdString();
        for (const QString& fault : KeyboardFaults(window.get()))
            ADD_FAILURE() << where.toStdString() << ": " << fault.toStdString();
        // The checks leave out texts that wrap: each needs the height of its lines at its width.
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->wordWrap() || !label->isVisibleTo(window.get())) continue;
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << where.toStdString() << ": " << label->objectName().toStdString();
        }
    };
    for (int page = 0; page < list->count(); ++page) {
        list->setCurrentRow(page);
        ASSERT_EQ(window->Pages().Pages()->currentIndex(), page);
        check(list->item(page)->text());
    }
    for (int day = 0; day < days->count(); ++day) {
        days->setCurrentIndex(day);
        ASSERT_EQ(window->Week().ShownDay(), day);
        check(days->tabText(day));
    }

    ASSERT_EQ(list->count(), 9);
    for (int row = 0; row < list->count(); ++row) {
        const QRect item = list->visualItemRect(list->item(row));
        EXPECT_TRUE(list->viewport()->rect().contains(item)) << row;
        EXPECT_GE(item.width(), list->fontMetrics().horizontalAdvance(list->item(row)->text())) << row;
    }
    ASSERT_EQ(days->count(), 7);
    for (int day = 0; day < days->count(); ++day) {
        EXPECT_TRUE(days->rect().contains(days->tabRect(day))) << day;
        EXPECT_GE(days->tabRect(day).width(), days->fontMetrics().horizontalAdvance(days->tabText(day)))
            << day;
    }
    for (const char* name :
         {"tl_cist", "tl_zapis", "tl_cist_tyden", "tl_zapis_tyden", "tl_eeprom", "tl_cancel", "tl_do_souboru",
          "tl_ze_souboru", "tl_porovnat", "tl_protokol", "tl_historie"}) {
        auto* button = Child<QPushButton>(name);
        EXPECT_TRUE(button->isVisible()) << name;
        for (QWidget* p = button->parentWidget(); p; p = p->parentWidget())
            EXPECT_EQ(qobject_cast<QScrollArea*>(p), nullptr) << name << " scrolls with the pages";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowSize, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "smallest" : "natural"; });

// The window opens on the screen whole, as large as its contents ask where the screen has the
// room, and comes back onto it when it was left larger or beyond its edge.
TEST_F(RegulatorWindowTest, opensWithinTheScreenItLandsOn) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    const QRect available = window->screen()->availableGeometry();
    const QSize room = available.size() - QSize(8, 44);  // less a title bar and borders
    const QSize smallest = window->minimumSizeHint();
    if (smallest.width() > room.width() || smallest.height() > room.height())
        GTEST_SKIP() << "a screen smaller than the window's smallest size";
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << window->frameGeometry().x() << "," << window->frameGeometry().y();
    const QSize frame = window->frameGeometry().size() - window->size();
    EXPECT_EQ(window->size(), window->sizeHint().boundedTo(available.size() - frame));

    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    window->resize(available.size() * 2);
    window->move(available.bottomRight());
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    EXPECT_TRUE(available.contains(window->frameGeometry()));
}

// The status line says what the window is doing while it does it, and how the work ended.
TEST_F(RegulatorWindowTest, statusLineFollowsTheCheckTheReadAndTheWrite) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    auto* status = Child<QLabel>("lb_stav");
    EXPECT_EQ(status->text(), QStringLiteral("Přečteno")) << "the hidden check at start-up";

    QSignalSpy ended(&window->Job(), &WindowJob::ended);
    gate.HoldAt(1);
    window->show();
    ASSERT_TRUE(gate.AwaitHeld());
    EXPECT_EQ(status->text(), QStringLiteral("Kontroluji spojení…"));
    gate.HoldAt(1);
    gate.LetGo();
    ASSERT_TRUE(gate.AwaitHeld());
    EXPECT_EQ(status->text(), QStringLiteral("Čtu…"));
    gate.HoldAt(0);
    gate.LetGo();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(status->text(), QStringLiteral("Přečteno"));

    // Each table's write and read-back are two frames: the fifth is the third table's write.
    gate.HoldAt(5);
    Child<QPushButton>("tl_zapis")->click();
    ASSERT_TRUE(gate.AwaitHeld());
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == QStringLiteral("Zapisuji Snímač 2…"); }, 5000))
        << status->text().toStdString();
    gate.HoldAt(3);
    gate.LetGo();
    ASSERT_TRUE(gate.AwaitHeld());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return status->text() == QStringLiteral("Zapisuji Regulace ONOF, REGO…"); }, 5000))
        << status->text().toStdString();
    gate.HoldAt(0);
    gate.LetGo();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(status->text(), QStringLiteral("Zapsáno"));

    gate.HoldAt(1);
    dialogs.answers = {MsgAnswer::Yes};
    Child<QPushButton>("tl_eeprom")->click();
    ASSERT_TRUE(gate.AwaitHeld());
    EXPECT_EQ(status->text(), QStringLiteral("Ukládám do EEPROM…"));
    gate.HoldAt(0);
    gate.LetGo();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(status->text(), QStringLiteral("Uloženo do EEPROM"));
    EXPECT_EQ(dialogs.messages.size(), 1) << "only the question before the store";
}

// The status line never keeps a word that stopped being true: a write refused for an entry sent
// nothing, a file loaded changed only the pages.
TEST_F(RegulatorWindowTest, statusLineSaysWhatTheLastCommandDid) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    auto* status = Child<QLabel>("lb_stav");
    ASSERT_EQ(status->text(), QStringLiteral("Přečteno"));

    Child<QLineEdit>("ed_pb")->setText(QStringLiteral("abc"));
    window->Pages().tl_zapisClick();
    EXPECT_FALSE(window->Job().Running());
    EXPECT_EQ(status->text(), QStringLiteral("Nic nezapsáno: opravte označená pole."));
    Child<QLineEdit>("ed_pb")->setText(QStringLiteral("2,5"));
    ASSERT_TRUE(Run([this] { window->Pages().tl_zapisClick(); }));
    EXPECT_EQ(status->text(), QStringLiteral("Zapsáno"));

    window->Week().Tabs()->setCurrentIndex(0);
    Child<QLineEdit>("ed_utlum1")->setText(QStringLiteral("x"));
    window->Week().tl_zapisClick();
    EXPECT_EQ(status->text(), QStringLiteral("Nic nezapsáno: opravte označená pole."));
    Child<QLineEdit>("ed_utlum1")->setText(QStringLiteral("1"));

    const QString path = dir.filePath(QStringLiteral("kotelna.txt"));
    dialogs.saveSettingsNames = {path};
    ASSERT_TRUE(Run([this] { window->tl_do_souboruClick(); }));
    ASSERT_TRUE(Run([this] { window->Pages().tl_cistClick(); }));
    ASSERT_EQ(status->text(), QStringLiteral("Přečteno"));
    dialogs.messages.clear();
    dialogs.openSettingsNames = {path};
    window->tl_ze_souboruClick();
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
    EXPECT_EQ(status->text(), QStringLiteral("Načteno ze souboru kotelna.txt; do regulátoru až po „Zápis“."));
}

// A failure stays said at the end of the work even when a later part of it succeeds; a new
// piece of work starts afresh.
TEST_F(RegulatorWindowTest, statusLineSaysHowTheWorkFailed) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    auto* status = Child<QLabel>("lb_stav");

    // The parameters' sensor 3 table goes unanswered; the week reads well after it.
    station.onRequest = [this](const QByteArray& frame) { station.silent = IsTableRead(frame, 3); };
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Chyba při čtení dat z regulátoru"));
    EXPECT_EQ(status->text(), QStringLiteral("Čtení se nezdařilo"));
    station.onRequest = nullptr;
    station.silent = false;

    station.refuseTable = 5;
    ASSERT_TRUE(Run([this] { window->Pages().tl_zapisClick(); }));
    EXPECT_EQ(status->text(), QStringLiteral("Zápis se nezdařil"));
    station.refuseTable = -1;

    station.silent = true;
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    EXPECT_TRUE(dialogs.messages.last().text.startsWith(kNoConnection));
    EXPECT_EQ(status->text(), QStringLiteral("Regulátor neodpovídá"));

    station.silent = false;
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    ASSERT_FALSE(window->isVisible());
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    EXPECT_EQ(status->text(), QStringLiteral("Přečteno"));
}

// The password's digits show only while the eye beside it is pressed in; whichever way the
// window closes, they are masked again.
TEST_F(RegulatorWindowTest, theEyeShowsThePasswordAndClosingMasksItAgain) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    window->Pages().Pages()->setCurrentIndex(6);
    auto* heslo = Child<QLineEdit>("ed_heslo");
    auto* eye = Child<QToolButton>("tl_zobrazit_heslo");
    EXPECT_EQ(eye->accessibleName(), QStringLiteral("Zobrazit heslo"));
    EXPECT_EQ(heslo->echoMode(), QLineEdit::Password);
    heslo->setFocus();
    EXPECT_EQ(heslo->echoMode(), QLineEdit::Password) << "not shown only for being edited";

    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(heslo->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(heslo->echoMode(), QLineEdit::Password);

    const QList<std::pair<const char*, std::function<void()>>> closes{
        {"Zpět", [this] { QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton); }},
        {"Esc", [this] { QTest::keyClick(window.get(), Qt::Key_Escape); }},
        {"close box", [this] { window->close(); }},
    };
    for (const auto& [how, close] : closes) {
        QTest::mouseClick(eye, Qt::LeftButton);
        ASSERT_EQ(heslo->echoMode(), QLineEdit::Normal) << how;
        close();
        ASSERT_FALSE(window->isVisible()) << how;
        EXPECT_EQ(heslo->echoMode(), QLineEdit::Password) << how;
        EXPECT_FALSE(eye->isChecked()) << how;
        ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
        EXPECT_EQ(heslo->echoMode(), QLineEdit::Password) << how;
    }
}

// Enter presses the button that has the focus; in a field it starts nothing. Tab goes from the
// page list through the page, its buttons, the week and its buttons to the commands below.
TEST_F(RegulatorWindowTest, keyboardAloneReachesAndPressesEveryButton) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Pages().Pages()->setCurrentIndex(0);

    auto* sp0 = Child<QLineEdit>("ed_sp0");
    sp0->setFocus();
    const qsizetype sent = station.line.writes.size();
    QTest::keyClick(sp0, Qt::Key_Return);
    EXPECT_FALSE(window->Busy());
    ASSERT_TRUE(Settle(lineBus.bus));
    EXPECT_EQ(station.line.writes.size(), sent) << "Enter in a field sends nothing";
    EXPECT_TRUE(window->isVisible());

    auto* eeprom = Child<QPushButton>("tl_eeprom");
    eeprom->setFocus();
    dialogs.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(Run([&] { QTest::keyClick(eeprom, Qt::Key_Return); }));
    ASSERT_GT(station.line.writes.size(), sent);
    EXPECT_EQ(std::uint8_t(station.line.writes.last()[7]), 6) << "the EEPROM command";

    QStringList order;
    const QStringList expected{"lst_karty",     "ed_sp0",        "ed_sp20",        "tl_cist",   "tl_zapis",
                               "tab_dny",       "ed_utlum1",     "ed_hod1",        "ed_min1",   "ed_utlum2",
                               "ed_min4",       "tl_cist_tyden", "tl_zapis_tyden", "tl_eeprom", "tl_cancel",
                               "tl_do_souboru", "tl_historie"};
    Child<QListWidget>("lst_karty")->setFocus();
    for (int i = 0; i < 60 && !order.contains(QStringLiteral("tl_historie")); ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (expected.contains(focus->objectName()) && !order.contains(focus->objectName()))
            order << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(order, expected);
}

// What the close question dropped stays dropped: reopened while the regulator is silent, the
// pages show what it holds, and the next write sends that, never the discarded texts.
TEST_F(RegulatorWindowTest, discardedChangesNeverComeBackNorGoOut) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    auto* sp0 = Child<QLineEdit>("ed_sp0");
    auto* pb = Child<QLineEdit>("ed_pb");
    const QString heldCurve = sp0->text();
    const QString heldGain = pb->text();
    Type(sp0, QStringLiteral("61,5"));
    Type(pb, QStringLiteral("13"));
    Type(Child<QLineEdit>("ed_utlum1"), QStringLiteral("9,5"));
    ASSERT_TRUE(window->HasUnsentChanges());

    dialogs.answers = {MsgAnswer::Yes};
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    ASSERT_FALSE(window->isVisible());
    dialogs.messages.clear();

    station.silent = true;
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(kNoConnection));
    EXPECT_EQ(sp0->text(), heldCurve);
    EXPECT_EQ(pb->text(), heldGain);
    EXPECT_NE(Child<QLineEdit>("ed_utlum1")->text(), QStringLiteral("9,5"));
    EXPECT_FALSE(window->HasUnsentChanges());
    EXPECT_FALSE(window->Pages().PageMarked(0));
    EXPECT_FALSE(window->Week().DayMarked(0));

    station.silent = false;
    station.line.writes.clear();
    ASSERT_TRUE(Run([this] { window->Pages().tl_zapisClick(); }));
    const QByteArray curve = WrittenPayload(station.line.writes, 0);
    ASSERT_EQ(curve.size(), 8);
    EXPECT_EQ(BigEndianFloat(curve, 0), QLocale(QLocale::Czech).toFloat(heldCurve))
        << "the regulator's own value";
    EXPECT_EQ(BigEndianFloat(WrittenPayload(station.line.writes, 17), 0),
              QLocale(QLocale::Czech).toFloat(heldGain));
}

// A table whose read failed is left out of the write and named; with none read nothing goes out.
TEST_F(RegulatorWindowTest, tablesNeverReadAreNotWrittenAndAreNamed) {
    station.unreadableTable = 17;
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    ASSERT_EQ(dialogs.messages.size(), 1) << "the failed read";
    dialogs.messages.clear();
    station.line.writes.clear();
    ASSERT_TRUE(Run([this] { window->Pages().tl_zapisClick(); }));
    const QList<int> written = TablesSent(station.line.writes, 2);
    EXPECT_EQ(written, (QList<int>{0, 1, 2, 4, 5, 6, 7}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.contains(
        QStringLiteral("Nezapsáno (nepřečteno: přečtěte je znovu tlačítkem Čtení): PID")))
        << dialogs.messages[0].text.toStdString();

    // Typed whole, the table is the user's and goes out.
    station.unreadableTable = -1;
    for (const char* name : {"ed_pb", "ed_ti", "ed_di"}) Type(Child<QLineEdit>(name), QStringLiteral("2"));
    dialogs.messages.clear();
    station.line.writes.clear();
    ASSERT_TRUE(Run([this] { window->Pages().tl_zapisClick(); }));
    EXPECT_TRUE(TablesSent(station.line.writes, 2).contains(17));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
}

TEST_F(RegulatorWindowTest, nothingReadMeansNothingWritten) {
    station.silent = true;
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    station.silent = false;
    dialogs.messages.clear();
    station.line.writes.clear();
    window->Pages().tl_zapisClick();
    ASSERT_TRUE(Settle(lineBus.bus));
    EXPECT_TRUE(station.line.writes.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(FirstLine(dialogs.messages[0].text), QStringLiteral("Nic nebylo zapsáno."));
}

// "1e3" asks first, naming the range its label states; "Ne" sends nothing and puts the focus in
// the field, "Ano" sends it and the field shows the number that went out.
TEST_F(RegulatorWindowTest, aValueBeyondItsLabelsRangeIsAskedAboutAndShownAsSent) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    auto* sp0 = Child<QLineEdit>("ed_sp0");
    Type(sp0, QStringLiteral("1e3"));
    window->Pages().Pages()->setCurrentIndex(6);
    station.line.writes.clear();
    dialogs.answers = {MsgAnswer::No};
    window->Pages().tl_zapisClick();
    ASSERT_TRUE(Settle(lineBus.bus));
    EXPECT_TRUE(station.line.writes.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Hodnota 1000 je mimo rozsah 0 až 100: Ekviterm – Teplota vody při 0°C venkovní "
                             "teploty. Přesto zapsat?"));
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(window->Pages().Pages()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), sp0);

    dialogs.messages.clear();
    dialogs.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(Run([this] { window->Pages().tl_zapisClick(); }));
    EXPECT_EQ(BigEndianFloat(WrittenPayload(station.line.writes, 0), 0), 1000.0f);
    EXPECT_EQ(sp0->text(), QStringLiteral("1000,00"));
}

// A regulator that stores its new address and goes on answering at the old one: no "Zapsáno",
// the window says where it stayed, the link, the stored address and the journal do not follow.
TEST_F(RegulatorWindowTest, anAddressThatDidNotTakeIsSaidSo) {
    QTemporaryDir journalDir;
    ChangeJournal journal(journalDir.filePath(QStringLiteral("journal.jsonl")));
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    window->SetJournal(journal);
    station.keepsAddress = true;
    Type(Child<QLineEdit>("ed_adresa"), QStringLiteral("5"));
    ASSERT_TRUE(Run([this] { window->Pages().tl_zapisClick(); }));

    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(FirstLine(dialogs.messages[0].text), QStringLiteral("Regulátor zůstal na adrese 0."));
    EXPECT_FALSE(
        dialogs.messages[0].text.contains(QStringLiteral("Zapsáno: Ekviterm, Snímač 1, Snímač 2, "
                                                         "Regulace ONOF, REGO, Error, Ostatní, PID, "
                                                         "Adresa")));
    EXPECT_EQ(Child<QLabel>("lb_stav")->text(), QStringLiteral("Zápis se nezdařil"));
    EXPECT_EQ(lineBus.bus.State().destAddress, 0);
    EXPECT_EQ(settings.ReadInteger("ADRESA", "DA", -1), -1);
    QList<JournalRecord> records = journal.Read();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].field, QStringLiteral("Address"));
    EXPECT_FALSE(records[0].verified);
}

TEST_F(RegulatorWindowTest, anAddressThatTookIsSaidSo) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    Type(Child<QLineEdit>("ed_adresa"), QStringLiteral("5"));
    ASSERT_TRUE(Run([this] { window->Pages().tl_zapisClick(); }));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
    EXPECT_EQ(Child<QLabel>("lb_stav")->text(),
              QStringLiteral("Zapsáno. Regulátor odpovídá na nové adrese 5."));
}

// The program ends in the middle of a write: the table under way is finished, read back and
// recorded; nothing after it goes out.
TEST_F(RegulatorWindowTest, aWriteUnderWayAtTheEndFinishesItsTableAndIsRecorded) {
    QTemporaryDir journalDir;
    ChangeJournal journal(journalDir.filePath(QStringLiteral("journal.jsonl")));
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    window->SetJournal(journal);
    Type(Child<QLineEdit>("ed_sp0"), QStringLiteral("61,5"));
    station.line.writes.clear();
    gate.SetLongestHold(std::chrono::milliseconds(300));
    gate.HoldAt(1);  // the write of table 0
    window->Pages().tl_zapisClick();
    ASSERT_TRUE(gate.AwaitHeld());

    lineBus.bus.Finish();

    EXPECT_EQ(TablesSent(station.line.writes, 2), (QList<int>{0}));
    const QList<JournalRecord> records = journal.Read();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].field, QStringLiteral("WaterAt0"));
    EXPECT_EQ(records[0].newValue.toDouble(), 61.5);
    EXPECT_TRUE(records[0].verified);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(FirstLine(dialogs.messages[0].text), QStringLiteral("Zápis byl přerušen."));
}

// What was read at one address is not the regulator at another: shown again after the address
// changed, with nobody answering there, the pages hold their starting texts and nothing goes out.
TEST_F(RegulatorWindowTest, valuesReadAtAnotherAddressAreNotWritten) {
    ASSERT_NO_FATAL_FAILURE(CreateOnStation());
    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    ASSERT_FALSE(window->isVisible());
    lineBus.bus.SetDestAddress(3);
    ASSERT_TRUE(Settle(lineBus.bus));
    dialogs.messages.clear();

    ASSERT_NO_FATAL_FAILURE(ShowAndAwaitCheck());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(kNoConnection));
    EXPECT_EQ(Child<QLineEdit>("ed_sp0")->text(), QStringLiteral("80"));
    station.line.writes.clear();
    window->Pages().tl_zapisClick();
    ASSERT_TRUE(Settle(lineBus.bus));
    EXPECT_TRUE(station.line.writes.isEmpty());
}

}  // namespace
