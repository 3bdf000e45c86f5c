/*
 * Builds the parameter pages from the catalogue's rows and carries values between their controls,
 * the image and the bus. A read copies the tables that arrived into both image_ and held_, and
 * FillControls shows image_. A write checks the boxes, collects them into image_, asks about
 * values out of range and sends a copy; Written then takes what was read back into held_. entered_
 * holds the controls the user set: with held_ it decides which tables may be written, and with
 * baseline_, the texts for held_, which controls are marked as changed.
 */
#include "ParameterPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdint>
#include <cstring>
#include <span>

#include "BusThread.h"
#include "Dialogs.h"
#include "FieldValues.h"
#include "FormFit.h"
#include "Icons.h"
#include "Link.h"
#include "NumberEntry.h"
#include "NumberFormat.h"
#include "Progress.h"
#include "RangeQuestion.h"
#include "WholeList.h"
#include "WindowJob.h"
#include "WriteRecorder.h"
#include "WriteSummary.h"

namespace {

// Translated where it is shown: the translators are installed after static initialisation.
constexpr const char* kCaption = QT_TRANSLATE_NOOP("ParameterPages", "Komunikace");

// Editable, as the regulator's old tools were: typed text that names no item selects nothing.
QComboBox* MakeCombo(QWidget* parent, const char* name, std::span<const char* const> items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    // An item's position is the stored value, so text confirmed with Enter must not be added to
    // the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : items) box->addItem(SettingText(item));
    return box;
}

// The item whose text the box holds, -1 when the text names none.
int ComboIndex(const QComboBox* box) {
    return box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void SelectItem(QComboBox* box, int index) {
    if (index >= 0 && index < box->count()) {
        box->setCurrentIndex(index);
    } else {
        box->setCurrentIndex(-1);
        box->clearEditText();
    }
}

// The whole number a field holds, a byte read as signed.
int WholeOf(const RegulatorImage& image, const FieldDesc& field) {
    // The sign makes "no choice" survive a round trip: -1 is stored in a byte as 0xFF, read here
    // as -1, and SelectItem shows an empty box.
    return field.type == FieldType::Int16 ? RawField<std::int16_t>(image, field)
                                          : static_cast<std::int8_t>(RawField<std::uint8_t>(image, field));
}

// A whole number into the field, a byte its low eight bits.
void PutWhole(RegulatorImage& image, const FieldDesc& field, int value) {
    switch (field.type) {
        case FieldType::Byte:
            PutRawField(image, field, static_cast<std::uint8_t>(value));
            break;
        case FieldType::Int16:
            PutRawField(image, field, static_cast<std::int16_t>(value));
            break;
        case FieldType::Float:
            PutRawField(image, field, static_cast<float>(value));
            break;
    }
}

// The text a field shows before anything is read, a number in the program's language.
QString StartingText(const SettingRow& row) {
    // A comma in the catalogue's text is the decimal separator: "57,5" shows as "57.5" where the
    // locale has a point.
    return QString::fromUtf8(row.initial).replace(QLatin1Char(','), QLocale().decimalPoint());
}

// A field's value as a number, for its range.
double ValueOf(const RegulatorImage& image, const FieldDesc& field) {
    return field.type == FieldType::Float ? RawField<float>(image, field) : WholeOf(image, field);
}

NumberEntry::Kind EntryKind(const SettingRow& row, const FieldDesc& field) {
    // Asked before the field's type, which would let the address pass as a plain byte, -128 to
    // 255.
    if (row.kind == SettingKind::Address) return NumberEntry::Kind::Address;
    switch (field.type) {
        case FieldType::Float:
            return NumberEntry::Kind::Float;
        case FieldType::Int16:
            return NumberEntry::Kind::Short;
        case FieldType::Byte:
            break;
    }
    return NumberEntry::Kind::Byte;
}

// A page whose fields stand under their labels, labels never cut, the page growing instead; or
// beside them.
class FieldPage {
public:
    FieldPage(QWidget* parent, const SettingsPage& desc) : page_(new QWidget(parent)) {
        page_->setObjectName(QLatin1String(desc.name));
        if (desc.beside) {
            form_ = new QFormLayout(page_);
            form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
            form_->setRowWrapPolicy(QFormLayout::WrapLongRows);
        } else {
            column_ = new QVBoxLayout(page_);
            column_->setSpacing(2);
            column_->addStretch(1);  // fields gather at the top
        }
    }

    [[nodiscard]] QWidget* page() const { return page_; }

    // beside: a button that belongs to the control, right of it.
    void Add(const QByteArray& labelName, const QString& text, QWidget* control, QWidget* beside = nullptr) {
        QLabel* label = MakeLabel(page_, labelName.constData(), text);
        label->setBuddy(control);
        auto* row = new QHBoxLayout;
        row->addWidget(control);
        if (beside) row->addWidget(beside);
        if (form_) {
            form_->addRow(label, row);
        } else {
            // count() - 1 is the place of the stretch, which stays last. On an empty page that is
            // 0: label 0, row 1, gap 2, and the stretch moves to 3, where the next field goes in.
            const int at = column_->count() - 1;
            column_->insertWidget(at, label);
            column_->insertLayout(at + 1, row);
            column_->insertSpacing(at + 2, 6);
        }
        // What a screen reader says, and what a refused entry's message names.
        control->setAccessibleName(text);
    }
    // A control without a label of its own, across the page.
    void AddWhole(QWidget* control) {
        if (form_)
            form_->addRow(control);
        else
            column_->insertWidget(column_->count() - 1, control);
    }

private:
    QWidget* page_;
    QFormLayout* form_ = nullptr;
    QVBoxLayout* column_ = nullptr;
};

// The password box masks its digits; the eye beside it shows them while it is pressed in.
QToolButton* MakeRevealButton(QWidget* parent, QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    auto* eye = new QToolButton(parent);
    eye->setObjectName(QStringLiteral("tl_zobrazit_heslo"));
    eye->setCheckable(true);
    eye->setIcon(MenuIcon(QStringLiteral("view-reveal-symbolic"), QStringLiteral(":/icons/heslo.svg")));
    eye->setToolTip(QCoreApplication::translate("ParameterPages", "Zobrazit heslo"));
    eye->setAccessibleName(eye->toolTip());
    QObject::connect(eye, &QToolButton::toggled, edit, [edit](bool shown) {
        edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    return eye;
}

}  // namespace

ParameterPages::ParameterPages(RegulatorImage& image, HeldValues& held, WindowJob& job, Dialogs& dialogs,
                               NumberEntry& entry, QProgressBar& bar, WriteRecorder& recorder,
                               const Catalog& catalog, QWidget* parent)
    : QWidget(parent),
      catalog_(catalog),
      image_(image),
      held_(held),
      recorder_(recorder),
      job_(job),
      dialogs_(dialogs),
      entry_(entry),
      bar_(bar) {
    setObjectName(QStringLiteral("ParameterPages"));
    BuildPages();
    // Only the user's own edits count as entered: a fill or a revert does not.
    for (const Control& c : controls_) {
        if (auto* edit = qobject_cast<QLineEdit*>(c.widget)) {
            // setText emits textChanged but not textEdited, so a filled box is compared again
            // without counting as entered.
            connect(edit, &QLineEdit::textEdited, this, [this, edit] { entered_.insert(edit); });
            connect(edit, &QLineEdit::textChanged, this, [this, edit] { MarkControl(edit); });
        } else if (auto* box = qobject_cast<QComboBox*>(c.widget)) {
            // activated comes also when the user picks the item already shown. The text does not
            // change then, so the mark has to be renewed here.
            connect(box, &QComboBox::activated, this, [this, box] {
                entered_.insert(box);
                MarkControl(box);
            });
            connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box] { entered_.insert(box); });
            connect(box, &QComboBox::currentTextChanged, this, [this, box] { MarkControl(box); });
        }
    }
}

// Lays out one page for each entry of the catalogue, in its order, so a row of lst_karty and an
// index of tab_karty mean the same page. The catalogue has to hold a clock row, a Secret row and a
// choice named cb_type1: check_time, tl_zobrazit_heslo and cb_type1 come from them and are used
// later as given.
void ParameterPages::BuildPages() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // Every page's name in sight at once, in a list beside the page shown; a page taller or wider
    // than the room left scrolls, the list and the buttons stay.
    lst_karty = new WholeList(this);
    lst_karty->setObjectName(QStringLiteral("lst_karty"));
    lst_karty->setAccessibleName(tr("Karty parametrů"));
    tab_karty = new QStackedWidget;
    tab_karty->setObjectName(QStringLiteral("tab_karty"));
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pa_parametry"));
    scroll->setAccessibleName(tr("Parametry karty"));
    scroll->setWidgetResizable(true);
    scroll->setWidget(tab_karty);
    auto* sides = new QHBoxLayout;
    sides->addWidget(lst_karty);
    sides->addWidget(scroll, 1);
    outer->addLayout(sides, 1);

    for (const SettingsPage& desc : catalog_.pages) {
        FieldPage p(tab_karty, desc);
        bool clock = false;
        for (const SettingRow& row : catalog_.rows) {
            // A row belongs to the page whose caption it names, compared as text. Rows without a
            // control are passed over here; Collect writes the Fixed ones among them.
            if (!row.control || std::strcmp(row.page, desc.caption) != 0) continue;
            QWidget* control = nullptr;
            if (row.kind == SettingKind::Choice || row.kind == SettingKind::ChoiceFromOne) {
                control = MakeCombo(p.page(), row.control, row.choices);
            } else {
                auto* edit = new QLineEdit(StartingText(row), p.page());
                edit->setObjectName(QLatin1String(row.control));
                control = edit;
            }
            QToolButton* reveal = nullptr;
            if (row.kind == SettingKind::Secret) {
                reveal = MakeRevealButton(p.page(), static_cast<QLineEdit*>(control));
                tl_zobrazit_heslo = reveal;
            }
            // "ed_sp0" is labelled by "lb_sp0".
            p.Add("lb_" + QByteArray(row.control).mid(3), SettingText(row.label), control, reveal);
            // Keeps pointers into the catalogue's rows, so they must not move while the pages
            // live. The field found here is used later without another look, so a row with a
            // control must name a field of its table.
            controls_.append({control, row.table, &row, FindField(row.table, QLatin1String(row.field))});
            clock |= row.table == kClockTable;
        }
        if (clock) {
            check_time = new QCheckBox(tr("povolení zápisu nového č&asu"), p.page());
            check_time->setObjectName(QStringLiteral("check_time"));
            p.AddWhole(check_time);
            tl_cas_pocitace = new QPushButton(tr("Nastav&it čas počítače"), p.page());
            tl_cas_pocitace->setObjectName(QStringLiteral("tl_cas_pocitace"));
            tl_cas_pocitace->setToolTip(
                tr("Vyplní čas a datum podle hodin počítače; do regulátoru je pošle až Zápis"));
            tl_cas_pocitace->setAutoDefault(false);
            p.AddWhole(tl_cas_pocitace);
            connect(tl_cas_pocitace, &QPushButton::clicked, this, [this] { tl_cas_pocitaceClick(); });
        }
        tab_karty->addWidget(p.page());
        lst_karty->addItem(SettingText(desc.caption));
    }
    // Joined both ways, so a page changed from code, as after a refused entry, moves the list too.
    // It does not loop, since each signal comes only on a real change.
    connect(lst_karty, &QListWidget::currentRowChanged, tab_karty, &QStackedWidget::setCurrentIndex);
    connect(tab_karty, &QStackedWidget::currentChanged, lst_karty,
            qOverload<int>(&QListWidget::setCurrentRow));
    tab_karty->setCurrentIndex(6);
    lst_karty->setCurrentRow(6);

    auto* buttons = new QHBoxLayout;
    tl_cist = new QPushButton(tr("&Čtení"), this);
    tl_cist->setShortcut(Qt::Key_F5);
    tl_cist->setObjectName(QStringLiteral("tl_cist"));
    tl_cist->setToolTip(tr("Přečte parametry regulátoru a zobrazí je na kartách"));
    tl_cist->setAccessibleName(tr("Čtení parametrů"));
    tl_zapis = new QPushButton(tr("&Zápis"), this);
    tl_zapis->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    tl_zapis->setObjectName(QStringLiteral("tl_zapis"));
    tl_zapis->setToolTip(tr("Zapíše nastavené parametry do RAM regulátoru"));
    tl_zapis->setAccessibleName(tr("Zápis parametrů"));
    // In a dialog, Enter typed in a field can press an auto-default button; it must start neither
    // a read nor a write.
    for (QPushButton* b : {tl_cist, tl_zapis}) b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(tl_cist);
    buttons->addStretch(1);
    buttons->addWidget(tl_zapis);
    buttons->addStretch(1);
    outer->addLayout(buttons);

    job_.AddButton(tl_cist);
    job_.AddButton(tl_zapis);
    connect(tl_cist, &QPushButton::clicked, this, [this] { tl_cistClick(); });
    connect(tl_zapis, &QPushButton::clicked, this, [this] { tl_zapisClick(); });
    // Only the user's own changes: a fill from the image must not write back into it.
    cb_type1 = tab_karty->findChild<QComboBox*>(QStringLiteral("cb_type1"));
    connect(cb_type1, &QComboBox::activated, this, [this] { cb_type1Change(); });
    connect(cb_type1->lineEdit(), &QLineEdit::textEdited, this, [this] { cb_type1Change(); });
}

void ParameterPages::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Unchecking the eye runs its toggled handler, which masks the password before the pages are
    // seen again.
    tl_zobrazit_heslo->setChecked(false);
}

void ParameterPages::SetDefaultChoices() {
    for (const Control& c : controls_)
        if (auto* box = qobject_cast<QComboBox*>(c.widget))
            box->setCurrentIndex(box->findText(SettingText(c.row->initial)));
}

// Keeps Sensor1.Type in the image in step with the box at once, while other entries wait for
// Collect. Text that names no item gives -1, stored as 255.
void ParameterPages::cb_type1Change() {
    image_.Sensor1.Type = static_cast<std::uint8_t>(ComboIndex(cb_type1));
}

// Goes through the image, so the clock boxes show the numbers in the same form as after a read.
// Entered then makes the clock table count as set by the user, and the tick lets WrittenTables
// include it; neither alone would get an unread clock written.
void ParameterPages::tl_cas_pocitaceClick() {
    const QDateTime now = computerClock_();
    const QDate date = now.date();
    const QTime time = now.time();
    ClockData& clock = image_.Clock;
    clock.Hour = static_cast<std::uint8_t>(time.hour());
    clock.Minute = static_cast<std::uint8_t>(time.minute());
    clock.Second = static_cast<std::uint8_t>(time.second());
    clock.Day = static_cast<std::uint8_t>(date.day());
    clock.Month = static_cast<std::uint8_t>(date.month());
    clock.Year = static_cast<std::uint8_t>(date.year() % 100);
    clock.Weekday = static_cast<std::uint8_t>(date.dayOfWeek());  // 1 = Monday, as the regulator counts
    FillControls({kClockTable});
    Entered(QList<int>{kClockTable});
    check_time->setChecked(true);
}

// Keeps whatever tables arrived, even from a read that failed halfway, in both the image and
// held_. then runs after the pages are filled, whether or not the read was ok.
void ParameterPages::tl_cistClick(const std::function<void()>& then) {
    StartProgress(bar_);
    const QList<int> tables(catalog_.readOrder.begin(), catalog_.readOrder.end());
    job_.Read(tables, 10, [this, then](const TablesRead& r) {
        // Before the loop: with another device or address it forgets the tables known, which would
        // otherwise take the new ones too.
        held_.ReadAt(r.port.devicePath, job_.Bus().State().destAddress);
        for (int table : r.tables) {
            CopyTableGroup(static_cast<unsigned>(table), r.image, image_);
            held_.Take(table, r.image);
        }
        if (!r.ok) dialogs_.MessageBox(tr("Chyba při čtení dat z regulátoru"), tr(kCaption), MsgIcon::Error);
        EndProgress(bar_);
        // Whatever failed: the pages show the image, old values included, and nothing shown is
        // the user's any more.
        entered_.clear();
        FillControls();
        // Must follow the fill: it puts back the texts it finds in the controls, so it has to find
        // the new ones.
        UpdateMarks();
        if (then) then();
    });
}

void ParameterPages::FillControls() {
    QList<int> all;
    for (const Control& c : controls_)
        if (!all.contains(c.table)) all << c.table;
    FillControls(all);
}

void ParameterPages::FillControls(const QList<int>& tables) {
    for (const Control& c : controls_) {
        if (!tables.contains(c.table)) continue;
        const int whole = WholeOf(image_, *c.field);
        switch (c.row->kind) {
            case SettingKind::Choice:
                SelectItem(static_cast<QComboBox*>(c.widget), whole);
                break;
            case SettingKind::ChoiceFromOne:
                // Stored values start at 1: 1 selects item 0, while 0 gives -1 and an empty box.
                SelectItem(static_cast<QComboBox*>(c.widget), whole - 1);
                break;
            default:
                static_cast<QLineEdit*>(c.widget)->setText(
                    c.field->type == FieldType::Float ? FormatFixed(RawField<float>(image_, *c.field), 2)
                                                      : QString::number(whole));
                break;
        }
    }
}

QList<int> ParameterPages::WrittenTables() const {
    QList<int> tables = catalog_.PageTables();
    // Without the tick the clock is left out, since the time shown may be long past by now.
    if (!check_time->isChecked()) tables.removeAll(kClockTable);
    return tables;
}

int ParameterPages::PageOf(const QWidget* widget) const {
    for (int page = 0; page < tab_karty->count(); ++page)
        if (tab_karty->widget(page)->isAncestorOf(widget)) return page;
    return -1;
}

// Counts the refused boxes and brings the page of the first one to the front. The search here and
// CheckAll go through the same list in the same order, so the page shown is that of the box that
// gets the focus. Choices are not checked: text naming no item is stored as no choice.
int ParameterPages::CheckTables(const QList<int>& tables) {
    QList<std::pair<QLineEdit*, NumberEntry::Kind>> boxes;
    for (int table : tables) {
        for (const Control& c : controls_)
            if (c.table == table)
                if (auto* edit = qobject_cast<QLineEdit*>(c.widget))
                    boxes.append({edit, EntryKind(*c.row, *c.field)});
    }
    for (const auto& [edit, kind] : boxes) {
        if (NumberEntry::Accepts(edit->text(), kind)) continue;
        // The page first, so that the box can take the focus.
        tab_karty->setCurrentIndex(PageOf(edit));
        break;
    }
    return entry_.CheckAll(boxes);
}

// Nothing goes out unless every field to be written is a number, and nothing the regulator did
// not give and the user did not set: such tables are named and left out.
void ParameterPages::tl_zapisClick() {
    QList<int> tables;
    QList<int> notRead;
    for (int table : WrittenTables()) (TableKnown(table) ? tables : notRead) << table;
    if (tables.isEmpty()) {
        dialogs_.MessageBox(WriteSummaryText({}, {}, {}, notRead, catalog_), tr(kCaption), MsgIcon::Warning);
        return;
    }
    // Checked before Collect, so that a refused entry leaves image_ as it was and gets one
    // message, not one for each box.
    if (CheckTables(tables) != 0) {
        job_.Say(tr("Nic nezapsáno: opravte označená pole."));
        return;
    }
    // The entries have passed CheckTables, so the result of Collect needs no look. ConfirmRanges
    // reads the values from image_, so it has to follow.
    for (int table : tables) Collect(table);
    if (!ConfirmRanges(tables)) {
        job_.Say(tr("Nic nezapsáno."));
        return;
    }
    // The numbers as they go out, in the page's own form: "1e3" shows as 1000,00.
    FillControls(tables);
    // A copy, because image_ can go on changing while the write runs, for instance through
    // cb_type1Change. The answer is then judged against what was sent.
    const RegulatorImage sent = image_;
    // Noted before the write, as the write may itself give the regulator a new address.
    const int address = job_.Bus().State().destAddress;
    const WriteOrder order = recorder_.Order(tables, sent, held_, address);
    StartProgress(bar_);
    job_.Write(order, 10, [this, tables, notRead, sent, address](const TablesWritten& r) {
        EndProgress(bar_);
        // Before the early returns, so that a write with nothing to report is recorded and its
        // marks renewed as well.
        Written(r, sent, address);
        const QString summary = WriteSummaryText(r, tables, sent, notRead, catalog_);
        if (summary.isEmpty()) return;
        dialogs_.MessageBox(summary, tr(kCaption), r.ok ? MsgIcon::Warning : MsgIcon::Error);
        if (r.ok || r.writes.isEmpty()) return;
        // A refusal or a value held otherwise shows its page, the last of a table on two; no
        // answer leaves it.
        const VerifiedWrite& last = r.writes.last();
        const QList<int> shown = catalog_.PagesOf(last.table);
        if ((last.ackStatus == Link::kFcAckRefused || !last.mismatches.isEmpty() ||
             last.StayedAtOldAddress()) &&
            !shown.isEmpty())
            tab_karty->setCurrentIndex(shown.last());
    });
}

// Reads image_, so Collect must have run for these tables. One question covers all the lines; with
// none there is no question. On a no, the first field out of range is shown and false stops the
// write, while image_ keeps the collected values.
bool ParameterPages::ConfirmRanges(const QList<int>& tables) {
    QStringList lines;
    QWidget* first = nullptr;
    for (const Control& c : controls_) {
        if (!tables.contains(c.table)) continue;
        const QString line = OutOfRangeLine(*c.row, ValueOf(image_, *c.field), SettingText(c.row->page),
                                            SettingText(c.row->label));
        if (line.isEmpty()) continue;
        lines << line;
        if (!first) first = c.widget;
    }
    if (!first || WriteAllTheSame(dialogs_, lines)) return true;
    tab_karty->setCurrentIndex(PageOf(first));
    first->setFocus();
    return false;
}

// What the regulator acknowledged holds even when the window has stopped waiting for the
// write: its clock runs on from what it took, so writing the same text again later would set
// it back.
void ParameterPages::Written(const TablesWritten& r, const RegulatorImage& sent, int address) {
    recorder_.Record(r);
    // The address noted at sending is used, and before TakeReadBack: a change of device or address
    // empties held_, which would lose the tables just read back.
    held_.ReadAt(r.port.devicePath, address);
    held_.TakeReadBack(r);
    for (const VerifiedWrite& w : r.writes) {
        if (w.table == 15 && w.acknowledged) check_time->setChecked(false);
        // Polling, the next check and the next start follow the regulator only where it answers.
        if (w.table == 7 && w.answeredAt >= 0 && w.answeredAt != address &&
            w.answeredAt == sent.BusAddress.Address) {
            // Example: sent to 3 with the new address 5, an answer at 5 gets here; an answer at 3,
            // or a negative answeredAt, does not.
            job_.Say(tr("Zapsáno. Regulátor odpovídá na nové adrese %1.").arg(w.answeredAt));
            emit BusAddressWritten(w.answeredAt);
        }
    }
    UpdateMarks();
}

// For values put in by the program on the user's behalf, which raise no textEdited signal: the
// whole table then counts as entered.
void ParameterPages::Entered(const QList<int>& tables) {
    for (const Control& c : controls_)
        if (tables.contains(c.table)) entered_.insert(c.widget);
    UpdateMarks();
}

void ParameterPages::Entered(int table, const QString& field) {
    for (const Control& c : controls_)
        if (c.table == table && field == QLatin1String(c.row->field)) entered_.insert(c.widget);
    UpdateMarks();
}

// A table goes out whole, so one control the user has not set is enough to keep an unread table
// back: its box may show no more than a starting text. A table without controls here is not known
// either, unless it was read.
bool ParameterPages::TableKnown(int table) const {
    if (held_.Knows(table)) return true;
    bool any = false;
    for (const Control& c : controls_) {
        if (c.table != table) continue;
        if (!entered_.contains(c.widget)) return false;
        any = true;
    }
    return any;
}

void ParameterPages::ShowStartingText(const Control& c) {
    if (auto* box = qobject_cast<QComboBox*>(c.widget))
        box->setCurrentIndex(box->findText(SettingText(c.row->initial)));
    else
        static_cast<QLineEdit*>(c.widget)->setText(StartingText(*c.row));
}

// Drops the user's edits. Tables that were read go back to held_; the others are zeroed in the
// image and show their starting texts, since zeros on the page would look like values of the
// regulator.
void ParameterPages::Revert() {
    entered_.clear();
    const RegulatorImage none{};
    QList<int> known;
    QList<int> unknown;
    for (const Control& c : controls_) {
        QList<int>& tables = held_.Knows(c.table) ? known : unknown;
        if (!tables.contains(c.table)) tables << c.table;
        if (!held_.Knows(c.table)) ShowStartingText(c);
    }
    for (int table : known) CopyTableGroup(static_cast<unsigned>(table), held_.image, image_);
    for (int table : unknown) CopyTableGroup(static_cast<unsigned>(table), none, image_);
    // The known tables only: filling the others would put zeros over their starting texts.
    FillControls(known);
    check_time->setChecked(false);
    UpdateMarks();
}

// Takes in the tables of the pages, read or not, and the clock without regard to check_time. Gives
// -1 and leaves image_ untouched when a box is refused.
int ParameterPages::CollectForFile() {
    const QList<int> tables = catalog_.PageTables();
    if (CheckTables(tables) != 0) return -1;
    for (int table : tables) Collect(table);
    return 0;
}

QHash<QWidget*, QString> ParameterPages::Texts() const {
    QHash<QWidget*, QString> texts;
    for (const Control& c : controls_) {
        if (auto* edit = qobject_cast<QLineEdit*>(c.widget))
            texts.insert(edit, edit->text());
        else if (auto* box = qobject_cast<QComboBox*>(c.widget))
            texts.insert(box, box->currentText());
    }
    return texts;
}

// The texts the controls would show for what the regulator holds: filled from it and put back.
void ParameterPages::UpdateMarks() {
    // Kept as text, since an unfinished or refused entry has no number that image_ could hold.
    const QHash<QWidget*, QString> shown = Texts();
    const RegulatorImage edited = image_;
    // Keeps MarkControl quiet while the texts are swapped; it would compare them with a baseline
    // half built.
    filling_ = true;
    // FillControls reads image_, so held_ takes its place for a moment. This gives baseline_ the
    // same rounding as the pages: a float shown with two decimals is not marked for the digits it
    // does not show.
    image_ = held_.image;
    FillControls();
    baseline_.clear();
    const QHash<QWidget*, QString> held = Texts();
    // A table not read gets no baseline, and MarkControl then goes by entered_.
    for (const Control& c : controls_)
        if (held_.Knows(c.table)) baseline_.insert(c.widget, held.value(c.widget));
    image_ = edited;
    for (const Control& c : controls_) {
        const QString text = shown.value(c.widget);
        if (auto* edit = qobject_cast<QLineEdit*>(c.widget)) {
            edit->setText(text);
        } else if (auto* box = qobject_cast<QComboBox*>(c.widget)) {
            const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            box->setCurrentIndex(index);
            if (index < 0) box->setEditText(text);
        }
    }
    filling_ = false;
    for (const Control& c : controls_) MarkControl(c.widget);
}

// Decides one control's mark, then that of its page. Where a baseline exists it outweighs
// entered_, so a value typed back to what the regulator holds loses its mark.
void ParameterPages::MarkControl(QWidget* widget) {
    if (filling_) return;
    const auto held = baseline_.constFind(widget);
    // Where nothing was read, whatever the user set is a change.
    bool changed = entered_.contains(widget);
    if (held != baseline_.constEnd()) {
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            NumberEntry::Kind kind = NumberEntry::Kind::Float;
            for (const Control& c : controls_)
                if (c.widget == widget) kind = EntryKind(*c.row, *c.field);
            changed = !NumberEntry::SameValue(edit->text(), *held, kind);
        } else {
            changed = static_cast<QComboBox*>(widget)->currentText() != *held;
        }
    }
    NumberEntry::MarkChanged(widget, changed);
    const int page = PageOf(widget);
    if (page < 0) return;
    // Worked out from the whole page, as another changed field must keep the page marked when this
    // one goes back.
    bool pageChanged = false;
    for (const Control& c : controls_)
        if (PageOf(c.widget) == page && NumberEntry::IsChanged(c.widget)) pageChanged = true;
    NumberEntry::MarkItem(lst_karty->item(page), pageChanged);
}

bool ParameterPages::PageMarked(int page) const { return NumberEntry::IsItemMarked(lst_karty->item(page)); }

QList<QWidget*> ParameterPages::ChangedControls() const {
    QList<QWidget*> changed;
    for (const Control& c : controls_)
        if (NumberEntry::IsChanged(c.widget)) changed << c.widget;
    return changed;
}

// Moves one table from the controls into image_ and gives -1 if a box was refused, else 0. A
// refused box raises its message and leaves its field as it was, so callers run CheckTables first
// to get a single message.
int ParameterPages::Collect(int table) {
    int rejected = 0;
    for (const Control& c : controls_) {
        if (c.table != table) continue;
        const FieldDesc& field = *c.field;
        if (auto* box = qobject_cast<QComboBox*>(c.widget)) {
            // Item 2 is stored as 2, or as 3 where the choices start from one. No item gives -1 or
            // 0, which FillControls shows as an empty box.
            PutWhole(image_, field, ComboIndex(box) + (c.row->kind == SettingKind::ChoiceFromOne ? 1 : 0));
            continue;
        }
        auto* edit = static_cast<QLineEdit*>(c.widget);
        switch (EntryKind(*c.row, field)) {
            case NumberEntry::Kind::Float: {
                // Starts from the present value, so that a refused text puts the same number back.
                auto value = RawField<float>(image_, field);
                rejected |= entry_.ReadFloatEdit(value, edit);
                PutRawField(image_, field, value);
                break;
            }
            case NumberEntry::Kind::Short: {
                auto value = RawField<std::int16_t>(image_, field);
                rejected |= entry_.ReadShortEdit(value, edit);
                PutRawField(image_, field, value);
                break;
            }
            case NumberEntry::Kind::Byte:
            case NumberEntry::Kind::Address: {
                auto value = RawField<std::uint8_t>(image_, field);
                rejected |= entry_.ReadByteEdit(value, edit, EntryKind(*c.row, field));
                PutRawField(image_, field, value);
                break;
            }
        }
    }
    // The fields without a control take the values the window always writes.
    for (const SettingRow& row : catalog_.rows)
        if (row.table == table && row.kind == SettingKind::Fixed)
            PutWhole(image_, *FindField(table, QLatin1String(row.field)), row.fixed);
    return rejected;
}
