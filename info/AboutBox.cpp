#include "AboutBox.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

#include "FormFit.h"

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
    setWindowTitle(QStringLiteral("O aplikaci"));

    Panel1 = MakeInfoPanel(this, kPanelSize);

    ProgramIcon = MakePicture(Panel1, QStringLiteral(":/kalvetra.svg"), QSize(81, 73));

    QLabel* productName = MakeLabel(Panel1, "ProductName", QStringLiteral("Název produktu"));
    QLabel* label6 = MakeLabel(Panel1, "Label6", QStringLiteral("Kalvetra"), true);
    QLabel* compName = MakeLabel(Panel1, "LabelCompName", QStringLiteral("Název firmy"));
    QLabel* company = MakeLabel(Panel1, "LabelCompany", QStringLiteral("OSTREL"), true);
    QLabel* label1 = MakeLabel(Panel1, "Label1", QStringLiteral("Verze"));
    Label5 = MakeLabel(Panel1, "Label5", QString(), true);

    auto* bevel1 = new QFrame(Panel1);
    bevel1->setObjectName(QStringLiteral("Bevel1"));
    bevel1->setFrameStyle(QFrame::HLine | QFrame::Raised);

    QLabel* label4 = MakeLabel(Panel1, "Label4", QStringLiteral("Minimální systémové požadavky"));
    QLabel* label2 = MakeLabel(Panel1, "Label2", QStringLiteral("-CPU Pentium 100 MHz nebo vyšší"));
    QLabel* label3 = MakeLabel(Panel1, "Label3", QStringLiteral("-Microsoft Windows 95/98/ME"));
    QLabel* label7 = MakeLabel(Panel1, "Label7", QStringLiteral("-3 MB volného místa na pevném disku"));
    QLabel* label8 = MakeLabel(Panel1, "Label8", QStringLiteral("-Systémová paměť 32 MB (64 MB doporučeno)"));
    QLabel* label9 = MakeLabel(Panel1, "Label9", QStringLiteral("-VGA nebo vyšší rozlišení"));
    QLabel* label10 = MakeLabel(Panel1, "Label10", ProgramAuthorNotice());

    // The values' column moves right only when a caption would run into it.
    const int captions = std::max({productName->sizeHint().width(), compName->sizeHint().width(),
                                   label1->sizeHint().width()});
    const int valueX = std::max(kValueColumn, 96 + captions + kMargin);
    // Room for the version text FormCreate will show.
    Label5->setText(VersionText());

    bevel1->resize(285, 5);
    const QSize grow = FitPanel(
        {
            {ProgramIcon, {8, 8}, false, false},
            {productName, {96, 16}},
            {label6, {valueX, 16}},
            {compName, {96, 40}},
            {company, {valueX, 40}},
            {label1, {96, 64}},
            {Label5, {valueX, 64}},
            {bevel1, {8, 96}, false},
            {label4, {16, 104}},
            {label2, {48, 120}},
            {label3, {48, 136}},
            {label7, {48, 152}},
            {label8, {48, 168}},
            {label9, {48, 184}},
            {label10, {16, 208}},
        },
        kPanelSize, kMargin);
    Panel1->resize(kPanelSize + grow);
    bevel1->resize(285 + grow.width(), 5);
    Label5->resize(Panel1->width() - kMargin - valueX, Label5->height());
    Label5->clear();

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    OKButton->setGeometry(127 + grow.width() / 2, 252 + grow.height(), 75, 25);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(kClientSize + grow);
}

void AboutBox::FormCreate() {
    Label5->setText(VersionText());
}

// Empty when the Czech table or its file version is missing; a table of another language
// does not count.
QString AboutBox::VersionText() const {
    const auto table = versions_.constFind(kVersionTable);
    if (table == versions_.constEnd()) return {};
    const auto version = table->constFind(QStringLiteral("FileVersion"));
    if (version == table->constEnd()) return {};
    return QStringLiteral("Verze ") + *version;
}

void AboutBox::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        CentreOnScreen(this);
    }
    QDialog::showEvent(event);
}
