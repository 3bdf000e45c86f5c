// Every window of the program shown on the screens technicians carry: at 100 % on 1024×768, at
// 150 % and 200 % on 1920×1080 and with a 150 % font (the runs are set up in CMakeLists.txt).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

#include "AppWindows.h"
#include "ChangeHistory.h"
#include "FakeDialogs.h"
#include "LineBus.h"
#include "ProgramLanguage.h"
#include "SettingsStore.h"
#include "WindowChecks.h"

namespace {

class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() {
        if (qgetenv("KALVETRA_TEST_LANG") == "en")
            language =
                std::make_unique<ProgramLanguage>(ProgramLanguage::Language::English, QLocale::system());
        bus.Start();
        settings = std::make_unique<SettingsStore>(dir.filePath("Velkast.ini"));
        windows = std::make_unique<AppWindows>(*settings, bus, dialogs);
        EXPECT_TRUE(Settle(bus));
    }
    ~LayoutTest() override {
        windows.reset();
        EXPECT_TRUE(Settle(bus));
    }

    static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The window as it opens, then at the least size it can be made.
    void Check(QWidget& window) {
        SCOPED_TRACE(window.objectName().toStdString());
        window.show();
        QApplication::processEvents();
        EXPECT_TRUE(Available().contains(window.frameGeometry()))
            << window.frameGeometry().width() << "×" << window.frameGeometry().height() << " at "
            << window.x() << "," << window.y();
        EXPECT_EQ(Listed(LayoutFaults(&window, Available())), "") << "as it opens";
        window.resize(window.minimumSizeHint().expandedTo(window.minimumSize()));
        QApplication::processEvents();
        EXPECT_EQ(Listed(LayoutFaults(&window, Available())), "") << "at its least size";
        EXPECT_EQ(Listed(UnnamedControls(&window)), "");
        EXPECT_EQ(Listed(KeyboardFaults(&window)), "");
        // In English no Czech is left, but for what the regulator itself says.
        if (language) {
            EXPECT_EQ(Listed(CzechTexts(&window, {"lb_zarizeni", "lb_verze"})), "");
        }
        window.hide();
    }

    std::unique_ptr<ProgramLanguage> language;  // the windows' language, when not Czech
    QTemporaryDir dir;
    FakeDialogs dialogs;
    BusThread bus;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AppWindows> windows;
};

TEST_F(LayoutTest, theScreenIsTheOneAskedFor) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    EXPECT_TRUE(pixels == QSize(1024, 768) || pixels == QSize(1920, 1080))
        << pixels.width() << "×" << pixels.height();
}

// Each run has the settings CMakeLists.txt gives it beside the screen: a scale, or a font of
// 150 % with the scaling off.
TEST_F(LayoutTest, theRunHasTheScaleOrTheFontItIsSetUpFor) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (qEnvironmentVariableIsSet("QT_FONT_DPI")) {
        EXPECT_EQ(screen->logicalDotsPerInch(), qEnvironmentVariable("QT_FONT_DPI").toDouble());
        EXPECT_EQ(screen->devicePixelRatio(), 1.0);
    } else {
        ASSERT_TRUE(qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) << "the run's settings did not reach it";
        EXPECT_EQ(screen->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    }
}

TEST_F(LayoutTest, mainWindow) {
    windows->mainWindow().LoadSettings();
    Check(windows->mainWindow());
}

// What a screen reader says of the value boxes, the lamps and the chart: a name and what it shows.
TEST_F(LayoutTest, theMainWindowsDisplaysHaveANameAndADescription) {
    MainWindow& main = windows->mainWindow();
    main.show();
    for (const char* name : {"pa_voda", "pa_venkovni", "pa_sp", "pa_utlum", "pa_odchylka", "pa_barva_pera",
                             "pa_prijem", "graf_odchylka"}) {
        SCOPED_TRACE(name);
        auto* widget = main.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(widget, nullptr);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(face, nullptr);
        EXPECT_FALSE(face->text(QAccessible::Name).trimmed().isEmpty());
        EXPECT_FALSE(face->text(QAccessible::Description).trimmed().isEmpty());
    }
}

// A screen reader hears each value with its caption and unit, whatever the panel shows now, and
// the status bar's fields their texts and what they are.
TEST_F(LayoutTest, theValuePanelsSayTheirValueWithItsUnitAndTheStatusBarItsTexts) {
    MainWindow& main = windows->mainWindow();
    main.show();
    auto* water = main.findChild<QLabel*>(QStringLiteral("pa_voda"));
    auto* demanded = main.findChild<QLabel*>(QStringLiteral("pa_sp"));
    ASSERT_NE(water, nullptr);
    ASSERT_NE(demanded, nullptr);
    const auto said = [](QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    // The captions in the run's language.
    const QString waterCaption =
        language ? QStringLiteral("water temperature") : QStringLiteral("teplota vody");
    const QString demandedCaption =
        language ? QStringLiteral("demanded temperature") : QStringLiteral("žádaná teplota");
    water->setText(QStringLiteral("45,3"));
    EXPECT_EQ(said(water), waterCaption + QStringLiteral(": 45,3 °C"));
    water->setText(QStringLiteral("-0,5"));
    EXPECT_EQ(said(water), waterCaption + QStringLiteral(": -0,5 °C"));
    water->setText(QStringLiteral("–"));
    EXPECT_EQ(said(water), waterCaption + QStringLiteral(": –")) << "no unit without a number";
    EXPECT_EQ(said(demanded), demandedCaption + QStringLiteral(": –")) << "before the first reading";

    auto* bar = main.findChild<QStatusBar*>();
    ASSERT_NE(bar, nullptr);
    int fields = 0;
    for (QLabel* field : bar->findChildren<QLabel*>()) {
        if (field->text().isEmpty()) continue;
        ++fields;
        SCOPED_TRACE(field->objectName().toStdString());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
        // The port's field shows the end of a long name; its name is the whole, as its tooltip.
        const bool port = field->objectName() == QLatin1String("lb_port");
        EXPECT_EQ(face->text(QAccessible::Name),
                  port && !field->toolTip().isEmpty() ? field->toolTip() : field->text());
        EXPECT_FALSE(face->text(QAccessible::Description).isEmpty());
    }
    EXPECT_GE(fields, 3) << "port, baud rate and address at least";
}

// The plots and the progress bar, which no label names, say what they are and what they show.
TEST_F(LayoutTest, thePlotsAndTheProgressBarHaveANameAndADescription) {
    const QList<QWidget*> displays{windows->trend().findChild<QWidget*>("graf_prubeh"),
                                   windows->trend().findChild<QWidget*>("graf_krivka"),
                                   windows->configuration().findChild<QWidget*>("bar_load")};
    for (QWidget* widget : displays) {
        ASSERT_NE(widget, nullptr);
        SCOPED_TRACE(widget->objectName().toStdString());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(face, nullptr);
        EXPECT_FALSE(face->text(QAccessible::Name).trimmed().isEmpty());
        EXPECT_FALSE(face->text(QAccessible::Description).trimmed().isEmpty());
    }
}

TEST_F(LayoutTest, portDialog) { Check(windows->port()); }

TEST_F(LayoutTest, recordingDialog) { Check(windows->recording()); }

TEST_F(LayoutTest, configurationWindow) { Check(windows->configuration()); }

TEST_F(LayoutTest, changeHistory) { Check(windows->configuration().History()); }

TEST_F(LayoutTest, stationsWindow) {
    StationsWindow& stations = windows->stations();
    stations.SetStations({1, 5, 17, 126});
    // Every column in view as it opens.
    stations.show();
    QApplication::processEvents();
    const QTableWidget* table = stations.findChild<QTableWidget*>(QStringLiteral("str_stanice"));
    ASSERT_NE(table, nullptr);
    EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width());
    stations.hide();
    Check(stations);
}

// Every column of the statistics in view, at the size the window opens.
TEST_F(LayoutTest, trafficWindow) {
    TrafficWindow& traffic = windows->traffic();
    traffic.show();
    QApplication::processEvents();
    const QTableWidget* table = traffic.str_statistika;
    EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width());
    traffic.hide();
    Check(traffic);
}

TEST_F(LayoutTest, trendWindow) { Check(windows->trend()); }

TEST_F(LayoutTest, identDialog) { Check(windows->ident()); }

TEST_F(LayoutTest, aboutBox) { Check(windows->about()); }

}  // namespace
