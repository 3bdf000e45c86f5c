// The deviation chart on its own: its points and pen, and its page printed into a real PDF file.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineSeries>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "BusWait.h"
#include "CzechLocale.h"
#include "DeviationChart.h"
#include "FakeDialogs.h"
#include "FileSizeLimit.h"
#include "LineBus.h"
#include "MainWindow.h"
#include "NumberFormat.h"
#include "PdfFiles.h"
#include "QtPrinters.h"
#include "ScriptedLine.h"
#include "SettingsStore.h"
#include "TestFrames.h"
#include "ValueLegend.h"

namespace {

class DeviationChartTest : public ::testing::Test {
protected:
    // The user confirms the set-up with a PDF file.
    void PrintToPdf() {
        dialogs.printerAnswers = {true};
        dialogs.onPrinter = [this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        };
    }

    CzechLocale czech;
    QTemporaryDir dir;
    QString pdf = dir.filePath("graf.pdf");
    FakeDialogs dialogs;
    DeviationChart chart;
};

// Points are numbered on from 1 as they come; the oldest goes once the capacity is passed, and
// its row of the legend with it.
TEST_F(DeviationChartTest, keepsTheNewestPointsNumberedOnWithALegendRowEach) {
    chart.SetCapacity(3);
    for (int i = 1; i <= 6; ++i) chart.AppendPoint(i * 0.5f);
    const QList<QPointF> points = chart.Series()->points();
    ASSERT_EQ(points.size(), 4);
    EXPECT_EQ(points.first(), QPointF(3.0, 1.5));
    EXPECT_EQ(points.last(), QPointF(6.0, 3.0));
    EXPECT_EQ(chart.findChild<ValueLegend*>()->Count(), 4);

    chart.RestartNumbering();
    chart.AppendPoint(-1.0f);
    EXPECT_EQ(chart.Series()->points().last(), QPointF(1.0, -1.0)) << "numbered from 1 again";
    EXPECT_EQ(chart.Series()->count(), 4) << "the points shown stay";
}

// Each row of the legend says when its point was read: two equal values are told apart.
TEST_F(DeviationChartTest, theLegendShowsEachPointsTime) {
    for (int i = 0; i < 3; ++i) chart.AppendPoint(5.3f, QTime(14, 2, 9 + i));
    const auto* legend = chart.findChild<ValueLegend*>();
    ASSERT_EQ(legend->Count(), 3);
    EXPECT_EQ(legend->RowText(0), QStringLiteral("14:02:09 5,3"));
    EXPECT_EQ(legend->RowText(2), QStringLiteral("14:02:11 5,3"));
    // Wide enough for the time and the widest value.
    EXPECT_GE(legend->sizeHint().width(),
              legend->fontMetrics().horizontalAdvance(QStringLiteral("14:02:11 -100,0")));
}

// The stored colour comes with a pen of its own, two pixels wide; a colour chosen later keeps the
// pen as it is.
TEST_F(DeviationChartTest, aNewPenIsTwoPixelsWideAndANewColourKeepsThePen) {
    chart.SetPen(QColor(0, 128, 0));
    EXPECT_EQ(chart.Series()->pen().color(), QColor(0, 128, 0));
    EXPECT_EQ(chart.Series()->pen().width(), 2);
    QPen dashed = chart.Series()->pen();
    dashed.setStyle(Qt::DashLine);
    const_cast<QLineSeries*>(chart.Series())->setPen(dashed);
    chart.SetPenColor(QColor(0, 0, 255));
    EXPECT_EQ(chart.Series()->pen().color(), QColor(0, 0, 255));
    EXPECT_EQ(chart.Series()->pen().style(), Qt::DashLine);
    EXPECT_EQ(chart.Series()->pen().width(), 2);
}

// The page carries the chart as shown: its title and axes, and the legend's values as text.
TEST_F(DeviationChartTest, printsTheChartAndItsLegendOnOnePortraitPage) {
    chart.resize(640, 300);
    chart.show();
    for (int i = 0; i < 5; ++i) chart.AppendPoint(1.5f - i, QTime(8, 30, i));
    PrintToPdf();
    QString error;
    ASSERT_TRUE(chart.Print(dialogs, error)) << error.toStdString();
    ASSERT_EQ(PdfPages(pdf), 1);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Graf ZORVAN (odchylka)"))) << text.toStdString();
    for (const char* value : {"1,5", "0,5", "-0,5", "-1,5", "-2,5", "8:30:00", "8:30:04"})
        EXPECT_TRUE(text.contains(QLatin1String(value))) << value << " in " << text.toStdString();
    const QImage page = PdfFirstPage(pdf, 30, dir.path());
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(page.width(), page.height()) << "the chart prints upright";
}

// The page from the main window's menu says when it was printed, from which port and address, and
// the values the panels show.
TEST_F(DeviationChartTest, thePrintedChartCarriesItsDateStationAndValues) {
    QTemporaryDir config;
    SettingsStore settings(config.filePath("Velkast.ini"));
    ScriptedLine line;
    LineBus lineBus{line};
    MainWindow main(settings, lineBus.bus, dialogs);
    main.LoadSettings();
    main.show();
    line.respond = [](const QByteArray&) { return Table16Answer(45.26f, -3.0f, 40.04f, 2.5f); };
    main.RefreshMeasurements();
    ASSERT_TRUE(Settle(lineBus.bus));
    PrintToPdf();
    main.findChild<QAction*>("mn_print")->trigger();
    ASSERT_TRUE(dialogs.exceptions.isEmpty()) << dialogs.exceptions.value(0).toStdString();
    const QString text = PdfText(pdf).simplified();
    const QString today = FormatShortDate(QDate::currentDate());
    EXPECT_TRUE(text.contains(today)) << today.toStdString() << " in " << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\d?\\d:\\d\\d:\\d\\d · port "))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("adresa 0"))) << text.toStdString();
    for (const char* value : {"teplota vody 45,3 °C", "venkovní teplota -3,0 °C", "žádaná teplota 40,0 °C",
                              "útlum 2,5 °C", "odchylka 5,3 °C"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value << " in " << text.toStdString();
}

// Through the main window's menu: a page that cannot be written is shown as the exception it
// throws, with the system's reason; nothing is printed when the set-up is cancelled.
TEST_F(DeviationChartTest, theMainWindowShowsWhyThePrintFailed) {
    QTemporaryDir config;
    SettingsStore settings(config.filePath("Velkast.ini"));
    ScriptedLine line;
    LineBus lineBus{line};
    MainWindow main(settings, lineBus.bus, dialogs);
    main.LoadSettings();
    main.show();
    main.AppendChartPoint(0.5f);
    QAction* print = main.findChild<QAction*>("mn_print");
    ASSERT_NE(print, nullptr);
    print->trigger();  // cancelled
    EXPECT_EQ(dialogs.printerDialogs, 1);
    EXPECT_TRUE(dialogs.exceptions.isEmpty());

    PrintToPdf();
    {
        const FileSizeLimit fullDisk(100);
        print->trigger();
    }
    ASSERT_EQ(dialogs.exceptions.size(), 1);
    EXPECT_TRUE(dialogs.exceptions[0].startsWith(QStringLiteral("soubor %1 nelze uložit: ").arg(pdf)))
        << dialogs.exceptions[0].toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
