#include "TrafficWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "BusThread.h"
#include "Dialogs.h"
#include "ScreenFit.h"
#include "TrafficDecoder.h"
#include "TrafficLineDelegate.h"
#include "WrittenFile.h"

namespace {

// A function, not a constant: the translator is installed in main(), after static initialisation.
QString Caption() { return QCoreApplication::translate("TrafficWindow", "Provoz na lince"); }

// The parent owns the button. The name is read as Latin-1, so keep it to plain ASCII; an empty
// hint means no tooltip.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    return button;
}

}  // namespace

TrafficWindow::TrafficWindow(BusThread& bus, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("TrafficWindow"));
    setWindowTitle(Caption());
    setModal(false);

    lines_ = new TrafficLines(kMaxLines, this);
    // A table of one column: its rows share one height, so a hundred thousand of them cost no
    // more to lay out than a screenful.
    str_provoz = new QTableView(this);
    str_provoz->setObjectName(QStringLiteral("str_provoz"));
    str_provoz->setModel(lines_);
    str_provoz->setItemDelegate(new TrafficLineDelegate(str_provoz));
    str_provoz->horizontalHeader()->hide();
    str_provoz->verticalHeader()->hide();
    str_provoz->setShowGrid(false);
    str_provoz->setWordWrap(false);
    str_provoz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    str_provoz->setSelectionBehavior(QAbstractItemView::SelectRows);
    str_provoz->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    str_provoz->setFont(fixed);
    str_provoz->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    str_provoz->verticalHeader()->setDefaultSectionSize(QFontMetrics(fixed).height() + 2);
    // Wide enough for the longest telegram's line; the view scrolls sideways beyond it.
    str_provoz->horizontalHeader()->setDefaultSectionSize(
        QFontMetrics(fixed).horizontalAdvance(QLatin1Char('0')) * 240);

    str_statistika = new QTableWidget(0, LinkStatistics::ShownColumnNames().size(), this);
    str_statistika->setObjectName(QStringLiteral("str_statistika"));
    // Headings on two lines, so that every column is in view on a narrow or scaled screen.
    QStringList headings = LinkStatistics::ShownColumnNames();
    for (QString& heading : headings) {
        const qsizetype space = heading.indexOf(QLatin1Char(' '));
        if (space > 0) heading[space] = QLatin1Char('\n');
    }
    str_statistika->setHorizontalHeaderLabels(headings);
    str_statistika->verticalHeader()->hide();
    str_statistika->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The counts as wide as their headings (or seven digits), fixed, so that a new count repaints
    // its cell alone; the kinds' column taking the rest of the pane's width and never less than
    // its longest name.
    QHeaderView* header = str_statistika->horizontalHeader();
    const QFontMetrics metrics(str_statistika->font());
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    const int digits = metrics.horizontalAdvance(QStringLiteral("9999999")) +
                       2 * metrics.horizontalAdvance(QLatin1Char('M'));
    for (int c = 1; c < headings.size(); ++c)
        header->resizeSection(c, std::max(header->sectionSizeHint(c), digits));
    int kinds = header->sectionSizeHint(0);
    for (int k = 0; k < kTransactionKinds; ++k)
        kinds = std::max(kinds, metrics.horizontalAdvance(LinkStatistics::ShownKindName(TransactionKind(k))) +
                                    2 * metrics.horizontalAdvance(QLatin1Char('M')));
    int counts = 0;
    for (int c = 1; c < headings.size(); ++c) counts += header->sectionSize(c);
    str_statistika->setMinimumWidth(kinds + counts + 2 * str_statistika->frameWidth());
    str_statistika->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    tl_pauza =
        MakeButton(this, "tl_pauza", tr("&Pozastavit"), tr("Zadrží nové řádky, dokud nebude pokračováno"));
    tl_smazat = MakeButton(this, "tl_smazat", tr("S&mazat"), tr("Smaže zobrazené řádky"));
    tl_ulozit =
        MakeButton(this, "tl_ulozit", tr("&Uložit..."), tr("Uloží zobrazené řádky do textového souboru"));
    tl_ulozit->setShortcut(QKeySequence::Save);
    tl_nulovat =
        MakeButton(this, "tl_nulovat", tr("&Vynulovat statistiku"), tr("Začne počítat znovu od nuly"));
    tl_zavrit = MakeButton(this, "tl_zavrit", tr("&Zavřít"), QString());
    cb_filtr = new QComboBox(this);
    cb_filtr->setObjectName(QStringLiteral("cb_filtr"));
    cb_filtr->addItems({tr("všechny řádky"), tr("jen chyby")});
    auto* lb_filtr = new QLabel(tr("Zobrazit:"), this);
    lb_filtr->setObjectName(QStringLiteral("lb_filtr"));
    lb_filtr->setBuddy(cb_filtr);
    cb_filtr->setAccessibleName(tr("Zobrazit"));
    str_provoz->setAccessibleName(tr("Provoz na lince"));
    str_statistika->setAccessibleName(tr("Statistika přenosů"));

    auto* tools = new QHBoxLayout;
    tools->addWidget(tl_pauza);
    tools->addWidget(tl_smazat);
    tools->addSpacing(12);
    tools->addWidget(lb_filtr);
    tools->addWidget(cb_filtr);
    tools->addStretch(1);
    tools->addWidget(tl_ulozit);

    auto* statsTools = new QHBoxLayout;
    auto* lb_statistika = new QLabel(tr("Statistika přenosů"), this);
    lb_statistika->setObjectName(QStringLiteral("lb_statistika"));
    statsTools->addWidget(lb_statistika);
    statsTools->addStretch(1);
    statsTools->addWidget(tl_nulovat);
    statsTools->addWidget(tl_zavrit);

    auto* statsBox = new QWidget(this);
    auto* statsLayout = new QVBoxLayout(statsBox);
    statsLayout->setContentsMargins(0, 0, 0, 0);
    statsLayout->addLayout(statsTools);
    statsLayout->addWidget(str_statistika);

    // The pane can be enlarged, never squeezed below a row for every kind of transaction.
    str_statistika->setMinimumHeight(str_statistika->horizontalHeader()->sizeHint().height() +
                                     kTransactionKinds *
                                         str_statistika->verticalHeader()->defaultSectionSize() +
                                     2 * str_statistika->frameWidth());
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splitter_statistika"));
    splitter->addWidget(str_provoz);
    splitter->addWidget(statsBox);
    splitter->setCollapsible(1, false);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(splitter);
    resize(1000, 600);

    connect(tl_pauza, &QPushButton::clicked, this, &TrafficWindow::tl_pauzaClick);
    connect(tl_smazat, &QPushButton::clicked, this, &TrafficWindow::tl_smazatClick);
    connect(cb_filtr, &QComboBox::currentIndexChanged, this, &TrafficWindow::cb_filtrChange);
    connect(tl_ulozit, &QPushButton::clicked, this, &TrafficWindow::tl_ulozitClick);
    connect(tl_nulovat, &QPushButton::clicked, this, &TrafficWindow::tl_nulovatClick);
    connect(tl_zavrit, &QPushButton::clicked, this, &QDialog::accept);
    connect(&bus, &BusThread::traffic, this, &TrafficWindow::Add);
    flush_.setSingleShot(true);
    flush_.setInterval(kShowIntervalMs);
    connect(&flush_, &QTimer::timeout, this, &TrafficWindow::Flush);
    ShowStatistics();
}

bool TrafficWindow::ErrorsOnly() const { return cb_filtr->currentIndex() == 1; }

void TrafficWindow::Add(const QList<TrafficEntry>& lines) {
    for (const TrafficEntry& entry : lines) statistics_.Add(entry);
    if (paused_) {
        held_ += lines;
        if (held_.size() > kMaxLines) held_.remove(0, held_.size() - kMaxLines);
    } else {
        Show(lines);
    }
    if (!flush_.isActive()) flush_.start();
}

// The lines wait for the next showing: painting the view costs more than the lines, so it is
// done a few times a second however many transactions come.
void TrafficWindow::Show(const QList<TrafficEntry>& lines) {
    pending_ += lines;
    if (pending_.size() > kMaxLines) pending_.remove(0, pending_.size() - kMaxLines);
}

// Into the ring and onto the view; the view follows the end unless the user scrolled up, and
// then keeps the lines in view where they are while older ones go out at the front.
void TrafficWindow::Flush() {
    flush_.stop();
    // A window out of sight shows nothing: its statistics and lines are brought up to date when it
    // is shown again.
    if (isVisible()) ShowStatistics();
    if (pending_.isEmpty()) return;
    QScrollBar* bar = str_provoz->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    const int keptValue = bar->value();
    const int dropped = lines_->Append(std::exchange(pending_, {}));
    if (atEnd || endDue_) {
        // Out of sight, following the end would lay the rows out for nobody: it waits for the showing.
        endDue_ = !isVisible();
        if (!endDue_) str_provoz->scrollToBottom();
    } else {
        bar->setValue(std::max(0, keptValue - dropped));
    }
}

void TrafficWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        OpenOnScreen(this, !shownBefore_);
        shownBefore_ = true;
    }
    QDialog::showEvent(event);
    Flush();
    // Once the window is laid out, the view's height known.
    QTimer::singleShot(0, this, [this] {
        if (std::exchange(endDue_, false)) str_provoz->scrollToBottom();
    });
}

void TrafficWindow::tl_pauzaClick() {
    Flush();  // what came before the pause is shown
    paused_ = !paused_;
    tl_pauza->setText(paused_ ? tr("&Pokračovat") : tr("&Pozastavit"));
    if (!paused_) {
        const QList<TrafficEntry> held = std::move(held_);
        held_.clear();
        Show(held);
    }
}

// All three stores are emptied; lines left in pending_ or held_ would come back at the next Flush
// or on resuming. The statistics and the pause stay as they are.
void TrafficWindow::tl_smazatClick() {
    lines_->Clear();
    pending_.clear();
    held_.clear();
}

void TrafficWindow::cb_filtrChange() {
    Flush();
    lines_->SetErrorsOnly(ErrorsOnly());
    str_provoz->scrollToBottom();
}

// Written whole or not at all: a full disk leaves an earlier file as it was.
void TrafficWindow::tl_ulozitClick() {
    QString name = fileName_;
    if (!dialogs_.SaveExportFile(name, tr("Textový soubor [*.txt] (*.txt)"))) return;
    QByteArray text;
    for (const QString& line : SavedLines()) text += line.toUtf8() + '\n';
    WrittenFile file(name);
    // commit() alone does not report a failing final flush.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush() ||
        file.error() != QFileDevice::NoError || !file.commit()) {
        dialogs_.MessageBox(tr("Soubor %1 nelze uložit: %2").arg(name, file.errorString()), Caption(),
                            MsgIcon::Error);
        return;
    }
    fileName_ = name;
}

void TrafficWindow::tl_nulovatClick() {
    statistics_.Reset();
    ShowStatistics();
}

// Not const, since it brings the view up to date first.
QStringList TrafficWindow::ShownLines() {
    Flush();
    return lines_->Shown();
}

QStringList TrafficWindow::SavedLines() {
    Flush();
    return lines_->Saved();
}

// Held lines are not counted. The limit foresees the next Flush: 99990 in the ring and 50 pending
// make 100000, as 40 will be pushed out.
int TrafficWindow::KeptLines() const {
    return std::min(kMaxLines, lines_->Kept() + static_cast<int>(pending_.size()));
}

void TrafficWindow::ShowStatistics() {
    const QList<QStringList> rows = statistics_.ShownRows();
    str_statistika->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            QTableWidgetItem* item = str_statistika->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                              : Qt::AlignRight | Qt::AlignVCenter);
                str_statistika->setItem(r, c, item);
            }
            if (item->text() != rows[r][c]) item->setText(rows[r][c]);
        }
    }
}
