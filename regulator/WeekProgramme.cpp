/*
 * Shows one day of the weekly programme at a time in twelve fields and moves it to and from the
 * image shared with the window. Changing the tab or writing first collects the fields into the
 * image; reading fills the image and then the fields. tag_ is the day whose values the fields
 * hold, and collecting goes by it, because the tab bar has already moved on when its signal
 * arrives. The change marks come from comparing the fields and the image with held_, which the
 * callbacks of the read and write jobs bring up to date.
 */
#include "WeekProgramme.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "BusThread.h"
#include "Dialogs.h"
#include "FormFit.h"
#include "NumberEntry.h"
#include "NumberFormat.h"
#include "Progress.h"
#include "SettingsFields.h"
#include "WindowJob.h"
#include "WriteRecorder.h"
#include "WriteSummary.h"

namespace {
// The bytes as they go to the regulator: a -0 or a NaN held otherwise counts as changed.
bool SameBytes(const DayProgram& a, const DayProgram& b) {
    return std::memcmp(&a, &b, sizeof(DayProgram)) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
}

constexpr int kDays = 7;
constexpr int kFirstDayTable = 8;  // Monday; Sunday is table 14
constexpr int kProgressStep = 17;

// The designed places, in pixels within the tab control.
constexpr int kDesignWidth = 321;
constexpr int kDesignHeight = 345;
constexpr int kFirstHeaderTop = 40;
constexpr int kFirstRowTop = 60;
constexpr int kRowPitch = 60;
constexpr int kLevelX = 10;
constexpr int kShiftX = 61;
constexpr int kShiftWidth = 68;
constexpr int kHourX = 181;
constexpr int kHourToMinute = 64;
constexpr int kSmallWidth = 44;
constexpr int kFieldHeight = 21;
constexpr int kRightMargin = 32;
constexpr int kReadX = 56;
constexpr int kWriteX = 184;
constexpr int kButtonsTop = 304;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kBottomMargin = 16;
constexpr int kGap = 12;  // between texts that would otherwise touch

// The object name has a use beyond lookup: CollectShownDay tells decimal fields from whole-number
// ones by the prefix "ed_utlum".
QLineEdit* MakeField(QWidget* parent, const QString& name, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

// The byte is shown as a signed number, so a stored 200 appears as -56.
QString ByteText(std::uint8_t value) { return QString::number(static_cast<std::int8_t>(value)); }

// The day captions stand closer together than the platform's tabs would, so that the whole week
// shows at once in about the width the form was designed for.
class CompactTabStyle : public QProxyStyle {
public:
    // Only the space beside a caption is capped: a platform value of 24 becomes 12, one of 8
    // stays. Other metrics pass through unchanged.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? std::min(value, 12) : value;
    }
};

// A column header wraps onto two lines where a space allows it; the narrowest such width.
int TwoLineWidth(const QFontMetrics& metrics, const QString& text) {
    // Starts with the text on one line and tries a break at each space, where the wider part
    // decides. If the whole measures 100 and a break gives parts of 40 and 55, the result is 55,
    // plus 2 spare pixels.
    int best = metrics.horizontalAdvance(text);
    for (int i = text.indexOf(QLatin1Char(' ')); i >= 0; i = text.indexOf(QLatin1Char(' '), i + 1))
        best = std::min(best, std::max(metrics.horizontalAdvance(text.left(i)),
                                       metrics.horizontalAdvance(text.mid(i + 1))));
    return best + 2;
}
}  // namespace

WeekProgramme::WeekProgramme(RegulatorImage& image, HeldValues& held, WindowJob& job, Dialogs& dialogs,
                             NumberEntry& entry, QProgressBar& bar, WriteRecorder& recorder, QWidget* parent)
    : QWidget(parent),
      image_(image),
      held_(held),
      recorder_(recorder),
      job_(job),
      dialogs_(dialogs),
      entry_(entry),
      bar_(bar) {
    setObjectName(QStringLiteral("WeekProgramme"));
    // The controls must exist before the connections below. Adding the first tab also makes it
    // current and emits currentChanged, which is connected only afterwards, so TabControl1Change
    // does not run on half-built fields.
    BuildControls();
    // textChanged also fires when the program sets a text, so filling the fields with a day
    // recomputes the marks too.
    for (QLineEdit* field : Fields())
        connect(field, &QLineEdit::textChanged, this, [this] { UpdateMarks(); });
    connect(TabControl1, &QTabBar::currentChanged, this, [this] { TabControl1Change(); });
    job_.AddButton(tl_cist);
    job_.AddButton(tl_zapis);
    connect(tl_cist, &QPushButton::clicked, this, [this] { tl_cistClick(); });
    connect(tl_zapis, &QPushButton::clicked, this, [this] { tl_zapisClick(); });
}

// The design's font was smaller than ours: every column keeps its designed place unless the
// texts left of it need more room, and the rows move down when the tab bar or the labels are
// taller than designed.
void WeekProgramme::BuildControls() {
    // The frame is created first so that the labels and fields, its siblings and not its children,
    // lie above it.
    page_ = new QFrame(this);
    page_->setObjectName(QStringLiteral("TabControl1Page"));
    page_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);

    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    auto* tabStyle = new CompactTabStyle;
    // setStyle does not take ownership; with the tab bar as its parent the style is deleted
    // together with it.
    tabStyle->setParent(TabControl1);
    TabControl1->setStyle(tabStyle);
    // Captions are never shortened; should the window be made narrower than all seven need,
    // scroll buttons appear instead.
    TabControl1->setElideMode(Qt::ElideNone);
    TabControl1->setExpanding(false);
    TabControl1->setUsesScrollButtons(true);
    for (int day = 0; day < kDays; ++day) TabControl1->addTab(DayCaption(day));
    TabControl1->setCurrentIndex(0);

    const QFontMetrics metrics = fontMetrics();
    const auto textWidth = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
    const QString shiftHeader = QStringLiteral("Posuv teploty vody (±50°C)");
    const QString timeHeader = QStringLiteral("Hodina a minuta posuvu");
    const QString unit = QStringLiteral("°C");

    const int tabHeight = TabControl1->sizeHint().height();
    // A temporary line edit gives the platform's height before a real field exists.
    const int fieldHeight = std::max(kFieldHeight, QLineEdit().sizeHint().height());
    const int labelHeight = metrics.height();
    const int shiftHeaderWidth = TwoLineWidth(metrics, shiftHeader);
    const int timeHeaderWidth = TwoLineWidth(metrics, timeHeader);
    const int headerHeight = 2 * metrics.lineSpacing();
    // With a tab bar 30 high, headers of 32 and fields of 24, the header top stays at 40, the
    // first row moves from 60 to 40 + 32 + 3 = 75, and the pitch grows from 60 to 32 + 24 + 3 + 12
    // = 71.
    const int headerTop = std::max(kFirstHeaderTop, tabHeight + 8);
    const int firstRowTop = std::max(kFirstRowTop, headerTop + headerHeight + 3);
    const int rowPitch = std::max(kRowPitch, headerHeight + fieldHeight + 3 + kGap);

    int levelWidth = 0;
    for (int n = 1; n <= 4; ++n)
        levelWidth = std::max(levelWidth, textWidth(QStringLiteral("Úroveň %1").arg(n)));
    const int shiftX = std::max(kShiftX, kLevelX + levelWidth + 8);
    const int unitX = shiftX + kShiftWidth + 4;
    // The hour column has to clear both the shift header and the unit. With shiftX 61, a header
    // 120 wide needs 61 + 120 + 12 = 193, which pushes the column right of its designed 181.
    const int hourX = std::max({kHourX, shiftX + shiftHeaderWidth + kGap, unitX + textWidth(unit) + kGap});
    const int minuteX = hourX + kHourToMinute;

    for (int i = 0; i < 4; ++i) {
        const int n = i + 1;
        const int top = firstRowTop + i * rowPitch;
        // Object names count from 1 and the arrays from 0: ed_hod[0] is named "ed_hod1".
        const auto name = [n](const char* prefix) {
            return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n);
        };
        // Centres the label on the field: heights of 24 and 16 put it 4 pixels below the row's
        // top.
        const int labelTop = top + (fieldHeight - labelHeight) / 2;

        QLabel* level = MakeLabel(this, qPrintable(name("lb_uroven")), QStringLiteral("Úroveň %1").arg(n));
        level->move(kLevelX, labelTop);
        level->adjustSize();

        QLabel* shiftLabel = MakeLabel(this, qPrintable(name("lb_posuv")), shiftHeader);
        shiftLabel->setWordWrap(true);
        // The header stands above its row with 3 pixels between them; the row pitch includes that
        // same space, so a header does not run into the fields of the row before.
        shiftLabel->setGeometry(shiftX, top - headerHeight - 3, shiftHeaderWidth, headerHeight);
        QLabel* timeLabel = MakeLabel(this, qPrintable(name("lb_cas")), timeHeader);
        timeLabel->setWordWrap(true);
        timeLabel->setGeometry(hourX, top - headerHeight - 3, timeHeaderWidth, headerHeight);

        ed_utlum[i] = MakeField(this, name("ed_utlum"), QStringLiteral("000"));
        ed_utlum[i]->setGeometry(shiftX, top, kShiftWidth, fieldHeight);
        QLabel* unitLabel = MakeLabel(this, qPrintable(name("lb_stupne")), unit);
        unitLabel->move(unitX, labelTop);
        unitLabel->adjustSize();

        ed_hod[i] = MakeField(this, name("ed_hod"), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        ed_hod[i]->setGeometry(hourX, top, kSmallWidth, fieldHeight);
        ed_min[i] = MakeField(this, name("ed_min"), QStringLiteral("00"));
        // What a screen reader says, and what a refused entry's message names.
        ed_utlum[i]->setAccessibleName(QStringLiteral("Úroveň %1: Posuv teploty vody").arg(n));
        ed_hod[i]->setAccessibleName(QStringLiteral("Úroveň %1: Hodina posuvu").arg(n));
        ed_min[i]->setAccessibleName(QStringLiteral("Úroveň %1: Minuta posuvu").arg(n));
        ed_min[i]->setGeometry(minuteX, top, kSmallWidth, fieldHeight);
    }

    tl_cist = new QPushButton(QStringLiteral("Čtení"), this);
    tl_cist->setObjectName(QStringLiteral("tl_cist_tyden"));
    tl_cist->setToolTip(QStringLiteral("Přečte týdenní režim regulátoru"));
    tl_zapis = new QPushButton(QStringLiteral("Zápis"), this);
    tl_zapis->setObjectName(QStringLiteral("tl_zapis_tyden"));
    tl_zapis->setToolTip(QStringLiteral("Zapíše týdenní režim regulátoru"));
    const int buttonHeight = std::max(kButtonHeight, tl_cist->sizeHint().height());
    // Four rows have three pitches between their tops, and the last one adds its own field height.
    const int lastRowBottom = firstRowTop + 3 * rowPitch + fieldHeight;
    const int buttonsTop = std::max(kButtonsTop, lastRowBottom + 2 * kGap);
    for (QPushButton* button : {tl_cist, tl_zapis}) {
        // In a dialog push buttons are auto-default, so Enter pressed in a field could start a
        // read or a write.
        button->setAutoDefault(false);
        button->resize(std::max(kButtonWidth, button->sizeHint().width()), buttonHeight);
    }
    tl_cist->move(kReadX, buttonsTop);
    // QRect::right() is the last pixel inside the button, hence the 1 before the gap.
    tl_zapis->move(std::max(kWriteX, tl_cist->geometry().right() + 1 + kGap), buttonsTop);

    // The widest need wins: the design, the minute column, the time header, the buttons or the row
    // of tabs.
    const int width =
        std::max({kDesignWidth, minuteX + kSmallWidth + kRightMargin, hourX + timeHeaderWidth + kGap,
                  tl_zapis->geometry().right() + 1 + kGap, TabControl1->sizeHint().width() + 2});
    const int height = std::max(kDesignHeight, buttonsTop + buttonHeight + kBottomMargin);
    designed_ = QSize(width, height);
    // resizeEvent places the buttons by this distance, so it is set before the resize. In the
    // designed layout it is 345 - 304 = 41.
    buttonsFromBottom_ = height - buttonsTop;
    resize(designed_);
}

// The tab bar and the frame follow the new size and the buttons keep their distance from the
// bottom: at a distance of 41, a height of 400 puts them at 359. The rows of fields stay where
// BuildControls put them.
void WeekProgramme::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int tabHeight = TabControl1->sizeHint().height();
    TabControl1->setGeometry(0, 0, width(), tabHeight);
    // The page starts under the tabs, the selected tab standing open onto it.
    const int pageTop = tabHeight - style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, TabControl1);
    page_->setGeometry(0, pageTop, width(), height() - pageTop);
    // The tab bar overlaps the frame by a few pixels and must lie above it for the selected tab to
    // look open.
    TabControl1->raise();
    const int buttonsTop = height() - buttonsFromBottom_;
    tl_cist->move(tl_cist->x(), buttonsTop);
    tl_zapis->move(tl_zapis->x(), buttonsTop);
}

// Fills the fields but leaves tag_ alone, so a caller that changes the day has to set it. A day
// out of range, such as the -1 of a tab bar without a current tab, changes nothing.
void WeekProgramme::ShowDayProgram(int day) {
    if (day < 0 || day >= kDays) return;
    const DayProgram& program = image_.Week[day];
    for (int i = 0; i < 4; ++i) {
        ed_utlum[i]->setText(FormatFixed(program.Shift[i], 2));
        ed_hod[i]->setText(ByteText(program.Hour[i]));
        ed_min[i]->setText(ByteText(program.Minute[i]));
    }
}

// Returns 0 when all the fields were taken. The results are joined with |=, which does not stop at
// the first failure, so the remaining fields are still read. A day out of range also returns 0,
// with nothing stored.
int WeekProgramme::CollectDayProgram(int day) {
    if (day < 0 || day >= kDays) return 0;
    DayProgram& program = image_.Week[day];
    int result = 0;
    for (int i = 0; i < 4; ++i) result |= entry_.ReadFloatEdit(program.Shift[i], ed_utlum[i]);
    for (int i = 0; i < 4; ++i) result |= entry_.ReadByteEdit(program.Hour[i], ed_hod[i]);
    for (int i = 0; i < 4; ++i) result |= entry_.ReadByteEdit(program.Minute[i], ed_min[i]);
    return result;
}

// The order is fixed: shifts at 0 to 3, hours at 4 to 7, minutes at 8 to 11. HeldTexts fills its
// texts in the same order, and UpdateMarks pairs the two by index.
std::array<QLineEdit*, 12> WeekProgramme::Fields() const {
    return {ed_utlum[0], ed_utlum[1], ed_utlum[2], ed_utlum[3], ed_hod[0], ed_hod[1],
            ed_hod[2],   ed_hod[3],   ed_min[0],   ed_min[1],   ed_min[2], ed_min[3]};
}

// Works in two passes: all twelve fields are checked first, and only then is the day stored. A
// refused entry returns -1 before the image is touched, so a day is not left half old and half
// new.
int WeekProgramme::CollectShownDay() {
    QList<std::pair<QLineEdit*, NumberEntry::Kind>> boxes;
    for (QLineEdit* field : Fields())
        boxes.append({field, field->objectName().startsWith(QLatin1String("ed_utlum"))
                                 ? NumberEntry::Kind::Float
                                 : NumberEntry::Kind::Byte});
    if (entry_.CheckAll(boxes) != 0) return -1;
    return CollectDayProgram(tag_);
}

void WeekProgramme::TabControl1Change() {
    // The fields still hold the day that was shown; a rejected field keeps that day shown.
    if (CollectShownDay() != 0) {
        // Putting the old tab back would emit currentChanged again and re-enter this method, so
        // the signal is held off meanwhile.
        const QSignalBlocker blocker(TabControl1);
        TabControl1->setCurrentIndex(tag_);
        return;
    }
    const int day = TabControl1->currentIndex();
    ShowDayProgram(day);
    // While ShowDayProgram was setting texts, tag_ still named the old day and the marks were
    // computed against the wrong values. They come right only with the call after this line.
    tag_ = day;
    UpdateMarks();
}

// Uses the same formatting as ShowDayProgram, so that both sides of the comparison are rounded
// alike: a held 1.234 is compared by its two-decimal text, and showing it does not mark it as
// changed.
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

// Marks changed fields and the tabs of changed days. A day whose table held_ does not know gets no
// mark, since there is nothing to compare it with.
void WeekProgramme::UpdateMarks() {
    const auto fields = Fields();
    const bool shownKnown = held_.Knows(kFirstDayTable + tag_);
    const std::array<QString, 12> held = HeldTexts(tag_);
    bool shownChanged = false;
    for (int i = 0; i < 12; ++i) {
        const auto kind = i < 4 ? NumberEntry::Kind::Float : NumberEntry::Kind::Byte;
        const bool changed = shownKnown && !NumberEntry::SameValue(fields[i]->text(), held[i], kind);
        shownChanged |= changed;
        NumberEntry::MarkChanged(fields[i], changed);
    }
    // The shown day is judged by its fields, because edits reach the image only when they are
    // collected. The other days have been collected or read already and are compared in the image.
    for (int day = 0; day < kDays; ++day) {
        const int table = kFirstDayTable + day;
        bool changed = false;
        if (day == tag_)
            changed = shownChanged;
        else if (held_.Knows(table))
            changed = !SameBytes(image_.Week[day], held_.image.Week[day]);
        NumberEntry::MarkTab(TabControl1, day, changed);
    }
}

bool WeekProgramme::DayMarked(int day) const { return NumberEntry::IsTabMarked(TabControl1, day); }

// Reads the answer off the tab marks, so it is as fresh as the last UpdateMarks. Code that changes
// the image or held_ has to call that first.
bool WeekProgramme::HasChanges() const {
    for (int day = 0; day < kDays; ++day)
        if (DayMarked(day)) return true;
    return false;
}

namespace {
// Tables 8 to 14, Monday to Sunday; reading and writing work on the whole week, whichever day is
// shown.
QList<int> DayTables() {
    QList<int> tables;
    for (int table = kFirstDayTable; table < kFirstDayTable + kDays; ++table) tables.append(table);
    return tables;
}
}  // namespace

// The fields are not checked or collected first, as the read replaces them. The rest happens in
// the callback when the job reports back.
void WeekProgramme::tl_cistClick() {
    StartProgress(bar_);
    job_.Read(DayTables(), kProgressStep, [this](const TablesRead& r) {
        // Tables listed in the result are taken over before r.ok is looked at, so a read that
        // failed part of the way still updates the days it lists. Image and held_ take the same
        // values, which leaves those days without a mark.
        for (int table : r.tables) {
            CopyTableGroup(static_cast<unsigned>(table), r.image, image_);
            held_.Take(table, r.image);
        }
        EndProgress(bar_);
        if (!r.ok) {
            dialogs_.MessageBox(QStringLiteral("Chyba při čtení dat z regulátoru"),
                                QStringLiteral("Komunikace"), MsgIcon::Error);
        }
        // Unsaved edits of the shown day give way to what was read.
        ShowDayProgram(TabControl1->currentIndex());
        // Needed even though setting the texts updates marks: a text that stays the same emits no
        // signal, yet held_ may have changed.
        UpdateMarks();
    });
}

// Nothing goes out unless every field of the shown day is a number.
void WeekProgramme::tl_zapisClick() {
    // Besides checking, this stores the shown day in the image; without it the copy below would
    // miss the latest edits.
    if (CollectShownDay() != 0) return;
    // Copies, because the job ends later and the fields, the image or held_ may have changed by
    // then. The journal and the failure text must speak of what was sent and what was held before.
    const RegulatorImage sent = image_;
    const HeldValues before = held_;
    // Taken at the start for the same reason: the record should name the address in force when the
    // write was begun.
    const int address = job_.Bus().DestAddress();
    StartProgress(bar_);
    job_.Write(DayTables(), sent, kProgressStep, [this, sent, before, address](const TablesWritten& r) {
        EndProgress(bar_);
        recorder_.Record(r, before, sent, job_.Bus().DevicePath(), address);
        // The update uses the job's result and not the sent image, and comes before UpdateMarks,
        // which would otherwise compare with the values held before the write.
        held_.TakeReadBack(r);
        UpdateMarks();
        // An empty text means there is nothing to report. The message comes last, when the
        // journal, held_ and the marks are already up to date.
        const QString failure = WriteFailureText(r, DayTables(), sent);
        if (!failure.isEmpty()) dialogs_.MessageBox(failure, QStringLiteral("Komunikace"), MsgIcon::Error);
    });
}
