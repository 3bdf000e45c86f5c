/*
 * Combo box made of fixed entries for the numbered ports, a middle stretch of device paths and a
 * typing entry kept last. Fill rebuilds the middle stretch and PathItem adds single paths to it,
 * both inserting at the typing entry's index. Arrow keys go through Browse, which moves the shown
 * item but keeps the one in use in browsedFrom_. Enter then confirms by emitting activated, while
 * EndBrowsing returns to the item in use. shownItem_ and previousItem_ follow currentIndexChanged,
 * so code that blocks this signal or ends a run of steps sets them itself.
 */
#include "PortList.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QStylePainter>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

namespace {
// Qt::UserRole holds the device path and UserRole + 2 the short name, so this mark has a role of
// its own.
constexpr int kTypingRole = Qt::UserRole + 1;

// "ttyUSB0 – FT232R USB UART, FTDI".
QString PortLine(const SystemPort& port) {
    QStringList about;
    if (!port.description.isEmpty()) about << port.description;
    if (!port.manufacturer.isEmpty() && port.manufacturer != port.description) about << port.manufacturer;
    QString text = port.name;
    if (!about.isEmpty()) text += QStringLiteral(" – ") + about.join(QStringLiteral(", "));
    if (!port.present) text = QCoreApplication::translate("PortList", "%1 (odpojeno)").arg(text);
    return text;
}

QString PortTip(const SystemPort& port) {
    QStringList lines{port.path};
    if (port.device != port.path)
        lines << QCoreApplication::translate("PortList", "zařízení %1").arg(port.device);
    if (!port.description.isEmpty()) lines << port.description;
    if (!port.manufacturer.isEmpty())
        lines << QCoreApplication::translate("PortList", "výrobce %1").arg(port.manufacturer);
    if (!port.serialNumber.isEmpty())
        lines << QCoreApplication::translate("PortList", "sériové číslo %1").arg(port.serialNumber);
    // Ids are written as four hex digits with leading zeros, 26 as 001a; a negative id on either
    // side drops the line.
    if (port.vendorId >= 0 && port.productId >= 0)
        lines << QStringLiteral("USB %1:%2")
                     .arg(port.vendorId, 4, 16, QLatin1Char('0'))
                     .arg(port.productId, 4, 16, QLatin1Char('0'));
    return lines.join(QLatin1Char('\n'));
}
}  // namespace

PortList::PortList(QWidget* parent) : QComboBox(parent) {
    addItem(tr("žádný port"));
    for (int i = 1; i <= 8; ++i) addItem(QStringLiteral("COM %1").arg(i));
    addItem(tr("zadat cestu…"));
    setItemData(TypingItem(), true, kTypingRole);
    setItemData(TypingItem(), tr("Otevře zařízení zadané cestou"), Qt::ToolTipRole);
    // A click in the drop-down settles the choice: with browsedFrom_ cleared, losing the focus
    // later does not put the former item back.
    connect(this, &QComboBox::activated, this, [this] { browsedFrom_ = -1; });
    connect(this, &QComboBox::currentIndexChanged, this,
            [this](int item) { previousItem_ = std::exchange(shownItem_, item); });
}

bool PortList::IsTyping(int item) const { return itemData(item, kTypingRole).toBool(); }

void PortList::Fill(const QList<SystemPort>& ports, const QStringList& comDevices) {
    // Must come before the index is read and the signals are blocked: the item kept is then the
    // one in use, not one merely browsed to, and listeners hear of the return to it.
    EndBrowsing();
    const int shown = currentIndex();
    // A system port is remembered by its path because the rebuilding can move it to another index.
    const QString shownPath = shown >= kFixedPorts ? itemData(shown).toString() : QString();
    const QSignalBlocker quiet(this);  // the list is rebuilt, the choice stays
    while (count() > kFixedPorts + 1) removeItem(kFixedPorts);
    // The tips were set by the previous fill and would go on describing a port that has since
    // gone.
    for (int n = 1; n < kFixedPorts; ++n) setItemData(n, QVariant(), Qt::ToolTipRole);
    for (const SystemPort& port : ports) {
        // COM 1 and ttyS0 are one device: listed once, under its number, described in its tip.
        const qsizetype com =
            comDevices.indexOf(SystemPorts::Canonical(port.device.isEmpty() ? port.path : port.device));
        // comDevices starts with COM 1, so index 0 leads to item 1; -1 means that no number leads
        // to this device. A disconnected port is not folded into a number and gets a line of its
        // own.
        if (com >= 0 && com + 1 < kFixedPorts && port.present) {
            setItemData(static_cast<int>(com) + 1, PortTip(port), Qt::ToolTipRole);
            continue;
        }
        const int item = TypingItem();
        insertItem(item, PortLine(port), port.path);
        setItemData(item, port.name, kPortNameRole);
        setItemData(item, PortTip(port), Qt::ToolTipRole);
    }
    if (!shownPath.isEmpty())
        setCurrentIndex(PathItem(shownPath));
    else if (shown != TypingItem())
        setCurrentIndex(shown);
    // The blocked signal left these two as they were, and their old indices may now belong to
    // other items.
    shownItem_ = previousItem_ = currentIndex();
    // Long names fit in the drop-down, which may be wider than the list's box.
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
    view()->setMinimumWidth(widest + 40);
}

// The fixed items carry no path, so a result below kFixedPorts means not found. Inserting at the
// typing entry's index pushes that entry down: with 10 items the path becomes item 9 and typing
// item 10. No kPortNameRole is set, so the closed box shows the whole path.
int PortList::PathItem(const QString& path) {
    const int found = findData(path);
    if (found >= kFixedPorts) return found;
    const int item = TypingItem();
    insertItem(item, path, path);
    setItemData(item, path, Qt::ToolTipRole);
    const int width = fontMetrics().horizontalAdvance(path) + 40;
    if (view()->minimumWidth() < width) view()->setMinimumWidth(width);
    return item;
}

void PortList::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    const int last = count() - 1;
    switch (event->key()) {
        case Qt::Key_Up:
            Browse(std::max(0, currentIndex() - 1));
            return;
        case Qt::Key_Down:
            Browse(std::min(last, currentIndex() + 1));
            return;
        case Qt::Key_PageUp:
            Browse(std::max(0, currentIndex() - maxVisibleItems()));
            return;
        case Qt::Key_PageDown:
            Browse(std::min(last, currentIndex() + maxVisibleItems()));
            return;
        case Qt::Key_Home:
            Browse(0);
            return;
        case Qt::Key_End:
            Browse(last);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (browsedFrom_ >= 0) {
                const int item = currentIndex();
                // The steps in between have overwritten previousItem_. Browsing from item 2 over 3
                // and 4 to 5 leaves 4 there; a cancelled typing has to go back to 2, the item in
                // use.
                previousItem_ = std::exchange(browsedFrom_, -1);
                shownItem_ = item;
                emit activated(item);
                return;
            }
            break;
        default:
            break;
    }
    QComboBox::keyPressEvent(event);
}

// The wheel over a closed box would open every port it passes.
void PortList::wheelEvent(QWheelEvent* event) { event->ignore(); }

void PortList::focusOutEvent(QFocusEvent* event) {
    // The drop-down takes the focus while it is open: that is still the choosing.
    if (!view()->isVisible()) EndBrowsing();
    QComboBox::focusOutEvent(event);
}

void PortList::Browse(int item) {
    // At either end of the list the clamped index equals the current one, and browsing does not
    // start.
    if (item == currentIndex()) return;
    if (browsedFrom_ < 0) browsedFrom_ = currentIndex();
    const int from = browsedFrom_;
    setCurrentIndex(item);
    // Set again because slots run by setCurrentIndex may have changed it, and the way back would
    // be lost.
    browsedFrom_ = from;
}

void PortList::EndBrowsing() {
    if (browsedFrom_ < 0) return;
    // Cleared before the index changes, so slots run by the change already find browsing ended.
    const int inUse = std::exchange(browsedFrom_, -1);
    setCurrentIndex(inUse);
}

void PortList::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString name = currentData(kPortNameRole).toString();
    if (!name.isEmpty()) option.currentText = name;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
