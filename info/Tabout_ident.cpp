#include "Tabout_ident.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>
#include <array>
#include <cstdint>

#include "Cp1250.h"
#include "FormFit.h"
#include "Link.h"

namespace {

constexpr QSize kClientSize{362, 178};
constexpr QSize kPanelSize{345, 121};
constexpr int kMargin = 8;
constexpr int kCaptionColumn = 160;
constexpr int kValueColumn = 208;
constexpr int kTypeCommand = 0;
constexpr int kVersionCommand = 4;

// The regulator's texts are zero-terminated within their buffer.
QString DecodeText(const std::array<std::uint8_t, Link::kTextSize>& bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return FromCp1250(QByteArray(reinterpret_cast<const char*>(bytes.data()), end - bytes.begin()));
}

}  // namespace

Tabout_ident::Tabout_ident(Link& link, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      link_(link) {
    setObjectName(QStringLiteral("about_ident"));
    setWindowTitle(QStringLiteral("Identifikace"));

    Panel1 = MakeInfoPanel(this, kPanelSize);

    ProgramIcon = MakePicture(Panel1, QStringLiteral(":/icons/ostrel.svg"), QSize(137, 97));

    QLabel* label1a = MakeLabel(Panel1, "Label1a", QStringLiteral("Výrobce:"));
    QLabel* label2a = MakeLabel(Panel1, "Label2a", QStringLiteral("OSTREL v.o.s."), true);
    QLabel* internet = MakeLabel(Panel1, "lb_internet", QStringLiteral("http://"));
    QLabel* label4 = MakeLabel(Panel1, "Label4", QStringLiteral("www.ostrel.cz"), true);
    QLabel* label1 = MakeLabel(Panel1, "Label1", QStringLiteral("Načtené parametry z regulátoru:"), true);
    lb_zarizeni = MakeLabel(Panel1, "lb_zarizeni", QStringLiteral("Typ zařízení - neidentifikováno"));
    lb_verze = MakeLabel(Panel1, "lb_verze", QStringLiteral("Verze zařízení - neidentifikováno"));

    // The values' column moves right only when a caption would run into it.
    const int captions = std::max(label1a->sizeHint().width(), internet->sizeHint().width());
    const int valueX = std::max(kValueColumn, kCaptionColumn + captions + 6);

    QSize grow = FitPanel(
        {
            {ProgramIcon, {8, 8}, false, false},
            {label1a, {kCaptionColumn, 8}},
            {label2a, {valueX, 8}},
            {internet, {kCaptionColumn, 32}},
            {label4, {valueX, 32}},
            {label1, {kCaptionColumn, 58}},
            {lb_zarizeni, {kCaptionColumn, 75}},
            {lb_verze, {kCaptionColumn, 95}},
        },
        kPanelSize, kMargin);
    // Room for a read text of about 40 characters, a little more than the design's 185 pixels
    // held in its smaller font; a longer text is elided.
    const int room = 40 * lb_zarizeni->fontMetrics().averageCharWidth();
    grow.rwidth() = std::max(grow.width(), kCaptionColumn + room + kMargin - kPanelSize.width());
    Panel1->resize(kPanelSize + grow);
    // The read texts may use all the room up to the panel's edge.
    for (QLabel* label : {lb_zarizeni, lb_verze}) {
        label->resize(Panel1->width() - kMargin - kCaptionColumn, label->height());
    }

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    OKButton->setGeometry(143 + grow.width() / 2, 140 + grow.height(), 75, 25);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(kClientSize + grow);
}

void Tabout_ident::FormShow() {
    if (link_.ReadIdentText(kTypeCommand)) ShowText(lb_zarizeni, DecodeText(link_.TypeText()));
    if (link_.ReadIdentText(kVersionCommand)) ShowText(lb_verze, DecodeText(link_.VersionText()));
}

// A text longer than the room is cut with an ellipsis; the whole of it is in the tool tip.
void Tabout_ident::ShowText(QLabel* label, const QString& text) {
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

void Tabout_ident::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        CentreOnScreen(this);
        FormShow();
    }
    QDialog::showEvent(event);
}
