#include "ParameterPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdint>

#include "BusThread.h"
#include "Dialogs.h"
#include "FormFit.h"
#include "NumberEntry.h"
#include "NumberFormat.h"
#include "Progress.h"
#include "WindowJob.h"
#include "WriteRecorder.h"
#include "WriteSummary.h"

namespace {

const QString kCaption = QStringLiteral("Komunikace");

// Tables in the order they are read, and the page shown when the regulator refuses a write.
constexpr int kReadOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 15, 17};

int PageOfTable(int table) {
    switch (table) {
        case 0:
            return 0;
        case 1:
            return 2;
        case 2:
            return 3;
        case 4:
            return 8;
        case 5:
            return 5;
        case 6:
        case 7:
            return 6;
        case 15:
            return 4;
        case 17:
            return 7;
        default:
            return -1;
    }
}

// The password box shows its digits only while it is being edited.
class RevealWhileFocused : public QObject {
public:
    explicit RevealWhileFocused(QLineEdit* edit) : QObject(edit), edit_(edit) {
        edit->setEchoMode(QLineEdit::Password);
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == edit_) {
            if (event->type() == QEvent::FocusIn) edit_->setEchoMode(QLineEdit::Normal);
            if (event->type() == QEvent::FocusOut) edit_->setEchoMode(QLineEdit::Password);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* edit_;
};

QLineEdit* MakeEdit(QWidget* parent, const char* name, const char* text) {
    auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// Editable, as the regulator's old tools were: typed text that names no item selects nothing.
QComboBox* MakeCombo(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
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

QString Float(float value) { return FormatFixed(value, 2); }
QString Byte(std::uint8_t value) { return QString::number(static_cast<std::int8_t>(value)); }
QString Short(std::int16_t value) { return QString::number(value); }
int SignedByte(std::uint8_t value) { return static_cast<std::int8_t>(value); }
std::uint8_t IndexByte(int index) { return static_cast<std::uint8_t>(index); }

// A page whose fields stand under their labels; labels are never cut, the page grows instead.
class FieldColumn {
public:
    FieldColumn(QTabWidget* pgc, const char* name, const char* caption) : page_(new QWidget(pgc)) {
        page_->setObjectName(QLatin1String(name));
        layout_ = new QVBoxLayout(page_);
        layout_->setSpacing(2);
        layout_->addStretch(1);  // fields gather at the top
        pgc->addTab(page_, QString::fromUtf8(caption));
    }

    [[nodiscard]] QWidget* page() const { return page_; }

    template <typename W>
    W* Add(const char* labelName, const char* text, W* control) {
        const int at = layout_->count() - 1;
        layout_->insertWidget(at, MakeLabel(page_, labelName, QString::fromUtf8(text)));
        layout_->insertWidget(at + 1, control);
        // What a screen reader says, and what a refused entry's message names.
        control->setAccessibleName(QString::fromUtf8(text));
        layout_->insertSpacing(at + 2, 6);
        return control;
    }

private:
    QWidget* page_;
    QVBoxLayout* layout_;
};

}  // namespace

ParameterPages::ParameterPages(RegulatorImage& image, HeldValues& held, WindowJob& job, Dialogs& dialogs,
                               NumberEntry& entry, QProgressBar& bar, WriteRecorder& recorder,
                               QWidget* parent)
    : QWidget(parent),
      image_(image),
      held_(held),
      recorder_(recorder),
      job_(job),
      dialogs_(dialogs),
      entry_(entry),
      bar_(bar) {
    setObjectName(QStringLiteral("ParameterPages"));
    BuildPages();
    using K = NumberEntry::Kind;
    controls_ = {
        {ed_sp0, 0, K::Float},       {ed_sp20, 0, K::Float},       {cb_type1, 1, K::Byte},
        {cb_dp1, 1, K::Byte},        {ed_strs1, 1, K::Float},      {ed_ends1, 1, K::Float},
        {cb_type2, 2, K::Byte},      {cb_dp2, 2, K::Byte},         {ed_strs2, 2, K::Float},
        {ed_ends2, 2, K::Float},     {ed_prvni_low, 4, K::Float},  {ed_prvni_high, 4, K::Float},
        {ed_druhy_low, 4, K::Float}, {ed_druhy_high, 4, K::Float}, {cb_rego, 4, K::Byte},
        {ed_dser, 4, K::Short},      {ed_dead, 4, K::Short},       {ed_f2, 4, K::Short},
        {cb_rele1, 5, K::Byte},      {cb_rele2, 5, K::Byte},       {cb_filtr, 6, K::Short},
        {ed_heslo, 6, K::Short},     {cb_lock, 6, K::Byte},        {ed_realhod, 15, K::Byte},
        {ed_realmin, 15, K::Byte},   {ed_den, 15, K::Byte},        {cb_mesic, 15, K::Byte},
        {ed_rok, 15, K::Byte},       {cb_denty, 15, K::Byte},      {ed_pb, 17, K::Float},
        {ed_ti, 17, K::Float},       {ed_di, 17, K::Float},        {ed_adresa, 7, K::Address},
    };
    for (const Control& c : controls_) {
        if (auto* edit = qobject_cast<QLineEdit*>(c.widget))
            connect(edit, &QLineEdit::textChanged, this, [this, edit] { MarkControl(edit); });
        else if (auto* box = qobject_cast<QComboBox*>(c.widget))
            connect(box, &QComboBox::currentTextChanged, this, [this, box] { MarkControl(box); });
    }
}

void ParameterPages::BuildPages() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    pgc = new QTabWidget(this);
    pgc->setObjectName(QStringLiteral("pgc"));
    // Nine captions do not fit in one row of a narrow control and Qt's tab rows do not wrap:
    // the row scrolls instead, every caption whole.
    pgc->setUsesScrollButtons(true);
    pgc->setElideMode(Qt::ElideNone);
    outer->addWidget(pgc);

    {
        FieldColumn p(pgc, "ekvi", "Ekviterm");
        ed_sp0 = p.Add("lb_sp0", "Teplota vody při 0°C venkovní teploty", MakeEdit(p.page(), "ed_sp0", "80"));
        ed_sp20 =
            p.Add("lb_sp20", "Teplota vody při 20°C venkovní teploty", MakeEdit(p.page(), "ed_sp20", "20"));
    }
    {
        FieldColumn p(pgc, "regul", "Regulace ONOF");
        ed_prvni_low = p.Add("lb_prvni_low", "Základní ohřívač pokles o (-20 až 0°C)",
                             MakeEdit(p.page(), "ed_prvni_low", "-1,5"));
        ed_prvni_high = p.Add("lb_prvni_high", "Základní ohřívač překročení o (0 až 20°C)",
                              MakeEdit(p.page(), "ed_prvni_high", "3"));
        ed_druhy_low = p.Add("lb_druhy_low", "Špičkový ohřívač pokles o (-20 až 0°C)",
                             MakeEdit(p.page(), "ed_druhy_low", "-3"));
        ed_druhy_high = p.Add("lb_druhy_high", "Špičkový ohřívač překročení o (0 až 20°C)",
                              MakeEdit(p.page(), "ed_druhy_high", "1,5"));
    }
    const QStringList types{QStringLiteral("0-20mA"), QStringLiteral("4-20mA")};
    const QStringList points{QStringLiteral("0000."), QStringLiteral("000.0"), QStringLiteral("00.00")};
    {
        FieldColumn p(pgc, "snimac1", "Snímač 1");
        cb_type1 = p.Add("lb_type1", "Typ snímače", MakeCombo(p.page(), "cb_type1", types));
        cb_dp1 = p.Add("lb_dp1", "Desetinná tečka", MakeCombo(p.page(), "cb_dp1", points));
        ed_strs1 = p.Add("lb_strs1", "Začátek rozsahu (-999 až 9999°C)", MakeEdit(p.page(), "ed_strs1", "0"));
        ed_ends1 = p.Add("lb_ends1", "Konec rozsahu (-999 až 9999°C)", MakeEdit(p.page(), "ed_ends1", "100"));
    }
    {
        FieldColumn p(pgc, "snimac2", "Snímač 2");
        cb_type2 = p.Add("lb_type2", "Typ snímače", MakeCombo(p.page(), "cb_type2", types));
        cb_dp2 = p.Add("lb_dp2", "Desetinná tečka", MakeCombo(p.page(), "cb_dp2", points));
        ed_strs2 =
            p.Add("lb_strs2", "Začátek rozsahu (-999 až 9999°C)", MakeEdit(p.page(), "ed_strs2", "-50"));
        ed_ends2 = p.Add("lb_ends2", "Konec rozsahu (-999 až 9999°C)", MakeEdit(p.page(), "ed_ends2", "50"));
    }
    {
        // Short labels: beside their fields, so that the clock fits the height of the other pages.
        auto* page = new QWidget(pgc);
        page->setObjectName(QStringLiteral("cas"));
        auto* form = new QFormLayout(page);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        form->setRowWrapPolicy(QFormLayout::WrapLongRows);
        auto row = [&](const char* labelName, const char* text, QWidget* control) {
            form->addRow(MakeLabel(page, labelName, QString::fromUtf8(text)), control);
            control->setAccessibleName(QString::fromUtf8(text));
        };
        ed_realhod = MakeEdit(page, "ed_realhod", "0");
        ed_realmin = MakeEdit(page, "ed_realmin", "0");
        ed_den = MakeEdit(page, "ed_den", "1");
        cb_mesic =
            MakeCombo(page, "cb_mesic",
                      {QStringLiteral("Leden"), QStringLiteral("Únor"), QStringLiteral("Březen"),
                       QStringLiteral("Duben"), QStringLiteral("Květen"), QStringLiteral("Červen"),
                       QStringLiteral("Červenec"), QStringLiteral("Srpen"), QStringLiteral("Září"),
                       QStringLiteral("Říjen"), QStringLiteral("Listopad"), QStringLiteral("Prosinec")});
        ed_rok = MakeEdit(page, "ed_rok", "02");
        cb_denty = MakeCombo(page, "cb_denty",
                             {QStringLiteral("Pondělí"), QStringLiteral("Úterý"), QStringLiteral("Středa"),
                              QStringLiteral("Čtvrtek"), QStringLiteral("Pátek"), QStringLiteral("Sobota"),
                              QStringLiteral("Neděle")});
        check_time = new QCheckBox(QStringLiteral("povolení zápisu nového času"), page);
        check_time->setObjectName(QStringLiteral("check_time"));
        row("lb_realhod", "Hodiny", ed_realhod);
        row("lb_realmin", "Minuty", ed_realmin);
        row("lb_den", "Den", ed_den);
        row("lb_mesic", "Měsíc", cb_mesic);
        row("lb_rok", "Rok (poslední dvojčíslí)", ed_rok);
        row("lb_denty", "Den v týdnu", cb_denty);
        form->addRow(check_time);
        pgc->addTab(page, QStringLiteral("Čas"));
    }
    const QStringList relayModes{QStringLiteral("Bez funkce (no)"), QStringLiteral("Při poruše zapne (ON)"),
                                 QStringLiteral("Při poruše vypne (OFF)")};
    {
        FieldColumn p(pgc, "erro", "Error");
        cb_rele1 = p.Add("lb_rele1", "Nastavení chování relé při error",
                         MakeCombo(p.page(), "cb_rele1", relayModes));
        cb_rele2 = p.Add("lb_rele2", "Nastavení chování relé při error",
                         MakeCombo(p.page(), "cb_rele2", relayModes));
    }
    {
        FieldColumn p(pgc, "ostat", "Ostatní");
        QStringList filters;
        for (int i = 0; i <= 15; ++i) filters << QString::number(i);
        cb_filtr = p.Add("lb_filtr", "Nastavení filtru (0 až 15)", MakeCombo(p.page(), "cb_filtr", filters));
        ed_heslo = p.Add("lb_heslo", "Nastavení hesla (0 až 9999)", MakeEdit(p.page(), "ed_heslo", "0"));
        new RevealWhileFocused(ed_heslo);
        cb_lock =
            p.Add("lb_lock", "Klávesnice",
                  MakeCombo(p.page(), "cb_lock", {QStringLiteral("odemčena"), QStringLiteral("zamčena")}));
        ed_adresa = p.Add("lb_adresa", "Adresa regulátoru (0 až 126)", MakeEdit(p.page(), "ed_adresa", "0"));
    }
    {
        FieldColumn p(pgc, "pid", "PID");
        ed_pb = p.Add("lb_pb", "Zesílení (±500)", MakeEdit(p.page(), "ed_pb", ""));
        ed_ti = p.Add("lb_ti", "Integrační konstanta (0,01-9999)", MakeEdit(p.page(), "ed_ti", ""));
        ed_di = p.Add("lb_di", "Derivační konstanta (0,01-9999)", MakeEdit(p.page(), "ed_di", ""));
    }
    {
        FieldColumn p(pgc, "rego", "REGO");
        cb_rego =
            p.Add("lb_rego", "Volba typu regulace",
                  MakeCombo(p.page(), "cb_rego",
                            {QStringLiteral("Dvoustavová regulace"), QStringLiteral("Třístavová regulace")}));
        ed_dser = p.Add("lb_dser", "Doba přeběhu servopohonu (5-1000s)", MakeEdit(p.page(), "ed_dser", ""));
        ed_dead = p.Add("lb_dead", "Necitlivost (0-10%)", MakeEdit(p.page(), "ed_dead", ""));
        ed_f2 = p.Add("lb_f2", "Filtr YOUT (0-16)", MakeEdit(p.page(), "ed_f2", ""));
    }
    pgc->setCurrentIndex(6);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(9, 0, 9, 0);
    tl_cist = new QPushButton(QStringLiteral("Čtení"), this);
    tl_cist->setObjectName(QStringLiteral("tl_cist"));
    tl_cist->setToolTip(QStringLiteral("Přečte parametry regulátoru a zobrazí je na kartách"));
    tl_zapis = new QPushButton(QStringLiteral("Zápis"), this);
    tl_zapis->setObjectName(QStringLiteral("tl_zapis"));
    tl_zapis->setToolTip(QStringLiteral("Zapíše nastavené parametry do RAM regulátoru"));
    for (QPushButton* b : {tl_cist, tl_zapis}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(75);
    }
    buttons->addWidget(tl_cist);
    buttons->addStretch(1);
    buttons->addWidget(tl_zapis);
    buttons->addStretch(2);
    outer->addLayout(buttons);

    job_.AddButton(tl_cist);
    job_.AddButton(tl_zapis);
    connect(tl_cist, &QPushButton::clicked, this, [this] { tl_cistClick(); });
    connect(tl_zapis, &QPushButton::clicked, this, [this] { tl_zapisClick(); });
    // Only the user's own changes: a fill from the image must not write back into it.
    connect(cb_type1, &QComboBox::activated, this, [this] { cb_type1Change(); });
    connect(cb_type1->lineEdit(), &QLineEdit::textEdited, this, [this] { cb_type1Change(); });
}

void ParameterPages::SetDefaultChoices() {
    cb_type1->setCurrentIndex(1);
    cb_type2->setCurrentIndex(1);
    cb_dp1->setCurrentIndex(1);
    cb_dp2->setCurrentIndex(1);
    cb_denty->setCurrentIndex(0);
    cb_mesic->setCurrentIndex(0);
    cb_rele1->setCurrentIndex(0);
    cb_rele2->setCurrentIndex(0);
    cb_filtr->setCurrentIndex(8);
    cb_lock->setCurrentIndex(0);
    cb_rego->setCurrentIndex(0);
}

void ParameterPages::cb_type1Change() { image_.Sensor1.Type = IndexByte(ComboIndex(cb_type1)); }

void ParameterPages::tl_cistClick(const std::function<void()>& then) {
    StartProgress(bar_);
    const QList<int> tables(std::begin(kReadOrder), std::end(kReadOrder));
    job_.Read(tables, 10, [this, then](const TablesRead& r) {
        for (int table : r.tables) {
            CopyTableGroup(static_cast<unsigned>(table), r.image, image_);
            held_.Take(table, r.image);
        }
        if (!r.ok)
            dialogs_.MessageBox(QStringLiteral("Chyba při čtení dat z regulátoru"), kCaption, MsgIcon::Error);
        EndProgress(bar_);
        // Whatever failed: the pages show the image, old values included.
        FillControls();
        UpdateMarks();
        if (then) then();
    });
}

void ParameterPages::FillControls() {
    const RegulatorImage& im = image_;
    ed_sp0->setText(Float(im.Equitherm.WaterAt0));
    ed_sp20->setText(Float(im.Equitherm.WaterAt20));

    SelectItem(cb_type1, SignedByte(im.Sensor1.Type));
    SelectItem(cb_dp1, SignedByte(im.Sensor1.DecimalPoint));
    ed_strs1->setText(Float(im.Sensor1.RangeStart));
    ed_ends1->setText(Float(im.Sensor1.RangeEnd));
    SelectItem(cb_type2, SignedByte(im.Sensor2.Type));
    SelectItem(cb_dp2, SignedByte(im.Sensor2.DecimalPoint));
    ed_strs2->setText(Float(im.Sensor2.RangeStart));
    ed_ends2->setText(Float(im.Sensor2.RangeEnd));

    const RegulationData& reg = im.Regulation;
    ed_prvni_low->setText(Float(reg.BaseHeaterDrop));
    ed_prvni_high->setText(Float(reg.BaseHeaterRise));
    ed_druhy_low->setText(Float(reg.PeakHeaterDrop));
    ed_druhy_high->setText(Float(reg.PeakHeaterRise));
    SelectItem(cb_rego, SignedByte(reg.RegulationType));
    ed_dser->setText(Short(reg.ServoRunTime));
    ed_dead->setText(Short(reg.DeadBand));
    ed_f2->setText(Short(reg.YoutFilter));

    SelectItem(cb_rele1, SignedByte(im.ErrorRelays.Relay1Mode));
    SelectItem(cb_rele2, SignedByte(im.ErrorRelays.Relay2Mode));

    SelectItem(cb_filtr, im.OtherSettings.Filter);
    ed_heslo->setText(Short(im.OtherSettings.Password));
    SelectItem(cb_lock, SignedByte(im.OtherSettings.KeypadLock));
    ed_adresa->setText(Byte(im.BusAddress.Address));

    const ClockData& clock = im.Clock;
    ed_realmin->setText(Byte(clock.Minute));
    ed_realhod->setText(Byte(clock.Hour));
    ed_den->setText(Byte(clock.Day));
    SelectItem(cb_denty, SignedByte(clock.Weekday) - 1);
    SelectItem(cb_mesic, SignedByte(clock.Month) - 1);
    ed_rok->setText(Byte(clock.Year));

    ed_pb->setText(Float(im.Pid.Gain));
    ed_ti->setText(Float(im.Pid.Integral));
    ed_di->setText(Float(im.Pid.Derivative));
}

QList<int> ParameterPages::WrittenTables() const {
    // The bus address last: the regulator answers at its new address from the next request on.
    QList<int> tables{0, 1, 2, 4, 5, 6};
    if (check_time->isChecked()) tables << 15;
    tables << 17 << 7;
    return tables;
}

int ParameterPages::PageOf(const QWidget* widget) const {
    for (int page = 0; page < pgc->count(); ++page)
        if (pgc->widget(page)->isAncestorOf(widget)) return page;
    return -1;
}

int ParameterPages::CheckTables(const QList<int>& tables) {
    QList<std::pair<QLineEdit*, NumberEntry::Kind>> boxes;
    for (int table : tables) {
        for (const Control& c : controls_)
            if (c.table == table)
                if (auto* edit = qobject_cast<QLineEdit*>(c.widget)) boxes.append({edit, c.kind});
    }
    for (const auto& [edit, kind] : boxes) {
        if (NumberEntry::Accepts(edit->text(), kind)) continue;
        // The page first, so that the box can take the focus.
        pgc->setCurrentIndex(PageOf(edit));
        break;
    }
    return entry_.CheckAll(boxes);
}

// Nothing goes out unless every field to be written is a number.
void ParameterPages::tl_zapisClick() {
    const QList<int> tables = WrittenTables();
    if (CheckTables(tables) != 0) return;
    for (int table : tables) Collect(table);
    const RegulatorImage sent = image_;
    const HeldValues before = held_;
    const int address = job_.Bus().DestAddress();
    StartProgress(bar_);
    job_.Write(tables, sent, 10, [this, tables, sent, before, address](const TablesWritten& r) {
        EndProgress(bar_);
        Written(r, before, sent, address);
        const QString failure = WriteFailureText(r, tables, sent);
        if (failure.isEmpty()) return;
        dialogs_.MessageBox(failure, kCaption, MsgIcon::Error);
        // A refusal or a value held otherwise shows its page; no answer leaves it.
        const VerifiedWrite& last = r.writes.last();
        if (last.ackStatus == 2 || !last.mismatches.isEmpty()) pgc->setCurrentIndex(PageOfTable(last.table));
    });
}

// What the regulator acknowledged holds even when the window has stopped waiting for the
// write: its clock runs on from what it took, so writing the same text again later would set
// it back.
void ParameterPages::Written(const TablesWritten& r, const HeldValues& before, const RegulatorImage& sent,
                             int address) {
    recorder_.Record(r, before, sent, job_.Bus().DevicePath(), address);
    held_.TakeReadBack(r);
    for (const VerifiedWrite& w : r.writes) {
        if (w.table == 15 && w.acknowledged) check_time->setChecked(false);
        // Polling, the next check and the next start follow the regulator only where it answers.
        if (w.table == 7 && w.answeredAt >= 0 && w.answeredAt != address &&
            w.answeredAt == sent.BusAddress.Address)
            emit BusAddressWritten(w.answeredAt);
    }
    UpdateMarks();
}

int ParameterPages::CollectForFile() {
    const QList<int> tables{0, 1, 2, 4, 5, 6, 15, 17, 7};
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
    const QHash<QWidget*, QString> shown = Texts();
    const RegulatorImage edited = image_;
    filling_ = true;
    image_ = held_.image;
    FillControls();
    baseline_.clear();
    const QHash<QWidget*, QString> held = Texts();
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

void ParameterPages::MarkControl(QWidget* widget) {
    if (filling_) return;
    const auto held = baseline_.constFind(widget);
    bool changed = false;
    if (held != baseline_.constEnd()) {
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            NumberEntry::Kind kind = NumberEntry::Kind::Float;
            for (const Control& c : controls_)
                if (c.widget == widget) kind = c.kind;
            changed = !NumberEntry::SameValue(edit->text(), *held, kind);
        } else {
            changed = static_cast<QComboBox*>(widget)->currentText() != *held;
        }
    }
    NumberEntry::MarkChanged(widget, changed);
    const int page = PageOf(widget);
    if (page < 0) return;
    bool pageChanged = false;
    for (const Control& c : controls_)
        if (PageOf(c.widget) == page && NumberEntry::IsChanged(c.widget)) pageChanged = true;
    NumberEntry::MarkTab(pgc->tabBar(), page, pageChanged);
}

bool ParameterPages::PageMarked(int page) const { return NumberEntry::IsTabMarked(pgc->tabBar(), page); }

QList<QWidget*> ParameterPages::ChangedControls() const {
    QList<QWidget*> changed;
    for (const Control& c : controls_)
        if (NumberEntry::IsChanged(c.widget)) changed << c.widget;
    return changed;
}

int ParameterPages::Collect(int table) {
    RegulatorImage& im = image_;
    int rejected = 0;
    switch (table) {
        case 0:
            rejected |= entry_.ReadFloatEdit(im.Equitherm.WaterAt0, ed_sp0);
            rejected |= entry_.ReadFloatEdit(im.Equitherm.WaterAt20, ed_sp20);
            break;
        case 1:
            im.Sensor1.Type = IndexByte(ComboIndex(cb_type1));
            im.Sensor1.DecimalPoint = IndexByte(ComboIndex(cb_dp1));
            rejected |= entry_.ReadFloatEdit(im.Sensor1.RangeStart, ed_strs1);
            rejected |= entry_.ReadFloatEdit(im.Sensor1.RangeEnd, ed_ends1);
            break;
        case 2:
            im.Sensor2.Type = IndexByte(ComboIndex(cb_type2));
            im.Sensor2.DecimalPoint = IndexByte(ComboIndex(cb_dp2));
            rejected |= entry_.ReadFloatEdit(im.Sensor2.RangeStart, ed_strs2);
            rejected |= entry_.ReadFloatEdit(im.Sensor2.RangeEnd, ed_ends2);
            break;
        case 4: {
            RegulationData& reg = im.Regulation;
            rejected |= entry_.ReadFloatEdit(reg.BaseHeaterDrop, ed_prvni_low);
            rejected |= entry_.ReadFloatEdit(reg.BaseHeaterRise, ed_prvni_high);
            rejected |= entry_.ReadFloatEdit(reg.PeakHeaterDrop, ed_druhy_low);
            rejected |= entry_.ReadFloatEdit(reg.PeakHeaterRise, ed_druhy_high);
            reg.RegulationType = IndexByte(ComboIndex(cb_rego));
            rejected |= entry_.ReadShortEdit(reg.ServoRunTime, ed_dser);
            rejected |= entry_.ReadShortEdit(reg.DeadBand, ed_dead);
            rejected |= entry_.ReadShortEdit(reg.YoutFilter, ed_f2);
            reg.AuxWord = 5;
            break;
        }
        case 5:
            im.ErrorRelays.Relay1Mode = IndexByte(ComboIndex(cb_rele1));
            im.ErrorRelays.Relay2Mode = IndexByte(ComboIndex(cb_rele2));
            for (std::uint8_t& b : im.ErrorRelays.AuxBytes) b = 0;
            break;
        case 6:
            im.OtherSettings.Filter = static_cast<std::int16_t>(ComboIndex(cb_filtr));
            rejected |= entry_.ReadShortEdit(im.OtherSettings.Password, ed_heslo);
            im.OtherSettings.KeypadLock = IndexByte(ComboIndex(cb_lock));
            im.OtherSettings.AuxByte = 0;
            break;
        case 15: {
            ClockData& clock = im.Clock;
            clock.Second = 0;
            rejected |= entry_.ReadByteEdit(clock.Minute, ed_realmin);
            rejected |= entry_.ReadByteEdit(clock.Hour, ed_realhod);
            rejected |= entry_.ReadByteEdit(clock.Day, ed_den);
            clock.Weekday = IndexByte(ComboIndex(cb_denty) + 1);
            clock.Month = IndexByte(ComboIndex(cb_mesic) + 1);
            rejected |= entry_.ReadByteEdit(clock.Year, ed_rok);
            break;
        }
        case 17:
            rejected |= entry_.ReadFloatEdit(im.Pid.Gain, ed_pb);
            rejected |= entry_.ReadFloatEdit(im.Pid.Integral, ed_ti);
            rejected |= entry_.ReadFloatEdit(im.Pid.Derivative, ed_di);
            break;
        case 7:
            rejected |= entry_.ReadByteEdit(im.BusAddress.Address, ed_adresa, NumberEntry::Kind::Address);
            im.BusAddress.AuxWord = 60;
            break;
        default:
            break;
    }
    return rejected;
}
