/*
 * Builds a fixed-layout window with a strip of value panels, a chart and menus, and keeps its
 * placement and graph settings between runs. The constructor creates the widgets, FormCreate then
 * loads the stored values into them, and closeEvent writes them back through FormClose. Widgets
 * that follow the window's size are registered with anchors_, which resizeEvent applies. The check
 * box decides whether timer1_ runs; the port and regulator dialogs stop it while open and consult
 * the box again afterwards.
 */
#include "Tzorvan.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineSeries>
#include <QMenuBar>
#include <QPushButton>

#include "Dialogs.h"
#include "ExceptionDisplay.h"
#include "Icons.h"
#include "Link.h"
#include "SerialChannel.h"
#include "SettingsStore.h"
#include "WindowsColor.h"

namespace {
const QString kDesktop = QStringLiteral("DESKTOP");
const QString kGraf = QStringLiteral("GRAF");
// The client area the places below were designed for.
constexpr QSize kDesignedClient(643, 431);

// The panel gets a fixed place in its parent's coordinates, as no layout is used here, and shows 0
// until its text is set. The bold font is scaled from the default one, so a 10 point default gives
// 12.5 points.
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

QLabel* Caption(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(x, y);
    // Without a layout nothing else sizes the label, so it must be fitted to its text here.
    label->adjustSize();
    return label;
}
}  // namespace

// central_ has to exist before the strip and chart are built, as both are its children. The timers
// are only configured here: timer1_ repeats every 200 ms once started, timer2_ fires once, 100 ms
// after a start. windows_ is not filled here, so the menu handlers check its pointers for null.
Tzorvan::Tzorvan(SettingsStore& settings, SerialChannel& channel, Link& link, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      channel_(channel),
      link_(link),
      dialogs_(dialogs),
      anchors_(kDesignedClient) {
    setObjectName(QStringLiteral("zorvan"));
    setWindowTitle(QStringLiteral("ZORVAN"));
    setWindowIcon(QIcon(QStringLiteral(":/kalvetra.svg")));
    central_ = new QWidget(this);
    central_->setMinimumSize(300, 200);
    setCentralWidget(central_);
    Caption(central_, "Label49", QStringLiteral("Aktuální naměřená teplota"), 8, 20);
    BuildStrip(central_);
    BuildChart(central_);
    BuildMenus();
    setGeometry(kDesignedLeft, kDesignedTop, kDesignedWidth, kDesignedHeight);
    timer1_.setInterval(200);
    timer2_.setInterval(100);
    timer2_.setSingleShot(true);
}

// The captions and value panels on the left have fixed places inside the strip; only the strip
// itself and the group on its right go through anchors_. With a client area 100 pixels wider than
// designed, the strip grows from 641 to 741 and the pen swatch moves from x 488 to 588.
void Tzorvan::BuildStrip(QWidget* central) {
    auto* strip = new QFrame(central);
    strip->setObjectName(QStringLiteral("Panel1"));
    strip->setFrameStyle(QFrame::Panel | QFrame::Raised);
    anchors_.Add(strip, QRect(0, 40, 641, 65), Anchors::Left | Anchors::Top | Anchors::Right);
    Caption(strip, "Label47", QStringLiteral("teplota vody"), 16, 8);
    Caption(strip, "Label48", QStringLiteral("venkovní teplota"), 104, 8);
    Caption(strip, "Label3", QStringLiteral("žádaná"), 224, 8);
    Caption(strip, "Label2", QStringLiteral("útlum"), 320, 8);
    Caption(strip, "Label1", QStringLiteral("odchylka"), 408, 8);
    pa_voda = ValuePanel(strip, "pa_voda", QRect(16, 24, 73, 33), QStringLiteral("Ukazuje teplotu topné vody"));
    pa_venkovni = ValuePanel(strip, "pa_venkovni", QRect(104, 24, 81, 33), QStringLiteral("Ukazuje venkovní teplotu"));
    pa_sp = ValuePanel(strip, "pa_sp", QRect(208, 24, 73, 33));
    pa_utlum = ValuePanel(strip, "pa_utlum", QRect(304, 24, 73, 33));
    pa_odchylka = ValuePanel(strip, "pa_odchylka", QRect(392, 24, 73, 33));

    // The right-hand group sits in the strip, which stretches with the window exactly as
    // wide as the client area does, so the window's anchors serve for it too.
    pa_barva_pera = new QLabel(strip);
    pa_barva_pera->setObjectName(QStringLiteral("pa_barva_pera"));
    pa_barva_pera->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A plain label does not paint its own background; without this the palette colour that
    // FormCreate sets would not show.
    pa_barva_pera->setAutoFillBackground(true);
    anchors_.Add(pa_barva_pera, QRect(488, 8, 25, 25), Anchors::Top | Anchors::Right);
    tl_barva_pera = new QPushButton(QStringLiteral("Barva pera"), strip);
    tl_barva_pera->setObjectName(QStringLiteral("tl_barva_pera"));
    anchors_.Add(tl_barva_pera, QRect(524, 8, 100, 25), Anchors::Top | Anchors::Right);
    check_spust = new QCheckBox(QStringLiteral("aut. čtení"), strip);
    check_spust->setObjectName(QStringLiteral("check_spust"));
    check_spust->setToolTip(QStringLiteral("Spustí automatické čtení naměřených hodnot regulátoru"));
    anchors_.Add(check_spust, QRect(488, 38, 97, 21), Anchors::Top | Anchors::Right);
    // The clicked signal comes from a click, not from setChecked(), so code that changes the box
    // must call ResumePolling() itself.
    connect(check_spust, &QCheckBox::clicked, this, [this] { ResumePolling(); });
    pa_prijem = new QLabel(strip);
    pa_prijem->setObjectName(QStringLiteral("pa_prijem"));
    pa_prijem->setAutoFillBackground(true);
    QPalette lime = pa_prijem->palette();
    lime.setColor(QPalette::Window, QColor(0x00, 0xFF, 0x00));
    pa_prijem->setPalette(lime);
    anchors_.Add(pa_prijem, QRect(590, 41, 15, 15), Anchors::Top | Anchors::Right);
    // An explicit hide keeps the lamp hidden when the window is shown; otherwise it would appear
    // with its parent.
    pa_prijem->hide();
}

// The view takes ownership of the chart, and the chart of the series, so Series1 lives as long as
// Chart1. The view is anchored on four sides and ends at 128 + 303 = 431, the bottom of the
// designed client area.
void Tzorvan::BuildChart(QWidget* central) {
    auto* chart = new QChart();
    chart->setTitle(QStringLiteral("Graf ZORVAN (odchylka)"));
    Series1 = new QLineSeries(chart);
    Series1->setName(QStringLiteral("odchylka"));
    chart->addSeries(Series1);
    // Must follow addSeries: default axes are made from the series already in the chart.
    chart->createDefaultAxes();
    Chart1 = new QChartView(chart, central);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    anchors_.Add(Chart1, QRect(0, 128, 643, 303), Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
}

// The menu owns the action; the returned pointer is for connecting it.
QAction* Tzorvan::AddAction(QMenu* menu, const char* name, const QString& text, const QIcon& icon) {
    QAction* action = menu->addAction(icon, text);
    action->setObjectName(QLatin1String(name));
    return action;
}

void Tzorvan::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* soubor = bar->addMenu(QStringLiteral("&Soubor"));
    soubor->setObjectName(QStringLiteral("mn_sobor"));
    AddAction(soubor, "mn_novy", QStringLiteral("Nový..."), MenuIcon("document-new", ":/icons/novy.svg"));
    soubor->addSeparator();
    AddAction(soubor, "mn_uloz", QStringLiteral("Uložit"), MenuIcon("document-save", ":/icons/ulozit.svg"));
    AddAction(soubor, "mn_uloz_jako", QStringLiteral("Uložit jako..."));
    soubor->addSeparator();
    AddAction(soubor, "mn_print", QStringLiteral("Tisk..."), MenuIcon("document-print", ":/icons/tisk.svg"));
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
    AddAction(konfigurace, "mn_graf", QStringLiteral("Nastavení ukládání"),
              MenuIcon("document-properties", ":/icons/ukladani.svg"));

    QMenu* help = bar->addMenu(QStringLiteral("&Nápověda"));
    help->setObjectName(QStringLiteral("mn_help"));
    QAction* about = AddAction(help, "mn_about", QStringLiteral("O aplikaci"), MenuIcon("help-about", ":/icons/oaplikaci.svg"));
    connect(about, &QAction::triggered, this, [this] { Guarded([this] { mn_aboutClick(); }); });
    QAction* ident = AddAction(help, "mn_ident", QStringLiteral("Identifikace"),
                               MenuIcon("dialog-information", ":/icons/identifikace.svg"));
    connect(ident, &QAction::triggered, this, [this] { Guarded([this] { mn_identClick(); }); });
}

// Shows a handler's exception through dialogs_ before it can unwind into Qt's signal code. The
// template is defined in this source file, so only code here can use it.
template <typename Handler>
void Tzorvan::Guarded(Handler&& handler) {
    RunGuarded(dialogs_, std::forward<Handler>(handler));
}

// Call it once the constructor is done, as it works on the finished widgets and takes the current
// geometry as the defaults.
void Tzorvan::FormCreate() {
    // Each coordinate falls back to the designed one on its own.
    move(settings_.ReadInteger(kDesktop, QStringLiteral("Left"), x()), y());
    // move() and resize() take both values, so each call passes the other one back unchanged. With
    // Left stored as 50 and no Top, the window goes to x 50 and keeps its y.
    move(x(), settings_.ReadInteger(kDesktop, QStringLiteral("Top"), y()));
    resize(width(), settings_.ReadInteger(kDesktop, QStringLiteral("Height"), height()));
    resize(settings_.ReadInteger(kDesktop, QStringLiteral("Width"), width()), height());

    graphCapacity_ = settings_.ReadInteger(kGraf, QStringLiteral("POCET"), 400);
    // penColor_ keeps the stored integer form, so FormClose can write it back as it was; it is
    // converted only for the swatch and the pen.
    penColor_ = settings_.ReadInteger(kGraf, QStringLiteral("PERO"), 255);
    QPalette swatch = pa_barva_pera->palette();
    swatch.setColor(QPalette::Window, FromWindowsColor(penColor_));
    pa_barva_pera->setPalette(swatch);

    graphInterval_ = settings_.ReadInteger(kGraf, QStringLiteral("DOGRAFU"), 1);
    fileInterval_ = settings_.ReadInteger(kGraf, QStringLiteral("DOSOUBORU"), 1);

    pointX_ = 0.0;
    // The counters start at their full intervals, so both intervals must be read before this.
    graphCounter_ = graphInterval_;
    fileCounter_ = fileInterval_;
    logStarted_ = false;

    QPen pen(FromWindowsColor(penColor_));
    pen.setWidth(2);
    Series1->setPen(pen);
}

// Writes the same eight keys that FormCreate reads, so a new setting needs a line in both. x() and
// y() include the window frame while width() and height() do not, which matches move() and
// resize(), so the window returns to the same place and size.
void Tzorvan::FormClose() {
    settings_.WriteInteger(kDesktop, QStringLiteral("Top"), y());
    settings_.WriteInteger(kDesktop, QStringLiteral("Left"), x());
    settings_.WriteInteger(kDesktop, QStringLiteral("Height"), height());
    settings_.WriteInteger(kDesktop, QStringLiteral("Width"), width());
    settings_.WriteInteger(kGraf, QStringLiteral("POCET"), graphCapacity_);
    settings_.WriteInteger(kGraf, QStringLiteral("PERO"), penColor_);
    settings_.WriteInteger(kGraf, QStringLiteral("DOGRAFU"), graphInterval_);
    settings_.WriteInteger(kGraf, QStringLiteral("DOSOUBORU"), fileInterval_);
    settings_.Sync();
}

void Tzorvan::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void Tzorvan::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Uses the central widget's size, not the window's, because the menu bar takes part of the
    // height and the places were designed for the client area.
    anchors_.Apply(central_->size());
}

// close() leads to closeEvent, so the settings are saved on this way out too, after the port is
// closed.
void Tzorvan::mn_konecClick() {
    channel_.ClosePort();
    close();
}

// The timer is stopped first because a modal dialog runs its own event loop, in which timer1_
// would go on firing. A null dialog returns before that, leaving polling as it was.
void Tzorvan::ShowPausingPolling(QDialog* dialog) {
    if (!dialog) return;
    timer1_.stop();
    dialogs_.ShowModal(*dialog);
    ResumePolling();
}

// Follows the check box rather than remembering whether the timer ran before. Starting a running
// timer begins its 200 ms anew.
void Tzorvan::ResumePolling() {
    if (check_spust->isChecked()) timer1_.start();
    else timer1_.stop();
}

void Tzorvan::mn_portClick() { ShowPausingPolling(windows_.port); }

void Tzorvan::mn_regulClick() { ShowPausingPolling(windows_.configuration); }

// Unlike the port and regulator dialogs, this one and the identification dialog leave timer1_
// running while they are open.
void Tzorvan::mn_aboutClick() {
    if (windows_.about) dialogs_.ShowModal(*windows_.about);
}

void Tzorvan::mn_identClick() {
    if (windows_.ident) dialogs_.ShowModal(*windows_.ident);
}
