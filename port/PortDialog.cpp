/*
 * Lets the user choose the port, baud rate and both addresses, and search the bus for stations. A
 * choice is passed to the bus as soon as it is made, so that OK has nothing left to apply; Storno
 * goes back by comparing the present choice with a snapshot. Port and rate changes end later, in
 * PortChangeEnded, and portJobs_ counts those still open. The search reports by signals, which
 * fill the grid of addresses and found_. OK and Storno both end in done, which stores the
 * settings. OpenStoredPort must run before the dialog is first shown, because it fills the baud
 * rates and loads the recent connections.
 */
#include "PortDialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <utility>

#include "BusSearch.h"
#include "BusThread.h"
#include "DeviceNames.h"
#include "Dialogs.h"
#include "ExceptionDisplay.h"
#include "Link.h"
#include "PortError.h"
#include "PortList.h"
#include "SettingsStore.h"
#include "StoredAddresses.h"

namespace {
// The names under which the choice is stored: SA and DA in the address section, COM, BAUDRATE and
// the path in the port section. Under another name a value stored before is no longer found.
const QString kSectionAddress = QStringLiteral("ADRESA");
const QString kSectionPort = QStringLiteral("PORT");
const QString kKeyPath = QStringLiteral("CESTA");
QLabel* AddLabel(const char* name, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

template <typename W>
W* Named(W* widget, const char* name, const QString& tip = {}) {
    widget->setObjectName(QLatin1String(name));
    if (!tip.isEmpty()) widget->setToolTip(tip);
    return widget;
}
}  // namespace

const QList<int>& PortDialog::OfferedBaudRates() {
    // Shown in this order. A rate missing here can still be in use, from the store or a recent
    // connection; SelectBaudRate then leaves the list without a selection.
    static const QList<int> rates{110,   300,   600,   1200,  2400,   4800,   9600,
                                  19200, 38400, 56000, 57600, 115200, 128000, 256000};
    return rates;
}

PortDialog::PortDialog(BusThread& bus, SettingsStore& settings, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), bus_(bus), settings_(settings), dialogs_(dialogs), recent_(settings) {
    setObjectName(QStringLiteral("port"));
    setWindowTitle(tr("Komunikační port"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    BuildControls();
    search_ = new BusSearch(bus_, this);
    connect(search_, &BusSearch::probing, this, [this](int address) {
        // The search tells of answers only. That an address stayed silent is learnt when the next
        // one begins: at probing(5), address 4 is marked as not answering unless found_ holds it.
        // Before the first address probed_ is -1 and there is nothing to mark.
        if (probed_ >= 0 && !found_.contains(probed_)) SayCell(probed_, tr("neodpovídá"));
        probed_ = address;
        SayCell(address, tr("hledám"));
        str_tab->setCurrentCell(address / kGridColumns, address % kGridColumns);
        ShowSearchState(false);
    });
    connect(search_, &BusSearch::found, this, [this](int address) {
        // The number in the cell is also what makes it pickable: PickFoundStation passes over
        // blank cells.
        str_tab->item(address / kGridColumns, address % kGridColumns)->setText(QString::number(address));
        SayCell(address, tr("odpovídá"));
        found_.append(address);
        emit foundStationsChanged(found_);
        ShowSearchState(false);
    });
    connect(search_, &BusSearch::ended, this, [this] {
        if (probed_ >= 0 && !found_.contains(probed_)) SayCell(probed_, tr("neodpovídá"));
        SetIdle(true);
        ShowSearchState(false);
    });
}

bool PortDialog::Searching() const { return search_->Running(); }

void PortDialog::BuildControls() {
    cb_com = Named(new PortList(this), "cb_com", tr("Nastaví komunikační linku"));
    cb_baudrate = Named(new QComboBox(this), "cb_baudrate");
    cb_da = Named(new QComboBox(this), "cb_da", tr("Nastaví adresu přístroje"));
    cb_sa = Named(new QComboBox(this), "cb_sa", tr("Nastaví adresu počítače"));
    // Item n is address n in both lists. The rest of the code sets and reads the current index as
    // the address itself, so the lists must start at 0 and have no gaps.
    for (int a = 0; a <= Link::kHighestStation; ++a) {
        cb_da->addItem(QString::number(a));
        cb_sa->addItem(QString::number(a));
    }
    // A connection used before, chosen in one step; the note says which site it was.
    cb_nedavna = Named(new QComboBox(this), "cb_nedavna",
                       tr("Nastaví port, rychlost a adresu přístroje "
                          "spojení použitého dříve"));
    cb_nedavna->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cb_nedavna->setMinimumContentsLength(24);
    cb_nedavna->setPlaceholderText(tr("vyberte spojení"));
    ed_poznamka = Named(new QLineEdit(this), "ed_poznamka",
                        tr("Poznámka k místu, uložená se spojením v seznamu nedávných spojení"));
    ed_poznamka->setPlaceholderText(tr("např. Kotelna Na Příkopě"));
    auto* recent = new QGridLayout;
    QLabel* recentLabel = AddLabel("lb_nedavna", tr("Nedávná spojení:"), cb_nedavna);
    QLabel* noteLabel = AddLabel("lb_poznamka", tr("Poznámka k místu:"), ed_poznamka);
    cb_nedavna->setAccessibleName(recentLabel->text().remove(QLatin1Char(':')));
    ed_poznamka->setAccessibleName(noteLabel->text().remove(QLatin1Char(':')));
    recent->addWidget(recentLabel, 0, 0);
    recent->addWidget(cb_nedavna, 0, 1);
    recent->addWidget(noteLabel, 1, 0);
    recent->addWidget(ed_poznamka, 1, 1);
    recent->setColumnStretch(1, 1);
    auto* choices = new QGridLayout;
    const std::pair<QLabel*, QComboBox*> columns[] = {
        {AddLabel("lb_linka", tr("Sériová linka:"), cb_com), cb_com},
        {AddLabel("lb_rychlost", tr("Přenosová rychlost"), cb_baudrate), cb_baudrate},
        {AddLabel("lb_adresa_pristroje", tr("Adresa přístroje:"), cb_da), cb_da},
        {AddLabel("lb_adresa_pocitace", tr("Adresa počítače: "), cb_sa), cb_sa},
    };
    for (int c = 0; c < 4; ++c) {
        const auto& [label, box] = columns[c];
        box->setMaxVisibleItems(12);
        // A combo box says only what it holds; its label says what it is for.
        box->setAccessibleName(label->text().remove(QLatin1Char(':')).trimmed());
        choices->addWidget(label, 0, c);
        choices->addWidget(box, 1, c);
    }

    // 16 × 8 cells, one per bus address: a station found is picked by a double click or Enter.
    str_tab = Named(new QTableWidget(kGridRows, kGridColumns, this), "str_tab");
    str_tab->setAccessibleName(tr("Tabulka adres"));
    str_tab->setAccessibleDescription(
        tr("adresy stanic, které odpověděly; dvojklik nebo Enter vybere adresu přístroje"));
    str_tab->setToolTip(tr("Dvojklik nebo Enter na nalezené adrese ji nastaví jako adresu přístroje"));
    str_tab->horizontalHeader()->hide();
    str_tab->verticalHeader()->hide();
    const QFontMetrics metrics = str_tab->fontMetrics();
    // With the scroll bars off, all cells must fit into the table's minimum size. A cell is as
    // wide as the highest address and two average characters: with digits of 7 pixels and an
    // average of 6, a three-digit address gives 21 + 12 = 33.
    const int cellWidth =
        metrics.horizontalAdvance(QString::number(Link::kHighestStation)) + metrics.averageCharWidth() * 2;
    const int cellHeight = metrics.height() + 4;
    str_tab->horizontalHeader()->setMinimumSectionSize(cellWidth);
    str_tab->verticalHeader()->setMinimumSectionSize(cellHeight);
    str_tab->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    str_tab->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    const int frame = 2 * str_tab->frameWidth();
    str_tab->setMinimumSize(kGridColumns * cellWidth + frame, kGridRows * cellHeight + frame);
    str_tab->setEditTriggers(QAbstractItemView::NoEditTriggers);
    str_tab->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next control instead of stepping through its cells; the arrow
    // keys move within it.
    str_tab->setTabKeyNavigation(false);
    str_tab->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    str_tab->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c) {
            auto* item = new QTableWidgetItem();
            item->setTextAlignment(Qt::AlignCenter);
            str_tab->setItem(r, c, item);
        }
    // The last cell is no address.
    str_tab->item(kGridRows - 1, kGridColumns - 1)->setFlags(Qt::NoItemFlags);
    str_tab->item(kGridRows - 1, kGridColumns - 1)->setData(Qt::AccessibleTextRole, tr("bez adresy"));
    for (int a = 0; a < kSearchEnd; ++a) SayCell(a, QString());
    str_tab->installEventFilter(this);
    connect(str_tab, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { Guarded([&] { PickFoundStation(row, column); }); });

    tl_ok = Named(new QPushButton(QStringLiteral("&OK"), this), "tl_ok", tr("Návrat a potvrzení změn"));
    tl_cancel = Named(new QPushButton(tr("&Storno"), this), "tl_cancel", tr("Storno"));
    tl_najit = Named(new QPushButton(tr("&Najít adresy"), this), "tl_najit", tr("Spustí vyhledávání adres"));
    tl_prerusit =
        Named(new QPushButton(tr("&Přerušit"), this), "tl_prerusit", tr("Přeruší vyhledávání adres"));
    tl_prerusit->setEnabled(false);
    check_rychle = Named(new QCheckBox(tr("&rychlé hledání"), this), "check_rychle",
                         tr("Na odpověď čeká jen tak dlouho, jak dlouho stanici trvá odpovědět"));

    lb_cesta = Named(new QLabel(this), "lb_cesta");
    lb_cesta->setTextFormat(Qt::PlainText);
    lb_cesta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lb_cesta->setAccessibleName(tr("Zařízení"));
    lb_hledani = Named(new QLabel(this), "lb_hledani");
    lb_hledani->setTextFormat(Qt::PlainText);
    lb_hledani->setAccessibleName(tr("Stav hledání"));
    // Room for the longest progress text, so that the dialog keeps its size while searching.
    lb_hledani->setMinimumWidth(
        lb_hledani->fontMetrics().horizontalAdvance(tr("Hledám: adresa %1 z %2 · nalezeno: %3")
                                                        .arg(Link::kHighestStation)
                                                        .arg(Link::kHighestStation)
                                                        .arg(Link::kHighestStation)));
    auto* search = new QHBoxLayout;
    search->addWidget(lb_hledani);
    search->addStretch(1);
    search->addWidget(check_rychle);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(tl_ok);
    buttons->addWidget(tl_cancel);
    buttons->addStretch(1);
    buttons->addWidget(tl_najit);
    buttons->addWidget(tl_prerusit);
    auto* column = new QVBoxLayout(this);
    column->addLayout(recent);
    column->addLayout(choices);
    column->addWidget(lb_cesta);
    column->addWidget(AddLabel("lb_tabulka_adres", tr("Tabulka adres:"), str_tab));
    column->addWidget(str_tab, 1);
    column->addLayout(search);
    column->addLayout(buttons);
    // A fixed size, as its fonts need it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    QWidget* const order[] = {cb_nedavna, ed_poznamka,  cb_com, cb_baudrate, cb_da,    cb_sa,
                              str_tab,    check_rychle, tl_ok,  tl_cancel,   tl_najit, tl_prerusit};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    tl_ok->setDefault(true);
    tl_ok->setAutoDefault(true);
    for (QPushButton* b : {tl_cancel, tl_najit, tl_prerusit}) b->setAutoDefault(false);

    connect(cb_com, &QComboBox::currentIndexChanged, this, [this] { ShowDevicePath(); });
    // A choice made by the user takes effect at once; a selection set from code does not.
    // The note follows the link chosen: each connection keeps its own.
    connect(cb_com, &QComboBox::activated, this, [this] {
        Guarded([this] { cb_comChange(); });
        ShowNote();
    });
    connect(cb_baudrate, &QComboBox::activated, this, [this] {
        Guarded([this] { cb_baudrateChange(); });
        ShowNote();
    });
    connect(cb_da, &QComboBox::activated, this, [this] {
        Guarded([this] { cb_daChange(); });
        ShowNote();
    });
    // No ShowNote here: a recent connection does not include the computer's address, so that the
    // note cannot change with it.
    connect(cb_sa, &QComboBox::activated, this, [this] { Guarded([this] { cb_saChange(); }); });
    connect(cb_nedavna, &QComboBox::activated, this,
            [this](int index) { Guarded([=, this] { UseRecent(index); }); });
    connect(tl_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(tl_cancel, &QPushButton::clicked, this, [this] {
        // Storno closes the dialog even when a restore step fails.
        Guarded([this] { tl_cancelClick(); });
        reject();
    });
    connect(tl_najit, &QPushButton::clicked, this, [this] { Guarded([this] { tl_najitClick(); }); });
    connect(tl_prerusit, &QPushButton::clicked, this, [this] { Guarded([this] { tl_prerusitClick(); }); });
}

template <typename Handler>
void PortDialog::Guarded(Handler&& handler) {
    // An exception must not leave a slot and pass through Qt's event loop, so handlers that can
    // fail run inside this. Being defined in this file, the template can be used only here.
    RunGuarded(dialogs_, std::forward<Handler>(handler));
}

void PortDialog::OpenStoredPort() {
    computerAddress_ = StoredComputerAddress(settings_);
    deviceAddress_ = StoredDeviceAddress(settings_);
    const int index = settings_.ReadInteger(kSectionPort, QStringLiteral("COM"), 1);
    const QString path = settings_.ReadText(kSectionPort, kKeyPath).trimmed();
    bus_.SetPortIndex(index);
    bus_.SetPortBaudRate(settings_.ReadInteger(kSectionPort, QStringLiteral("BAUDRATE"), 9600));

    // Setting the lists from code sends nothing to the bus, since the handlers are connected to
    // activated; each address is therefore passed on by hand.
    cb_sa->setCurrentIndex(computerAddress_);
    bus_.SetSourceAddress(computerAddress_);
    cb_da->setCurrentIndex(deviceAddress_);
    bus_.SetDestAddress(deviceAddress_);

    cb_baudrate->clear();
    for (int rate : OfferedBaudRates()) cb_baudrate->addItem(QString::number(rate));
    SelectBaudRate(bus_.State().baudRate);

    recent_.Load();
    FillRecentList();
    FillPortList();
    if (!path.isEmpty()) {
        cb_com->setCurrentIndex(cb_com->PathItem(path));
        OpenChannelPath(path);
    } else {
        // A number stored by hand beyond COM 8 shows no item, as ever.
        cb_com->setCurrentIndex(index >= 0 && index < kFixedPorts ? index : -1);
        OpenChannel(index);
    }
    TakeSnapshot();
}

// Only the program's own showing opens the dialog; a restore from minimised keeps the snapshot.
void PortDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) ShowCurrent();
}

void PortDialog::ShowCurrent() {
    // A dialog shown again is no longer closed: a port change still running then leaves the
    // storing to the next close.
    closedWaiting_ = false;
    FillPortList();
    deviceAddress_ = bus_.State().destAddress;
    cb_da->setCurrentIndex(deviceAddress_);
    FillRecentList();
    ShowNote();
    TakeSnapshot();
}

void PortDialog::ShowNote() {
    const PortChoice now = Choice();
    // The note is looked up by port, path, rate and device address. The empty last field is the
    // note itself, which is being asked for.
    ed_poznamka->setText(recent_.NoteOf({now.portIndex, now.portPath, now.baudRate, now.deviceAddress, {}}));
}

void PortDialog::FillRecentList() {
    cb_nedavna->clear();
    cb_nedavna->addItems(recent_.Texts());
    // Nothing is selected, so that the box shows its placeholder: it is a list to choose from and
    // does not tell which connection is in use.
    cb_nedavna->setCurrentIndex(-1);
    cb_nedavna->setEnabled(cb_nedavna->count() > 0);
}

void PortDialog::RememberConnection() {
    const PortChoice now = Choice();
    if (now.portIndex == 0 && now.portPath.isEmpty()) return;  // no port: nothing to come back to
    recent_.Use({now.portIndex, now.portPath, now.baudRate, now.deviceAddress, ed_poznamka->text()});
    emit recentConnectionsChanged(recent_.Texts());
}

void PortDialog::UseRecent(int index) {
    if (index < 0 || index >= recent_.List().size()) return;
    // A copy, because RememberConnection below may change the list this entry comes from.
    const RecentConnection c = recent_.List()[index];
    const PortChoice now = Choice();
    if (now.portIndex != c.portIndex || now.portPath != c.portPath) {
        if (!c.portPath.isEmpty()) {
            // The number stored beside the path comes with it, as Storno puts it back.
            bus_.SetPortIndex(c.portIndex);
            cb_com->setCurrentIndex(cb_com->PathItem(c.portPath));
            OpenChannelPath(c.portPath);
        } else {
            cb_com->setCurrentIndex(c.portIndex < kFixedPorts ? c.portIndex : -1);
            OpenChannel(c.portIndex);
        }
    }
    if (now.baudRate != c.baudRate) {
        SelectBaudRate(c.baudRate);
        ApplyBaudRate(c.baudRate);
    }
    cb_da->setCurrentIndex(c.deviceAddress);
    // Setting the index from code does not count as a choice by the user, so the handler is called
    // by hand to reach the bus.
    cb_daChange();
    ed_poznamka->setText(c.note);
    // In the open dialog storing is left to done, and Storno can still go back. Used while the
    // dialog is hidden, there is no closing to wait for, so the connection is stored at once.
    if (isVisible()) return;
    SaveSettings();
    RememberConnection();
    FillRecentList();
}

void PortDialog::SaveSettings() {
    settings_.WriteInteger(kSectionAddress, QStringLiteral("SA"), computerAddress_);
    settings_.WriteInteger(kSectionAddress, QStringLiteral("DA"), deviceAddress_);
    settings_.WriteInteger(kSectionPort, QStringLiteral("BAUDRATE"), bus_.State().baudRate);
    const QString path = bus_.State().path;
    // "žádný port" is never stored: the next start opens COM1 instead.
    if (bus_.State().index == 0) bus_.SetPortIndex(1);
    settings_.WriteInteger(kSectionPort, QStringLiteral("COM"), bus_.State().index);
    // A path chosen is opened at the next start in place of the number; with none, the file
    // keeps the keys it always had.
    if (path.isEmpty())
        settings_.Remove(kSectionPort, kKeyPath);
    else
        settings_.WriteText(kSectionPort, kKeyPath, path);
    settings_.Sync();
}

// accept and reject both arrive here, so that Storno stores as well: by then tl_cancelClick has
// put back the old choice, or the user has decided to keep the new one. The window's close button
// also leads here, without that question, and during a search too, when OK and Storno are
// disabled.
void PortDialog::done(int result) {
    // A search left running behind a closed dialog would keep talking on the bus.
    if (Searching()) tl_prerusitClick();
    SaveSettings();
    RememberConnection();
    // Port changes still open are remembered, because what was stored above may not last: if the
    // last of them fails, PortChangeEnded stores again.
    closedWaiting_ = portJobs_ > 0;
    QDialog::done(result);
}

void PortDialog::keyPressEvent(QKeyEvent* event) {
    // Esc is Storno, with its question; while Storno is disabled Esc does nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (tl_cancel->isEnabled()) tl_cancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool PortDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the grid picks the station under the cursor and does not close the dialog.
    if (watched == str_tab && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Guarded([this] { PickFoundStation(str_tab->currentRow(), str_tab->currentColumn()); });
            // Swallowed here: passed on, the key would reach the dialog and press OK, its default
            // button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PortDialog::PickFoundStation(int row, int column) {
    // While the search runs, the address lists are not the user's.
    if (Searching() || row < 0 || column < 0) return;
    const QTableWidgetItem* cell = str_tab->item(row, column);
    // A blank cell is an address that has not answered. A new search fills the cells with a single
    // space, which trimming makes blank as well.
    if (!cell || cell->text().trimmed().isEmpty()) return;
    // The inverse of the division and remainder by which the search placed the number. With 16
    // columns, row 2 and column 5 give 2 * 16 + 5 = 37.
    cb_da->setCurrentIndex(row * kGridColumns + column);
    cb_daChange();
}

void PortDialog::OpenChannel(int index) { bus_.OpenPort(index, this, PortChanged()); }

void PortDialog::OpenChannelPath(const QString& path) { bus_.OpenPath(path, this, PortChanged()); }

Reply<PortSet> PortDialog::PortChanged() {
    // Counts the request for which the reply is made; the reply counts it off in PortChangeEnded.
    // So this must be called once for each request handed to the bus, and its result passed on: a
    // reply that is never given leaves the counter above 0, and the list would no longer fall back
    // to no port.
    ++portJobs_;
    return [this](const PortSet& r) { Guarded([&] { PortChangeEnded(r); }); };
}

void PortDialog::FillPortList() {
    ports_ = portSource_ ? portSource_() : QList<SystemPort>{};
    QStringList comDevices;
    for (int n = 1; n < kFixedPorts; ++n)
        comDevices << SystemPorts::Canonical(bus_.Devices().Resolve(DeviceNames::PortName(n)));
    cb_com->Fill(ports_, comDevices);
}

void PortDialog::TypePath() {
#ifdef Q_OS_WIN
    const QString example = QStringLiteral("COM12");
#else
    const QString example = QStringLiteral("/dev/ttyUSB0");
#endif
    // The list shows the port in use while the path is asked for, and after a cancelled entry.
    cb_com->setCurrentIndex(cb_com->PreviousItem());
    QString typed = bus_.State().path;
    if (!dialogs_.AskText(tr("Cesta k zařízení (např. %1):").arg(example), tr("Sériová linka"), typed) ||
        typed.trimmed().isEmpty())
        return;
    typed = typed.trimmed();
    // A relative path names a file from here; a bare name that is no file is the system's own
    // port name (COM12).
    const QFileInfo file(typed);
    // In the working directory /dev, ttyUSB0 becomes /dev/ttyUSB0; COM12 stays as typed where no
    // such file exists. Without this the stored path would point elsewhere after a start from
    // another directory.
    if (file.isRelative() && file.exists()) typed = file.absoluteFilePath();
    const QString path = SystemPorts::StableName(typed, ports_);
    cb_com->setCurrentIndex(cb_com->PathItem(path));
    OpenChannelPath(path);
}

void PortDialog::ApplyBaudRate(int rate) { bus_.ChangeBaudRate(rate, this, PortChanged()); }

void PortDialog::PortChangeEnded(const PortSet& result) {
    // Counted off before anything else, so that 0 below means that this was the last change open.
    // Two ports chosen quickly make 2: when the first fails, the counter drops to 1, its error is
    // reported and the list still shows the second.
    --portJobs_;
    // Closed before its port change ended: what was stored then is stored again as it
    // ended, so a port that failed is stored as "žádný port" is, as COM1.
    if (closedWaiting_ && portJobs_ == 0) {
        closedWaiting_ = false;
        if (!result.error.isEmpty()) SaveSettings();
    }
    if (result.error.isEmpty()) return;
    // A port change asked after this one decides what the list shows once it has ended.
    if (portJobs_ == 0) cb_com->setCurrentIndex(0);
    throw PortError(result.error);
}

void PortDialog::SelectBaudRate(int rate) {
    // findText compares the whole text: 9600 gives item 6, and a rate not offered gives -1, no
    // selection.
    cb_baudrate->setCurrentIndex(cb_baudrate->findText(QString::number(rate)));
}

void PortDialog::cb_comChange() {
    // Item 0 is no port, 1 to kFixedPorts - 1 are numbered ports, and those from kFixedPorts on
    // carry a path as their data. The entry for typing a path is tested first, so that it is not
    // taken for one of the others.
    const int index = cb_com->currentIndex();
    if (cb_com->IsTyping(index)) {
        TypePath();
        return;
    }
    if (index >= kFixedPorts) {
        OpenChannelPath(cb_com->itemData(index).toString());
        return;
    }
    // For item 0 no port is opened, so there is no reply to wait for and portJobs_ stays as it is.
    if (index != 0)
        OpenChannel(index);
    else
        bus_.SetPortIndex(0);
}

void PortDialog::cb_baudrateChange() { ApplyBaudRate(cb_baudrate->currentText().toInt()); }

void PortDialog::cb_daChange() {
    deviceAddress_ = cb_da->currentIndex();
    bus_.SetDestAddress(deviceAddress_);
}

void PortDialog::SetDeviceAddress(int address) {
    // The address is stored at once instead of waiting for done, so that this works while the
    // dialog is closed. An address the list does not hold, -1 included, is ignored.
    if (address < 0 || address >= cb_da->count()) return;
    deviceAddress_ = address;
    cb_da->setCurrentIndex(address);
    bus_.SetDestAddress(address);
    settings_.WriteInteger(kSectionAddress, QStringLiteral("DA"), address);
    settings_.Sync();
}

void PortDialog::cb_saChange() {
    computerAddress_ = cb_sa->currentIndex();
    bus_.SetSourceAddress(computerAddress_);
}

PortChoice PortDialog::Choice() const {
    // Port and rate are read from the bus and not from the lists, which may show no item for a
    // port or rate set by hand in the store.
    return {bus_.State().index, bus_.State().path, bus_.State().baudRate, deviceAddress_, computerAddress_};
}

void PortDialog::TakeSnapshot() { snapshot_ = Choice(); }

bool PortDialog::SettingsChanged() const { return Choice() != snapshot_; }

void PortDialog::tl_cancelClick() {
    if (!SettingsChanged()) return;
    const MsgAnswer answer = dialogs_.MessageBox(
        tr("Byly provedeny změny v nastavení.\nOpravdu se chceš vrátit k původnímu nastavení?"), tr("Dotaz"),
        MsgIcon::Question, MsgButtons::YesNo);
    if (answer != MsgAnswer::Yes) {
        // Yes means back to the old values. With another answer the new ones are kept and become
        // the snapshot.
        TakeSnapshot();
        return;
    }
    const PortChoice now = Choice();
    const PortChoice& back = snapshot_;
    // Only what differs is put back, so that an unchanged port is not opened again. If the number
    // is the same and only the old choice had a path, the paths differ: the number is left alone
    // and the path is opened.
    if (!now.SamePort(back)) {
        if (!back.portPath.isEmpty()) {
            // The number stored beside the path comes back with it.
            if (now.portIndex != back.portIndex) bus_.SetPortIndex(back.portIndex);
            cb_com->setCurrentIndex(cb_com->PathItem(back.portPath));
            OpenChannelPath(back.portPath);
        } else {
            cb_com->setCurrentIndex(back.portIndex >= 0 && back.portIndex < kFixedPorts ? back.portIndex
                                                                                        : -1);
            if (back.portIndex != 0)
                OpenChannel(back.portIndex);
            else
                bus_.SetPortIndex(0);
        }
    }
    if (now.baudRate != back.baudRate) {
        // A rate stored by hand outside the list is still put back; the list then shows none.
        SelectBaudRate(back.baudRate);
        ApplyBaudRate(back.baudRate);
    }
    if (now.deviceAddress != back.deviceAddress) {
        cb_da->setCurrentIndex(back.deviceAddress);
        cb_daChange();
    }
    if (now.computerAddress != back.computerAddress) {
        cb_sa->setCurrentIndex(back.computerAddress);
        cb_saChange();
    }
    ShowNote();  // the note goes back with its connection
}

void PortDialog::SetIdle(bool idle) {
    tl_prerusit->setEnabled(!idle);
    // The grid stays enabled and shows where the search is; PickFoundStation refuses picks while
    // it runs.
    for (QWidget* w :
         std::initializer_list<QWidget*>{tl_ok, tl_cancel, cb_sa, cb_da, cb_com, cb_baudrate, check_rychle})
        w->setEnabled(idle);
    cb_nedavna->setEnabled(idle && cb_nedavna->count() > 0);
}

void PortDialog::ShowDevicePath() {
    // Only entries with a device behind them give a path: a path item its own, a numbered port the
    // one its name resolves to. No port, no selection (-1) and the entry for typing clear the
    // label.
    const int item = cb_com->currentIndex();
    QString path;
    if (item >= kFixedPorts && !cb_com->IsTyping(item))
        path = cb_com->itemData(item).toString();
    else if (item > 0 && item < kFixedPorts)
        path = bus_.Devices().Resolve(DeviceNames::PortName(item));
    lb_cesta->setText(path.isEmpty() ? QString() : tr("Zařízení: %1").arg(path));
    lb_cesta->setToolTip(path);
}

void PortDialog::ShowSearchState(bool stopped, int stoppedAt) {
    QStringList addresses;
    for (int a : found_) addresses << QString::number(a);
    // The number found, then the addresses in the order they answered: stations 3 and 17 give 2
    // (3, 17).
    const QString found =
        found_.isEmpty()
            ? QStringLiteral("0")
            : QStringLiteral("%1 (%2)").arg(found_.size()).arg(addresses.join(QStringLiteral(", ")));
    // A stop can come before the first address is asked, while the quick search still measures the
    // device address; stoppedAt is then -1 and no address is named.
    if (stopped)
        lb_hledani->setText(
            stoppedAt < 0 ? tr("Hledání přerušeno · nalezeno: %1").arg(found)
                          : tr("Hledání přerušeno u adresy %1 · nalezeno: %2").arg(stoppedAt).arg(found));
    else if (Searching())
        lb_hledani->setText(tr("Hledám: adresa %1 z %2 · nalezeno: %3")
                                .arg(std::max(probed_, 0))
                                .arg(kSearchEnd - 1)
                                .arg(found_.size()));
    else if (found_.isEmpty())
        lb_hledani->setText(tr("Hledání skončilo · žádná stanice neodpověděla"));
    else
        lb_hledani->setText(tr("Hledání skončilo · nalezeno: %1").arg(found));
}

void PortDialog::tl_najitClick() {
    SetIdle(false);
    found_.clear();
    emit foundStationsChanged(found_);
    for (int a = 0; a < kSearchEnd; ++a) {
        str_tab->item(a / kGridColumns, a % kGridColumns)->setText(QStringLiteral(" "));
        SayCell(a, QString());
    }
    probed_ = -1;
    search_->Start(check_rychle->isChecked());
    // Set after Start, since the text depends on whether the search runs; before it, the label
    // would say that the search has ended.
    ShowSearchState(false);
}

// At once: a probe under way ends on the bus thread, and its answer is not shown.
void PortDialog::SayCell(int address, const QString& state) {
    // The grid shows only the numbers of stations found; this text tells a screen reader the state
    // of each address. Address 5 with the state odpovídá reads "adresa 5: odpovídá", with an empty
    // state "adresa 5".
    const QString name = tr("adresa %1").arg(address);
    str_tab->item(address / kGridColumns, address % kGridColumns)
        ->setData(Qt::AccessibleTextRole, state.isEmpty() ? name : QStringLiteral("%1: %2").arg(name, state));
}

void PortDialog::tl_prerusitClick() {
    // Whether a search runs and where it stands are read before Stop and the reset below:
    // afterwards both are gone. Without a running search the label keeps its text.
    const bool searching = Searching();
    // The answer to the probe under way is not known.
    const int stoppedAt = probed_;
    if (probed_ >= 0) SayCell(probed_, QString());
    probed_ = -1;
    search_->Stop();
    SetIdle(true);
    if (searching) ShowSearchState(true, stoppedAt);
}
