#include "IdentDialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <array>
#include <cstdint>

#include "BusThread.h"
#include "Cp1250.h"
#include "FormFit.h"
#include "WrappedLabel.h"

namespace {

constexpr QSize kClientSize{362, 178};
constexpr QSize kPanelSize{345, 121};
constexpr int kMargin = 8;
constexpr int kCaptionColumn = 160;
constexpr int kValueColumn = 208;

// The regulator's texts are zero-terminated within their buffer.
QString DecodeText(const IdentText& bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return FromCp1250(QByteArray(reinterpret_cast<const char*>(bytes.data()), end - bytes.begin()));
}

}  // namespace

IdentDialog::IdentDialog(BusThread& bus, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      bus_(bus) {
    setObjectName(QStringLiteral("about_ident"));
    setWindowTitle(tr("Identifikace"));

    pa_info = MakeInfoPanel(this, kPanelSize);

    lb_obrazek = MakePicture(pa_info, QStringLiteral(":/icons/ostrel.svg"), QSize(137, 97));

    QLabel* lb_vyrobce = MakeLabel(pa_info, "lb_vyrobce", tr("Výrobce:"));
    QLabel* lb_firma = MakeLabel(pa_info, "lb_firma", QStringLiteral("OSTREL v.o.s."), true);
    // A caption and the address, as "Výrobce:" and the maker's name above them.
    QLabel* lb_internet = MakeLabel(pa_info, "lb_internet", tr("Internet:"));
    QLabel* lb_www = MakeLabel(pa_info, "lb_www", QStringLiteral("www.ostrel.cz"), true);
    QLabel* lb_nactene = MakeLabel(pa_info, "lb_nactene", tr("Načtené parametry z regulátoru:"), true);
    lb_zarizeni = new WrappedLabel(tr("Typ zařízení - neidentifikováno"), pa_info);
    lb_zarizeni->setObjectName(QStringLiteral("lb_zarizeni"));
    lb_verze = new WrappedLabel(tr("Verze zařízení - neidentifikováno"), pa_info);
    lb_verze->setObjectName(QStringLiteral("lb_verze"));

    // The values' column moves right only when a caption would run into it.
    const int captions = std::max(lb_vyrobce->sizeHint().width(), lb_internet->sizeHint().width());
    const int valueX = std::max(kValueColumn, kCaptionColumn + captions + 6);

    QSize grow = FitPanel(
        {
            {lb_obrazek, {8, 8}, false, false},
            {lb_vyrobce, {kCaptionColumn, 8}},
            {lb_firma, {valueX, 8}},
            {lb_internet, {kCaptionColumn, 32}},
            {lb_www, {valueX, 32}},
            {lb_nactene, {kCaptionColumn, 58}},
            {lb_zarizeni, {kCaptionColumn, 75}},
            {lb_verze, {kCaptionColumn, 95}},
        },
        kPanelSize, kMargin);
    // Room for about 40 characters on a line, a little more than the design's 185 pixels held in
    // its smaller font; a longer read text takes more lines.
    const int room = 40 * lb_zarizeni->fontMetrics().averageCharWidth();
    grow.rwidth() = std::max(grow.width(), kCaptionColumn + room + kMargin - kPanelSize.width());
    fittedPanel_ = kPanelSize + grow;
    textGap_ = std::max(0, lb_verze->y() - (lb_zarizeni->geometry().bottom() + 1));

    tl_ok = new QPushButton(QStringLiteral("&OK"), this);
    tl_ok->setObjectName(QStringLiteral("tl_ok"));
    tl_ok->setDefault(true);
    tl_ok->resize(75, 25);
    connect(tl_ok, &QPushButton::clicked, this, &QDialog::accept);

    Arrange();
}

// The read texts use all the room up to the panel's edge and as many lines as they need; the
// panel, the button and the dialog grow below them, and give the height back for short texts.
void IdentDialog::Arrange() {
    const int width = fittedPanel_.width() - kMargin - kCaptionColumn;
    lb_zarizeni->resize(width, lb_zarizeni->heightForWidth(width));
    lb_verze->setGeometry(kCaptionColumn, lb_zarizeni->geometry().bottom() + 1 + textGap_, width,
                          lb_verze->heightForWidth(width));
    const int panelHeight = std::max(fittedPanel_.height(), lb_verze->geometry().bottom() + 1 + kMargin);
    pa_info->resize(fittedPanel_.width(), panelHeight);

    const QSize grow(fittedPanel_.width() - kPanelSize.width(), panelHeight - kPanelSize.height());
    tl_ok->move(143 + grow.width() / 2, 140 + grow.height());
    setFixedSize(kClientSize + grow);
}

void IdentDialog::StartRead() {
    reading_ = true;
    bus_.ReadIdent(this, [this, read = ++reads_](const IdentRead& r) { ShowTexts(read, r); });
}

void IdentDialog::ShowTexts(int read, const IdentRead& result) {
    if (read != reads_) return;  // a showing since has asked again
    reading_ = false;
    if (result.typeRead) lb_zarizeni->setText(DecodeText(result.typeText));
    if (result.versionRead) lb_verze->setText(DecodeText(result.versionText));
    const QSize before = size();
    Arrange();
    if (isVisible() && size() != before) CentreOnScreen(this);  // at the size the texts have given it
}

void IdentDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        StartRead();
        CentreOnScreen(this);
    }
    QDialog::showEvent(event);
}
