/*
 * Lets the user edit three recording settings as text: how many measurements the chart shows, the
 * seconds between chart readings and the minutes between log lines. The caller fills the boxes
 * through SetTexts, shows the window and, once it is accepted, takes the texts back through the
 * three getters; nothing is stored or applied here. OK checks each box in ReadIntEdit and closes
 * the window only when all three pass, otherwise it stays open with the bad boxes set to 0. Storno
 * closes it without any check.
 */
#include "RecordingDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Dialogs.h"
#include "ExceptionDisplay.h"
#include "FormFit.h"
#include "ScreenFit.h"
#include "WholeNumber.h"

namespace {
constexpr QPoint kDesignedPlace{409, 172};

// The accessible name does double duty: ReadIntEdit quotes it in its error messages to say which
// box is meant.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(accessibleName);
    return edit;
}

// "sek." and "min." are set larger than the form's font.
QLabel* MakeUnitLabel(QWidget* parent, const char* name, const QString& text) {
    QLabel* label = MakeLabel(parent, name, text, true);
    QFont font = label->font();
    font.setPointSize(10);
    label->setFont(font);
    return label;
}
}  // namespace

RecordingDialog::RecordingDialog(Dialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("form_nastaveni"));
    setWindowTitle(tr("Graf a záznam"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    BuildControls();
    move(kDesignedPlace);
}

void RecordingDialog::BuildControls() {
    QLabel* lb_pocet_zobrazenych = MakeLabel(this, "lb_pocet_zobrazenych", tr("počet zobrazených"));
    QLabel* lb_pocet_mereni = MakeLabel(this, "lb_pocet_mereni", tr("měření v grafu"));
    QLabel* lb_zapis_graf = MakeLabel(this, "lb_zapis_graf", tr("zápis do grafu"));
    QLabel* lb_zapis_soubor = MakeLabel(this, "lb_zapis_soubor", tr("zápis do souboru"));
    QLabel* lb_sek = MakeUnitLabel(this, "lb_sek", tr("sek."));
    QLabel* lb_min = MakeUnitLabel(this, "lb_min", tr("min."));

    ed_pocet_mereni = MakeEdit(this, "ed_pocet_mereni", tr("počet zobrazených měření v grafu"));
    ed_zapis_graf = MakeEdit(this, "ed_zapis_graf", tr("zápis do grafu, sek."));
    ed_zapis_soubor = MakeEdit(this, "ed_zapis_soubor", tr("zápis do souboru, min."));
    lb_pocet_mereni->setBuddy(ed_pocet_mereni);
    lb_zapis_graf->setBuddy(ed_zapis_graf);
    lb_zapis_soubor->setBuddy(ed_zapis_soubor);
    tl_ok = new QPushButton(QStringLiteral("&OK"), this);
    tl_ok->setObjectName(QStringLiteral("tl_ok"));
    // Enter in a box must not close the dialog, so no button may become the default.
    tl_ok->setAutoDefault(false);
    tl_ok->setDefault(false);
    tl_storno = new QPushButton(tr("&Storno"), this);
    tl_storno->setObjectName(QStringLiteral("tl_storno"));
    tl_storno->setToolTip(tr("Zavře okno, nastavení zůstane, jak bylo"));
    tl_storno->setAutoDefault(false);
    // Each call places its second widget right after its first, so the pairs have to be chained in
    // this order.
    setTabOrder(ed_pocet_mereni, ed_zapis_graf);
    setTabOrder(ed_zapis_graf, ed_zapis_soubor);
    setTabOrder(ed_zapis_soubor, tl_ok);
    setTabOrder(tl_ok, tl_storno);

    // A caption above each box, the unit beside it, a gap between the three.
    auto* grid = new QGridLayout(this);
    // Gaps and margins are multiples of the font's height and so grow with it: a height of 15
    // gives margins of 45, 15, 30 and 15.
    const int gap = fontMetrics().height();
    grid->addWidget(lb_pocet_zobrazenych, 0, 0, 1, 2);
    grid->addWidget(lb_pocet_mereni, 1, 0, 1, 2);
    grid->addWidget(ed_pocet_mereni, 2, 0);
    grid->setRowMinimumHeight(3, gap);
    grid->addWidget(lb_zapis_graf, 4, 0, 1, 2);
    grid->addWidget(ed_zapis_graf, 5, 0);
    grid->addWidget(lb_sek, 5, 1);
    grid->setRowMinimumHeight(6, gap);
    grid->addWidget(lb_zapis_soubor, 7, 0, 1, 2);
    grid->addWidget(ed_zapis_soubor, 8, 0);
    grid->addWidget(lb_min, 8, 1);
    grid->setRowMinimumHeight(9, gap);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(tl_ok);
    buttons->addWidget(tl_storno);
    buttons->addStretch(1);
    grid->addLayout(buttons, 10, 0, 1, 2);
    grid->setContentsMargins(3 * gap, gap, 2 * gap, gap);
    // The window keeps to the size its layout asks for, so longer texts or a larger font widen it
    // and the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(tl_ok, &QPushButton::clicked, this, [this] { RunGuarded(dialogs_, [this] { tl_okClick(); }); });
    connect(tl_storno, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns 0 for a whole number from min to max, both included. Anything else is reported, the box
// is set to 0 and given the focus, and -1 comes back.
int RecordingDialog::ReadIntEdit(QLineEdit* edit, int min, int max) {
    int value = 0;
    const bool number = ParseWholeNumber(edit->text(), value);
    if (number && value >= min && value <= max) return 0;
    // The message names the box, and for a number beyond what it takes, what it takes.
    const QString field = edit->accessibleName();
    // Stays as it is only for a box without an accessible name. With the smallest int as min no
    // number can be too low, so that message names the maximum alone; with bounds 1 and 60, an
    // entry of 75 gets the one naming both.
    QString text = tr("Je nutné zadávat pouze čísla");
    if (!field.isEmpty() && !number)
        text = tr("Do pole „%1“ je nutné zadávat pouze čísla.").arg(field);
    else if (!field.isEmpty() && min == std::numeric_limits<int>::min())
        text = tr("Hodnota %1 se do pole „%2“ nevejde: zadejte číslo nejvýše %3.")
                   .arg(value)
                   .arg(field)
                   .arg(max);
    else if (!field.isEmpty())
        text = tr("Hodnota %1 se do pole „%2“ nevejde: zadejte číslo od %3 do %4.")
                   .arg(value)
                   .arg(field)
                   .arg(min)
                   .arg(max);
    dialogs_.MessageBox(text, tr("CHYBA"), MsgIcon::Warning, MsgButtons::Ok);
    edit->setText(QStringLiteral("0"));
    edit->setFocus();
    return -1;
}

void RecordingDialog::tl_okClick() {
    // Every box is checked, so each bad one gets its own message.
    int result = ReadIntEdit(ed_pocet_mereni);
    // The upper bound matters to PollingSchedule::Tick, which counts one past a primed interval
    // and would overflow at the largest int. Low values may pass: an interval below 1 falls due at
    // every change of the second.
    result |= ReadIntEdit(ed_zapis_graf, std::numeric_limits<int>::min(), kMaxIntervalSeconds);
    result |= ReadIntEdit(ed_zapis_soubor, kMinFileMinutes, kMaxFileMinutes);
    // A single -1 survives the ORs, as 0 | -1 | 0 is -1. After several bad boxes the focus is left
    // in the last of them.
    if (result == 0) accept();
}

// The texts go in unchecked, and after Storno the boxes still hold what was typed, so they need
// filling again before the next showing.
void RecordingDialog::SetTexts(const QString& capacity, const QString& graph, const QString& file) {
    ed_pocet_mereni->setText(capacity);
    ed_zapis_graf->setText(graph);
    ed_zapis_soubor->setText(file);
}

// Only after an accepted dialog are these texts known to be numbers within range.
QString RecordingDialog::CapacityText() const { return ed_pocet_mereni->text(); }
QString RecordingDialog::GraphText() const { return ed_zapis_graf->text(); }
QString RecordingDialog::FileText() const { return ed_zapis_soubor->text(); }

void RecordingDialog::showEvent(QShowEvent* event) {
    KeepOnScreen(this);
    QDialog::showEvent(event);
}

void RecordingDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter presses a button only when the button itself has the focus.
    if (enter && (focusWidget() == tl_ok || focusWidget() == tl_storno)) {
        // The cast holds because the focus widget was just found to be one of the two buttons.
        static_cast<QPushButton*>(focusWidget())->click();
        return;
    }
    // Swallowed here, since a line edit passes Enter on to the dialog; other keys go to QDialog,
    // where Escape rejects as Storno does.
    if (enter) return;
    QDialog::keyPressEvent(event);
}
