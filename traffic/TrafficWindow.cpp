#include "TrafficWindow.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

#include "BusThread.h"
#include "Dialogs.h"

namespace {

const QString kCaption = QStringLiteral("Provoz na lince");

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    return button;
}

}  // namespace

TrafficWindow::TrafficWindow(BusThread& bus, Dialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("TrafficWindow"));
    setWindowTitle(kCaption);
    setModal(false);

    ed_provoz = new QPlainTextEdit(this);
    ed_provoz->setObjectName(QStringLiteral("ed_provoz"));
    ed_provoz->setReadOnly(true);
    ed_provoz->setLineWrapMode(QPlainTextEdit::NoWrap);
    ed_provoz->setMaximumBlockCount(kMaxLines);
    ed_provoz->setUndoRedoEnabled(false);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    ed_provoz->setFont(fixed);

    tab_statistika = new QTableWidget(0, LinkStatistics::ColumnNames().size(), this);
    tab_statistika->setObjectName(QStringLiteral("tab_statistika"));
    tab_statistika->setHorizontalHeaderLabels(LinkStatistics::ColumnNames());
    tab_statistika->verticalHeader()->hide();
    tab_statistika->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tab_statistika->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    tl_pauza = MakeButton(this, "tl_pauza", QStringLiteral("Pozastavit"), QStringLiteral("Zadrží nové řádky, dokud nebude pokračováno"));
    tl_smazat = MakeButton(this, "tl_smazat", QStringLiteral("Smazat"), QStringLiteral("Smaže zobrazené řádky"));
    tl_ulozit = MakeButton(this, "tl_ulozit", QStringLiteral("Uložit..."), QStringLiteral("Uloží zobrazené řádky do textového souboru"));
    tl_nulovat = MakeButton(this, "tl_nulovat", QStringLiteral("Vynulovat statistiku"), QStringLiteral("Začne počítat znovu od nuly"));
    tl_zavrit = MakeButton(this, "tl_zavrit", QStringLiteral("Zavřít"), QString());
    cb_filtr = new QComboBox(this);
    cb_filtr->setObjectName(QStringLiteral("cb_filtr"));
    cb_filtr->addItems({QStringLiteral("všechny řádky"), QStringLiteral("jen chyby")});
    auto* lb_filtr = new QLabel(QStringLiteral("Zobrazit:"), this);
    lb_filtr->setObjectName(QStringLiteral("lb_filtr"));
    lb_filtr->setBuddy(cb_filtr);

    auto* tools = new QHBoxLayout;
    tools->addWidget(tl_pauza);
    tools->addWidget(tl_smazat);
    tools->addSpacing(12);
    tools->addWidget(lb_filtr);
    tools->addWidget(cb_filtr);
    tools->addStretch(1);
    tools->addWidget(tl_ulozit);

    auto* statsTools = new QHBoxLayout;
    auto* lb_statistika = new QLabel(QStringLiteral("Statistika přenosů"), this);
    lb_statistika->setObjectName(QStringLiteral("lb_statistika"));
    statsTools->addWidget(lb_statistika);
    statsTools->addStretch(1);
    statsTools->addWidget(tl_nulovat);
    statsTools->addWidget(tl_zavrit);

    auto* statsBox = new QWidget(this);
    auto* statsLayout = new QVBoxLayout(statsBox);
    statsLayout->setContentsMargins(0, 0, 0, 0);
    statsLayout->addLayout(statsTools);
    statsLayout->addWidget(tab_statistika);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(ed_provoz);
    splitter->addWidget(statsBox);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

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
    ShowStatistics();
}

bool TrafficWindow::ErrorsOnly() const { return cb_filtr->currentIndex() == 1; }

void TrafficWindow::Add(const QList<TrafficEntry>& lines) {
    for (const TrafficEntry& entry : lines) statistics_.Add(entry);
    ShowStatistics();
    QList<Kept> kept;
    kept.reserve(lines.size());
    for (const TrafficEntry& entry : lines) kept.append({entry.text, entry.IsError()});
    if (paused_) {
        held_ += kept;
        if (held_.size() > kMaxLines) held_.remove(0, held_.size() - kMaxLines);
        return;
    }
    Show(kept);
}

// Into the ring and onto the view; the view follows the end unless the user scrolled up.
void TrafficWindow::Show(const QList<Kept>& lines) {
    QScrollBar* bar = ed_provoz->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    const int keptValue = bar->value();
    for (const Kept& line : lines) {
        lines_.push_back(line);
        if (lines_.size() > static_cast<std::size_t>(kMaxLines)) lines_.pop_front();
        if (!ErrorsOnly() || line.error) ed_provoz->appendPlainText(line.text);
    }
    if (atEnd) bar->setValue(bar->maximum());
    else bar->setValue(keptValue);
}

void TrafficWindow::Rebuild() {
    QStringList texts;
    for (const Kept& line : lines_)
        if (!ErrorsOnly() || line.error) texts.append(line.text);
    ed_provoz->setPlainText(texts.join(QLatin1Char('\n')));
    ed_provoz->verticalScrollBar()->setValue(ed_provoz->verticalScrollBar()->maximum());
}

void TrafficWindow::tl_pauzaClick() {
    paused_ = !paused_;
    tl_pauza->setText(paused_ ? QStringLiteral("Pokračovat") : QStringLiteral("Pozastavit"));
    if (!paused_) {
        const QList<Kept> held = std::move(held_);
        held_.clear();
        Show(held);
    }
}

void TrafficWindow::tl_smazatClick() {
    lines_.clear();
    held_.clear();
    ed_provoz->clear();
}

void TrafficWindow::cb_filtrChange() { Rebuild(); }

void TrafficWindow::tl_ulozitClick() {
    QString name = fileName_;
    if (!dialogs_.SaveFileName(name)) return;
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        dialogs_.MessageBox(QStringLiteral("Soubor %1 nelze uložit: %2").arg(name, file.errorString()), kCaption,
                            MsgIcon::Error);
        return;
    }
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    for (const QString& line : ShownLines()) out << line << '\n';
    out.flush();
    if (file.error() != QFileDevice::NoError || !file.flush()) {
        dialogs_.MessageBox(QStringLiteral("Soubor %1 nelze uložit: %2").arg(name, file.errorString()), kCaption,
                            MsgIcon::Error);
        return;
    }
    fileName_ = name;
}

void TrafficWindow::tl_nulovatClick() {
    statistics_.Reset();
    ShowStatistics();
}

QStringList TrafficWindow::ShownLines() const {
    const QString text = ed_provoz->toPlainText();
    if (text.isEmpty()) return {};
    return text.split(QLatin1Char('\n'));
}

void TrafficWindow::ShowStatistics() {
    const QList<QStringList> rows = statistics_.Rows();
    tab_statistika->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            QTableWidgetItem* item = tab_statistika->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
                tab_statistika->setItem(r, c, item);
            }
            if (item->text() != rows[r][c]) item->setText(rows[r][c]);
        }
    }
}
