// A widget printed on one page, into a real PDF file read back with poppler's tools.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include "FakeDialogs.h"
#include "FileSizeLimit.h"
#include "PdfFiles.h"
#include "QtPrinters.h"
#include "WidgetPrinter.h"

namespace {

// Black all over, so that the ink on paper is the widget's place.
class Block : public QWidget {
public:
    explicit Block(QSize size) { resize(size); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

QRect Ink(const QImage& page) {
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    return ink;
}

class WidgetPrinterTest : public ::testing::Test {
protected:
    // The user confirms the set-up with a PDF file of A4 in the orientation offered, with no
    // margins of the printer's own: the 15 % are then of the whole sheet.
    void PrintToPdf() {
        dialogs.printerAnswers = {true};
        dialogs.onPrinter = [this](QPrinter& printer) {
            offered = printer.pageLayout().orientation();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setPageMargins(QMarginsF());
        };
    }

    QTemporaryDir dir;
    QString pdf = dir.filePath("widget.pdf");
    FakeDialogs dialogs;
    QPageLayout::Orientation offered = QPageLayout::Portrait;
};

struct PageCase {
    const char* name;
    QSize widget;
    QPageLayout::Orientation orientation;
    bool fillsTheWidth;  // else the height: whichever the proportions reach first
    friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }
};

class WidgetPages : public WidgetPrinterTest, public ::testing::WithParamInterface<PageCase> {};

// Scaled with its proportions kept into the page less 15 % margins, and centred there.
TEST_P(WidgetPages, fillTheFrameWithinTheMarginsKeepingTheProportions) {
    const PageCase& c = GetParam();
    Block block(c.widget);
    PrintToPdf();
    QString error;
    ASSERT_TRUE(WidgetPrinter::Print(dialogs, block, c.orientation, QWidget::DrawChildren, error))
        << error.toStdString();
    EXPECT_EQ(offered, c.orientation) << "the set-up starts in the orientation asked";
    ASSERT_EQ(PdfPages(pdf), 1);
    const QImage page = PdfFirstPage(pdf, 50, dir.path());
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width() > page.height(), c.orientation == QPageLayout::Landscape);
    const QRect ink = Ink(page);
    ASSERT_FALSE(ink.isEmpty()) << "the page is blank";
    const int w = page.width();
    const int h = page.height();
    EXPECT_NEAR(double(ink.width()) / ink.height(), double(c.widget.width()) / c.widget.height(), 0.05);
    if (c.fillsTheWidth) {
        EXPECT_NEAR(ink.left(), w * 0.15, 2);
        EXPECT_NEAR(ink.right(), w * 0.85, 2);
    } else {
        EXPECT_NEAR(ink.top(), h * 0.15, 2);
        EXPECT_NEAR(ink.bottom(), h * 0.85, 2);
    }
    EXPECT_NEAR(ink.center().x(), w / 2.0, 2);
    EXPECT_NEAR(ink.center().y(), h / 2.0, 2);
}

INSTANTIATE_TEST_SUITE_P(
    WidgetPrinter, WidgetPages,
    ::testing::Values(PageCase{"wideOnPortrait", QSize(600, 200), QPageLayout::Portrait, true},
                      PageCase{"tallOnPortrait", QSize(100, 400), QPageLayout::Portrait, false},
                      PageCase{"wideOnLandscape", QSize(900, 300), QPageLayout::Landscape, true},
                      PageCase{"squareOnLandscape", QSize(300, 300), QPageLayout::Landscape, false}),
    [](const ::testing::TestParamInfo<PageCase>& tested) { return std::string(tested.param.name); });

TEST_F(WidgetPrinterTest, cancelledSetUpPrintsNothing) {
    Block block(QSize(200, 100));
    QString error;
    EXPECT_TRUE(WidgetPrinter::Print(dialogs, block, QPageLayout::Portrait, QWidget::DrawChildren, error));
    EXPECT_EQ(dialogs.printerDialogs, 1);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));
}

// A full disk: the reason comes back, and an earlier file stays as it was.
TEST_F(WidgetPrinterTest, aFullDiskSaysWhyAndKeepsTheEarlierFile) {
    {
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    Block block(QSize(200, 100));
    PrintToPdf();
    QString error;
    bool printed = true;
    {
        const FileSizeLimit fullDisk(100);
        printed = WidgetPrinter::Print(dialogs, block, QPageLayout::Portrait, QWidget::DrawChildren, error);
    }
    EXPECT_FALSE(printed);
    EXPECT_TRUE(error.startsWith(QStringLiteral("soubor %1 nelze uložit: ").arg(pdf))) << error.toStdString();
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
}

}  // namespace
