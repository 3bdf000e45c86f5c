/*
 * Shows journal records as rows of a dialog, filtered by page or by field, and offers the old
 * value of the chosen one for putting back. SetRecords keeps the records in reverse order,
 * rebuilds the filter's entries and calls Fill, which makes the rows and notes in shown_ which
 * record each row stands for. Row numbers therefore lead to a record only through shown_, and the
 * tree must not reorder its rows. Putting back just emits putBack with the record; nothing is sent
 * from here.
 */
#include "ChangeHistory.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "FieldValues.h"
#include "RegulatorImage.h"
#include "ScreenFit.h"
#include "SettingsFields.h"

namespace {
// The last of the eight columns; Fill measures the ones before it, so it has to stay behind them.
constexpr int kPortColumn = 7;

// The record's page and label as the window shows them, its old and new value with its unit.
struct RecordView {
    QString page;
    QString label;
    QString oldValue;
    QString newValue;
};

// A record whose field cannot be found is still shown, with its table number, raw name and plain
// numbers. For a known field the number goes as text through SetField into a scratch image, so
// that ShowField can format it from there; a null old value becomes "?".
RecordView View(const JournalRecord& r) {
    const FieldDesc* field = FindField(static_cast<unsigned>(r.table), r.field);
    if (!field)
        return {QCoreApplication::translate("ChangeHistory", "tabulka %1").arg(r.table), r.field,
                ChangeJournal::ValueText(r.oldValue), ChangeJournal::ValueText(r.newValue)};
    const auto shown = [&](const QJsonValue& value) {
        if (!value.isDouble()) return QStringLiteral("?");
        RegulatorImage image{};
        SetField(image, *field, ChangeJournal::ValueText(value));
        return ShowField(r.table, *field, image).value;
    };
    const ShownField at = ShowField(r.table, *field, RegulatorImage{});
    return {at.page, at.label, shown(r.oldValue), shown(r.newValue)};
}
}  // namespace

ChangeHistory::ChangeHistory(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ChangeHistory"));
    setWindowTitle(tr("Historie změn"));
    auto* layout = new QVBoxLayout(this);
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(tr("Zobrazit:"), this);
    cb_zobrazit = new QComboBox(this);
    cb_zobrazit->setObjectName(QStringLiteral("cb_zobrazit"));
    filterLabel->setBuddy(cb_zobrazit);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(cb_zobrazit, 1);
    layout->addLayout(filterRow);

    str_zmeny = new QTreeWidget(this);
    str_zmeny->setObjectName(QStringLiteral("str_zmeny"));
    str_zmeny->setAccessibleName(tr("Zapsané změny"));
    str_zmeny->setRootIsDecorated(false);
    str_zmeny->setUniformRowHeights(true);
    str_zmeny->setHeaderLabels({tr("Čas"), tr("Karta"), tr("Položka"), tr("Původně"), tr("Zapsáno"),
                                tr("Ověřeno"), tr("Odkud"), tr("Port a adresa")});
    // Every column as wide as its texts; the port, a device path as long as it may be, takes
    // what is left and gives way in its middle, whole in its tooltip.
    str_zmeny->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    str_zmeny->header()->setSectionResizeMode(kPortColumn, QHeaderView::Stretch);
    str_zmeny->header()->setStretchLastSection(true);
    str_zmeny->setTextElideMode(Qt::ElideMiddle);
    layout->addWidget(str_zmeny, 1);
    lb_info = new QLabel(this);
    lb_info->setObjectName(QStringLiteral("lb_info"));
    lb_info->setWordWrap(true);
    layout->addWidget(lb_info);

    auto* buttons = new QDialogButtonBox(this);
    tl_vratit = buttons->addButton(tr("&Vrátit původní hodnotu"), QDialogButtonBox::ActionRole);
    tl_vratit->setObjectName(QStringLiteral("tl_vratit"));
    tl_vratit->setToolTip(tr("Vloží původní hodnotu na kartu; do regulátoru ji odešle až „Zápis“"));
    tl_vratit->setEnabled(false);
    QPushButton* close = buttons->addButton(tr("&Zavřít"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("tl_close"));
    layout->addWidget(buttons);
    resize(900, 420);

    connect(cb_zobrazit, &QComboBox::currentIndexChanged, this, [this] { Fill(); });
    connect(str_zmeny, &QTreeWidget::currentItemChanged, this, [this] {
        const int row = str_zmeny->indexOfTopLevelItem(str_zmeny->currentItem());
        // The row test comes first because no current item gives -1, which must not index shown_.
        // A record without a numeric old value has nothing to put back, and table 15 is left out
        // whatever its value.
        const bool usable =
            row >= 0 && records_[shown_[row]].oldValue.isDouble() && records_[shown_[row]].table != 15;
        tl_vratit->setEnabled(usable);
    });
    connect(tl_vratit, &QPushButton::clicked, this, [this] { tl_vratitClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ChangeHistory::SetRecords(const QList<JournalRecord>& records, int skipped) {
    records_ = records;
    std::reverse(records_.begin(), records_.end());
    // The choice is kept as text because its index may shift in the new list; the first entry,
    // which means no filter, is kept as an empty string.
    const QString chosen = cb_zobrazit->currentIndex() > 0 ? cb_zobrazit->currentText() : QString();
    QStringList pages;
    QStringList fields;
    for (const JournalRecord& r : records_) {
        const RecordView view = View(r);
        if (!pages.contains(view.page)) pages << view.page;
        const QString field = view.page + QStringLiteral(" – ") + view.label;
        if (!fields.contains(field)) fields << field;
    }
    std::sort(pages.begin(), pages.end());
    std::sort(fields.begin(), fields.end());
    {
        // Without the blocker, clearing and refilling the box would run Fill on a half-built list;
        // the one call at the end replaces these.
        const QSignalBlocker blocker(cb_zobrazit);
        cb_zobrazit->clear();
        cb_zobrazit->addItem(tr("všechny změny"));
        cb_zobrazit->addItems(pages);
        cb_zobrazit->addItems(fields);
        // A choice that no longer occurs gives -1 from findText, which becomes 0, the entry for no
        // filter.
        cb_zobrazit->setCurrentIndex(std::max(0, cb_zobrazit->findText(chosen)));
    }
    lb_info->setText(records_.isEmpty() ? tr("Do regulátorů dosud nebylo nic zapsáno.")
                     : skipped > 0 ? tr("%n poškozených řádků historie vynecháno.", nullptr, skipped)
                                   : QString());
    Fill();
}

// The text must match an entry, a page or "page – label", so SetRecords has to come first. An
// unknown text gives index -1, which Fill treats as no filter.
void ChangeHistory::SetFilter(const QString& filter) {
    cb_zobrazit->setCurrentIndex(filter.isEmpty() ? 0 : cb_zobrazit->findText(filter));
}

void ChangeHistory::Fill() {
    const QString filter = cb_zobrazit->currentIndex() > 0 ? cb_zobrazit->currentText() : QString();
    str_zmeny->clear();
    shown_.clear();
    const QLocale locale;
    for (int i = 0; i < records_.size(); ++i) {
        const JournalRecord& r = records_[i];
        const RecordView view = View(r);
        // The joined text has to be built just as in SetRecords, or choosing a field would show no
        // rows.
        if (!filter.isEmpty() && filter != view.page &&
            filter != view.page + QStringLiteral(" – ") + view.label)
            continue;
        // Grows in step with the rows: if records 0 and 3 pass the filter, shown_ is {0, 3} and
        // row 1 means records_[3].
        shown_ << i;
        auto* item = new QTreeWidgetItem(str_zmeny);
        item->setText(0, locale.toString(r.time.toLocalTime(), QLocale::ShortFormat));
        item->setText(1, view.page);
        item->setText(2, view.label);
        item->setText(3, view.oldValue);
        item->setText(4, view.newValue);
        item->setText(5, r.verified ? tr("ano") : tr("NE"));
        item->setText(
            6, r.who.isEmpty() ? r.source : r.source + QStringLiteral(" (") + r.who + QLatin1Char(')'));
        item->setText(kPortColumn, tr("%1, adresa %2").arg(r.port).arg(r.address));
        item->setToolTip(kPortColumn, item->text(kPortColumn));
    }
    // As wide as the columns but the port's ask, within the screen.
    int wanted = 0;
    for (int column = 0; column < kPortColumn; ++column) {
        int widest = str_zmeny->header()->sectionSizeHint(column);
        for (int row = 0; row < str_zmeny->topLevelItemCount(); ++row)
            widest =
                std::max(widest, str_zmeny->sizeHintForIndex(str_zmeny->model()->index(row, column)).width());
        wanted += widest;
    }
    // The port column is given room for 30 average characters, so at 7 pixels each it adds 210.
    wanted += fontMetrics().averageCharWidth() * 30 + str_zmeny->frameWidth() * 2 +
              str_zmeny->verticalScrollBar()->sizeHint().width() + layout()->contentsMargins().left() +
              layout()->contentsMargins().right();
    // The dialog widens here but does not shrink: at width 900 a wanted 1000 resizes it, a wanted
    // 700 does not.
    if (wanted > width()) {
        resize(wanted, height());
        KeepOnScreen(this);
    }
}

QList<JournalRecord> ChangeHistory::Shown() const {
    QList<JournalRecord> shown;
    for (int i : shown_) shown << records_[i];
    return shown;
}

// Making another row current fires the handler that sets the button. A row out of range has no
// item, which leaves nothing current.
void ChangeHistory::Choose(int row) { str_zmeny->setCurrentItem(str_zmeny->topLevelItem(row)); }

void ChangeHistory::tl_vratitClick() {
    const int row = str_zmeny->indexOfTopLevelItem(str_zmeny->currentItem());
    if (row < 0) return;
    emit putBack(records_[shown_[row]]);
}
