#include "AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "FormFit.h"
#include "VersionInfo.h"

namespace {

// Sizes before any growth; the constructor adds the same extra size to the window and the panel.
constexpr QSize kClientSize{324, 289};
constexpr QSize kPanelSize{305, 233};
constexpr int kMargin = 8;
constexpr int kValueColumn = 192;
const QString kVersionTable = QStringLiteral("040504E2");

}  // namespace

AboutBox::AboutBox(const VersionStrings& versions, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      versions_(versions) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("O aplikaci"));

    pa_info = MakeInfoPanel(this, kPanelSize);

    lb_obrazek = MakePicture(pa_info, QStringLiteral(":/kalvetra.svg"), QSize(81, 73));

    QLabel* lb_nazev_produktu = MakeLabel(pa_info, "lb_nazev_produktu", tr("Název produktu"));
    QLabel* lb_produkt = MakeLabel(pa_info, "lb_produkt", QStringLiteral("Kalvetra"), true);
    QLabel* lb_nazev_firmy = MakeLabel(pa_info, "lb_nazev_firmy", tr("Název firmy"));
    QLabel* lb_firma = MakeLabel(pa_info, "lb_firma", QStringLiteral("OSTREL"), true);
    QLabel* lb_verze_popis = MakeLabel(pa_info, "lb_verze_popis", tr("Verze"));
    lb_verze = MakeLabel(pa_info, "lb_verze", QString(), true);

    auto* pa_cara = new QFrame(pa_info);
    pa_cara->setObjectName(QStringLiteral("pa_cara"));
    pa_cara->setFrameStyle(QFrame::HLine | QFrame::Raised);

    QLabel* lb_pozadavky = MakeLabel(pa_info, "lb_pozadavky", tr("Minimální systémové požadavky"));
    // What this build needs: the system it was built for and the Qt it runs on, the memory of a
    // desktop that runs Qt 6, and the screen its windows are made to fit.
    QLabel* lb_procesor = MakeLabel(pa_info, "lb_procesor", BuiltForCpuText());
    QLabel* lb_system = MakeLabel(pa_info, "lb_system", BuiltForSystemText());
    QLabel* lb_disk = MakeLabel(pa_info, "lb_disk", tr("-3 MB volného místa na pevném disku"));
    QLabel* lb_pamet = MakeLabel(pa_info, "lb_pamet", tr("-Systémová paměť 1 GB (2 GB doporučeno)"));
    QLabel* lb_rozliseni = MakeLabel(pa_info, "lb_rozliseni", tr("-Rozlišení 1024 × 768 nebo vyšší"));
    QLabel* lb_autor = MakeLabel(pa_info, "lb_autor", ShownAuthorNotice());

    // The values' column moves right only when a caption would run into it.
    const int captions = std::max({lb_nazev_produktu->sizeHint().width(), lb_nazev_firmy->sizeHint().width(),
                                   lb_verze_popis->sizeHint().width()});
    const int valueX = std::max(kValueColumn, 96 + captions + kMargin);
    // Room for the version text ShowVersion will show.
    lb_verze->setText(VersionText());

    pa_cara->resize(285, 5);
    const QSize grow = FitPanel(
        {
            {lb_obrazek, {8, 8}, false, false},
            {lb_nazev_produktu, {96, 16}},
            {lb_produkt, {valueX, 16}},
            {lb_nazev_firmy, {96, 40}},
            {lb_firma, {valueX, 40}},
            {lb_verze_popis, {96, 64}},
            {lb_verze, {valueX, 64}},
            {pa_cara, {8, 96}, false},
            {lb_pozadavky, {16, 104}},
            {lb_procesor, {48, 120}},
            {lb_system, {48, 136}},
            {lb_disk, {48, 152}},
            {lb_pamet, {48, 168}},
            {lb_rozliseni, {48, 184}},
            {lb_autor, {16, 208}},
        },
        kPanelSize, kMargin);
    pa_info->resize(kPanelSize + grow);
    pa_cara->resize(285 + grow.width(), 5);
    lb_verze->resize(pa_info->width() - kMargin - valueX, lb_verze->height());
    lb_verze->clear();

    tl_ok = new QPushButton(QStringLiteral("&OK"), this);
    tl_ok->setObjectName(QStringLiteral("tl_ok"));
    tl_ok->setDefault(true);
    tl_ok->setGeometry(127 + grow.width() / 2, 252 + grow.height(), 75, 25);
    connect(tl_ok, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(kClientSize + grow);
}

void AboutBox::ShowVersion() { lb_verze->setText(VersionText()); }

// Empty when the Czech table or its file version is missing; a table of another language
// does not count. The number alone: the caption beside it already says "Verze".
QString AboutBox::VersionText() const {
    const auto table = versions_.constFind(kVersionTable);
    if (table == versions_.constEnd()) return {};
    const auto version = table->constFind(QStringLiteral("FileVersion"));
    if (version == table->constEnd()) return {};
    return *version;
}

void AboutBox::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window. Skipping them keeps the place the user moved the box to.
    if (!event->spontaneous()) {
        CentreOnScreen(this);
    }
    QDialog::showEvent(event);
}
