/*
 * Builds the main window and carries regulator readings to the value panels, the deviation chart,
 * the trend signals and the measurement log. While polling runs, a timer calls PollTick, which
 * asks schedule_ what is due; a read goes to the bus thread and its result comes back in
 * ReadEnded, which shows the values or greys the old ones and then writes the log lines that
 * waited for it. readOutstanding_ keeps the window to one read at a time. check_spust holds the
 * polling switch and logPaused_ the recording switch, and the tool bar buttons follow them. The
 * constructor leaves the stored settings to LoadSettings, and closeEvent saves them.
 */
#include "MainWindow.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolBar>
#include <cmath>
#include <limits>
#include <utility>

#include "BusThread.h"
#include "DeviceNames.h"
#include "Dialogs.h"
#include "ExceptionDisplay.h"
#include "FieldHolder.h"
#include "Icons.h"
#include "LinkStatusBar.h"
#include "NumberFormat.h"
#include "RecordingDialog.h"
#include "ScreenFit.h"
#include "SettingsStore.h"
#include "ShownReading.h"
#include "ValueLabel.h"
#include "WholeNumber.h"
#include "WindowsColor.h"

namespace {
// LoadSettings and SaveSettings address the stored values by these two names plus a key. Changing
// either string would make values stored earlier unreachable, and the defaults would be used
// instead.
const QString kDesktop = QStringLiteral("DESKTOP");
const QString kGraf = QStringLiteral("GRAF");
// Time without a reading longer than this many graph intervals breaks the trend's line.
constexpr int kGapIntervals = 3;

// The label is created without a parent; the layout it is later added to gives it one, and that
// parent then deletes it.
QLabel* Caption(const char* name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Shown until the first reading: "0" could not be told from a reading of 0 °C.
const QString kNoReading = QStringLiteral("–");

// A value under its caption; wide enough for the widest reading in its larger font.
QLabel* ValuePanel(const char* name, const QString& caption, const QString& tip = {}) {
    auto* panel = new ValueLabel(caption, QStringLiteral("°C"));
    panel->setText(kNoReading);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    QFont font = panel->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    font.setBold(true);
    panel->setFont(font);
    // Measured from the enlarged bold font, not from the panel's first one, or the widest reading
    // would not fit.
    const QFontMetrics metrics(font);
    // The height is one and a half text lines plus the frame on both sides: with a line height of
    // 20 and a frame of 1 it is 20 * 3 / 2 + 2 = 32 pixels.
    panel->setMinimumSize(
        metrics.horizontalAdvance(QStringLiteral("-888,8")) + 2 * metrics.averageCharWidth(),
        metrics.height() * 3 / 2 + 2 * panel->frameWidth());
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (!tip.isEmpty()) panel->setToolTip(tip);
    // A free function has no tr(), so the context is named by hand; it must stay "MainWindow" for
    // the text to be found among the class's translations.
    panel->setAccessibleDescription(QCoreApplication::translate("MainWindow", "naměřená hodnota, °C"));
    return panel;
}
}  // namespace

// The order of the steps matters. BuildStrip creates check_spust, which BuildToolBar reads and
// connects to, and statusBar_ must exist before ShowLinkState and ShowLogState use it. The poll
// timer gets its interval here but is not started; ResumePolling does that.
MainWindow::MainWindow(SettingsStore& settings, BusThread& bus, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), settings_(settings), bus_(bus), dialogs_(dialogs), log_(dialogs) {
    setObjectName(QStringLiteral("zorvan"));
    setWindowTitle(QStringLiteral("ZORVAN"));
    setWindowIcon(QIcon(QStringLiteral(":/kalvetra.svg")));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* column = new QVBoxLayout(central);
    column->addWidget(Caption("lb_aktualni_teplota", tr("Aktuální naměřená teplota")));
    column->addWidget(BuildStrip());
    chart_ = new DeviationChart(central);
    chart_->setAccessibleName(tr("Graf odchylky"));
    chart_->setAccessibleDescription(tr("odchylka teploty vody od žádané, nejnovější měření vpravo"));
    // The stretch factor of 1 gives the chart the spare height when the window grows; the caption
    // and the strip have none.
    column->addWidget(chart_, 1);
    BuildMenus();
    BuildToolBar();
    statusBar_ = new LinkStatusBar(bus_, this);
    setStatusBar(statusBar_);
    ShowLinkState();
    // LoadSettings takes the geometry set here as the default for each stored coordinate that is
    // absent, so this has to come before it.
    setGeometry(kDesignedLeft, kDesignedTop, kDesignedWidth, kDesignedHeight);
    // This is how often the schedule is asked, not how often the regulator is read: five ticks a
    // second, most of which may find nothing due.
    pollTimer_.setInterval(200);
    flashTimer_.setInterval(100);
    // A single-shot timer that is started again begins anew, so a second reading within 100 ms
    // keeps the lamp lit until 100 ms after that reading.
    flashTimer_.setSingleShot(true);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { Guarded([this] { PollTick(); }); });
    connect(&flashTimer_, &QTimer::timeout, this, [this] { Guarded([this] { EndReceptionFlash(); }); });
    // Any job may have changed the port or the addresses.
    // Any job may have changed the port or the addresses, and any transaction, whichever window
    // asked it, tells whether the regulator answers.
    connect(&bus_, &BusThread::ended, this, [this] { Guarded([this] { ShowLinkState(); }); });
    connect(&bus_, &BusThread::progressed, this, [this] { Guarded([this] { ShowLinkState(); }); });
    connect(&bus_, &BusThread::portChanged, this, &MainWindow::ShowLinkState);
    ShowLogState();
}

QStringList MainWindow::StatusTexts() const { return statusBar_->Texts(); }

// PortName returns a stored string, so the status bar is refreshed before the title is built from
// it.
void MainWindow::ShowLinkState() {
    statusBar_->Show(clock_());
    setWindowTitle(QStringLiteral("ZORVAN – %1").arg(statusBar_->PortName()));
}

void MainWindow::ShowLogState() { statusBar_->ShowLog(log_, logPaused_); }

// The values stay; greyed, they say they are not current.
void MainWindow::GreyPanels(bool grey) {
    for (QLabel* panel : {pa_voda, pa_venkovni, pa_sp, pa_utlum, pa_odchylka}) panel->setEnabled(!grey);
}

// Fills the widget members that the rest of the window works with. The strip has no parent yet;
// the constructor's layout adopts it.
QFrame* MainWindow::BuildStrip() {
    auto* strip = new QFrame;
    strip->setObjectName(QStringLiteral("pa_hodnoty"));
    strip->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* row = new QHBoxLayout(strip);
    // Returns the panel it was given, so that creating, placing and storing a panel is one
    // statement for each value.
    const auto column = [row](QLabel* caption, QLabel* panel) {
        auto* pair = new QVBoxLayout;
        caption->setBuddy(panel);
        pair->addWidget(caption);
        // Held: a new value repaints its panel alone, not the window's layout.
        pair->addWidget(new FieldHolder(panel));
        row->addLayout(pair);
        return panel;
    };
    pa_voda = column(Caption("lb_teplota_vody", tr("teplota vody")),
                     ValuePanel("pa_voda", tr("teplota vody"), tr("Ukazuje teplotu topné vody")));
    pa_venkovni = column(Caption("lb_venkovni_teplota", tr("venkovní teplota")),
                         ValuePanel("pa_venkovni", tr("venkovní teplota"), tr("Ukazuje venkovní teplotu")));
    pa_sp = column(Caption("lb_zadana", tr("žádaná")), ValuePanel("pa_sp", tr("žádaná teplota")));
    pa_utlum = column(Caption("lb_utlum", tr("útlum")), ValuePanel("pa_utlum", tr("útlum")));
    pa_odchylka = column(Caption("lb_odchylka", tr("odchylka")), ValuePanel("pa_odchylka", tr("odchylka")));
    // The stretch takes up the spare width, which keeps the panels together at the left and the
    // controls at the right.
    row->addStretch(1);

    // The pen's colour and its button above, automatic reading and its lamp below.
    auto* controls = new QGridLayout;
    row->addLayout(controls);
    pa_barva_pera = new QLabel;
    pa_barva_pera->setObjectName(QStringLiteral("pa_barva_pera"));
    pa_barva_pera->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the label would not paint its palette's Window colour, which is how both the
    // swatch and the lamp below show theirs.
    pa_barva_pera->setAutoFillBackground(true);
    pa_barva_pera->setAccessibleName(tr("Barva pera"));
    pa_barva_pera->setAccessibleDescription(tr("barva čáry grafu"));
    tl_barva_pera = new QPushButton(tr("&Barva pera"));
    tl_barva_pera->setObjectName(QStringLiteral("tl_barva_pera"));
    // Taken after the button has its text, so the square swatch is as high as the button beside it
    // in the current font and style.
    const int swatch = tl_barva_pera->sizeHint().height();
    pa_barva_pera->setFixedSize(swatch, swatch);
    check_spust = new QCheckBox(tr("&aut. čtení"));
    check_spust->setObjectName(QStringLiteral("check_spust"));
    check_spust->setToolTip(tr("Spustí automatické čtení naměřených hodnot regulátoru"));
    tl_nacist = new QPushButton(tr("Načíst &hodnoty"));
    tl_nacist->setObjectName(QStringLiteral("tl_nacist"));
    tl_nacist->setShortcut(Qt::Key_F5);
    tl_nacist->setToolTip(tr("Přečte naměřené hodnoty regulátoru jednou, teď"));
    pa_prijem = new QLabel;
    pa_prijem->setObjectName(QStringLiteral("pa_prijem"));
    pa_prijem->setAutoFillBackground(true);
    pa_prijem->setAccessibleName(tr("Příjem"));
    pa_prijem->setAccessibleDescription(tr("svítí krátce po každém přečtení hodnot"));
    QPalette lime = pa_prijem->palette();
    lime.setColor(QPalette::Window, QColor(0x00, 0xFF, 0x00));
    pa_prijem->setPalette(lime);
    // The lamp is a square one text line high, so it follows the check box's font.
    const int lamp = check_spust->fontMetrics().height();
    pa_prijem->setFixedSize(lamp, lamp);
    // The lamp's place stays while it is dark, so nothing beside it moves when it flashes.
    QSizePolicy keepPlace = pa_prijem->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    pa_prijem->setSizePolicy(keepPlace);
    pa_prijem->hide();
    // Its flashes repaint the lamp alone, not the window's layout.
    auto* lampPlace = new FieldHolder(pa_prijem);
    lampPlace->setFixedSize(lamp, lamp);
    controls->addWidget(pa_barva_pera, 0, 0);
    controls->addWidget(tl_barva_pera, 0, 1);
    controls->addWidget(check_spust, 1, 0, 1, 2);
    controls->addWidget(lampPlace, 1, 2);
    controls->addWidget(tl_nacist, 2, 0, 1, 2);
    // clicked, not toggled: setting the box from code does not run the handler, while a user's
    // click and the tool bar button's click() both do.
    connect(check_spust, &QCheckBox::clicked, this, [this] { Guarded([this] { check_spustClick(); }); });
    connect(tl_nacist, &QPushButton::clicked, this, [this] { Guarded([this] { tl_nacistClick(); }); });
    connect(tl_barva_pera, &QPushButton::clicked, this,
            [this] { Guarded([this] { tl_barva_peraClick(); }); });
    return strip;
}

// The menu owns the action it creates. An entry without an icon or a shortcut passes an empty one,
// which leaves it without.
QAction* MainWindow::AddAction(QMenu* menu, const char* name, const QString& text, const QIcon& icon,
                               const QKeySequence& keys) {
    QAction* action = menu->addAction(icon, text);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    return action;
}

// windows_ is looked at when an entry is triggered, not here, so the windows can be supplied after
// construction. An entry whose window or callback is not set does nothing.
void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mn_hlavni"));
    QMenu* soubor = bar->addMenu(tr("&Soubor"));
    soubor->setObjectName(QStringLiteral("mn_sobor"));
    QAction* novy = AddAction(soubor, "mn_novy", tr("&Nový..."), MenuIcon("document-new", ":/icons/novy.svg"),
                              QKeySequence::New);
    connect(novy, &QAction::triggered, this,
            [this] { Guarded([this] { RunOnLog(&MeasurementLog::New, true); }); });
    soubor->addSeparator();
    QAction* uloz = AddAction(soubor, "mn_uloz", tr("&Uložit"),
                              MenuIcon("document-save", ":/icons/ulozit.svg"), QKeySequence::Save);
    connect(uloz, &QAction::triggered, this,
            [this] { Guarded([this] { RunOnLog(&MeasurementLog::Save, true); }); });
    QAction* ulozJako = AddAction(soubor, "mn_uloz_jako", tr("Uložit j&ako..."), {}, QKeySequence::SaveAs);
    // The false leaves a paused recording paused, while New and Save above pass true and lift the
    // pause once a log is started.
    connect(ulozJako, &QAction::triggered, this,
            [this] { Guarded([this] { RunOnLog(&MeasurementLog::SaveAs, false); }); });
    soubor->addSeparator();
    QAction* prubeh = AddAction(soubor, "mn_prubeh", tr("&Průběh hodnot"));
    connect(prubeh, &QAction::triggered, this, [this] { Guarded([this] { mn_prubehClick(); }); });
    QAction* otevrit = AddAction(soubor, "mn_otevrit_zaznam", tr("&Otevřít záznam…"),
                                 MenuIcon("document-open", ":/icons/otevrit.svg"));
    otevrit->setToolTip(tr("Otevře soubor záznamu měření v průběhu hodnot"));
    connect(otevrit, &QAction::triggered, this, [this] {
        Guarded([this] {
            if (windows_.openLog) windows_.openLog();
        });
    });
    QAction* print = AddAction(soubor, "mn_print", tr("&Tisk..."),
                               MenuIcon("document-print", ":/icons/tisk.svg"), QKeySequence::Print);
    connect(print, &QAction::triggered, this, [this] { Guarded([this] { mn_printClick(); }); });
    soubor->addSeparator();
    mn_nedavna = soubor->addMenu(tr("N&edávná spojení"));
    mn_nedavna->setObjectName(QStringLiteral("mn_nedavna"));
    // Puts the disabled placeholder in, so the submenu is not empty before a list of connections
    // arrives.
    SetRecentConnections({});
    soubor->addSeparator();
    QAction* konec = AddAction(soubor, "mn_konec", tr("&Konec"), {}, QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(konec, &QAction::triggered, this, [this] { Guarded([this] { mn_konecClick(); }); });

    QMenu* konfigurace = bar->addMenu(tr("&Konfigurace"));
    konfigurace->setObjectName(QStringLiteral("mn_konfigurace"));
    QAction* port = AddAction(konfigurace, "mn_port", tr("Komunikační &port"),
                              MenuIcon("network-wired", ":/icons/port.svg"));
    connect(port, &QAction::triggered, this, [this] { Guarded([this] { mn_portClick(); }); });
    QAction* regul = AddAction(konfigurace, "mn_regul", tr("Nastavení &regulátoru"),
                               MenuIcon("preferences-system", ":/icons/regulator.svg"));
    connect(regul, &QAction::triggered, this, [this] { Guarded([this] { mn_regulClick(); }); });
    QAction* graf = AddAction(konfigurace, "mn_graf", tr("Nastavení &ukládání"),
                              MenuIcon("document-properties", ":/icons/ukladani.svg"));
    connect(graf, &QAction::triggered, this, [this] { Guarded([this] { mn_grafClick(); }); });
    QAction* provoz = AddAction(konfigurace, "mn_provoz", tr("Provoz na &lince"));
    connect(provoz, &QAction::triggered, this, [this] { Guarded([this] { mn_provozClick(); }); });
    QAction* stanice = AddAction(konfigurace, "mn_stanice", tr("Přehled &stanic"));
    connect(stanice, &QAction::triggered, this, [this] { Guarded([this] { mn_staniceClick(); }); });

    QMenu* help = bar->addMenu(tr("&Nápověda"));
    help->setObjectName(QStringLiteral("mn_help"));
    QAction* about =
        AddAction(help, "mn_about", tr("&O aplikaci"), MenuIcon("help-about", ":/icons/oaplikaci.svg"));
    connect(about, &QAction::triggered, this, [this] { Guarded([this] { mn_aboutClick(); }); });
    QAction* ident = AddAction(help, "mn_ident", tr("&Identifikace"),
                               MenuIcon("dialog-information", ":/icons/identifikace.svg"));
    connect(ident, &QAction::triggered, this, [this] { Guarded([this] { mn_identClick(); }); });
}

// Needs check_spust from BuildStrip, for its tool tip and for the two connections that tie the
// button to it.
void MainWindow::BuildToolBar() {
    QToolBar* bar = addToolBar(tr("Nástroje"));
    bar->setObjectName(QStringLiteral("tb_nastroje"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto add = [bar](const char* name, const QString& text, const QString& tip, const char* theme,
                           const char* fallback) {
        QAction* action = bar->addAction(MenuIcon(QLatin1String(theme), QLatin1String(fallback)), text);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(tip);
        action->setStatusTip(tip);
        return action;
    };
    // Read is the values shown here, once; the settings are read by the configuration window
    // each time it opens.
    QAction* cist = add("tl_cist", tr("Čís&t"), tr("Přečte jednou naměřené hodnoty regulátoru"),
                        "view-refresh", ":/icons/cist.svg");
    connect(cist, &QAction::triggered, this, [this] { Guarded([this] { RefreshMeasurements(); }); });
    // The values to write are typed in the configuration window: it drops what was not written
    // when it closes, so a write from here would only send what the regulator holds.
    QAction* zapis = add("tl_zapis", tr("&Zápis…"),
                         tr("Otevře nastavení regulátoru; hodnoty upravené na kartách zapíše tlačítko "
                            "Zápis"),
                         "document-send", ":/icons/zapis.svg");
    connect(zapis, &QAction::triggered, this, [this] { Guarded([this] { mn_regulClick(); }); });
    QAction* eeprom =
        add("tl_eeprom", tr("Do &EEPROM"), tr("Uloží nastavení z RAM regulátoru do jeho EEPROM (po dotazu)"),
            "media-flash", ":/icons/eeprom.svg");
    connect(eeprom, &QAction::triggered, this, [this] {
        Guarded([this] {
            if (windows_.storeToEeprom) windows_.storeToEeprom();
        });
    });
    bar->addSeparator();
    tl_spust = add("tl_spust", tr("a&ut. čtení"), check_spust->toolTip(), "media-playback-start",
                   ":/icons/aut_cteni.svg");
    tl_spust->setCheckable(true);
    // One switch, two places: the button clicks the check box, and shows what it holds.
    connect(tl_spust, &QAction::triggered, this, [this] { check_spust->click(); });
    // setChecked emits toggled but not triggered, so the box updating the button does not click
    // the box again and the two cannot loop.
    connect(check_spust, &QCheckBox::toggled, tl_spust, &QAction::setChecked);
    tl_zaznam = add("tl_zaznam", tr("Zázna&m"), tr("Zapíná a vypíná záznam naměřených hodnot do souboru"),
                    "media-record", ":/icons/zaznam.svg");
    tl_zaznam->setCheckable(true);
    // triggered comes from the user's action, with the state the button has already flipped to.
    // ShowLogSwitch setting the button from code does not come back here.
    connect(tl_zaznam, &QAction::triggered, this,
            [this](bool on) { Guarded([this, on] { tl_zaznamClick(on); }); });
}

// The button has already changed its look when this runs, so both branches end in ShowLogSwitch,
// which sets it back to the log's real state. If it is switched on and no log gets started, it
// springs back to off.
void MainWindow::tl_zaznamClick(bool on) {
    if (on) {
        // Cleared before the command, so the pause is lifted even if Save throws; RunOnLog alone
        // would lift it after the command had returned.
        logPaused_ = false;
        RunOnLog(&MeasurementLog::Save, true);  // as "Uložit": the log goes on, or a new one is started
        return;
    }
    // The note is written once, at the moment of pausing. With no log started there is nothing to
    // pause, and logPaused_ stays false.
    if (!logPaused_ && log_.Started()) {
        // The file says why the times stop here.
        log_.AppendNote(QStringLiteral("záznam vypnut"));
        logPaused_ = true;
    }
    ShowLogSwitch();
    ShowLogState();
}

// The button is on when a log is started and not paused: started but paused shows off, and so does
// no log at all, whatever logPaused_ holds.
void MainWindow::ShowLogSwitch() {
    const QSignalBlocker quiet(tl_zaznam);
    tl_zaznam->setChecked(log_.Started() && !logPaused_);
}

// Replaces the whole list; clear() also deletes the old actions, which the menu owns. The signal
// carries the position in texts, so its receiver must keep its connections in the same order.
// Object names count from 1 and the signal from 0: the third entry is mn_nedavne_3 and emits 2.
void MainWindow::SetRecentConnections(const QStringList& texts) {
    mn_nedavna->clear();
    for (int i = 0; i < texts.size(); ++i) {
        QAction* item = mn_nedavna->addAction(texts[i]);
        item->setObjectName(QStringLiteral("mn_nedavne_%1").arg(i + 1));
        connect(item, &QAction::triggered, this, [this, i] { emit recentConnectionChosen(i); });
    }
    if (texts.isEmpty()) mn_nedavna->addAction(tr("(žá&dná)"))->setEnabled(false);
}

// Slots enter their handlers through here because an exception must not leave a slot for Qt's
// event loop, and handlers such as mn_grafClick and mn_printClick throw to report an error. The
// template is defined in this source file, so it can be instantiated here alone.
template <typename Handler>
void MainWindow::Guarded(Handler&& handler) {
    RunGuarded(dialogs_, std::forward<Handler>(handler));
}

void MainWindow::LoadSettings() {
    // Each coordinate falls back to the designed one on its own; the window then opens within
    // the screen it lands on, and the designed place on the primary screen when it lands on none.
    const int left = settings_.ReadInteger(kDesktop, QStringLiteral("Left"), x());
    const int top = settings_.ReadInteger(kDesktop, QStringLiteral("Top"), y());
    // The stored sizes are taken as they are and clamped just below to 1 to 32768: a stored 0
    // becomes 1, and 100000 becomes 32768, before the rectangle is fitted to a screen.
    const int storedHeight = settings_.ReadInteger(kDesktop, QStringLiteral("Height"), height());
    const int storedWidth = settings_.ReadInteger(kDesktop, QStringLiteral("Width"), width());
    // A size beyond every screen is never applied, not even for a moment.
    const QSize size(std::clamp(storedWidth, 1, 1 << 15), std::clamp(storedHeight, 1, 1 << 15));
    const QRect place =
        FitOnScreen(QRect(QPoint(left, top), size), QPoint(kDesignedLeft, kDesignedTop), FrameOf(this));
    // move() places the window with its frame and resize() sets the size without it. SaveSettings
    // stores x(), y(), width() and height(), which are measured the same way, so the window does
    // not creep from one run to the next.
    move(place.topLeft());
    resize(place.size());

    chart_->SetCapacity(settings_.ReadInteger(kGraf, QStringLiteral("POCET"), 400));
    // Kept as the stored colour number, because SaveSettings writes it back in that form; it is
    // converted where a QColor is needed.
    penColor_ = settings_.ReadInteger(kGraf, QStringLiteral("PERO"), 255);
    QPalette swatch = pa_barva_pera->palette();
    swatch.setColor(QPalette::Window, FromWindowsColor(penColor_));
    pa_barva_pera->setPalette(swatch);

    schedule_.SetGraphInterval(ReadInterval(QStringLiteral("DOGRAFU")));
    schedule_.SetFileInterval(ReadInterval(QStringLiteral("DOSOUBORU")));

    chart_->RestartNumbering();
    // Primed after both intervals are set, because the counters are primed with them.
    schedule_.Prime();

    chart_->SetPen(FromWindowsColor(penColor_));
}

// An interval the counter primed with it could not step past reads as the default.
int MainWindow::ReadInterval(const QString& key) const {
    // A missing key gives 1 second. The upper bound alone is tested here, so zero and negative
    // values pass; ShowOnTrend applies its own minimum of 1 for that case.
    const int seconds = settings_.ReadInteger(kGraf, key, 1);
    return seconds <= RecordingDialog::kMaxIntervalSeconds ? seconds : 1;
}

// Writes the values in use now, so changes made in the recording dialog or with the pen colour
// reach the store when the window closes.
void MainWindow::SaveSettings() {
    settings_.WriteInteger(kDesktop, QStringLiteral("Top"), y());
    settings_.WriteInteger(kDesktop, QStringLiteral("Left"), x());
    settings_.WriteInteger(kDesktop, QStringLiteral("Height"), height());
    settings_.WriteInteger(kDesktop, QStringLiteral("Width"), width());
    settings_.WriteInteger(kGraf, QStringLiteral("POCET"), chart_->Capacity());
    settings_.WriteInteger(kGraf, QStringLiteral("PERO"), penColor_);
    settings_.WriteInteger(kGraf, QStringLiteral("DOGRAFU"), schedule_.GraphInterval());
    settings_.WriteInteger(kGraf, QStringLiteral("DOSOUBORU"), schedule_.FileInterval());
    // A failed write is shown rather than thrown, so closeEvent still goes on to accept the event
    // and the window closes.
    if (!settings_.Sync())
        dialogs_.ShowException(
            tr("Nastavení nelze uložit do %1: %2")
                .arg(QDir::toNativeSeparators(settings_.FileName()), settings_.SyncError()));
}

// The close box and mn_konecClick's close() both arrive here, so the settings are saved in this
// one place.
void MainWindow::closeEvent(QCloseEvent* event) {
    SaveSettings();
    event->accept();
}

void MainWindow::mn_konecClick() {
    bus_.ClosePort();
    close();
}

// A modal dialog runs its own event loop, in which the poll timer would go on firing, so the timer
// is stopped until the dialog has closed. If polling was running, the trend is first told of the
// gap. A read already under way is not cancelled and still ends in ReadEnded.
void MainWindow::ShowPausingPolling(QDialog* dialog) {
    if (!dialog) return;
    if (pollTimer_.isActive()) emit readingMissed(clocks_.Now());
    pollTimer_.stop();
    dialogs_.ShowModal(*dialog);
    ResumePolling();
}

// Brings the timer into line with the check box. The gap is reported when a running timer is
// stopped; after ShowPausingPolling the timer is already stopped, so the same pause is not
// reported twice.
void MainWindow::ResumePolling() {
    if (check_spust->isChecked()) {
        pollTimer_.start();
    } else if (pollTimer_.isActive()) {
        pollTimer_.stop();
        emit readingMissed(clocks_.Now());
    }
}

void MainWindow::mn_portClick() { ShowPausingPolling(windows_.port); }

void MainWindow::mn_regulClick() { ShowPausingPolling(windows_.configuration); }

// Shown without pausing: polling goes on behind this window and behind the identification one.
void MainWindow::mn_aboutClick() {
    if (windows_.about) dialogs_.ShowModal(*windows_.about);
}

void MainWindow::mn_identClick() {
    if (windows_.ident) dialogs_.ShowModal(*windows_.ident);
}

// This window is not modal. show() changes nothing on one that is already open, so raise() and
// activateWindow() bring it to the front. The trend and station windows open the same way.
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

void MainWindow::mn_staniceClick() {
    if (!windows_.stations) return;
    windows_.stations->show();
    windows_.stations->raise();
    windows_.stations->activateWindow();
}

// On switching on, Save runs before the timer starts, so the log is settled before a tick can ask
// for a line. Its false means that starting to read does not lift a pause the user set on the
// recording. Switching off leaves the log alone and stops the timer.
void MainWindow::check_spustClick() {
    // as "Uložit": save, or start a new log
    if (check_spust->isChecked()) RunOnLog(&MeasurementLog::Save, false);
    ResumePolling();
}

void MainWindow::tl_nacistClick() { RefreshMeasurements(); }

// The status bar follows the log, also when the command failed.
void MainWindow::RunOnLog(void (MeasurementLog::*command)(), bool resume) {
    // The destructor runs on a normal return and on an exception alike. On a normal return it runs
    // after the last line of the method, so what it shows already includes a lifted pause.
    struct Shown {
        MainWindow* window;
        ~Shown() {
            window->ShowLogState();
            window->ShowLogSwitch();
        }
    } shown{this};
    (log_.*command)();
    // A command that leaves no log started, such as one the user backed out of with none open,
    // leaves the pause as it was.
    if (resume && log_.Started()) logPaused_ = false;
}

void MainWindow::PollTick() {
    // Checked first, so the note about the jump goes into the log before a line stamped with the
    // new time, and clockJumped_ is set before the next reading reaches the trend.
    if (const std::optional<ClockWatch::Jump> jump = clocks_.Check()) NoteClockJump(*jump);
    const QTime now = clock_();
    const PollingSchedule::Due due = schedule_.Tick(now);
    // Asked before the log line is dealt with. When both are due at 12:00:00, the line sees the
    // read outstanding and waits; if the reading comes at 12:00:01, the line carries that reading
    // but the time 12:00:00.
    if (due.read) RefreshMeasurements();
    // linesDue_ is a list because a slow read can outlast several file intervals. Each waiting
    // line keeps its own time, and they share the one result.
    if (due.logLine) {
        // The line carries the values of the read under way, once it has ended.
        if (readOutstanding_)
            linesDue_.append(now);
        else
            AppendLogLine(now);
    }
}

// stop() has no effect once the single-shot timer has fired; it matters when the flash is ended
// early.
void MainWindow::EndReceptionFlash() {
    flashTimer_.stop();
    pa_prijem->hide();
}

// A request made while a read is outstanding is dropped, not queued, since the result under way
// will serve it. The flag is set before the bus is asked and cleared in ReadEnded alone, so each
// request must end in that callback or no further read would start.
void MainWindow::RefreshMeasurements() {
    if (readOutstanding_) return;
    readOutstanding_ = true;
    bus_.ReadTables({16}, this, [this](const TablesRead& r) { Guarded([&] { ReadEnded(r); }); });
}

// The flag is cleared first, so an error while showing the values does not block later reads. The
// panels and lastReadFailed_ are brought up to date before the waiting lines are written, because
// AppendLogLine builds its fields from them.
void MainWindow::ReadEnded(const TablesRead& result) {
    readOutstanding_ = false;
    if (result.ok) {
        ShowMeasurements(result);
    } else {
        emit readingMissed(clocks_.Now());
    }
    lastReadFailed_ = !result.ok;
    GreyPanels(lastReadFailed_);
    // The list is emptied before the first line is written, so an exception on the way cannot
    // leave times behind to be written a second time.
    for (const QTime& due : std::exchange(linesDue_, {})) AppendLogLine(due);
}

void MainWindow::ShowMeasurements(const TablesRead& result) {
    flashTimer_.start();
    pa_prijem->show();
    ShowReading(ShownReading(result.image.Measurements));
}

void MainWindow::ShowReading(const ShownReading& reading) {
    // The order must match the order of the texts in ShownReading, since both are walked with the
    // same index. If kValues grew without a new panel here, the missing entry would be a null
    // pointer.
    QLabel* const panels[ShownReading::kValues] = {pa_voda, pa_venkovni, pa_sp, pa_utlum, pa_odchylka};
    const QStringList texts = reading.Texts();
    for (int i = 0; i < ShownReading::kValues; ++i) panels[i]->setText(texts[i]);
    // From now on AppendLogLine writes the panels' texts instead of zeros.
    readingShown_ = true;
    // A value that is not a number has no deviation; the chart gets no point for it.
    if (reading.Known(ShownReading::Deviation))
        chart_->AppendPoint(reading.Number(ShownReading::Deviation), clocks_.Now().toLocalTime().time());
    ShowOnTrend(clocks_.Now(), reading);
}

// Sends one reading to the trend, preceded by readingMissed when the line must break before it.
void MainWindow::ShowOnTrend(const QDateTime& at, const ShownReading& reading) {
    // A few intervals without a reading on the clock, a clock that went back, or one that moved
    // under the readings: no line is drawn across that time.
    const qint64 gapMs = kGapIntervals * 1000LL * std::max(1, schedule_.GraphInterval());
    // With a graph interval of 10 s the limit is 30000 ms: readings exactly 30 s apart are still
    // joined, and 30001 ms breaks the line. An interval of 0 counts as 1, which gives 3 s. The gap
    // is dated from the last reading shown, and the first reading has no predecessor to break
    // from.
    if (lastShownAt_.isValid() && (clockJumped_ || at < lastShownAt_ || lastShownAt_.msecsTo(at) > gapMs))
        emit readingMissed(lastShownAt_);
    // One jump breaks the line once; the next reading joins this one again.
    clockJumped_ = false;
    lastShownAt_ = at;
    emit readingShown(at, reading.Number(ShownReading::Water), reading.Number(ShownReading::Outdoor),
                      reading.Number(ShownReading::Demanded), reading.Number(ShownReading::Attenuation),
                      reading.Number(ShownReading::Deviation));
}

// A positive jump.ms means the clock went forward. The length is written without a sign, as the
// note's wording gives the direction: -3725000 ms is 3725 s, so 1 hour, 62 % 60 = 2 minutes and 5
// seconds, written "1:02:05". Parts of a second are cut off.
void MainWindow::NoteClockJump(const ClockWatch::Jump& jump) {
    clockJumped_ = true;
    emit clockJumped(jump.ms);
    const qint64 seconds = std::abs(jump.ms) / 1000;
    const QString by = QStringLiteral("%1:%2:%3")
                           .arg(seconds / 3600)
                           .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                           .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    const QString from = FormatLongTime(jump.from.toLocalTime().time());
    const QString to = FormatLongTime(jump.to.toLocalTime().time());
    // Unlike the lines with values, this note is not held back by logPaused_.
    log_.AppendNote(
        jump.ms > 0
            ? QStringLiteral("čas počítače skočil vpřed o %1 (%2 -> %3): hodiny seřízeny, "
                             "nebo počítač spal")
                  .arg(by, from, to)
            : QStringLiteral("čas počítače skočil zpět o %1 (%2 -> %3): hodiny seřízeny").arg(by, from, to));
    ShowLogState();
}

// Adds to the chart alone: the panels, the trend and the log are not touched.
void MainWindow::AppendChartPoint(float y) { chart_->AppendPoint(y); }

// A line due while the last read failed claims no reading: its five fields stay empty. Before
// the first reading the log keeps its "0", as files read by other programs expect.
void MainWindow::AppendLogLine(const QTime& due) {
    // A line due during a pause is dropped, not kept for later.
    if (logPaused_) return;
    // The failed read is tested first, so a failure before any reading gives empty fields and not
    // zeros. Otherwise the panels' own texts are used, so the file holds the same digits as the
    // screen, in the order water, outdoor, demanded, attenuation, deviation.
    const QStringList panels = lastReadFailed_ ? QStringList(5, QString())
                               : !readingShown_
                                   ? QStringList(5, QStringLiteral("0"))
                                   : QStringList{pa_voda->text(), pa_venkovni->text(), pa_sp->text(),
                                                 pa_utlum->text(), pa_odchylka->text()};
    // The time is the one at which the line was due, which may be earlier than now if it waited
    // for a read.
    log_.AppendLine(panels, FormatLongTime(due));
    ShowLogState();
}

void MainWindow::tl_barva_peraClick() {
    QColor color;
    // A cancelled choice leaves the number, the swatch and the chart's pen as they were.
    if (!dialogs_.ChooseColor(color)) return;
    penColor_ = ToWindowsColor(color);
    QPalette swatch = pa_barva_pera->palette();
    swatch.setColor(QPalette::Window, color);
    pa_barva_pera->setPalette(swatch);
    chart_->SetPenColor(color);
}

void MainWindow::mn_printClick() {
    QString error;
    // The heading is worked out before Print is entered, so it holds the values of the moment the
    // command was given, even if new readings arrive while a print dialog is open.
    if (!chart_->Print(dialogs_, error, PrintHeading())) throw std::runtime_error(error.toStdString());
}

// When, from which station, and the values as the panels show them.
QStringList MainWindow::PrintHeading() const {
    const QDateTime now = clocks_.Now().toLocalTime();
    const QString path = QDir::toNativeSeparators(bus_.State().path);
    const int index = bus_.State().index;
    // The path comes first, then the name made from the port's index, and the "no port" text when
    // there is neither.
    QString port = !path.isEmpty() ? path : index > 0 ? DeviceNames::PortName(index) : tr("žádný port");
    const QString device = QDir::toNativeSeparators(bus_.State().devicePath);
    // The device behind a numbered port is added when it differs from the name already chosen, in
    // the form "COM3 (/dev/ttyUSB0)".
    if (index > 0 && !device.isEmpty() && device != port) port = QStringLiteral("%1 (%2)").arg(port, device);
    const std::pair<QString, const QLabel*> values[] = {{tr("teplota vody"), pa_voda},
                                                        {tr("venkovní teplota"), pa_venkovni},
                                                        {tr("žádaná teplota"), pa_sp},
                                                        {tr("útlum"), pa_utlum},
                                                        {tr("odchylka"), pa_odchylka}};
    QStringList shown;
    for (const auto& [name, panel] : values) {
        // A number gets its unit; a panel with none yet ("–") is printed as it stands.
        bool number = false;
        // The success flag is what is wanted here, and the number itself is discarded. The panels'
        // texts must therefore be in the default locale's number format, decimal comma included,
        // to get their unit.
        QLocale().toDouble(panel->text(), &number);
        shown << (number ? tr("%1 %2 °C") : QStringLiteral("%1 %2")).arg(name, panel->text());
    }
    return {tr("%1 %2 · port %3 · adresa %4")
                .arg(FormatShortDate(now.date()), FormatLongTime(now.time()), port)
                .arg(bus_.State().destAddress),
            shown.join(QStringLiteral(" · "))};
}

void MainWindow::mn_grafClick() {
    // Gives null for a window that is not set as well as for one of another type.
    auto* dialog = qobject_cast<RecordingDialog*>(windows_.recording);
    if (!dialog) return;
    // Filled in each time, so text typed and then cancelled earlier does not come back. The dialog
    // works in minutes for the file interval and the schedule in seconds: 300 is shown as 5.
    dialog->SetTexts(QString::number(chart_->Capacity()), QString::number(schedule_.GraphInterval()),
                     QString::number(schedule_.FileInterval() / 60));
    dialogs_.ShowModal(*dialog);
    // Storno, Esc and the close box change nothing.
    if (dialog->result() != QDialog::Accepted) return;
    // Each value is taken on its own: one that holds no whole number, or one beyond what its
    // field can count, stops here; those before it keep their new values.
    const auto take = [](const QString& text, int min, int max) {
        // Both bounds are inclusive. A refused text throws, which leaves mn_grafClick before the
        // value in question is set.
        int value = 0;
        if (!ParseWholeNumber(text, value))
            throw std::runtime_error(tr("„%1“ není platné celé číslo").arg(text).toStdString());
        if (value < min || value > max)
            throw std::runtime_error(tr("„%1“ je mimo povolený rozsah").arg(text).toStdString());
        return value;
    };
    chart_->SetCapacity(
        take(dialog->CapacityText(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    schedule_.SetGraphInterval(
        take(dialog->GraphText(), std::numeric_limits<int>::min(), RecordingDialog::kMaxIntervalSeconds));
    // The bounds are in minutes and are checked before the multiplication, so kMaxFileMinutes also
    // keeps the product in seconds within an int.
    schedule_.SetFileInterval(
        take(dialog->FileText(), RecordingDialog::kMinFileMinutes, RecordingDialog::kMaxFileMinutes) * 60);
}

// Takes the values without the range checks of mn_grafClick, so the caller must keep to those
// limits. fileInterval is in seconds here, not in the dialog's minutes.
void MainWindow::SetRecordingSettings(int capacity, int graphInterval, int fileInterval) {
    chart_->SetCapacity(capacity);
    schedule_.SetGraphInterval(graphInterval);
    schedule_.SetFileInterval(fileInterval);
}
