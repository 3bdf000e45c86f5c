/*
 * A dialog that keeps the history of readings and shows it on two tabs, as a trend over time and
 * beside the heating curve, with a third tab for a log opened from a file. AddReading() and
 * AddGap() feed one history_, which both plots draw from, so each change refreshes both. The curve
 * is read from the regulator by a job on the bus: TakeCurve() receives the tables whoever asked
 * for them, and CurveReadEnded() then closes this window's own request. An opened log has its own
 * history and plot, replaced together when another is opened. Pictures and prints go through
 * WithLegend(), which shows the trend plot's legend just for the painting.
 */
#include "TrendWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "BusThread.h"
#include "Dialogs.h"
#include "HeatingCurvePlot.h"
#include "LoggedReadings.h"
#include "NumberFormat.h"
#include "ScreenFit.h"
#include "TrendCsv.h"
#include "TrendPlot.h"
#include "WidgetPrinter.h"
#include "WrittenFile.h"

namespace {
// Functions, not constants: the translator is installed in main(), after static initialisation.
QString Caption() { return QCoreApplication::translate("TrendWindow", "Průběh hodnot"); }
QString PngFilter() { return QCoreApplication::translate("TrendWindow", "Obrázek PNG [*.png] (*.png)"); }
QString CsvFilter() { return QCoreApplication::translate("TrendWindow", "Tabulka CSV [*.csv] (*.csv)"); }

// The object name lets a button be found by findChild() or a style sheet without depending on its
// translated text.
QPushButton* Button(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// The letter after "&", lower case.
QString MnemonicLetter(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    // Gives "v" for "Ote&vřít", and nothing when there is no "&" or it ends the text.
    return at >= 0 && at + 1 < text.size() ? QString(text[at + 1].toLower()) : QString();
}

// The text with "&" before its first letter not yet taken, which it then takes.
QString WithMnemonic(const QString& text, QString& taken) {
    // With s, o, c, t, v and z taken, a text "Voda" passes over V and o and becomes "Vo&da", and d
    // is taken too. If every letter is taken, the text comes back without a mnemonic. Since taken
    // grows, the order of the calls decides who gets which letter.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isLetter() || taken.contains(text[i].toLower())) continue;
        taken += text[i].toLower();
        return text.left(i) + QLatin1Char('&') + text.mid(i);
    }
    return text;
}

// A short line in the series' colour for its check box, on a transparent ground so that it fits
// any theme.
QIcon Swatch(const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(color, 3));
    painter.drawLine(1, 8, 15, 8);
    return QIcon(pixmap);
}
}  // namespace

// Both pages are built here, so plot_ and curve_ exist before the first reading can arrive.
// AddReading() and AddGap() use them without a test, whether or not the window has been shown.
TrendWindow::TrendWindow(BusThread& bus, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), bus_(bus), dialogs_(dialogs) {
    setObjectName(QStringLiteral("prubeh"));
    setWindowTitle(Caption());
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    tab_karty = new QTabWidget(this);
    tab_karty->setObjectName(QStringLiteral("tab_karty"));
    tab_karty->setAccessibleName(tr("Průběh a topná křivka"));
    tab_karty->addTab(BuildTrendPage(), tr("Průběh"));
    tab_karty->addTab(BuildCurvePage(), tr("Topná křivka"));
    layout->addWidget(tab_karty, 1);
    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    QPushButton* zavrit = Button("tl_zavrit", tr("&Zavřít"), this);
    bottom->addWidget(zavrit);
    layout->addLayout(bottom);
    connect(zavrit, &QPushButton::clicked, this, &QDialog::accept);
    // Connected for the window's whole life, not per request, so a curve read for someone else is
    // taken in as well.
    connect(&bus_, &BusThread::tablesRead, this, &TrendWindow::TakeCurve);
    resize(920, 620);
}

// Builds the trend tab. The check boxes stand above the plot, but the plot is made first because
// their handlers act on it.
QWidget* TrendWindow::BuildTrendPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* series = new QHBoxLayout();
    // The plot holds a reference to history_, not a copy, so it must not outlive this window's
    // history.
    plot_ = new TrendPlot(history_, page);
    plot_->setObjectName(QStringLiteral("graf_prubeh"));
    plot_->setAccessibleName(tr("Průběh hodnot"));
    plot_->setAccessibleDescription(
        tr("naměřené hodnoty posledních 24 hodin v čase; kolečko a klávesy + − ← → mění úsek"));
    plot_->SetLegendShown(false);  // the check boxes above carry the series' colours
    // The series' letters are what the buttons of the page leave; each title gives its first free one.
    QString taken;
    // These texts repeat those of the buttons below and of the Close button. When a button's
    // letter changes, its text here must change too, or a series could be given the same letter.
    for (const QString& text : {tr("&Sledovat nejnovější"), tr("Uložit &obrázek..."), tr("Uložit &CSV..."),
                                tr("&Tisk..."), tr("Ote&vřít záznam…"), tr("&Zavřít")})
        taken += MnemonicLetter(text);
    // Indexed by series number: the names must stand in the order of the series, one for each.
    static const char* const names[] = {"check_voda", "check_venkovni", "check_zadana", "check_utlum",
                                        "check_odchylka"};
    for (int s = 0; s < TrendHistory::SeriesCount; ++s) {
        auto* check = new QCheckBox(WithMnemonic(TrendHistory::ShownTitle(s), taken), page);
        check->setObjectName(QLatin1String(names[s]));
        check->setIcon(Swatch(TrendPlot::SeriesColor(s)));
        check->setChecked(true);
        // s is captured by value, as the loop variable is gone by the time the box is toggled. The
        // connection is made after setChecked(), so setting the initial tick does not call it.
        connect(check, &QCheckBox::toggled, this, [this, s](bool on) { plot_->SetSeriesShown(s, on); });
        check_serie[s] = check;
        series->addWidget(check);
    }
    series->addStretch(1);
    layout->addLayout(series);
    layout->addWidget(plot_, 1);
    lb_napoveda = new QLabel(tr("Kolečko myši: zvětšení kolem kurzoru · levé tažení: výběr úseku · "
                                "pravé nebo prostřední tažení: posun · klávesy + − ← →"),
                             page);
    lb_napoveda->setObjectName(QStringLiteral("lb_napoveda"));
    lb_napoveda->setWordWrap(true);
    layout->addWidget(lb_napoveda);
    auto* buttons = new QHBoxLayout();
    tl_sledovat = Button("tl_sledovat", tr("&Sledovat nejnovější"), page);
    tl_obrazek = Button("tl_obrazek", tr("Uložit &obrázek..."), page);
    tl_csv = Button("tl_csv", tr("Uložit &CSV..."), page);
    tl_tisk = Button("tl_tisk", tr("&Tisk..."), page);
    // The curve page uses the same two shortcuts. They do not clash, because Qt heeds a button's
    // shortcut only while the button is visible, and only one tab is at a time.
    tl_tisk->setShortcut(QKeySequence::Print);
    tl_obrazek->setShortcut(QKeySequence::Save);
    tl_otevrit = Button("tl_otevrit", tr("Ote&vřít záznam…"), page);
    tl_otevrit->setToolTip(tr("Ukáže průběh hodnot ze souboru záznamu měření na vlastní kartě"));
    buttons->addWidget(tl_sledovat);
    buttons->addWidget(tl_otevrit);
    buttons->addStretch(1);
    buttons->addWidget(tl_obrazek);
    buttons->addWidget(tl_csv);
    buttons->addWidget(tl_tisk);
    layout->addLayout(buttons);
    // followingChanged() reports changes only, so the button's first state has to be read from the
    // plot.
    tl_sledovat->setEnabled(!plot_->Following());
    connect(plot_, &TrendPlot::followingChanged, tl_sledovat,
            [this](bool following) { tl_sledovat->setEnabled(!following); });
    connect(tl_sledovat, &QPushButton::clicked, this, &TrendWindow::tl_sledovatClick);
    connect(tl_obrazek, &QPushButton::clicked, this, &TrendWindow::tl_obrazekClick);
    connect(tl_csv, &QPushButton::clicked, this, &TrendWindow::tl_csvClick);
    connect(tl_tisk, &QPushButton::clicked, this, &TrendWindow::tl_tiskClick);
    connect(tl_otevrit, &QPushButton::clicked, this, &TrendWindow::tl_otevritClick);
    return page;
}

// Builds the curve tab. Its plot shares history_ with the trend plot, and its label tells the
// state of the curve: not read yet, being read, read at a given time, or failed.
QWidget* TrendWindow::BuildCurvePage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    curve_ = new HeatingCurvePlot(history_, page);
    curve_->setObjectName(QStringLiteral("graf_krivka"));
    curve_->setAccessibleName(tr("Topná křivka"));
    curve_->setAccessibleDescription(
        tr("žádaná teplota vody podle venkovní teploty, s pracovním bodem a poslední hodinou"));
    layout->addWidget(curve_, 1);
    lb_krivka = new QLabel(tr("Topná křivka zatím nebyla přečtena."), page);
    lb_krivka->setObjectName(QStringLiteral("lb_krivka"));
    lb_krivka->setWordWrap(true);
    layout->addWidget(lb_krivka);
    auto* buttons = new QHBoxLayout();
    tl_nacist = Button("tl_nacist", tr("&Načíst křivku"), page);
    tl_obrazek_krivka = Button("tl_obrazek_krivka", tr("Uložit &obrázek..."), page);
    tl_tisk_krivka = Button("tl_tisk_krivka", tr("&Tisk..."), page);
    tl_tisk_krivka->setShortcut(QKeySequence::Print);
    tl_obrazek_krivka->setShortcut(QKeySequence::Save);
    buttons->addWidget(tl_nacist);
    buttons->addStretch(1);
    buttons->addWidget(tl_obrazek_krivka);
    buttons->addWidget(tl_tisk_krivka);
    layout->addLayout(buttons);
    connect(tl_nacist, &QPushButton::clicked, this, &TrendWindow::tl_nacistClick);
    connect(tl_obrazek_krivka, &QPushButton::clicked, this, &TrendWindow::tl_obrazek_krivkaClick);
    connect(tl_tisk_krivka, &QPushButton::clicked, this, &TrendWindow::tl_tisk_krivkaClick);
    return page;
}

void TrendWindow::AddReading(const QDateTime& at, float water, float outdoor, float demanded,
                             float attenuation, float deviation) {
    // The place in the braces alone ties a value to its series, so this order must match the
    // series numbers used by the check boxes and colours.
    history_.Add(at.toMSecsSinceEpoch(), {water, outdoor, demanded, attenuation, deviation});
    plot_->HistoryChanged();
    // The curve plot draws from the same history but has no HistoryChanged(), so it is asked to
    // repaint directly.
    curve_->update();
}

void TrendWindow::AddGap(const QDateTime& at) {
    history_.AddGap(at.toMSecsSinceEpoch());
    // A gap can change what is drawn just as a reading can, so both plots are refreshed here too.
    plot_->HistoryChanged();
    curve_->update();
}

void TrendWindow::NoteClockJump(qint64 ms) { history_.NoteJump(ms); }

void TrendWindow::tl_otevritClick() {
    // The last opened log is offered first; the dialog puts the chosen path in its place. A
    // dismissed dialog leaves everything as it was.
    QString path = logName_;
    if (!dialogs_.OpenLogFile(path)) return;
    OpenLog(path);
}

bool TrendWindow::OpenLog(const QString& path) {
    LoggedReadings log;
    QString error;
    // The file is read in full before anything on screen is touched, so when it cannot be read,
    // the log opened earlier stays on its tab.
    if (!log.Read(path, error)) {
        dialogs_.MessageBox(tr("Záznam %1 nelze otevřít: %2").arg(QDir::toNativeSeparators(path), error),
                            Caption(), MsgIcon::Error);
        return false;
    }
    logName_ = path;
    // The page of the log before goes first: its plot draws from the history it holds.
    if (logPage_) {
        // removeTab() only takes the page out of the tabs and does not delete it. The delete also
        // takes its children, the label and the plot, and must come before logHistory_ is replaced
        // below, as that frees the history the plot refers to.
        tab_karty->removeTab(tab_karty->indexOf(logPage_));
        delete logPage_;
    }
    // Sized for the rows of the file, with 1 for a file that has none. The age limit is so large
    // that no row is dropped for being old, and half the maximum leaves room for adding a time to
    // it without overflow.
    logHistory_ = std::make_unique<TrendHistory>(int(std::max<qsizetype>(1, log.Rows().size())),
                                                 std::numeric_limits<qint64>::max() / 2);
    // Rows go in as the file has them. One without a reading becomes a gap, which breaks the line.
    for (const LoggedReadings::Row& row : log.Rows()) {
        if (row.reading)
            logHistory_->Add(row.ms, row.values);
        else
            logHistory_->AddGap(row.ms);
    }
    logPage_ = new QWidget(this);
    logPage_->setObjectName(QStringLiteral("zaznam"));
    auto* layout = new QVBoxLayout(logPage_);
    lb_zaznam = new QLabel(logPage_);
    lb_zaznam->setObjectName(QStringLiteral("lb_zaznam"));
    lb_zaznam->setWordWrap(true);
    // The text contains the file's path; as plain text, characters such as < and & in a name are
    // shown and not read as markup.
    lb_zaznam->setTextFormat(Qt::PlainText);
    const QLocale locale;
    QString summary =
        tr("%1: měření %2").arg(QDir::toNativeSeparators(path), locale.toString(log.ReadingCount()));
    // The first and last times are asked for only when there is a row to take them from; otherwise
    // the summary is just the count.
    if (!logHistory_->Empty()) {
        summary += QStringLiteral(", %1 – %2")
                       .arg(locale.toString(QDateTime::fromMSecsSinceEpoch(logHistory_->FirstTime()),
                                            QLocale::ShortFormat),
                            locale.toString(QDateTime::fromMSecsSinceEpoch(logHistory_->LastTime()),
                                            QLocale::ShortFormat));
    }
    if (log.Skipped() > 0) {
        QStringList numbers;
        for (int line : log.SkippedLines()) numbers << QString::number(line);
        // The list of lines may be shorter than the count: with 12 skipped and 10 listed, the ten
        // numbers are followed by "…".
        if (log.Skipped() > numbers.size()) numbers << QStringLiteral("…");
        summary +=
            QLatin1Char('\n') + tr("Vynechané vadné řádky: %1 (řádky %2).")
                                    .arg(locale.toString(log.Skipped()), numbers.join(QStringLiteral(", ")));
    }
    lb_zaznam->setText(summary);
    lb_zaznam->setAccessibleName(summary);
    // This plot keeps its legend on, unlike the one on the trend page, because no check boxes here
    // carry the names and colours.
    logPlot_ = new TrendPlot(*logHistory_, logPage_);
    logPlot_->setObjectName(QStringLiteral("graf_zaznam"));
    logPlot_->setAccessibleName(tr("Průběh hodnot ze záznamu"));
    logPlot_->setAccessibleDescription(
        tr("naměřené hodnoty ze souboru záznamu v čase; kolečko a klávesy "
           "+ − ← → mění úsek"));
    layout->addWidget(lb_zaznam);
    layout->addWidget(logPlot_, 1);
    logPlot_->HistoryChanged();
    // Shows the whole log and stops following, so the span stays put. The plot's limits still
    // hold: a single reading gets 10 s, five on each side, and a log longer than kMaxSpanMs shows
    // its middle part.
    if (!logHistory_->Empty()) logPlot_->SetRange(logHistory_->FirstTime(), logHistory_->LastTime());
    const int index = tab_karty->addTab(logPage_, tr("Záznam: %1").arg(QFileInfo(path).fileName()));
    tab_karty->setCurrentIndex(index);
    return true;
}

void TrendWindow::showEvent(QShowEvent* event) {
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored; the user's placing of the window is then left alone. The flag tells OpenOnScreen()
    // whether this is the first opening.
    if (!event->spontaneous()) {
        OpenOnScreen(this, !shownBefore_);
        shownBefore_ = true;
    }
    QDialog::showEvent(event);
    // Each showing asks for the curve anew, so that it is not left from an earlier visit. A read
    // still under way makes this call do nothing.
    tl_nacistClick();
}

void TrendWindow::tl_nacistClick() {
    // A curveJob_ other than 0 means that a read is running, so there is at most one at a time.
    // CurveReadEnded() sets it back to 0.
    if (curveJob_) return;
    curveJob_ = bus_.ReadTables({0}, this, [this](const TablesRead& r) { CurveReadEnded(r); });
    tl_nacist->setEnabled(false);
    lb_krivka->setText(tr("Topná křivka se čte z regulátoru..."));
}

// Whoever read it: the configuration window's read shows here too.
void TrendWindow::TakeCurve(const QList<int>& tables, const RegulatorImage& image) {
    // The curve is in table 0. Reads of other tables also arrive here and must leave the curve and
    // its time unchanged.
    if (!tables.contains(0)) return;
    curve_->SetCurve(image.Equitherm.WaterAt0, image.Equitherm.WaterAt20);
    // Kept as well as shown, because CurveReadEnded() names this time if a later read fails.
    curveReadAt_ = QDateTime::currentDateTime();
    lb_krivka->setText(
        tr("Topná křivka, jak ji regulátor držel při čtení v %1.").arg(FormatLongTime(curveReadAt_.time())));
}

// The curve itself came with tablesRead(), just before this.
void TrendWindow::CurveReadEnded(const TablesRead& result) {
    // After a successful read TakeCurve() has already set the text, and a cancelled one is no
    // failure to report. After a failure an earlier curve stays on show with the time it was read;
    // only when there was none is the plot told that the curve is unknown.
    if (!result.tables.contains(0) && !result.cancelled) {
        if (curve_->Known())
            lb_krivka->setText(tr("Topnou křivku se nepodařilo přečíst; zobrazená je z čtení v %1.")
                                   .arg(FormatLongTime(curveReadAt_.time())));
        else {
            lb_krivka->setText(tr("Topnou křivku se nepodařilo přečíst z regulátoru."));
            curve_->SetUnknown(tr("Topná křivka není známa: čtení z regulátoru se nepodařilo."));
        }
    }
    // Done for every outcome, failure and cancelling included; otherwise the button would stay
    // disabled and tl_nacistClick() would refuse each new read.
    curveJob_ = 0;
    tl_nacist->setEnabled(true);
}

void TrendWindow::tl_sledovatClick() { plot_->Follow(); }

// Shared by the picture and the CSV export, so both failures are worded alike.
void TrendWindow::ReportFileError(const QString& path, const QString& reason) {
    dialogs_.MessageBox(tr("Soubor %1 nelze uložit: %2").arg(path, reason), Caption(), MsgIcon::Error);
}

void TrendWindow::SavePicture(QWidget& plot, const QString& suggested) {
    QString path = suggested;
    if (!dialogs_.SaveExportFile(path, PngFilter())) return;
    pictureName_ = path;
    QImage image;
    // grab() paints the widget at once into a pixmap, so the image is complete before WithLegend()
    // takes the legend away again.
    WithLegend(plot, [&] { image = plot.grab().toImage(); });
    WrittenFile file(path);
    // Each step runs only if the one before succeeded. flush() comes before error() so that a
    // failure to write buffered data is seen, and commit() is reached only when the whole picture
    // has been written.
    const bool written = file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.flush() &&
                         file.error() == QFileDevice::NoError && file.commit();
    if (!written) ReportFileError(path, file.errorString());
}

void TrendWindow::tl_obrazekClick() { SavePicture(*plot_, pictureName_); }

void TrendWindow::tl_obrazek_krivkaClick() { SavePicture(*curve_, QStringLiteral("krivka.png")); }

void TrendWindow::tl_csvClick() {
    QString path = csvName_;
    if (!dialogs_.SaveExportFile(path, CsvFilter())) return;
    csvName_ = path;
    QString error;
    // Exports what the plot shows, not the whole history: its span and the series ticked in the
    // check boxes. Zooming or unticking first therefore narrows the file.
    if (!TrendCsv::Write(path, history_, plot_->From(), plot_->To(), plot_->Shown(), error))
        ReportFileError(path, error);
}

// One page: the plot as shown, as the main window prints its chart.
void TrendWindow::Print(QWidget& plot) {
    QString error;
    bool printed = false;
    // The lambda refers to the locals error and printed; that holds because WithLegend() runs it
    // before returning and does not store it.
    WithLegend(plot, [&] {
        printed = WidgetPrinter::Print(dialogs_, plot, QPageLayout::Landscape,
                                       QWidget::DrawWindowBackground | QWidget::DrawChildren, error);
    });
    // The message waits until the legend has been hidden again, so the window behind it looks as
    // usual.
    if (!printed) dialogs_.MessageBox(tr("Tisk se nezdařil: %1").arg(error), Caption(), MsgIcon::Error);
}

void TrendWindow::WithLegend(QWidget& plot, const std::function<void()>& paint) {
    // The curve plot has no such legend to switch, so it is painted as it stands.
    if (&plot != plot_) {
        paint();
        return;
    }
    // SetLegendShown() also lays the plot out anew, so the area shrinks to make room for the
    // legend and grows back afterwards. Hiding it assumes the normal state set in
    // BuildTrendPage().
    plot_->SetLegendShown(true);
    paint();
    plot_->SetLegendShown(false);
}

void TrendWindow::tl_tiskClick() { Print(*plot_); }

void TrendWindow::tl_tisk_krivkaClick() { Print(*curve_); }
