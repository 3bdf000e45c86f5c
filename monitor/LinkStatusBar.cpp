#include "LinkStatusBar.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include "BusThread.h"
#include "DeviceNames.h"
#include "ElidedLabel.h"
#include "FieldHolder.h"
#include "MeasurementLog.h"
#include "NumberFormat.h"

LinkStatusBar::LinkStatusBar(const BusThread& bus, QWidget* parent) : QStatusBar(parent), bus_(bus) {
    setObjectName(QStringLiteral("pa_stav"));
    setSizeGripEnabled(true);
    // Each field gives up width rather than overlap another; the tooltip then has the whole.
    const auto add = [this](const char* name, int stretch, const QString& what) {
        auto* label = new ElidedLabel(this);
        label->setObjectName(QLatin1String(name));
        // A screen reader hears the text as its name, and what the field is.
        label->setAccessibleDescription(what);
        // The state changes with every read: held, its new text repaints the field alone.
        addWidget(new FieldHolder(label, this), stretch);
        return label;
    };
    lb_port = add("lb_port", 0, tr("sériový port"));
    lb_rychlost = add("lb_rychlost", 0, tr("přenosová rychlost"));
    lb_adresa = add("lb_adresa", 0, tr("adresa regulátoru"));
    lb_stav = add("lb_stav", 1, tr("stav spojení"));
    lb_obnoveni = add("lb_obnoveni", 0, tr("obnovení spojení"));
    lb_zaznam = add("lb_zaznam", 0, tr("záznam měření"));
    Show(QTime::currentTime());
}

QStringList LinkStatusBar::Texts() const {
    return {lb_port->text(), lb_rychlost->text(), lb_adresa->text(),
            lb_stav->text(), lb_obnoveni->text(), lb_zaznam->text()};
}

QColor LinkStatusBar::WarningColor() { return {0xFF, 0xC8, 0x40}; }

void LinkStatusBar::Warn(QLabel* label, bool warn) {
    label->setProperty("warning", warn);
    label->setAutoFillBackground(warn);
    QPalette palette = label->parentWidget()->palette();
    if (warn) {
        palette.setColor(QPalette::Window, WarningColor());
        palette.setColor(QPalette::WindowText, Qt::black);
    }
    label->setPalette(palette);
}

void LinkStatusBar::Show(const QTime& now) {
    const LinkState& link = bus_.State();
    const int index = link.index;
    // A port chosen by its path is named by it; a COM port by its number.
    const QString path = QDir::toNativeSeparators(link.path);
    const QString port = !path.isEmpty() ? path : index > 0 ? DeviceNames::PortName(index) : tr("žádný port");
    const QString device = link.devicePath;
    const QString shownDevice = QDir::toNativeSeparators(device);
    const QString whole = device.isEmpty() || index == 0 || shownDevice == port
                              ? port
                              : QStringLiteral("%1 (%2)").arg(port, shownDevice);
    // A stable name is long: the bar shows its last part, the tooltip and the title all of it.
    lb_port->setText(path.isEmpty() ? whole : QFileInfo(path).fileName());
    lb_port->setToolTip(whole);
    // The whole name for a screen reader, as the tooltip has it.
    lb_port->setAccessibleName(whole == lb_port->text() ? QString() : whole);
    lb_rychlost->setText(QStringLiteral("%1 Bd").arg(link.baudRate));
    lb_adresa->setText(tr("adresa %1").arg(link.destAddress));

    // Any answer of the device's station, to whoever asked, is the link's news.
    if (link.answers != seenAnswers_) lastAnswerAt_ = now;
    if (link.unanswered > 0 && seenUnanswered_ == 0) silentSince_ = now;
    seenAnswers_ = link.answers;
    seenUnanswered_ = link.unanswered;

    QString state;
    const bool other = link.lost && link.otherDevice;
    if (other) {
        const QString name = link.otherDeviceName.isEmpty() ? tr("nerozpoznané") : link.otherDeviceName;
        state = tr("na portu je jiné zařízení (%1), neotevřeno: zvolte port v Konfigurace › Komunikační port")
                    .arg(name);
    } else if (link.lost || (!link.open && !device.isEmpty())) {
        state = tr("port nedostupný");
    } else if (link.open && !link.answered) {
        state = tr("port otevřen, regulátor neodpovídá");
    } else if (link.open && link.unanswered > 0) {
        state = tr("bez odpovědi od %1, neúspěšných čtení: %2")
                    .arg(FormatLongTime(silentSince_))
                    .arg(link.unanswered);
    } else if (link.open) {
        state = tr("spojeno, naposledy přečteno %1").arg(FormatLongTime(lastAnswerAt_));
    }
    lb_stav->setText(state);
    Warn(lb_stav, other);
    const int reconnects = link.reconnects;
    lb_obnoveni->setText(reconnects > 0 ? tr("znovu připojeno: %1×").arg(reconnects) : QString());
    port_ = port;
}

void LinkStatusBar::ShowLog(const MeasurementLog& log, bool paused) {
    const QString path = QDir::toNativeSeparators(log.FileName());
    const QString name = QFileInfo(log.FileName()).fileName();
    if (!log.Started()) {
        lb_zaznam->setText(tr("záznam vypnut"));
        lb_zaznam->setToolTip(tr("Záznam měření se do souboru neukládá; zapne ho Soubor › Nový..."));
    } else if (paused) {
        lb_zaznam->setText(tr("záznam vypnut: %1").arg(name));
        lb_zaznam->setToolTip(tr("Záznam do %1 je vypnutý; zapne ho tlačítko Záznam").arg(path));
    } else if (log.Failing()) {
        lb_zaznam->setText(tr("záznam: %1 nelze zapsat").arg(name));
        lb_zaznam->setToolTip(tr("Soubor %1 nelze zapsat: %2. Řádky záznamu zůstávají v paměti, dokud je "
                                 "nepůjde do souboru zapsat.")
                                  .arg(path, log.FailureReason()));
    } else {
        lb_zaznam->setText(tr("záznam: %1").arg(name));
        lb_zaznam->setToolTip(tr("Záznam měření se ukládá do %1").arg(path));
    }
    Warn(lb_zaznam, log.Started() && log.Failing());
}
