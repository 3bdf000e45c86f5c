/*
 * Checks a window that reads several stations in turn over a simulated line, through its cells,
 * its address box and the choice of a row. The fixture puts the stations on the line and settles
 * the bus; each test then gives the window its list and shows it. Answers come in later, so the
 * tests wait for a cell to change before comparing it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include "BusWait.h"
#include "LineBus.h"
#include "ShownReading.h"
#include "SimulatedLine.h"
#include "StationsWindow.h"
#include "TableCodec.h"
#include "WindowChecks.h"

namespace {

// Stations 1 and 5 on the line; the device address 0, where none answers.
class StationsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::Options options;
        options.addresses = {1, 5};
        std::string problem;
        ASSERT_TRUE(line.StartFor(bus, options, &problem)) << problem;
        ASSERT_TRUE(Settle(bus));
    }
    // The window goes on asking while it is shown, so it is hidden before the bus is left to
    // settle.
    void TearDown() override {
        window.hide();
        EXPECT_TRUE(Settle(bus));
    }

    // The water cell is empty until the first answer. Once filled, it satisfies this at once, so
    // the wait proves a first reading and not a fresh one.
    bool Read(int address) {
        return WaitForResults(bus,
                              [&] { return !window.CellText(address, StationsWindow::Water).isEmpty(); });
    }

    // The water temperature the station's last answer carried, as the main window shows it.
    QString WaterOf(int address) const {
        RegulatorImage image{};
        const std::vector<std::uint8_t> bytes = line.Bus().tableBytes(address, 16);
        DecodeTable(16, bytes.data(), image);
        return ShownReading(image.Measurements).Texts()[ShownReading::Water];
    }

    // Members are destroyed from the last one up, so the bus outlives the window that refers to
    // it.
    BusThread bus;
    SimulatedLine line;
    StationsWindow window{bus};
};

}  // namespace

// Each station listed is read at its own address while the window is shown; one that does not
// answer says so; the device's own readings and address are left alone.
TEST_F(StationsWindowTest, theStationsListedAreReadInTurnWhileShown) {
    QSignalSpy deviceReads(&bus, &BusThread::tablesRead);
    window.SetStations({1, 5, 9});
    EXPECT_EQ(window.CellText(9, StationsWindow::LinkState), QString::fromUtf8("čeká na čtení"));
    window.show();
    ASSERT_TRUE(Read(1));
    ASSERT_TRUE(Read(5));
    ASSERT_TRUE(WaitForResults(bus, [&] {
        return window.CellText(9, StationsWindow::LinkState) == QString::fromUtf8("neodpovídá");
    }));
    for (int address : {1, 5}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(window.CellText(address, StationsWindow::LinkState), QString::fromUtf8("odpovídá"));
        EXPECT_FALSE(window.CellText(address, StationsWindow::LastReading).isEmpty());
        EXPECT_FALSE(window.CellText(address, StationsWindow::Deviation).isEmpty());
    }
    // Read again: the cell shows the station's latest answer.
    const QString before = window.CellText(5, StationsWindow::LastReading);
    // A second reading comes only with a later round, so the wait allows the time of three.
    ASSERT_TRUE(WaitForResults(
        bus, [&] { return window.CellText(5, StationsWindow::LastReading) != before; },
        3 * StationsWindow::kRoundMs));
    EXPECT_EQ(window.CellText(5, StationsWindow::Water), WaterOf(5));
    EXPECT_TRUE(window.CellText(9, StationsWindow::Water).isEmpty());
    EXPECT_EQ(deviceReads.count(), 0) << "no station's values pass for the device's";
    EXPECT_EQ(bus.State().destAddress, 0);
    // Had reading stations 1 and 5 moved the link to one of them, this probe would be answered.
    Awaited<ProbeAnswer> probe;
    bus.ProbeDevice(&probe, probe.Take());
    EXPECT_FALSE(probe.Get().ok) << "the link still asks the device address, where no station answers";

    // Hidden, it asks nothing more.
    window.hide();
    ASSERT_TRUE(Settle(bus));
    // Spying starts after the bus has settled, so requests begun while the window was shown do not
    // count. The wait outlasts one round to catch a reading that hiding did not stop.
    QSignalSpy ended(&bus, &BusThread::ended);
    EXPECT_FALSE(ended.wait(StationsWindow::kRoundMs + 500));
}

TEST_F(StationsWindowTest, addressesTypedReplaceTheListAndAnythingElseChangesNothing) {
    window.SetStations({1});
    window.show();
    auto* edit = window.findChild<QLineEdit*>("ed_adresy");
    auto* use = window.findChild<QPushButton*>("tl_pouzit");
    auto* status = window.findChild<QLabel*>("lb_stav");
    const struct {
        // The cases share one window, so the two refused texts keep {1} from before. "5;1  5,"
        // mixes separators, repeats 5 and ends in a comma, yet gives 5 and 1 in the order typed.
        // An empty text is accepted and clears the list.
        const char* typed;
        QList<int> listed;
        const char* says;
    } cases[] = {
        {"5, 1 x", {1}, "„x“ není adresa stanice"},
        {"127", {1}, "„127“ není adresa stanice"},
        {"5;1  5,", {5, 1}, "Stanic: 2"},
        {"", {}, "Žádné stanice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        edit->setText(QString::fromUtf8(c.typed));
        QTest::mouseClick(use, Qt::LeftButton);
        EXPECT_EQ(window.Stations(), c.listed);
        EXPECT_TRUE(status->text().startsWith(QString::fromUtf8(c.says))) << status->text().toStdString();
    }
    edit->setText(QStringLiteral("5"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(window.Stations(), QList<int>{5});
    // The window is still shown, so the new list is read without opening it again.
    EXPECT_TRUE(Read(5));
}

// A double click or Enter on a row names that station; the window checks of a shown window pass.
TEST_F(StationsWindowTest, aRowChosenNamesItsStation) {
    window.SetStations({1, 5});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy chosen(&window, &StationsWindow::stationChosen);
    auto* table = window.findChild<QTableWidget*>("str_stanice");
    const QRect second = table->visualRect(table->model()->index(1, StationsWindow::Address));
    // An item view takes its mouse events on the viewport, whose coordinates visualRect uses. Row
    // 1 is the second row, station 5.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(chosen.count(), 0) << "a single click only selects";
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 5);
    // Return acts on the current row, so choosing row 0 makes it name station 1.
    table->setCurrentCell(0, 0);
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toInt(), 1);
    EXPECT_EQ(Listed(UnnamedControls(&window)), "");
}
