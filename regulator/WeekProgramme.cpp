/*
 * Edits the days' programmes in twelve fields that hold one day at a time, and moves them between
 * the window's image and the regulator. Typed text reaches the image only when the shown day is
 * collected, as happens at a tab change and before a write; tag_ says which day the fields belong
 * to. Marks come from comparing the fields and the image with the held values, or from entered_
 * for a day never read. Reads and writes are jobs whose replies arrive later, update the held
 * values and refresh the marks.
 */
#include "WeekProgramme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "BusThread.h"
#include "Dialogs.h"
#include "FormFit.h"
#include "NumberEntry.h"
#include "NumberFormat.h"
#include "Progress.h"
#include "RangeQuestion.h"
#include "SettingsFields.h"
#include "WindowJob.h"
#include "WriteRecorder.h"
#include "WriteSummary.h"

namespace {
// The bytes as they go to the regulator: a -0 or a NaN held otherwise counts as changed.
bool SameBytes(const DayProgram& a, const DayProgram& b) {
    return std::memcmp(&a, &b, sizeof(DayProgram)) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
}

// entered_ in the header has this length written as a plain 7, so the two must change together.
constexpr int kDays = 7;
constexpr int kProgressStep = 17;

// A box as wide as the longest text it is meant for, with room to spare for the bold of a changed
// value, so that the day's rows stay compact.
QLineEdit* MakeField(QWidget* parent, const QString& name, const QString& text, const QString& widest) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    QStyleOptionFrame option;
    option.initFrom(edit);
    const QFontMetrics metrics = edit->fontMetrics();
    const QSize content(metrics.horizontalAdvance(widest) + 2 * metrics.averageCharWidth(),
                        edit->sizeHint().height());
    // The style adds its own frame and margins round the text's width, so the box fits under
    // whichever style is in use.
    edit->setFixedWidth(edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, edit).width());
    return edit;
}

// A column head wraps onto two lines where a space allows it: the narrowest such width.
int TwoLineWidth(const QFontMetrics& metrics, const QString& text) {
    // Starts from the unbroken width, which stands when there is no space. With characters one
    // pixel wide, "aaa bb cccc" splits as 3|7 or 6|4, so best goes from 11 to 7 to 6, and 8 is
    // returned.
    int best = metrics.horizontalAdvance(text);
    for (qsizetype i = text.indexOf(QLatin1Char(' ')); i >= 0; i = text.indexOf(QLatin1Char(' '), i + 1))
        best = std::min(best, std::max(metrics.horizontalAdvance(text.left(i)),
                                       metrics.horizontalAdvance(text.mid(i + 1))));
    return best + 2;
}

// The image's name of the day's field in the order of Fields(): "Shift[0]" … "Minute[3]".
QString FieldName(int i) {
    // i runs from 0 to 11 in groups of four, so i % 4 is the level: 6 gives "Hour[2]".
    // ConfirmRanges looks up catalogue rows by these names, and Entered compares its field with
    // them.
    return QString::fromLatin1(i < 4 ? "Shift[%1]" : i < 8 ? "Hour[%1]" : "Minute[%1]").arg(i % 4);
}

// The byte is shown as signed: 255 reads -1 and 200 reads -56, the same reading ConfirmRanges
// checks.
QString ByteText(std::uint8_t value) { return QString::number(static_cast<std::int8_t>(value)); }

// The day captions stand closer together than the platform's tabs would, so that the whole week
// shows at once in less width.
class CompactTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        // A cap, not a fixed space: a style that asks for 24 gets 12, one that asks for 8 keeps 8.
        return metric == PM_TabBarTabHSpace ? std::min(value, 12) : value;
    }
};

}  // namespace

// The image, held values, catalogue and helpers are kept by reference and must outlive the widget.
// The image is not shown here: the fields keep BuildControls' starting texts until ShowDayProgram
// fills them.
WeekProgramme::WeekProgramme(RegulatorImage& image, HeldValues& held, WindowJob& job, Dialogs& dialogs,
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
    setObjectName(QStringLiteral("WeekProgramme"));
    BuildControls();
    const auto fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // textEdited comes from the user's typing and not from setText, so showing a day does not
        // count as entering it. tag_ is read when the signal arrives, which credits the edit to
        // the day then shown.
        connect(fields[i], &QLineEdit::textEdited, this,
                [this, i] { entered_[static_cast<std::size_t>(tag_)][i] = true; });
        // textChanged also follows setText, so the marks are refreshed when the code fills the
        // fields.
        connect(fields[i], &QLineEdit::textChanged, this, [this] { UpdateMarks(); });
    }
    // Connected only after BuildControls: adding the first tab already emits currentChanged, and
    // the handler would collect the starting texts into the image.
    connect(tab_dny, &QTabBar::currentChanged, this, [this] { tab_dnyChange(); });
    job_.AddButton(tl_cist);
    job_.AddButton(tl_zapis);
    connect(tl_cist, &QPushButton::clicked, this, [this] { tl_cistClick(); });
    connect(tl_zapis, &QPushButton::clicked, this, [this] { tl_zapisClick(); });
}

// The day's four levels in a grid under its column heads, the buttons under them. Every day's
// tab shows whole: the tab bar never scrolls.
void WeekProgramme::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    tab_dny = new QTabBar(this);
    tab_dny->setObjectName(QStringLiteral("tab_dny"));
    tab_dny->setAccessibleName(tr("Dny týdne"));
    auto* tabStyle = new CompactTabStyle;
    // setStyle does not take ownership; the parent makes the style go with the tab bar.
    tabStyle->setParent(tab_dny);
    tab_dny->setStyle(tabStyle);
    tab_dny->setElideMode(Qt::ElideNone);
    tab_dny->setExpanding(false);
    tab_dny->setUsesScrollButtons(false);
    for (int day = 0; day < kDays; ++day) tab_dny->addTab(DayCaption(day));
    tab_dny->setCurrentIndex(0);
    outer->addWidget(tab_dny);

    page_ = new QFrame(this);
    page_->setObjectName(QStringLiteral("pa_den"));
    page_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    outer->addWidget(page_, 1);

    auto* grid = new QGridLayout(page_);
    QLabel* shiftHeader = MakeLabel(page_, "lb_posuv", tr("Posuv teploty vody (±50°C)"));
    QLabel* timeHeader = MakeLabel(page_, "lb_cas", tr("Hodina a minuta posuvu"));
    for (QLabel* header : {shiftHeader, timeHeader}) {
        header->setWordWrap(true);
        header->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        // Never narrower than two lines need, and never shorter than those lines.
        const int width = TwoLineWidth(header->fontMetrics(), header->text());
        header->setMinimumSize(width, header->heightForWidth(width));
    }
    grid->addWidget(shiftHeader, 0, 1, 1, 2);
    grid->addWidget(timeHeader, 0, 3, 1, 2);

    for (int i = 0; i < 4; ++i) {
        const int n = i + 1;
        // Names count from 1 while the arrays count from 0. CollectShownDay tells numbers from
        // bytes by the "ed_utlum" prefix, so renaming these boxes changes how they are parsed.
        const auto name = [n](const char* prefix) {
            return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n);
        };
        QLabel* level = MakeLabel(page_, qPrintable(name("lb_uroven")), tr("Úroveň %1").arg(n));
        ed_utlum[i] = MakeField(page_, name("ed_utlum"), QStringLiteral("000"), QStringLiteral("-00,00"));
        level->setBuddy(ed_utlum[i]);
        QLabel* unit = MakeLabel(page_, qPrintable(name("lb_stupne")), QStringLiteral("°C"));
        ed_hod[i] = MakeField(page_, name("ed_hod"), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')),
                              QStringLiteral("-00"));
        ed_min[i] = MakeField(page_, name("ed_min"), QStringLiteral("00"), QStringLiteral("-00"));
        // What a screen reader says, and what a refused entry's message names.
        ed_utlum[i]->setAccessibleName(tr("Úroveň %1: Posuv teploty vody").arg(n));
        ed_hod[i]->setAccessibleName(tr("Úroveň %1: Hodina posuvu").arg(n));
        ed_min[i]->setAccessibleName(tr("Úroveň %1: Minuta posuvu").arg(n));
        grid->addWidget(level, n, 0);
        grid->addWidget(ed_utlum[i], n, 1);
        grid->addWidget(unit, n, 2);
        grid->addWidget(ed_hod[i], n, 3);
        grid->addWidget(ed_min[i], n, 4);
    }
    // Column 5 and row 5 are empty and take all spare space, which keeps the rows together at the
    // top left.
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(5, 1);

    tl_cist = new QPushButton(tr("Čte&ní"), this);
    // Set after the caption, because setting a button's text replaces its shortcut with the one
    // the & gives. A later setText would drop this key.
    tl_cist->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5));
    tl_cist->setObjectName(QStringLiteral("tl_cist_tyden"));
    tl_cist->setToolTip(tr("Přečte týdenní režim regulátoru"));
    tl_cist->setAccessibleName(tr("Čtení týdenního režimu"));
    tl_zapis = new QPushButton(tr("Zá&pis"), this);
    tl_zapis->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    tl_zapis->setObjectName(QStringLiteral("tl_zapis_tyden"));
    tl_zapis->setToolTip(tr("Zapíše týdenní režim regulátoru"));
    tl_zapis->setAccessibleName(tr("Zápis týdenního režimu"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {tl_cist, tl_zapis}) {
        // In a dialog, Enter pressed in a field could otherwise trigger one of these buttons and
        // start a transfer.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        buttons->addStretch(1);
    }
    outer->addSpacing(fontMetrics().height() / 2);
    outer->addLayout(buttons);
}

// Fills the fields only: tag_ is left to the caller, and entered_ stays as it was. A day outside 0
// to 6, such as the -1 of a tab bar without a selection, changes nothing.
void WeekProgramme::ShowDayProgram(int day) {
    if (day < 0 || day >= kDays) return;
    const DayProgram& program = image_.Week[day];
    for (int i = 0; i < 4; ++i) {
        ed_utlum[i]->setText(FormatFixed(program.Shift[i], 2));
        ed_hod[i]->setText(ByteText(program.Hour[i]));
        ed_min[i]->setText(ByteText(program.Minute[i]));
    }
}

// A day outside 0 to 6 stores nothing yet gives 0, the same answer as full success. The fields go
// straight into the image one by one, so CollectShownDay checks them all beforehand.
int WeekProgramme::CollectDayProgram(int day) {
    if (day < 0 || day >= kDays) return 0;
    DayProgram& program = image_.Week[day];
    int result = 0;
    for (int i = 0; i < 4; ++i) result |= entry_.ReadFloatEdit(program.Shift[i], ed_utlum[i]);
    for (int i = 0; i < 4; ++i) result |= entry_.ReadByteEdit(program.Hour[i], ed_hod[i]);
    for (int i = 0; i < 4; ++i) result |= entry_.ReadByteEdit(program.Minute[i], ed_min[i]);
    return result;
}

// This order is shared by FieldName, HeldTexts, entered_ and ConfirmRanges: four shifts, four
// hours, four minutes. Index 9 is therefore the minute of the second level, and a change here must
// be made in all of them.
std::array<QLineEdit*, 12> WeekProgramme::Fields() const {
    return {ed_utlum[0], ed_utlum[1], ed_utlum[2], ed_utlum[3], ed_hod[0], ed_hod[1],
            ed_hod[2],   ed_hod[3],   ed_min[0],   ed_min[1],   ed_min[2], ed_min[3]};
}

int WeekProgramme::CollectShownDay() {
    QList<std::pair<QLineEdit*, NumberEntry::Kind>> boxes;
    for (QLineEdit* field : Fields())
        boxes.append({field, field->objectName().startsWith(QLatin1String("ed_utlum"))
                                 ? NumberEntry::Kind::Float
                                 : NumberEntry::Kind::Byte});
    // Checked as a whole before anything is stored, so one bad field cannot leave the image with
    // half of the day's new values.
    if (entry_.CheckAll(boxes) != 0) return -1;
    return CollectDayProgram(tag_);
}

void WeekProgramme::tab_dnyChange() {
    // The fields still hold the day that was shown; a rejected field keeps that day shown.
    if (CollectShownDay() != 0) {
        // Putting the old tab back would emit currentChanged and enter this handler again with the
        // same rejected field.
        const QSignalBlocker blocker(tab_dny);
        tab_dny->setCurrentIndex(tag_);
        return;
    }
    const int day = tab_dny->currentIndex();
    ShowDayProgram(day);
    tag_ = day;
    // setText has already run UpdateMarks while tag_ was still the old day, and not at all for
    // fields whose text stayed equal. This run compares the new day's fields with the new day's
    // held values.
    UpdateMarks();
}

// Formatted exactly as ShowDayProgram does, so an untouched field matches its held value even when
// that has more than two decimals: a held 1.234 is compared as it would be shown.
std::array<QString, 12> WeekProgramme::HeldTexts(int day) const {
    const DayProgram& held = held_.image.Week[day];
    std::array<QString, 12> texts;
    for (int i = 0; i < 4; ++i) {
        texts[i] = FormatFixed(held.Shift[i], 2);
        texts[4 + i] = ByteText(held.Hour[i]);
        texts[8 + i] = ByteText(held.Minute[i]);
    }
    return texts;
}

// The shown day is judged by its texts, since its edits are not in the image yet; the other days
// were collected when their tab was left, so their image bytes serve. A day never read has nothing
// to compare with and goes by entered_: one typed hour is enough to mark that field and its day.
void WeekProgramme::UpdateMarks() {
    const auto fields = Fields();
    const bool shownKnown = held_.Knows(kFirstDayTable + tag_);
    const std::array<QString, 12> held = HeldTexts(tag_);
    bool shownChanged = false;
    for (int i = 0; i < 12; ++i) {
        const auto kind = i < 4 ? NumberEntry::Kind::Float : NumberEntry::Kind::Byte;
        // Where nothing was read, whatever the user set is a change.
        const bool changed = shownKnown
                                 ? !NumberEntry::SameValue(fields[i]->text(), held[i], kind)
                                 : entered_[static_cast<std::size_t>(tag_)][static_cast<std::size_t>(i)];
        shownChanged |= changed;
        NumberEntry::MarkChanged(fields[i], changed);
    }
    for (int day = 0; day < kDays; ++day) {
        const int table = kFirstDayTable + day;
        bool changed = false;
        if (day == tag_)
            changed = shownChanged;
        else if (held_.Knows(table))
            changed = !SameBytes(image_.Week[day], held_.image.Week[day]);
        else
            changed = std::find(entered_[static_cast<std::size_t>(day)].begin(),
                                entered_[static_cast<std::size_t>(day)].end(),
                                true) != entered_[static_cast<std::size_t>(day)].end();
        NumberEntry::MarkTab(tab_dny, day, changed);
    }
}

bool WeekProgramme::DayMarked(int day) const { return NumberEntry::IsTabMarked(tab_dny, day); }

// Reads the tabs' marks instead of comparing again, so the answer is as fresh as the last
// UpdateMarks.
bool WeekProgramme::HasChanges() const {
    for (int day = 0; day < kDays; ++day)
        if (DayMarked(day)) return true;
    return false;
}

namespace {
// Tables follow the days one to one, so table - kFirstDayTable gives the day back.
QList<int> DayTables() {
    QList<int> tables;
    for (int table = kFirstDayTable; table < kFirstDayTable + kDays; ++table) tables.append(table);
    return tables;
}
}  // namespace

void WeekProgramme::tl_cistClick() {
    StartProgress(bar_);
    // The reply runs when the job ends, not before this method returns. A stopped read never runs
    // it, so the image, the held values and entered_ then stay as they were.
    job_.Read(DayTables(), kProgressStep, [this](const TablesRead& r) {
        held_.ReadAt(r.port.devicePath, job_.Bus().State().destAddress);
        // Runs before r.ok is looked at, so tables listed by a failed read are taken too. Each
        // goes into both the image and the held values, which leaves its day without differences.
        for (int table : r.tables) {
            CopyTableGroup(static_cast<unsigned>(table), r.image, image_);
            held_.Take(table, r.image);
        }
        EndProgress(bar_);
        if (!r.ok) {
            dialogs_.MessageBox(tr("Chyba při čtení dat z regulátoru"), tr("Komunikace"), MsgIcon::Error);
        }
        // Unsaved edits of the shown day give way to what was read; nothing shown is the user's.
        entered_ = {};
        ShowDayProgram(tab_dny->currentIndex());
        UpdateMarks();
    });
}

// Nothing goes out unless every field of the shown day is a number, and no day the regulator did
// not give and the user did not set: such days are named and left out.
void WeekProgramme::tl_zapisClick() {
    if (CollectShownDay() != 0) {
        job_.Say(tr("Nic nezapsáno: opravte označená pole."));
        return;
    }
    QList<int> days;
    QList<int> notRead;
    // + binds tighter than <<, so the day's table number is appended to whichever list the
    // condition picks.
    for (int day = 0; day < kDays; ++day) (DayKnown(day) ? days : notRead) << kFirstDayTable + day;
    if (days.isEmpty()) {
        dialogs_.MessageBox(WriteSummaryText({}, {}, {}, notRead, catalog_), tr("Komunikace"),
                            MsgIcon::Warning);
        return;
    }
    if (!ConfirmRanges(days)) {
        job_.Say(tr("Nic nezapsáno."));
        return;
    }
    // The numbers as they go out, in the fields' own form.
    ShowDayProgram(tag_);
    // A copy, because the fields and tabs stay usable while the job runs and may change image_.
    // The reply must compare the regulator's values with what really went out.
    const RegulatorImage sent = image_;
    const int address = job_.Bus().State().destAddress;
    // Built while held_ still has the values from before the write, which the journal records need
    // as old values.
    const WriteOrder order = recorder_.Order(days, sent, held_, address);
    StartProgress(bar_);
    job_.Write(order, kProgressStep, [this, days, notRead, sent, address](const TablesWritten& r) {
        EndProgress(bar_);
        // Recorded whether or not the write succeeded: one that failed midway may already have
        // changed earlier days.
        recorder_.Record(r);
        held_.ReadAt(r.port.devicePath, address);
        held_.TakeReadBack(r);
        UpdateMarks();
        // Empty only when the write succeeded and no day was left out, so a text with r.ok set
        // means a partial write and is shown as a warning.
        const QString summary = WriteSummaryText(r, days, sent, notRead, catalog_);
        if (!summary.isEmpty())
            dialogs_.MessageBox(summary, tr("Komunikace"), r.ok ? MsgIcon::Warning : MsgIcon::Error);
    });
}

// Gathers every out-of-range value of all the days into one question and remembers the first, so
// that a "no" leads the user there.
bool WeekProgramme::ConfirmRanges(const QList<int>& days) {
    QStringList lines;
    int firstDay = -1;
    int firstField = -1;
    const auto fields = Fields();
    for (int table : days) {
        const DayProgram& program = image_.Week[table - kFirstDayTable];
        for (int i = 0; i < 12; ++i) {
            const int level = i % 4;
            // The bytes are taken as signed, as the fields show them: a stored 255 is checked as
            // -1.
            const double value = i < 4   ? program.Shift[level]
                                 : i < 8 ? static_cast<std::int8_t>(program.Hour[level])
                                         : static_cast<std::int8_t>(program.Minute[level]);
            const SettingRow* row = catalog_.Row(table, FieldName(i));
            // A field without a catalogue row has no range to check and goes out unasked.
            if (!row) continue;
            const QString line = OutOfRangeLine(*row, value, DayCaption(table - kFirstDayTable),
                                                fields[static_cast<std::size_t>(i)]->accessibleName());
            if (line.isEmpty()) continue;
            lines << line;
            if (firstDay < 0) {
                firstDay = table - kFirstDayTable;
                firstField = i;
            }
        }
    }
    if (firstDay < 0 || WriteAllTheSame(dialogs_, lines)) return true;
    // The day's fields were just collected: changing the tab keeps them.
    tab_dny->setCurrentIndex(firstDay);
    // The tab change has run tab_dnyChange by now. tag_ equals firstDay only if it accepted the
    // change; otherwise the fields belong to another day.
    if (tag_ == firstDay) fields[static_cast<std::size_t>(firstField)]->setFocus();
    return false;
}

// All twelve flags are set, so DayKnown accepts the day even if it was never read. Days outside
// the week are skipped.
void WeekProgramme::Entered(const QList<int>& days) {
    for (int day : days)
        if (day >= 0 && day < kDays) entered_[static_cast<std::size_t>(day)].fill(true);
    UpdateMarks();
}

// An unknown field name or a day outside the week sets no flag; the marks are refreshed all the
// same.
void WeekProgramme::Entered(int day, const QString& field) {
    const auto fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (FieldName(static_cast<int>(i)) == field && day >= 0 && day < kDays)
            entered_[static_cast<std::size_t>(day)][i] = true;
    UpdateMarks();
}

// A day never read needs all twelve flags: with eleven set, the last field would send a value
// nobody chose. day indexes entered_ unchecked and must be 0 to 6.
bool WeekProgramme::DayKnown(int day) const {
    if (held_.Knows(kFirstDayTable + day)) return true;
    const auto& entered = entered_[static_cast<std::size_t>(day)];
    return std::all_of(entered.begin(), entered.end(), [](bool e) { return e; });
}

// Clearing entered_ also makes a day never read unknown again, so its zeros cannot be written
// until the day is read or fully entered.
void WeekProgramme::Revert() {
    entered_ = {};
    for (int day = 0; day < kDays; ++day)
        image_.Week[day] = held_.Knows(kFirstDayTable + day) ? held_.image.Week[day] : DayProgram{};
    ShowDayProgram(tag_);
    UpdateMarks();
}
