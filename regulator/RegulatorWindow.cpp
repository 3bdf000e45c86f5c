#include "RegulatorWindow.h"

#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

#include "Dialogs.h"
#include "ExceptionDisplay.h"
#include "BusThread.h"
#include "ParameterPages.h"
#include "Progress.h"
#include "SettingsStore.h"
#include "WeekProgramme.h"

namespace {
constexpr int kMargin = 24;
constexpr int kTop = 40;
constexpr int kGap = 23;
}  // namespace

RegulatorWindow::RegulatorWindow(BusThread& bus, SettingsStore& settings, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), settings_(settings), dialogs_(dialogs), entry_(dialogs) {
    setObjectName(QStringLiteral("menu_zorvan"));
    setWindowTitle(QStringLiteral("ZORVAN VEDU"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    bar_load = new QProgressBar(this);
    bar_load->setObjectName(QStringLiteral("bar_load"));
    bar_load->setRange(0, 100);
    bar_load->setTextVisible(false);
    bar_load->hide();

    job_ = new WindowJob(bus, *bar_load, this);
    pages_ = new ParameterPages(image_, *job_, dialogs, entry_, *bar_load, this);
    week_ = new WeekProgramme(image_, *job_, dialogs, entry_, *bar_load, this);

    // The two editors keep their designed places side by side, as wide as their texts need.
    const QSize left = pages_->sizeHint().expandedTo(QSize(241, 345));
    const QSize right = week_->sizeHint().expandedTo(QSize(321, 345));
    const int height = std::max(left.height(), right.height());
    pages_->setGeometry(kMargin, kTop, left.width(), height);
    const int rightX = kMargin + left.width() + kGap;
    week_->setGeometry(rightX, kTop, right.width(), height);
    const int bottom = kTop + height + 15;

    tl_eeprom = new QPushButton(QStringLiteral("Zápis do EEPROM"), this);
    tl_eeprom->setObjectName(QStringLiteral("tl_eeprom"));
    tl_eeprom->setToolTip(QStringLiteral("Zápis RAM do EEPROM po nastavení regulátoru"));
    tl_eeprom->setGeometry(kMargin, bottom, std::max(137, tl_eeprom->sizeHint().width()), 25);
    tl_cancel = new QPushButton(QStringLiteral("Zpět"), this);
    tl_cancel->setObjectName(QStringLiteral("tl_cancel"));
    tl_cancel->setGeometry(kMargin + left.width() - 89, bottom, 89, 25);
    bar_load->setGeometry(rightX, bottom + 8, right.width(), 9);
    for (QPushButton* b : {tl_eeprom, tl_cancel}) b->setAutoDefault(false);
    job_->AddButton(tl_eeprom);
    resize(rightX + right.width() + kMargin, bottom + 25 + 30);
    move(237, 111);

    // Polling, the next check and the next start find the regulator where it moved to.
    connect(pages_, &ParameterPages::BusAddressWritten, this, [this](int address) {
        settings_.WriteInteger(QStringLiteral("ADRESA"), QStringLiteral("DA"), address);
        settings_.Sync();
    });
    connect(tl_eeprom, &QPushButton::clicked, this, [this] { Guarded([this] { tl_eepromClick(); }); });
    connect(tl_cancel, &QPushButton::clicked, this, [this] { Guarded([this] { tl_cancelClick(); }); });

    // One-shot, armed from creation: the first check runs as soon as the message loop does,
    // with the window still hidden.
    timer1_.setSingleShot(true);
    timer1_.setInterval(10);
    connect(&timer1_, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
    timer1_.start();
}

template <typename Handler>
void RegulatorWindow::Guarded(Handler&& handler) {
    RunGuarded(dialogs_, std::forward<Handler>(handler));
}

void RegulatorWindow::FormCreate() { pages_->FormCreate(); }

// A restore from minimised is no new opening: what the user typed stays.
void RegulatorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void RegulatorWindow::FormShow() { timer1_.start(); }

// A new showing starts afresh: a check still under way from the last one gives way.
void RegulatorWindow::Timer1Timer() {
    timer1_.stop();
    job_->Stop();
    job_->Start(job_->Bus().ProbeDevice(), 0, [this](const BusResult& r) {
        if (!r.ok) {
            dialogs_.MessageBox(QStringLiteral("Nebylo navázáno spojení s regulátorem"), QStringLiteral("Komunikace"),
                                MsgIcon::Error);
            return;
        }
        pages_->tl_cistClick([this] { week_->tl_readClick(); });
    });
}

// A failed store would lose the settings at the next power cut: it is reported.
void RegulatorWindow::tl_eepromClick() {
    ShowProgress(*bar_load, 100);
    job_->Start(job_->Bus().StoreEeprom(), 0, [this](const BusResult& r) {
        EndProgress(*bar_load);
        if (!r.ok) {
            dialogs_.MessageBox(QStringLiteral("Zápis do EEPROM se nezdařil."), QStringLiteral("Komunikace"),
                                MsgIcon::Error);
        }
    });
}

void RegulatorWindow::tl_cancelClick() { done(QDialog::Accepted); }

// "Zpět", the close box and Esc alike: the job under way stops between two transactions.
void RegulatorWindow::done(int result) {
    timer1_.stop();
    job_->Stop();
    QDialog::done(result);
}
