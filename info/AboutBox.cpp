#include "AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "FormFit.h"
#include "VersionInfo.h"

namespace {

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

    QLabel* productName = MakeLabel(pa_info, "ProductName", tr("Název produktu"));
    QLabel* label6 = MakeLabel(pa_info, "Label6", QStringLiteral("Kalvetra"), true);
    QLabel* compName = MakeLabel(pa_info, "LabelCompName", tr("Název firmy"));
    QLabel* company = MakeLabel(pa_info, "LabelCompany", QStringLiteral("OSTREL"), true);
    QLabel* label1 = MakeLabel(pa_info, "Label1", tr("Verze"));
    lb_verze = MakeLabel(pa_info, "lb_verze", QString(), true);

    auto* pa_cara = new QFrame(pa_info);
    pa_cara->setObjectName(QStringLiteral("pa_cara"));
    pa_cara->setFrameStyle(QFrame::HLine | QFrame::Raised);

    QLabel* label4 = MakeLabel(pa_info, "Label4", tr("Minimální systémové požadavky"));
    // What this build needs: the system it was built for and the Qt it runs on, the memory of a
    // desktop that runs Qt 6, and the screen its windows are made to fit.
    QLabel* label2 = MakeLabel(pa_info, "Label2", BuiltForCpuText());
    QLabel* label3 = MakeLabel(pa_info, "Label3", BuiltForSystemText());
    QLabel* label7 = MakeLabel(pa_info, "Label7", tr("-3 MB volného místa na pevném disku"));
    QLabel* label8 = MakeLabel(pa_info, "Label8", tr("-Systémová paměť 1 GB (2 GB doporučeno)"));
    QLabel* label9 = MakeLabel(pa_info, "Label9", tr("-Rozlišení 1024 × 768 nebo vyšší"));
    QLabel* label10 = MakeLabel(pa_info, "Label10", ShownAuthorNotice());

    // The values' column moves right only when a caption would run into it.
    const int captions =
        std::max({productName->sizeHint().width(), compName->sizeHint().width(), label1->sizeHint().width()});
    const int valueX = std::max(kValueColumn, 96 + captions + kMargin);
    // Room for the version text ShowVersion will show.
    lb_verze->setText(VersionText());

    pa_cara->resize(285, 5);
    const QSize grow = FitPanel(
        {
            {lb_obrazek, {8, 8}, false, false},
            {productName, {96, 16}},
            {label6, {valueX, 16}},
            {compName, {96, 40}},
            {company, {valueX, 40}},
            {label1, {96, 64}},
            {lb_verze, {valueX, 64}},
            {pa_cara, {8, 96}, false},
            {label4, {16, 104}},
            {label2, {48, 120}},
            {label3, {48, 136}},
            {label7, {48, 152}},
            {label8, {48, 168}},
            {label9, {48, 184}},
            {label10, {16, 208}},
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
    if (!event->spontaneous()) {
        CentreOnScreen(this);
    }
    QDialog::showEvent(event);
}
