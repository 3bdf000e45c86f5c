/*
 * Polls the listed stations while the window is visible and writes their readings into the table.
 * The timer calls PollDue, which asks the schedule for a due station and hands one read to the bus
 * thread; Shown takes the result, reports it to the schedule, updates the row and calls PollDue
 * again. A nonzero job_ marks the read under way and holds back a second one; changing the list,
 * hiding the window or destroying it cancels that read. Table row r belongs to stations_[r], so
 * the two must change together, as they do in SetStations.
 */
#include "StationsWindow.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "BusThread.h"
#include "ScreenFit.h"
#include "ShownReading.h"
#include "StationList.h"

namespace {
using Clock = StationSchedule::Clock;
}  // namespace

StationsWindow::StationsWindow(BusThread& bus, QWidget* parent) : QDialog(parent), bus_(bus) {
    setObjectName(QStringLiteral("StationsWindow"));
    setWindowTitle(tr("Přehled stanic"));
    setModal(false);

    auto* lb_adresy = new QLabel(tr("&Adresy stanic:"), this);
    lb_adresy->setObjectName(QStringLiteral("lb_adresy"));
    ed_adresy = new QLineEdit(this);
    ed_adresy->setObjectName(QStringLiteral("ed_adresy"));
    ed_adresy->setAccessibleName(tr("Adresy stanic"));
    ed_adresy->setToolTip(tr("Adresy 0 až 126 oddělené čárkou; bez zadání stanice posledního hledání"));
    lb_adresy->setBuddy(ed_adresy);
    tl_pouzit = new QPushButton(tr("&Použít"), this);
    tl_pouzit->setObjectName(QStringLiteral("tl_pouzit"));
    tl_pouzit->setAccessibleName(tr("Použít zadané adresy"));
    tl_pouzit->setToolTip(tr("Vypíše stanice zadaných adres"));
    // Push buttons in a QDialog are autoDefault unless told otherwise, and Enter in the address
    // field could then click one of them as well as emit returnPressed.
    tl_pouzit->setAutoDefault(false);

    str_stanice = new QTableWidget(0, Columns, this);
    str_stanice->setObjectName(QStringLiteral("str_stanice"));
    str_stanice->setAccessibleName(tr("Stanice na lince"));
    str_stanice->setHorizontalHeaderLabels({tr("Adresa"), tr("Teplota vody"), tr("Venkovní teplota"),
                                            tr("Žádaná"), tr("Útlum"), tr("Odchylka"), tr("Spojení"),
                                            tr("Poslední čtení")});
    str_stanice->horizontalHeader()->setAccessibleName(tr("Sloupce přehledu"));
    str_stanice->verticalHeader()->hide();
    str_stanice->setEditTriggers(QAbstractItemView::NoEditTriggers);
    str_stanice->setSelectionBehavior(QAbstractItemView::SelectRows);
    str_stanice->setSelectionMode(QAbstractItemView::SingleSelection);
    str_stanice->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    str_stanice->horizontalHeader()->setStretchLastSection(true);
    str_stanice->setToolTip(tr("Dvojklik nebo Enter: stanice se stane adresou přístroje"));

    lb_stav = new QLabel(this);
    lb_stav->setObjectName(QStringLiteral("lb_stav"));
    lb_stav->setAccessibleName(tr("Stav"));
    lb_stav->setWordWrap(true);
    tl_zavrit = new QPushButton(tr("&Zavřít"), this);
    tl_zavrit->setObjectName(QStringLiteral("tl_zavrit"));
    tl_zavrit->setAccessibleName(tr("Zavřít přehled stanic"));
    tl_zavrit->setAutoDefault(false);

    auto* entry = new QHBoxLayout;
    entry->addWidget(lb_adresy);
    entry->addWidget(ed_adresy, 1);
    entry->addWidget(tl_pouzit);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lb_stav, 1);
    bottom->addWidget(tl_zavrit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addWidget(str_stanice, 1);
    layout->addLayout(bottom);

    connect(tl_pouzit, &QPushButton::clicked, this, &StationsWindow::tl_pouzitClick);
    connect(ed_adresy, &QLineEdit::returnPressed, this, &StationsWindow::tl_pouzitClick);
    connect(tl_zavrit, &QPushButton::clicked, this, &QDialog::close);
    // A double click and Enter both activate the row.
    connect(str_stanice, &QTableWidget::cellActivated, this, [this](int row, int) { Choose(row); });
    // Every column in view as it opens (the link's longest state under its heading), within the
    // screen it opens on.
    const QFontMetrics metrics(str_stanice->font());
    // The longest state and two letters M for padding, plus the width hint of every heading. With
    // a 120-pixel text and a 10-pixel M the sum starts at 140; the frame and the layout's margins
    // are added in resize.
    int columns =
        metrics.horizontalAdvance(tr("port nedostupný")) + 2 * metrics.horizontalAdvance(QLatin1Char('M'));
    for (int c = 0; c < Columns; ++c) columns += str_stanice->horizontalHeader()->sectionSizeHint(c);
    const QMargins margins = layout->contentsMargins();
    resize(columns + 2 * str_stanice->frameWidth() + margins.left() + margins.right(), 360);
    tick_.setInterval(kTickMs);
    connect(&tick_, &QTimer::timeout, this, &StationsWindow::PollDue);
    // Comes last because it fills the widgets made above. It also creates the first schedule; the
    // window is not visible yet, so no read is asked.
    SetStations({});
}

StationsWindow::~StationsWindow() {
    // The callback given to ReadStation captures this, so a read still under way is cancelled
    // before the window goes.
    if (job_) bus_.Cancel(job_);
}

// Starts afresh even when the addresses are the same: the running read is cancelled, the schedule
// is replaced and the old values disappear with their rows.
void StationsWindow::SetStations(const QList<int>& addresses) {
    if (job_) bus_.Cancel(job_);
    job_ = 0;
    stations_ = addresses;
    schedule_ = std::make_unique<StationSchedule>(std::chrono::milliseconds(kRoundMs));
    str_stanice->setRowCount(0);
    for (int address : stations_) {
        schedule_->Add(address, Clock::now());
        const int row = str_stanice->rowCount();
        str_stanice->insertRow(row);
        // Every cell gets an item here, so CellText and Shown can use item(row, column) without
        // testing for null.
        for (int column = 0; column < Columns; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(column == LinkState ? Qt::AlignLeft | Qt::AlignVCenter
                                                       : Qt::AlignRight | Qt::AlignVCenter);
            str_stanice->setItem(row, column, item);
        }
        str_stanice->item(row, Address)->setText(QString::number(address));
        str_stanice->item(row, LinkState)->setText(tr("čeká na čtení"));
    }
    QStringList typed;
    // Writes the list back in one form, 3 and 5 as "3, 5", replacing whatever spacing was typed.
    for (int address : stations_) typed << QString::number(address);
    ed_adresy->setText(typed.join(QStringLiteral(", ")));
    lb_stav->setText(stations_.isEmpty()
                         ? tr("Žádné stanice: zadejte adresy, nebo hledejte v okně Komunikační port.")
                         : tr("Stanic: %1").arg(stations_.size()));
    // While the window is hidden nothing is asked; showEvent makes the first call then.
    if (isVisible()) PollDue();
}

void StationsWindow::tl_pouzitClick() {
    QString wrong;
    const std::optional<StationList> typed =
        StationList::Parse(ed_adresy->text(), StationList::Form::Typed, &wrong);
    // Returning before SetStations leaves the rows, the schedule and a read under way untouched.
    if (!typed) {
        lb_stav->setText(tr("„%1“ není adresa stanice: zadejte adresy 0 až 126 oddělené čárkou.").arg(wrong));
        ed_adresy->setFocus();
        return;
    }
    SetStations(QList<int>(typed->addresses.begin(), typed->addresses.end()));
}

QString StationsWindow::CellText(int address, Column column) const {
    const int row = RowOf(address);
    return row < 0 ? QString() : str_stanice->item(row, column)->text();
}

int StationsWindow::RowOf(int address) const {
    // The index in stations_ is also the table row; -1 means not listed, which CellText and Shown
    // test for. indexOf gives the first match.
    const qsizetype index = stations_.indexOf(address);
    return static_cast<int>(index);
}

void StationsWindow::showEvent(QShowEvent* event) {
    // A spontaneous show comes from the window system, as when a minimised window is restored, and
    // must not place the window again. The second argument is true for the first opening only.
    if (!event->spontaneous()) {
        OpenOnScreen(this, !shownBefore_);
        shownBefore_ = true;
    }
    QDialog::showEvent(event);
    tick_.start();
    // Asks at once rather than after the first tick.
    PollDue();
}

void StationsWindow::hideEvent(QHideEvent* event) {
    tick_.stop();
    // A read asked goes on to its end on the bus thread; its answer is not shown.
    if (job_) bus_.Cancel(job_);
    // Cleared so that PollDue can ask again when the window is next shown.
    job_ = 0;
    QDialog::hideEvent(event);
}

void StationsWindow::PollDue() {
    // These tests make the call harmless at any moment, so the timer, showEvent, SetStations and
    // Shown all call it without checking first.
    if (job_ || !isVisible() || !schedule_) return;
    const int address = schedule_->Due(Clock::now());
    if (address < 0) return;
    // Noted before the read is handed over; Shown passes it to the schedule together with the time
    // the result came.
    asked_ = Clock::now();
    job_ = bus_.ReadStation(address, this, [this](const StationRead& result) { Shown(result); });
}

void StationsWindow::Shown(const StationRead& result) {
    job_ = 0;
    // A cancelled read tells nothing about the station, so neither the schedule nor the row is
    // touched.
    if (result.cancelled) return;
    const bool lost = result.port.lost || !result.port.open;
    // Without the port no station can answer: none is asked less often for it.
    if (schedule_) schedule_->Read(result.address, result.ok || lost, asked_, Clock::now());
    const int row = RowOf(result.address);
    if (row >= 0) {
        if (result.ok) {
            const QStringList shown = ShownReading(result.measurements).Texts(QLocale());
            // The two arrays are paired by index: at i = 1 the Outdoor column gets the Outdoor
            // text. A value added to one needs its partner in the other and a higher loop limit.
            const Column columns[] = {Water, Outdoor, Demanded, Attenuation, Deviation};
            const ShownReading::Value values[] = {ShownReading::Water, ShownReading::Outdoor,
                                                  ShownReading::Demanded, ShownReading::Attenuation,
                                                  ShownReading::Deviation};
            for (int i = 0; i < 5; ++i) str_stanice->item(row, columns[i])->setText(shown[values[i]]);
            str_stanice->item(row, LastReading)
                ->setText(QLocale().toString(QTime::currentTime(), QLocale::LongFormat));
        }
        // A failed read leaves the values as last read; the state and the time say how old they are.
        str_stanice->item(row, LinkState)
            ->setText(result.ok ? tr("odpovídá")
                      : lost    ? tr("port nedostupný")
                                : tr("neodpovídá"));
    }
    // Goes straight on to the next due station. Waiting for the tick could cost up to kTickMs
    // after each read: with ten stations up to 1000 ms of a 2000 ms round.
    PollDue();
}

void StationsWindow::Choose(int row) {
    // Guards the index into stations_ below.
    if (row < 0 || row >= stations_.size()) return;
    const int address = stations_[row];
    lb_stav->setText(tr("Adresa přístroje: %1").arg(address));
    // Only announces the choice; the list and the polling go on unchanged here.
    emit stationChosen(address);
}
