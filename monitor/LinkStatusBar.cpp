#include "LinkStatusBar.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include "BusThread.h"
#include "DeviceNames.h"
#include "ElidedLabel.h"
#include "NumberFormat.h"

LinkStatusBar::LinkStatusBar(const BusThread& bus, QWidget* parent) : QStatusBar(parent), bus_(bus) {
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(true);
    // Each field gives up width rather than overlap another; the tooltip then has the whole.
    const auto add = [this](const char* name, int stretch, const QString& what) {
        auto* label = new ElidedLabel(this);
        label->setObjectName(QLatin1String(name));
        // A screen reader hears the text as its name, and what the field is.
        label->setAccessibleDescription(what);
        addWidget(label, stretch);
        return label;
    };
    lb_port = add("lb_port", 0, tr("sériový port"));
    lb_rychlost = add("lb_rychlost", 0, tr("přenosová rychlost"));
    lb_adresa = add("lb_adresa", 0, tr("adresa regulátoru"));
    lb_stav = add("lb_stav", 1, tr("stav spojení"));
    lb_obnoveni = add("lb_obnoveni", 0, tr("obnovení spojení"));
    Show();
}

void LinkStatusBar::ReadSucceeded(const QTime& now) {
    lastGoodRead_ = now;
    failedReads_ = 0;
    lastReadFailed_ = false;
}

void LinkStatusBar::ReadFailed(const QTime& now) {
    if (failedReads_++ == 0) failingSince_ = now;
    lastReadFailed_ = true;
}

QStringList LinkStatusBar::Texts() const {
    return {lb_port->text(), lb_rychlost->text(), lb_adresa->text(), lb_stav->text(), lb_obnoveni->text()};
}

void LinkStatusBar::Show() {
    const int index = bus_.PortIndex();
    // A port chosen by its path is named by it; a COM port by its number.
    const QString path = QDir::toNativeSeparators(bus_.PortPath());
    const QString port = !path.isEmpty() ? path : index > 0 ? DeviceNames::PortName(index) : tr("žádný port");
    const QString device = bus_.DevicePath();
    const QString shownDevice = QDir::toNativeSeparators(device);
    const QString whole = device.isEmpty() || index == 0 || shownDevice == port
                              ? port
                              : QStringLiteral("%1 (%2)").arg(port, shownDevice);
    // A stable name is long: the bar shows its last part, the tooltip and the title all of it.
    lb_port->setText(path.isEmpty() ? whole : QFileInfo(path).fileName());
    lb_port->setToolTip(whole);
    // The whole name for a screen reader, as the tooltip has it.
    lb_port->setAccessibleName(whole == lb_port->text() ? QString() : whole);
    lb_rychlost->setText(QStringLiteral("%1 Bd").arg(bus_.PortBaudRate()));
    lb_adresa->setText(tr("adresa %1").arg(bus_.DestAddress()));
    QString state;
    if (bus_.PortLost() || (!bus_.PortOpen() && !device.isEmpty()))
        state = tr("port nedostupný");
    else if (lastReadFailed_)
        state = tr("bez odpovědi od %1, neúspěšných čtení: %2")
                    .arg(FormatLongTime(failingSince_))
                    .arg(failedReads_);
    else if (lastGoodRead_.isValid())
        state = tr("spojeno, naposledy přečteno %1").arg(FormatLongTime(lastGoodRead_));
    lb_stav->setText(state);
    const int reconnects = bus_.Reconnects();
    lb_obnoveni->setText(reconnects > 0 ? tr("znovu připojeno: %1×").arg(reconnects) : QString());
    port_ = port;
}
