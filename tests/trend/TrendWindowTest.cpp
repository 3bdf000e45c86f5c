/*
 * Drives a real TrendWindow with clicks, wheel turns, keys and direct calls of its handlers, then
 * checks the plot's time range, the colours of its pixels and the files it wrote. The fixture
 * feeds readings through Fill and converts seconds since start into the plot's milliseconds with
 * Ms. Answers for the dialogs are queued in FakeDialogs before an action, and the messages it
 * collected are read afterwards. Drawing is judged by counting pixels near a series' colour, so
 * the checks depend on the plot's geometry as it stands when they run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <ctime>

#include "Cp1250.h"
#include "CzechLocale.h"
#include "FakeDialogs.h"
#include "FileSizeLimit.h"
#include "LineBus.h"
#include "MarkingTranslator.h"
#include "NumberFormat.h"
#include "PdfFiles.h"
#include "QtPrinters.h"
#include "ScriptedLine.h"
#include "TrendPlot.h"
#include "TrendWindow.h"

namespace {

// The machine's time zone for the scope of a test, so that an offset is written whatever the
// machine's own zone is.
class ScopedZone {
public:
    // Both members are read before the body changes TZ. had_ is needed because qgetenv gives an
    // empty array for an unset variable as well as for an empty one.
    explicit ScopedZone(const char* zone) : was_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        // The C library keeps the zone it last read, and localtime_r need not look at TZ again, so
        // changing the variable alone might have no effect.
        tzset();
    }
    // Restores the zone also when a failed ASSERT leaves the test early. The tzset at the end is
    // as necessary as the one in the constructor.
    ~ScopedZone() {
        if (had_)
            qputenv("TZ", was_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray was_;
    bool had_;
};

// The window over a silent line (its read of the heating curve fails), filled by the test.
class TrendWindowTest : public ::testing::Test {
protected:
    // A fixed size and a shown window give the plot a laid-out area, which the tests that work in
    // pixels need.
    TrendWindowTest() {
        window.resize(1000, 700);
        window.show();
    }
    // A destructor's body runs before the members are destroyed, so the window, the bus and the
    // line all still exist while Settle works on the bus.
    ~TrendWindowTest() override { Settle(lineBus.bus); }

    // A reading every second from start for count seconds, each series its own wave.
    void Fill(int count, int from = 0) {
        // The from offset carries the waves on: Fill(3600) gives seconds 0 to 3599 and Fill(1,
        // 3600) the next one. The deviation is the water rounded to a tenth less 45, so at second
        // 0 it is 40.0 - 45 = -5.0.
        for (int i = from; i < from + count; ++i)
            window.AddReading(start.addSecs(i), 40 + 5 * std::sin(i / 60.0f), -3 + std::cos(i / 90.0f), 45,
                              -5, std::round((40 + 5 * std::sin(i / 60.0f)) * 10) / 10 - 45);
    }
    TrendPlot& Plot() { return *window.Plot(); }
    qint64 Ms(int seconds) const { return start.addSecs(seconds).toMSecsSinceEpoch(); }
    qint64 Span() { return Plot().To() - Plot().From(); }
    // Holds for the present zoom only, so a test takes it before the action that changes the
    // range.
    double MsPerPixel() { return double(Span()) / Plot().PlotArea().width(); }
    // Pixels in the plot area (its frame left out) within a colour distance of color.
    int PixelsLike(const QColor& color, int fromX = -1, int toX = -1) {
        // grab() renders the widget there and then, so a change made just before is in the picture
        // without waiting for a paint event.
        const QImage image = Plot().grab().toImage();
        const QRect area = Plot().PlotArea().adjusted(1, 1, -1, -1);
        int count = 0;
        // A negative fromX or toX stands for that edge of the area. Both ends are included.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = fromX < 0 ? area.left() : fromX; x <= (toX < 0 ? area.right() : toX); ++x) {
                const QColor p = image.pixelColor(x, y);
                // The distance is the sum of the three channel differences: 20 + 20 + 19 = 59
                // still counts, 60 does not. That lets slightly blended line pixels in.
                if (std::abs(p.red() - color.red()) + std::abs(p.green() - color.green()) +
                        std::abs(p.blue() - color.blue()) <
                    60)
                    ++count;
            }
        return count;
    }
    void Wheel(double x, int delta) {
        // x is in the plot's own coordinates, halfway down its area. A delta of 120 is one notch
        // of the wheel; positive zooms in, negative out.
        const QPointF at(x, Plot().PlotArea().center().y());
        QWheelEvent event(at, Plot().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent returns only after the plot has handled the event, so the new range can be
        // read at once.
        QApplication::sendEvent(&Plot(), &event);
    }

    // The order of the members matters. The locale is set before the window is built, and the
    // line, the bus and the dialogs come before the window that uses them; destruction runs in
    // reverse, so the window goes before them.
    CzechLocale czech;
    QTemporaryDir dir;
    ScriptedLine line;
    LineBus lineBus{line};
    FakeDialogs dialogs;
    TrendWindow window{lineBus.bus, dialogs};
    QDateTime start{QDate(2026, 12, 16), QTime(4, 0, 0)};
};

// "Otevřít záznam…" puts a log file's readings on a page of their own, drawn and spanning the
// whole file, names the lines it skipped, and leaves the live values as they were; a file that is
// no log is refused with the reason.
TEST_F(TrendWindowTest, aLogFileOpensOnAPageOfItsOwnBesideTheLiveValues) {
    // Sixty live readings against the 600 of the file: if opening a log touched the live history,
    // its size would show it.
    Fill(60);
    const int live = window.History().Size();
    const QString path = dir.filePath(QStringLiteral("kotelna.txt"));
    {
        QStringList lines{path, QStringLiteral("Datum: 16.12.2026"), QString(61, QLatin1Char('-')),
                          QStringLiteral("Teplota vody; venkovní teplota; žádaná; útlum; odchylka; čas"),
                          QString(61, QLatin1Char('-'))};
        // One line a second from 6:00:00 to 6:09:59. The water runs from 50.0 to 55.9 within each
        // minute and the deviation is always 45 less.
        for (int i = 0; i < 600; ++i)
            lines << QStringLiteral("%1;  -3,0;  45,0;  -5,0;  %2;  %3")
                         .arg(FormatPanelValue(50 + (i % 60) / 10.0), FormatPanelValue(5 + (i % 60) / 10.0),
                              QTime(6, 0, 0).addSecs(i).toString(QStringLiteral("H:mm:ss")));
        lines.insert(100, QStringLiteral("poškozený řádek"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The last line has no line end after it, and its reading still belongs to the 600.
        file.write(ToCp1250(lines.join(QStringLiteral("\r\n"))));
    }
    dialogs.openLogNames = {path};
    window.tl_otevrit->click();
    ASSERT_EQ(dialogs.logDialogs, 1);
    // The streamed part is evaluated only when the assertion fails, so first() is never called on
    // an empty list.
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.first().text.toStdString();
    ASSERT_NE(window.LogHistory(), nullptr);
    EXPECT_EQ(window.LogHistory()->Size(), 600);
    EXPECT_EQ(window.History().Size(), live) << "the live values stay as they were";
    EXPECT_EQ(window.tab_karty->count(), 3);
    EXPECT_EQ(window.tab_karty->tabText(window.tab_karty->currentIndex()),
              QStringLiteral("Záznam: kotelna.txt"));
    const QString summary = window.findChild<QLabel*>(QStringLiteral("lb_zaznam"))->text();
    EXPECT_TRUE(summary.contains(QStringLiteral("měření 600"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Vynechané vadné řádky: 1 (řádky 101).")))
        << summary.toStdString();
    const qint64 first = QDateTime(QDate(2026, 12, 16), QTime(6, 0, 0)).toMSecsSinceEpoch();
    // The range may reach beyond the readings but must cover them: the last of the 600 is 599 s
    // after the first.
    EXPECT_LE(window.LogPlot()->From(), first);
    EXPECT_GE(window.LogPlot()->To(), first + 599 * 1000);
    // Drawn: the water temperature's colour on the page.
    const QImage picture = window.LogPlot()->grab().toImage();
    int coloured = 0;
    const QColor water = TrendPlot::SeriesColor(TrendHistory::Water);
    // Only pixels of exactly the series' colour count here, not blended edges, so the limit of 50
    // is modest.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) coloured += picture.pixelColor(x, y) == water;
    EXPECT_GT(coloured, 50);

    // Opened again, the page is replaced, not added.
    dialogs.openLogNames = {path};
    window.tl_otevritClick();
    EXPECT_EQ(window.tab_karty->count(), 3);

    const QString notALog = dir.filePath(QStringLiteral("nastaveni.txt"));
    {
        QFile file(notALog);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Text without a "Datum:" line, so it is refused as a log although the file itself opens
        // well.
        file.write("[backup]\ntables=0\n");
    }
    dialogs.openLogNames = {notALog};
    window.tl_otevritClick();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("není to záznam měření")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(window.LogHistory()->Size(), 600) << "the log shown stays";
    // The one queued name was used up by the call before, so this dialog gives none. No second
    // message may appear.
    window.tl_otevritClick();  // cancelled
    EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(TrendWindowTest, followsTheNewestReadingKeepingItsSpan) {
    Fill(3600);
    EXPECT_TRUE(Plot().Following());
    EXPECT_FALSE(window.tl_sledovat->isEnabled());
    // Seconds count from 0, so the newest of 3600 readings is at 3599.
    EXPECT_EQ(Plot().To(), Ms(3599));
    EXPECT_EQ(Span(), TrendPlot::kDefaultSpanMs);
    // One more reading moves the end by a second. The start has to move with it, or the span would
    // grow.
    Fill(1, 3600);
    EXPECT_EQ(Plot().To(), Ms(3600));
    EXPECT_EQ(Span(), TrendPlot::kDefaultSpanMs);
}

TEST_F(TrendWindowTest, theWheelZoomsAroundTheCursorAndStopsFollowing) {
    Fill(3600);
    const QRect area = Plot().PlotArea();
    // A quarter of the way across, not the middle: a zoom around the centre of the plot would
    // shift the time under this point.
    const double x = area.left() + area.width() / 4.0;
    const qint64 under = Plot().TimeAtX(x);
    const qint64 span = Span();
    Wheel(x, 120);
    // One notch in leaves 0.8 of the span. The tolerance allows for rounding to whole
    // milliseconds.
    EXPECT_NEAR(double(Span()), span * 0.8, 2);
    EXPECT_NEAR(double(Plot().TimeAtX(x)), double(under), 2)
        << "the time under the cursor stays where it was";
    EXPECT_FALSE(Plot().Following());
    EXPECT_TRUE(window.tl_sledovat->isEnabled());
    const qint64 to = Plot().To();
    Fill(1, 3600);
    EXPECT_EQ(Plot().To(), to) << "a new reading no longer moves the span";
    // Two notches out divide by 0.8 * 0.8 = 0.64, so after the one notch in the span is 0.8 / 0.64
    // = 1.25 times the first one.
    Wheel(x, -240);
    EXPECT_NEAR(double(Span()), span * 0.8 / 0.64, 3);
}

TEST_F(TrendWindowTest, aLeftDragZoomsIntoTheSpanItMarks) {
    Fill(3600);
    const QRect area = Plot().PlotArea();
    const int x1 = area.left() + 100;
    const int x2 = area.left() + 300;
    // The times are taken before the drag, because the zoom changes what TimeAtX gives for the
    // same pixel.
    const qint64 from = Plot().TimeAtX(x1);
    // The pixel the button is released on belongs to the marked span, so the end is the time at
    // the next one: 201 pixels from x1 to x2.
    const qint64 to = Plot().TimeAtX(x2 + 1);
    const qint64 before = Span();
    QTest::mouseClick(&Plot(), Qt::LeftButton, {}, QPoint(x1, area.center().y()));
    EXPECT_EQ(Span(), before) << "a click marks no span";
    QTest::mousePress(&Plot(), Qt::LeftButton, {}, QPoint(x1, area.center().y()));
    // The mouse also moves 30 pixels down. Only the horizontal way may count.
    QTest::mouseMove(&Plot(), QPoint(x2, area.center().y() + 30));
    QTest::mouseRelease(&Plot(), Qt::LeftButton, {}, QPoint(x2, area.center().y() + 30));
    EXPECT_EQ(Plot().From(), from);
    EXPECT_EQ(Plot().To(), to);
    EXPECT_FALSE(Plot().Following());
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TrendPanTest : public TrendWindowTest, public ::testing::WithParamInterface<Qt::MouseButton> {};

TEST_P(TrendPanTest, dragsTheSpanAlongTheTimeAxis) {
    Fill(3600);
    const QRect area = Plot().PlotArea();
    const QPoint from(area.center());
    const QPoint to = from - QPoint(100, 0);
    // Read before the drag, like the span and its start, as the measure of what 100 pixels are
    // worth.
    const double msPerPixel = MsPerPixel();
    const qint64 span = Span();
    const qint64 was = Plot().From();
    QTest::mousePress(&Plot(), GetParam(), {}, from);
    QTest::mouseMove(&Plot(), to);
    QTest::mouseRelease(&Plot(), GetParam(), {}, to);
    EXPECT_NEAR(double(Plot().From() - was), 100 * msPerPixel, 2) << "dragged left, later times come in";
    // Compared exactly, unlike the start: panning moves both ends by the same amount and may not
    // round the span's length.
    EXPECT_EQ(Span(), span);
    EXPECT_FALSE(Plot().Following());
}

INSTANTIATE_TEST_SUITE_P(RightAndMiddle, TrendPanTest, ::testing::Values(Qt::RightButton, Qt::MiddleButton));

TEST_F(TrendWindowTest, keysZoomAndPanAndTheButtonFollowsAgain) {
    Fill(3600);
    const qint64 span = Span();
    Plot().setFocus();
    QTest::keyClick(&Plot(), Qt::Key_Plus);
    // Plus halves the span.
    EXPECT_NEAR(double(Span()), span / 2.0, 2);
    const qint64 from = Plot().From();
    QTest::keyClick(&Plot(), Qt::Key_Left);
    // The step is a tenth of the span as it is now, after the zoom, and is compared without
    // tolerance.
    EXPECT_EQ(Plot().From(), from - Span() / 10);
    QTest::keyClick(&Plot(), Qt::Key_Minus);
    QTest::keyClick(&Plot(), Qt::Key_Minus);
    // Half the span doubled twice is twice the first span. The tolerance grows with the rounding
    // of the steps.
    EXPECT_NEAR(double(Span()), span * 2.0, 4);
    EXPECT_FALSE(Plot().Following());

    // The span is now twice the one at the start, so a button that went back to the default width
    // would be noticed.
    const qint64 zoomed = Span();
    QTest::mouseClick(window.tl_sledovat, Qt::LeftButton);
    EXPECT_TRUE(Plot().Following());
    EXPECT_EQ(Plot().To(), Ms(3599));
    EXPECT_EQ(Span(), zoomed) << "following keeps the span the user chose";
    EXPECT_FALSE(window.tl_sledovat->isEnabled());
}

// Five minutes of readings, an outage, five more: nothing is drawn over the outage.
TEST_F(TrendWindowTest, aGapBreaksTheLines) {
    Fill(300);
    window.AddGap(start.addSecs(300));
    // Readings at 0 to 299 s, the gap at 300 s and readings at 1000 to 1299 s. The range set next
    // takes in both stretches.
    Fill(300, 1000);
    Plot().SetRange(Ms(0), Ms(1300));
    // Twenty seconds inside the outage at either end, so that the width and the blended ends of
    // the lines beside it are not counted as drawn over it.
    const int outageFrom = Plot().XAt(Ms(320));
    const int outageTo = Plot().XAt(Ms(980));
    for (int s = 0; s < TrendHistory::SeriesCount; ++s) {
        SCOPED_TRACE(s);
        const QColor color = TrendPlot::SeriesColor(s);
        EXPECT_GT(PixelsLike(color, Plot().XAt(Ms(10)), outageFrom), 0);
        EXPECT_EQ(PixelsLike(color, outageFrom, outageTo), 0);
        EXPECT_GT(PixelsLike(color, outageTo, Plot().XAt(Ms(1290))), 0);
    }
}

// Zoomed in between readings a minute apart, the lines still reach both edges; across a gap
// they do not.
TEST_F(TrendWindowTest, linesRunOnToTheReadingsJustOutsideTheSpan) {
    // Readings at 0, 60, 120, 180 and 240 s, then a gap at 270 s and a reading at 330 s. All
    // values are 40, so the five lines coincide and one colour is enough to look for.
    for (int minute = 0; minute < 5; ++minute)
        window.AddReading(start.addSecs(60 * minute), 40, 40, 40, 40, 40);
    window.AddGap(start.addSecs(270));
    window.AddReading(start.addSecs(330), 40, 40, 40, 40, 40);
    const QColor color = TrendPlot::SeriesColor(TrendHistory::Deviation);
    // Only the readings at 120 and 180 s lie in this range. The strips checked at its edges, 90 to
    // 110 s and 190 to 210 s, can be coloured only by lines running to the readings at 60 and 240
    // s.
    Plot().SetRange(Ms(90), Ms(210));
    const int left = Plot().PlotArea().left();
    EXPECT_GT(PixelsLike(color, left + 1, Plot().XAt(Ms(110))), 0);
    EXPECT_GT(PixelsLike(color, Plot().XAt(Ms(190)), Plot().PlotArea().right() - 1), 0);
    // Now only the reading at 240 s is inside. The line comes in from 180 s on the left, but after
    // 250 s nothing may be drawn towards 330 s, since the gap lies between.
    Plot().SetRange(Ms(200), Ms(320));
    EXPECT_GT(PixelsLike(color, left + 1, Plot().XAt(Ms(230))), 0);
    EXPECT_EQ(PixelsLike(color, Plot().XAt(Ms(250)), Plot().PlotArea().right() - 1), 0);
}

TEST_F(TrendWindowTest, switchingASeriesOffTakesItOffThePlot) {
    Fill(600);
    const QColor water = TrendPlot::SeriesColor(TrendHistory::Water);
    const QColor outdoor = TrendPlot::SeriesColor(TrendHistory::Outdoor);
    ASSERT_GT(PixelsLike(water), 0);
    QTest::mouseClick(window.check_serie[TrendHistory::Water], Qt::LeftButton);
    EXPECT_FALSE(Plot().SeriesShown(TrendHistory::Water));
    EXPECT_EQ(PixelsLike(water), 0);
    EXPECT_GT(PixelsLike(outdoor), 0);
    // The series is hidden, not dropped: a second click draws the same readings again with no new
    // ones added.
    QTest::mouseClick(window.check_serie[TrendHistory::Water], Qt::LeftButton);
    EXPECT_GT(PixelsLike(water), 0);
}

TEST_F(TrendWindowTest, anEmptyTrendPaintsAndExportsOnlyItsHeader) {
    const QImage empty = Plot().grab().toImage();
    EXPECT_FALSE(empty.isNull());
    // Zooming and panning have no reading to go by here. They must neither fail nor bring a
    // series' colour into the plot.
    Wheel(Plot().PlotArea().center().x(), 120);
    QTest::keyClick(&Plot(), Qt::Key_Right);
    for (int s = 0; s < TrendHistory::SeriesCount; ++s) EXPECT_EQ(PixelsLike(TrendPlot::SeriesColor(s)), 0);
    const QString path = dir.filePath("empty.csv");
    dialogs.exportNames = {path};
    window.tl_csvClick();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One line end, the header's own, and so not a single row.
    EXPECT_EQ(file.readAll().count('\n'), 1);
}

// The visible range, written and read back: the shown columns, a row for each reading made in
// the range, times that read back as the same instants, numbers with a dot under Czech settings.
TEST_F(TrendWindowTest, csvHoldsTheVisibleReadingsAndReadsBack) {
    // The zone is fixed before the export because the test expects the offset +01:00, which Prague
    // has in December.
    const ScopedZone prague("Europe/Prague");
    Fill(300);
    window.AddGap(start.addMSecs(300500));
    // The readings go on at 301 s, so second 300 has none and the gap at 300.5 s stands in its
    // place.
    Fill(300, 301);
    QTest::mouseClick(window.check_serie[TrendHistory::Attenuation], Qt::LeftButton);
    // Both ends are included: 100 to 400 s is 301 seconds, and without second 300 that leaves 300
    // rows.
    Plot().SetRange(Ms(100), Ms(400));
    const QString path = dir.filePath("prubeh.csv");
    dialogs.exportNames = {path};
    QTest::mouseClick(window.tl_csv, Qt::LeftButton);
    ASSERT_EQ(dialogs.exportFilters, QList<QString>{"Tabulka CSV [*.csv] (*.csv)"});

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(QString::fromUtf8(lines[0]),
              "čas,teplota vody [°C],venkovní teplota [°C],žádaná [°C],odchylka [°C],skok času počítače [s]");
    EXPECT_EQ(lines.last(), "") << "every row ends its line";
    // Leaves out the header and the empty piece that split() gives after the last line end.
    const QList<QByteArray> rows = lines.mid(1, lines.size() - 2);
    ASSERT_EQ(rows.size(), 300) << "100 s to 400 s less the second of the outage";
    // 100 seconds after 4:00:00 is 4:01:40.
    EXPECT_TRUE(rows[0].startsWith("2026-12-16T04:01:40+01:00,")) << rows[0].toStdString();

    const TrendHistory& history = window.History();
    int row = 0;
    // LowerBound gives the first row at or after a time, so the extra millisecond takes in the
    // reading at exactly 400 s.
    for (int i = history.LowerBound(Ms(100)); i < history.LowerBound(Ms(400) + 1); ++i) {
        if (history.IsGap(i)) continue;
        SCOPED_TRACE(row);
        // row advances only past the gap check, which keeps the file's rows in step with the
        // history's readings. The six fields are the time, four shown series and the clock jump.
        const QList<QByteArray> fields = rows[row++].split(',');
        ASSERT_EQ(fields.size(), 6);
        EXPECT_EQ(fields[5], "") << "no jump of the clock";
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(fields[0]), Qt::ISODate);
        EXPECT_EQ(at.toMSecsSinceEpoch(), history.TimeAt(i));
        EXPECT_TRUE(
            QRegularExpression("[+-]\\d\\d:\\d\\d$").match(QString::fromLatin1(fields[0])).hasMatch());
        // In the order of the file, without the attenuation that was switched off above.
        const int columns[] = {TrendHistory::Water, TrendHistory::Outdoor, TrendHistory::Demanded,
                               TrendHistory::Deviation};
        // Only the first three are compared as whole floats. The deviation, fourth in the list, is
        // written to one decimal and checked on its own below.
        for (int c = 0; c < 3; ++c) {
            bool ok = false;
            EXPECT_EQ(fields[c + 1].toFloat(&ok), history.ValueAt(columns[c], i))
                << "the float read back whole";
            EXPECT_TRUE(ok) << fields[c + 1].toStdString();
        }
        // The deviation as the panel showed it: one decimal.
        EXPECT_TRUE(QRegularExpression("^-?\\d+\\.\\d$").match(QString::fromLatin1(fields[4])).hasMatch())
            << fields[4].toStdString();
        // Fill already rounded the deviation to a tenth, so the one decimal loses nothing. What
        // differs is only the float's distance from the decimal number.
        EXPECT_NEAR(fields[4].toDouble(), history.ValueAt(TrendHistory::Deviation, i), 1e-5);
    }
}

// The window speaks the program's language; the CSV file's header stays as it is.
TEST(TrendWindowLanguage, theWindowIsTranslatedAndTheCsvKeepsItsCzechHeader) {
    // Puts the translation context in brackets before a text, so a text that never went through
    // translation shows up by its missing mark. It has to exist before the window is built.
    const MarkingTranslator marking;
    const CzechLocale czech;
    QTemporaryDir dir;
    ScriptedLine line;
    LineBus lineBus{line};
    FakeDialogs dialogs;
    {
        // The window lives in a scope of its own, so it is gone before Settle is called on the bus
        // at the end.
        TrendWindow window{lineBus.bus, dialogs};
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8("[TrendWindow] Průběh hodnot"));
        // The mark for the Alt letter may stand anywhere in the text, so it is taken out before
        // comparing.
        EXPECT_EQ(window.check_serie[TrendHistory::Water]->text().remove(QLatin1Char('&')),
                  QString::fromUtf8("[TrendHistory] teplota vody [°C]"));
        window.AddReading(QDateTime::currentDateTime(), 40, -3, 45, -5, -5);
        const QString path = dir.filePath("prubeh.csv");
        dialogs.exportNames = {path};
        window.tl_csvClick();
        EXPECT_EQ(dialogs.exportFilters,
                  QList<QString>{QString::fromUtf8("[TrendWindow] Tabulka CSV [*.csv] (*.csv)")});
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // None of the names carries a bracketed mark. With all five series shown, the attenuation
        // has its column too.
        EXPECT_EQ(QString::fromUtf8(file.readLine()),
                  QString::fromUtf8(
                      "čas,teplota vody [°C],venkovní teplota [°C],žádaná [°C],útlum [°C],odchylka [°C],"
                      "skok času počítače [s]\n"));
    }
    Settle(lineBus.bus);
}

// The picture is the plot as shown, with the legend the check boxes give on screen.
TEST_F(TrendWindowTest, pngIsThePlotAsShownWithItsLegend) {
    Fill(600);
    const QString path = dir.filePath("prubeh.png");
    dialogs.exportNames = {path};
    QTest::mouseClick(window.tl_obrazek, Qt::LeftButton);
    ASSERT_EQ(dialogs.exportFilters, QList<QString>{"Obrázek PNG [*.png] (*.png)"});
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    // The plot's size is in logical pixels and the image's in device pixels, hence the ratio.
    EXPECT_EQ(image.size(), Plot().size() * Plot().devicePixelRatio());
    // The export draws a legend, but the plot on screen must be without one afterwards.
    EXPECT_FALSE(Plot().LegendShown());
    Plot().SetLegendShown(true);
    // Images compare equal only in the same pixel format, and the one read from the PNG may have
    // another than the grabbed one.
    EXPECT_EQ(image, Plot().grab().toImage().convertToFormat(image.format()));
    Plot().SetLegendShown(false);
    window.tl_obrazekClick();  // cancelled: nothing written, nothing said
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

struct FailedExport {
    const char* name;
    // A pointer to the handler, so that one test body runs each export and calls it without going
    // through its button.
    void (TrendWindow::*click)();
};

class TrendExportFailure : public TrendWindowTest, public ::testing::WithParamInterface<FailedExport> {};

TEST_P(TrendExportFailure, isReportedAndLeavesNoFile) {
    Fill(60);
    // The folder chybi is never created, so the file cannot be opened for writing.
    const QString path = dir.filePath("chybi/soubor");
    dialogs.exportNames = {path};
    (window.*GetParam().click)();
    // Exactly one message: a failure may not be reported twice.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].caption, "Průběh hodnot");
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
    EXPECT_TRUE(dialogs.messages[0].text.contains(path));
    EXPECT_FALSE(QFile::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Exports, TrendExportFailure,
                         ::testing::Values(FailedExport{"png", &TrendWindow::tl_obrazekClick},
                                           FailedExport{"csv", &TrendWindow::tl_csvClick},
                                           FailedExport{"curvePng", &TrendWindow::tl_obrazek_krivkaClick}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// A full disk while the CSV is written: said, and the file saved before stays whole.
TEST_F(TrendWindowTest, aCsvOnAFullDiskIsReportedAndTheOldFileKept) {
    // A row's time alone takes some 25 characters, so a few dozen rows already pass the 1000 bytes
    // allowed below.
    Fill(600);
    const QString path = dir.filePath("prubeh.csv");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("předchozí\n");
    }
    dialogs.exportNames = {path};
    {
        // The limit covers only the export. It ends with this scope, before the file is opened
        // again.
        const FileSizeLimit fullDisk(1000);
        window.tl_csvClick();
    }
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
    EXPECT_TRUE(dialogs.messages[0].text.contains(path));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The earlier content is compared whole, so a file emptied or partly overwritten before the
    // write failed would be found.
    EXPECT_EQ(kept.readAll(), QByteArray("předchozí\n"));
}

// One legend on screen: the check boxes with the series' colours; the plot draws none. Without
// readings the only series colours a picture can hold are its legend's.
TEST_F(TrendWindowTest, theLegendIsTheCheckBoxesOnScreenAndOnThePictureOnlyThePlots) {
    // Searches the whole picture, not just the plot area as PixelsLike does, so a legend is found
    // wherever it is drawn. The colour distance is tighter too, 40 instead of 60.
    const auto coloured = [](const QImage& image, const QColor& color) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                if (std::abs(p.red() - color.red()) + std::abs(p.green() - color.green()) +
                        std::abs(p.blue() - color.blue()) <
                    40)
                    ++count;
            }
        return count;
    };
    for (int s = 0; s < TrendHistory::SeriesCount; ++s) {
        EXPECT_FALSE(window.check_serie[s]->icon().isNull()) << s;
        // Each with a letter of its own for Alt.
        EXPECT_EQ(window.check_serie[s]->text().count(QLatin1Char('&')), 1) << s;
        EXPECT_EQ(window.check_serie[s]->text().remove(QLatin1Char('&')), TrendHistory::SeriesTitle(s));
    }
    // No reading was added, so no line can supply a series' colour: on screen each count has to be
    // 0.
    const QImage screen = Plot().grab().toImage();
    const QString path = dir.filePath("prazdny.png");
    dialogs.exportNames = {path};
    window.tl_obrazekClick();
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    for (int s = 0; s < TrendHistory::SeriesCount; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(coloured(screen, TrendPlot::SeriesColor(s)), 0);
        // More than 10 pixels for each series, so a legend that left one out would fail.
        EXPECT_GT(coloured(picture, TrendPlot::SeriesColor(s)), 10);
    }
}

TEST_F(TrendWindowTest, printsThePlotOnOnePdfPage) {
    Fill(600);
    // No answer is queued for the printer dialog yet, so it counts as cancelled. That it was shown
    // is still counted.
    window.tl_tiskClick();  // cancelled
    EXPECT_EQ(dialogs.printerDialogs, 1);
    const QString pdf = dir.filePath("prubeh.pdf");
    dialogs.printerAnswers = {true};
    // Runs while the faked dialog is open and turns the printer to a PDF file, as a user's choice
    // of printer would. Nothing goes to a real one.
    dialogs.onPrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    };
    QTest::mouseClick(window.tl_tisk, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(PdfPages(pdf), 1);
    const QImage page = PdfFirstPage(pdf, 100, dir.path());
    ASSERT_FALSE(page.isNull());
    int coloured = 0;  // the series' lines, not only the frame
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor p = page.pixelColor(x, y);
            // Greys, black and white have hardly any saturation, so the frame, the text and the
            // paper drop out. Asking for strong colour instead of the exact series colours allows
            // for the blending when the page is turned into an image.
            if (p.saturation() > 100 && p.value() > 80) ++coloured;
        }
    EXPECT_GT(coloured, 50);
}

}  // namespace
