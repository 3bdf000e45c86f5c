/*
 * Builds the main window and drives the live reading. A 200 ms timer asks the schedule what is
 * due; a read of table 16 goes to the bus thread, and its result feeds the status bar, the value
 * panels, the chart and the trend's signals. One read at most is outstanding, and log lines that
 * fall due meanwhile wait in linesDue_ until it ends. The port and regulator dialogs pause the
 * timer. LoadSettings restores geometry, pen and intervals, and closing the window stores them.
 */
#include "MainWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <limits>
#include <utility>

#include "BusThread.h"
#include "Dialogs.h"
#include "ExceptionDisplay.h"
#include "Icons.h"
#include "LinkStatusBar.h"
#include "NumberFormat.h"
#include "RecordingDialog.h"
#include "SettingsStore.h"
#include "ShownReading.h"
#include "WholeNumber.h"
#include "WindowsColor.h"

namespace {
// Sections of the settings store: the window's geometry under the first, the chart's and the
// recording's values under the second.
const QString kDesktop = QStringLiteral("DESKTOP");
const QString kGraf = QStringLiteral("GRAF");
// Time without a reading longer than this many graph intervals breaks the trend's line.
constexpr int kGapIntervals = 3;
// The client area the places below were designed for.
constexpr QSize kDesignedClient(643, 431);

// Shows "0" until the first reading comes. The font grows from the widget's own, so 8 points
// become 10.
QLabel* ValuePanel(QWidget* parent, const char* name, QRect place, const QString& tip = {}) {
    auto* panel = new QLabel(QStringLiteral("0"), parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(place);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    QFont font = panel->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    font.setBold(true);
    panel->setFont(font);
    if (!tip.isEmpty()) panel->setToolTip(tip);
    return panel;
}

// A window fits on a screen whose free area holds its size and its top-left corner: it is not
// larger than the screen, and its title bar can be reached.
bool FitsOnAScreen(int left, int top, int width, int height) {
    // Corner and size are tested against the same screen, but the window may still reach over its
    // right or bottom edge: a 650 pixel wide window at 1800 passes on a screen 1920 wide.
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        if (area.contains(left, top) && width <= area.width() && height <= area.height()) return true;
    }
    return false;
}

// No layout manages these labels, so each is sized to its text here.
QLabel* Caption(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}
}  // namespace

// The order of building matters: the anchors and the resize handler work on central_, and
// ShowLinkState on the status bar, so both widgets are made before they are used. Settings are not
// read here; LoadSettings does that later, starting from the designed geometry set below.
MainWindow::MainWindow(SettingsStore& settings, BusThread& bus, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      bus_(bus),
      dialogs_(dialogs),
      anchors_(kDesignedClient),
      log_(dialogs) {
    setObjectName(QStringLiteral("zorvan"));
    setWindowTitle(QStringLiteral("ZORVAN"));
    setWindowIcon(QIcon(QStringLiteral(":/kalvetra.svg")));
    central_ = new QWidget(this);
    central_->setMinimumSize(300, 200);
    setCentralWidget(central_);
    Caption(central_, "Label49", QStringLiteral("Aktuální naměřená teplota"), 8, 20);
    BuildStrip(central_);
    chart_ = new DeviationChart(central_);
    anchors_.Add(chart_, QRect(0, 128, 643, 303),
                 Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    BuildMenus();
    statusBar_ = new LinkStatusBar(bus_, this);
    setStatusBar(statusBar_);
    ShowLinkState();
    setGeometry(kDesignedLeft, kDesignedTop, kDesignedWidth, kDesignedHeight);
    // Only the interval is set; the timer first runs when ResumePolling finds the box checked.
    pollTimer_.setInterval(200);
    flashTimer_.setInterval(100);
    // Each good read starts this timer afresh, so the reception light goes out 100 ms after the
    // latest one.
    flashTimer_.setSingleShot(true);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { Guarded([this] { PollTick(); }); });
    connect(&flashTimer_, &QTimer::timeout, this, [this] { Guarded([this] { EndReceptionFlash(); }); });
    // Any job may have changed the port or the addresses.
    connect(&bus_, &BusThread::ended, this, [this] { Guarded([this] { ShowLinkState(); }); });
    connect(&bus_, &BusThread::portChanged, this, &MainWindow::ShowLinkState);
}

QStringList MainWindow::StatusTexts() const { return statusBar_->Texts(); }

// Show must come first, because it works out the port name the title then takes.
void MainWindow::ShowLinkState() {
    statusBar_->Show();
    setWindowTitle(QStringLiteral("ZORVAN – %1").arg(statusBar_->PortName()));
}

// The values stay; greyed, they say they are not current.
void MainWindow::GreyPanels(bool grey) {
    for (QLabel* panel : {pa_voda, pa_venkovni, pa_sp, pa_utlum, pa_odchylka}) panel->setEnabled(!grey);
}

// Creates the strip with the widgets that other methods reach through member pointers, so it must
// run before settings are loaded or a reading is shown. Places of the children count from the
// strip's corner, not from the window's.
void MainWindow::BuildStrip(QWidget* central) {
    auto* strip = new QFrame(central);
    strip->setObjectName(QStringLiteral("pa_hodnoty"));
    strip->setFrameStyle(QFrame::Panel | QFrame::Raised);
    anchors_.Add(strip, QRect(0, 40, 641, 65), Anchors::Left | Anchors::Top | Anchors::Right);
    Caption(strip, "lb_teplota_vody", QStringLiteral("teplota vody"), 16, 8);
    Caption(strip, "Label48", QStringLiteral("venkovní teplota"), 104, 8);
    Caption(strip, "Label3", QStringLiteral("žádaná"), 224, 8);
    Caption(strip, "Label2", QStringLiteral("útlum"), 320, 8);
    Caption(strip, "Label1", QStringLiteral("odchylka"), 408, 8);
    pa_voda =
        ValuePanel(strip, "pa_voda", QRect(16, 24, 73, 33), QStringLiteral("Ukazuje teplotu topné vody"));
    pa_venkovni =
        ValuePanel(strip, "pa_venkovni", QRect(104, 24, 81, 33), QStringLiteral("Ukazuje venkovní teplotu"));
    pa_sp = ValuePanel(strip, "pa_sp", QRect(208, 24, 73, 33));
    pa_utlum = ValuePanel(strip, "pa_utlum", QRect(304, 24, 73, 33));
    pa_odchylka = ValuePanel(strip, "pa_odchylka", QRect(392, 24, 73, 33));

    // The right-hand group sits in the strip, which stretches with the window exactly as
    // wide as the client area does, so the window's anchors serve for it too.
    pa_barva_pera = new QLabel(strip);
    pa_barva_pera->setObjectName(QStringLiteral("pa_barva_pera"));
    pa_barva_pera->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A child label paints its palette's window colour only with this set; the swatch depends on
    // it.
    pa_barva_pera->setAutoFillBackground(true);
    anchors_.Add(pa_barva_pera, QRect(488, 8, 25, 25), Anchors::Top | Anchors::Right);
    tl_barva_pera = new QPushButton(QStringLiteral("Barva pera"), strip);
    tl_barva_pera->setObjectName(QStringLiteral("tl_barva_pera"));
    anchors_.Add(tl_barva_pera, QRect(524, 8, 100, 25), Anchors::Top | Anchors::Right);
    check_spust = new QCheckBox(QStringLiteral("aut. čtení"), strip);
    check_spust->setObjectName(QStringLiteral("check_spust"));
    check_spust->setToolTip(QStringLiteral("Spustí automatické čtení naměřených hodnot regulátoru"));
    anchors_.Add(check_spust, QRect(488, 38, 97, 21), Anchors::Top | Anchors::Right);
    // Qt does not emit clicked when code calls setChecked, so changing the box from code neither
    // saves the log nor starts the polling.
    connect(check_spust, &QCheckBox::clicked, this, [this] { Guarded([this] { check_spustClick(); }); });
    connect(tl_barva_pera, &QPushButton::clicked, this,
            [this] { Guarded([this] { tl_barva_peraClick(); }); });
    pa_prijem = new QLabel(strip);
    pa_prijem->setObjectName(QStringLiteral("pa_prijem"));
    pa_prijem->setAutoFillBackground(true);
    QPalette lime = pa_prijem->palette();
    lime.setColor(QPalette::Window, QColor(0x00, 0xFF, 0x00));
    pa_prijem->setPalette(lime);
    anchors_.Add(pa_prijem, QRect(590, 41, 15, 15), Anchors::Top | Anchors::Right);
    // Stays hidden until a read succeeds.
    pa_prijem->hide();
}

// The menu owns the action returned, so callers only connect it. The object name makes it findable
// with findChild.
QAction* MainWindow::AddAction(QMenu* menu, const char* name, const QString& text, const QIcon& icon) {
    QAction* action = menu->addAction(icon, text);
    action->setObjectName(QLatin1String(name));
    return action;
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* soubor = bar->addMenu(QStringLiteral("&Soubor"));
    soubor->setObjectName(QStringLiteral("mn_sobor"));
    QAction* novy =
        AddAction(soubor, "mn_novy", QStringLiteral("Nový..."), MenuIcon("document-new", ":/icons/novy.svg"));
    connect(novy, &QAction::triggered, this, [this] { Guarded([this] { log_.New(); }); });
    soubor->addSeparator();
    QAction* uloz = AddAction(soubor, "mn_uloz", QStringLiteral("Uložit"),
                              MenuIcon("document-save", ":/icons/ulozit.svg"));
    connect(uloz, &QAction::triggered, this, [this] { Guarded([this] { log_.Save(); }); });
    QAction* ulozJako = AddAction(soubor, "mn_uloz_jako", QStringLiteral("Uložit jako..."));
    connect(ulozJako, &QAction::triggered, this, [this] { Guarded([this] { log_.SaveAs(); }); });
    soubor->addSeparator();
    QAction* prubeh = AddAction(soubor, "mn_prubeh", QStringLiteral("Průběh hodnot"));
    connect(prubeh, &QAction::triggered, this, [this] { Guarded([this] { mn_prubehClick(); }); });
    QAction* print = AddAction(soubor, "mn_print", QStringLiteral("Tisk..."),
                               MenuIcon("document-print", ":/icons/tisk.svg"));
    connect(print, &QAction::triggered, this, [this] { Guarded([this] { mn_printClick(); }); });
    soubor->addSeparator();
    QAction* konec = AddAction(soubor, "mn_konec", QStringLiteral("&Konec"));
    connect(konec, &QAction::triggered, this, [this] { Guarded([this] { mn_konecClick(); }); });

    QMenu* konfigurace = bar->addMenu(QStringLiteral("&Konfigurace"));
    konfigurace->setObjectName(QStringLiteral("mn_konfigurace"));
    QAction* port = AddAction(konfigurace, "mn_port", QStringLiteral("Komunikační port"),
                              MenuIcon("network-wired", ":/icons/port.svg"));
    connect(port, &QAction::triggered, this, [this] { Guarded([this] { mn_portClick(); }); });
    QAction* regul = AddAction(konfigurace, "mn_regul", QStringLiteral("Nastavení regulátoru"),
                               MenuIcon("preferences-system", ":/icons/regulator.svg"));
    connect(regul, &QAction::triggered, this, [this] { Guarded([this] { mn_regulClick(); }); });
    QAction* graf = AddAction(konfigurace, "mn_graf", QStringLiteral("Nastavení ukládání"),
                              MenuIcon("document-properties", ":/icons/ukladani.svg"));
    connect(graf, &QAction::triggered, this, [this] { Guarded([this] { mn_grafClick(); }); });
    QAction* provoz = AddAction(konfigurace, "mn_provoz", QStringLiteral("Provoz na lince"));
    connect(provoz, &QAction::triggered, this, [this] { Guarded([this] { mn_provozClick(); }); });

    QMenu* help = bar->addMenu(QStringLiteral("&Nápověda"));
    help->setObjectName(QStringLiteral("mn_help"));
    QAction* about = AddAction(help, "mn_about", QStringLiteral("O aplikaci"),
                               MenuIcon("help-about", ":/icons/oaplikaci.svg"));
    connect(about, &QAction::triggered, this, [this] { Guarded([this] { mn_aboutClick(); }); });
    QAction* ident = AddAction(help, "mn_ident", QStringLiteral("Identifikace"),
                               MenuIcon("dialog-information", ":/icons/identifikace.svg"));
    connect(ident, &QAction::triggered, this, [this] { Guarded([this] { mn_identClick(); }); });
}

// Handlers such as mn_printClick and mn_grafClick throw to stop halfway and rely on this wrapper,
// since an exception must not leave a slot and pass through Qt's event loop. A new slot that can
// throw belongs behind it too.
template <typename Handler>
void MainWindow::Guarded(Handler&& handler) {
    RunGuarded(dialogs_, std::forward<Handler>(handler));
}

// Missing geometry keys fall back to the window's present place and size, so this has to run while
// the constructor's geometry still stands.
void MainWindow::LoadSettings() {
    // Each coordinate falls back to the designed one on its own; the stored geometry is taken
    // only when it fits on a screen, before a size beyond every screen is ever applied.
    const int left = settings_.ReadInteger(kDesktop, QStringLiteral("Left"), x());
    const int top = settings_.ReadInteger(kDesktop, QStringLiteral("Top"), y());
    const int storedHeight = settings_.ReadInteger(kDesktop, QStringLiteral("Height"), height());
    const int storedWidth = settings_.ReadInteger(kDesktop, QStringLiteral("Width"), width());
    if (FitsOnAScreen(left, top, storedWidth, storedHeight)) {
        move(left, top);
        resize(storedWidth, storedHeight);
    } else {
        // The designed place is taken relative to the primary screen's free area, which leaves out
        // a taskbar at its top or left; without a primary screen it counts from 0,0.
        const QScreen* primary = QGuiApplication::primaryScreen();
        const QPoint origin = primary ? primary->availableGeometry().topLeft() : QPoint();
        move(origin + QPoint(kDesignedLeft, kDesignedTop));
        resize(kDesignedWidth, kDesignedHeight);
    }

    chart_->SetCapacity(settings_.ReadInteger(kGraf, QStringLiteral("POCET"), 400));
    // Held as a Windows colour number, the form it is stored in, and converted where it is
    // painted.
    penColor_ = settings_.ReadInteger(kGraf, QStringLiteral("PERO"), 255);
    QPalette swatch = pa_barva_pera->palette();
    swatch.setColor(QPalette::Window, FromWindowsColor(penColor_));
    pa_barva_pera->setPalette(swatch);

    schedule_.SetGraphInterval(ReadInterval(QStringLiteral("DOGRAFU")));
    schedule_.SetFileInterval(ReadInterval(QStringLiteral("DOSOUBORU")));

    chart_->RestartNumbering();
    // After both setters, because the counters are primed with the intervals just read.
    schedule_.Prime();

    chart_->SetPen(FromWindowsColor(penColor_));
}

// An interval the counter primed with it could not step past reads as the default.
int MainWindow::ReadInterval(const QString& key) const {
    // Only the upper bound is checked: one second past the maximum reads as 1, while zero and
    // negative numbers come back as they are.
    const int seconds = settings_.ReadInteger(kGraf, key, 1);
    return seconds <= RecordingDialog::kMaxIntervalSeconds ? seconds : 1;
}

// In Qt x and y count from the window's frame, width and height from inside it. Move and resize in
// LoadSettings take the same pairs, so the window does not creep by the frame's thickness from one
// run to the next.
void MainWindow::SaveSettings() {
    settings_.WriteInteger(kDesktop, QStringLiteral("Top"), y());
    settings_.WriteInteger(kDesktop, QStringLiteral("Left"), x());
    settings_.WriteInteger(kDesktop, QStringLiteral("Height"), height());
    settings_.WriteInteger(kDesktop, QStringLiteral("Width"), width());
    settings_.WriteInteger(kGraf, QStringLiteral("POCET"), chart_->Capacity());
    settings_.WriteInteger(kGraf, QStringLiteral("PERO"), penColor_);
    settings_.WriteInteger(kGraf, QStringLiteral("DOGRAFU"), schedule_.GraphInterval());
    settings_.WriteInteger(kGraf, QStringLiteral("DOSOUBORU"), schedule_.FileInterval());
    // A failed store is reported but does not keep the window open: closeEvent accepts the event
    // either way.
    if (!settings_.Sync())
        dialogs_.ShowException(QStringLiteral("Nastavení nelze uložit do %1")
                                   .arg(QDir::toNativeSeparators(settings_.FileName())));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    SaveSettings();
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The central widget's size, not the window's, because the menu bar and the status bar take
    // their share of the height.
    anchors_.Apply(central_->size());
}

// The port is closed first; close() then leads to closeEvent, where the settings are saved.
void MainWindow::mn_konecClick() {
    bus_.ClosePort();
    close();
}

// For dialogs during which no new reads should be started. If polling was on, the trend is told of
// the gap before the dialog opens. Afterwards the check box alone decides whether polling goes on,
// not the timer's earlier state.
void MainWindow::ShowPausingPolling(QDialog* dialog) {
    if (!dialog) return;
    if (pollTimer_.isActive()) emit readingMissed(clocks_.Now());
    pollTimer_.stop();
    dialogs_.ShowModal(*dialog);
    ResumePolling();
}

void MainWindow::ResumePolling() {
    if (check_spust->isChecked()) {
        pollTimer_.start();
    } else if (pollTimer_.isActive()) {
        // The gap is announced only when a running timer is stopped here. After a dialog the timer
        // already stands still, so the same pause is not announced twice.
        pollTimer_.stop();
        emit readingMissed(clocks_.Now());
    }
}

void MainWindow::mn_portClick() { ShowPausingPolling(windows_.port); }

void MainWindow::mn_regulClick() { ShowPausingPolling(windows_.configuration); }

// Unlike the port and regulator dialogs, this one and the identification leave the poll timer
// running.
void MainWindow::mn_aboutClick() {
    if (windows_.about) dialogs_.ShowModal(*windows_.about);
}

void MainWindow::mn_identClick() {
    if (windows_.ident) dialogs_.ShowModal(*windows_.ident);
}

// Opened without blocking the main window. If it is open already, raise and activateWindow bring
// it to the front.
void MainWindow::mn_provozClick() {
    if (!windows_.traffic) return;
    windows_.traffic->show();
    windows_.traffic->raise();
    windows_.traffic->activateWindow();
}

void MainWindow::mn_prubehClick() {
    if (!windows_.trend) return;
    windows_.trend->show();
    windows_.trend->raise();
    windows_.trend->activateWindow();
}

// The log is dealt with before the timer starts, so before the first line of this run can fall
// due. Unchecking skips the save and only stops the polling.
void MainWindow::check_spustClick() {
    if (check_spust->isChecked()) log_.Save();  // as "Uložit": save, or start a new log
    ResumePolling();
}

void MainWindow::PollTick() {
    // Checked before anything else, so that the note about a jump precedes this tick's log line
    // and the next reading already finds clockJumped_ set.
    if (const std::optional<ClockWatch::Jump> jump = clocks_.Check()) NoteClockJump(*jump);
    const QTime now = clock_();
    const PollingSchedule::Due due = schedule_.Tick(now);
    // The read goes before the log line: it marks itself outstanding, so a line due in the same
    // tick waits for the new values instead of taking the old ones.
    if (due.read) RefreshMeasurements();
    if (due.logLine) {
        // The line carries the values of the read under way, once it has ended.
        if (readOutstanding_)
            linesDue_.append(now);
        else
            AppendLogLine(now);
    }
}

void MainWindow::EndReceptionFlash() {
    flashTimer_.stop();
    pa_prijem->hide();
}

// A read that falls due while another is under way is dropped, not queued, so a slow link cannot
// pile up requests.
void MainWindow::RefreshMeasurements() {
    if (readOutstanding_) return;
    // Set before the request is handed over, because ReadEnded is what clears it.
    readOutstanding_ = true;
    bus_.ReadTables({16}, this, [this](const TablesRead& r) { Guarded([&] { ReadEnded(r); }); });
}

// The steps depend on their order. The outstanding mark is cleared first, so an exception further
// down cannot block later reads. The panels and lastReadFailed_ are brought up to date before the
// waiting log lines, which are built from them.
void MainWindow::ReadEnded(const TablesRead& result) {
    readOutstanding_ = false;
    const QTime now = clock_();
    if (result.ok) {
        // This only records the outcome; the bar's text follows with the next ShowLinkState.
        statusBar_->ReadSucceeded(now);
        ShowMeasurements(result);
    } else {
        statusBar_->ReadFailed(now);
        emit readingMissed(clocks_.Now());
    }
    lastReadFailed_ = !result.ok;
    GreyPanels(lastReadFailed_);
    // The exchange empties the list before the first line is written, so no line can be written
    // twice. Lines that waited for the same read carry the same values, each with its own time.
    for (const QTime& due : std::exchange(linesDue_, {})) AppendLogLine(due);
}

void MainWindow::ShowMeasurements(const TablesRead& result) {
    flashTimer_.start();
    pa_prijem->show();
    ShowReading(ShownReading(result.image.Measurements));
}

void MainWindow::ShowReading(const ShownReading& reading) {
    // Must stand in the order of ShownReading's values, since texts and panels are paired by index
    // alone.
    QLabel* const panels[ShownReading::kValues] = {pa_voda, pa_venkovni, pa_sp, pa_utlum, pa_odchylka};
    const QStringList texts = reading.Texts();
    for (int i = 0; i < ShownReading::kValues; ++i) panels[i]->setText(texts[i]);
    // A value that is not a number has no deviation; the chart gets no point for it.
    if (reading.Known(ShownReading::Deviation)) chart_->AppendPoint(reading.Number(ShownReading::Deviation));
    // The trend gets the reading even when its deviation is unknown and the chart was left out.
    ShowOnTrend(clocks_.Now(), reading);
}

void MainWindow::ShowOnTrend(const QDateTime& at, const ShownReading& reading) {
    // A few intervals without a reading on the clock, a clock that went back, or one that moved
    // under the readings: no line is drawn across that time.
    const qint64 gapMs = kGapIntervals * 1000LL * std::max(1, schedule_.GraphInterval());
    // With a graph interval of 10 s the limit is 3 * 1000 * 10 = 30000 ms: a reading 31 s after
    // the last one breaks the line, one after exactly 30 s does not. An interval of 0 counts as 1
    // s. The signal carries the last reading's time, so the break follows directly after it.
    if (lastShownAt_.isValid() && (clockJumped_ || at < lastShownAt_ || lastShownAt_.msecsTo(at) > gapMs))
        emit readingMissed(lastShownAt_);
    // Cleared once used, so a jump breaks the line once and not at every later reading.
    clockJumped_ = false;
    lastShownAt_ = at;
    emit readingShown(at, reading.Number(ShownReading::Water), reading.Number(ShownReading::Outdoor),
                      reading.Number(ShownReading::Demanded), reading.Number(ShownReading::Attenuation),
                      reading.Number(ShownReading::Deviation));
}

void MainWindow::NoteClockJump(const ClockWatch::Jump& jump) {
    clockJumped_ = true;
    // The sign is dropped for the printed length, and the wording below tells the direction. A
    // drift of 3725400 ms gives 3725 s, printed as 1:02:05.
    const qint64 seconds = std::abs(jump.ms) / 1000;
    const QString by = QStringLiteral("%1:%2:%3")
                           .arg(seconds / 3600)
                           .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                           .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // The default wall clock runs in UTC, so both times are turned to local time for the log.
    const QString from = FormatLongTime(jump.from.toLocalTime().time());
    const QString to = FormatLongTime(jump.to.toLocalTime().time());
    // Check reports only drifts of at least kJumpMs either way, so ms is never 0 here and the else
    // branch always means backwards. Sleep is named only for a forward jump.
    log_.AppendNote(
        jump.ms > 0
            ? QStringLiteral("čas počítače skočil vpřed o %1 (%2 -> %3): hodiny seřízeny, "
                             "nebo počítač spal")
                  .arg(by, from, to)
            : QStringLiteral("čas počítače skočil zpět o %1 (%2 -> %3): hodiny seřízeny").arg(by, from, to));
}

void MainWindow::AppendChartPoint(float y) { chart_->AppendPoint(y); }

// A line due while the last read failed claims no reading: its five fields stay empty.
void MainWindow::AppendLogLine(const QTime& due) {
    const QStringList panels = lastReadFailed_
                                   ? QStringList(5, QString())
                                   : QStringList{pa_voda->text(), pa_venkovni->text(), pa_sp->text(),
                                                 pa_utlum->text(), pa_odchylka->text()};
    // Stamped with the time the line fell due, not the time the read ended, so a slow read does
    // not shift the log's times.
    log_.AppendLine(panels, FormatLongTime(due));
}

void MainWindow::tl_barva_peraClick() {
    QColor color;
    // A cancelled choice leaves the pen, the swatch and the stored number as they were.
    if (!dialogs_.ChooseColor(color)) return;
    // The new number reaches the settings store only through SaveSettings.
    penColor_ = ToWindowsColor(color);
    QPalette swatch = pa_barva_pera->palette();
    swatch.setColor(QPalette::Window, color);
    pa_barva_pera->setPalette(swatch);
    chart_->SetPenColor(color);
}

void MainWindow::mn_printClick() {
    QString error;
    // The reason travels as the exception's text, and Guarded passes it on.
    if (!chart_->Print(dialogs_, error)) throw std::runtime_error(error.toStdString());
}

void MainWindow::mn_grafClick() {
    // Gives null both for an unset pointer and for a dialog of another class, and then nothing is
    // shown.
    auto* dialog = qobject_cast<RecordingDialog*>(windows_.recording);
    if (!dialog) return;
    // The schedule counts the file interval in seconds, the dialog in whole minutes: 600 is shown
    // as 10.
    dialog->SetTexts(QString::number(chart_->Capacity()), QString::number(schedule_.GraphInterval()),
                     QString::number(schedule_.FileInterval() / 60));
    dialogs_.ShowModal(*dialog);
    // Each value is taken on its own: one that holds no whole number, or one beyond what its
    // field can count, stops here; those before it keep their new values.
    const auto take = [](const QString& text, int min, int max) {
        int value = 0;
        // Value is used only after the parse succeeds; otherwise the text itself goes into the
        // message.
        if (!ParseWholeNumber(text, value))
            throw std::runtime_error(QStringLiteral("„%1“ není platné celé číslo").arg(text).toStdString());
        if (value < min || value > max)
            throw std::runtime_error(QStringLiteral("„%1“ je mimo povolený rozsah").arg(text).toStdString());
        return value;
    };
    // Capacity takes the whole int range, negative numbers included, which the chart copes with.
    chart_->SetCapacity(
        take(dialog->CapacityText(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    schedule_.SetGraphInterval(
        take(dialog->GraphText(), std::numeric_limits<int>::min(), RecordingDialog::kMaxIntervalSeconds));
    // The range is checked in minutes, before the multiplication turns them into the schedule's
    // seconds: 10 becomes 600.
    schedule_.SetFileInterval(
        take(dialog->FileText(), RecordingDialog::kMinFileMinutes, RecordingDialog::kMaxFileMinutes) * 60);
}

// Takes fileInterval in seconds, not in the dialog's minutes, and checks no range, so callers must
// pass values the schedule can count.
void MainWindow::SetRecordingSettings(int capacity, int graphInterval, int fileInterval) {
    chart_->SetCapacity(capacity);
    schedule_.SetGraphInterval(graphInterval);
    schedule_.SetFileInterval(fileInterval);
}
