#pragma once

#include <QComboBox>
#include <QList>

#include "SystemPorts.h"

// The port list box: "žádný port" and COM 1 to COM 8 at the indices of the stored number, then
// the system's ports, and last an entry to type a device path. The drop-down shows a system
// port's whole line with its description and maker; the closed box its name alone, which fits.
// A system port that is the device a COM number leads to is that number's item, not one of its
// own. Arrowing through the closed box only shows the items: an item is chosen (activated) by
// Enter there or by a click in the drop-down; leaving the box unchosen shows the port in use again.
class PortList : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kFixedPorts = 9;  // "žádný port", COM 1 … COM 8
    static constexpr int kPortNameRole = Qt::UserRole + 2;

    explicit PortList(QWidget* parent = nullptr);

    // The system's ports as read now, in place of those before; the item shown stays.
    // comDevices[n - 1] is the device COM n leads to.
    void Fill(const QList<SystemPort>& ports, const QStringList& comDevices = {});
    // The item of a path chosen, added before the typing entry when no system port has it.
    int PathItem(const QString& path);
    [[nodiscard]] int TypingItem() const { return count() - 1; }
    [[nodiscard]] bool IsTyping(int item) const;
    // The item shown before the last change: a cancelled typing goes back to it.
    [[nodiscard]] int PreviousItem() const { return previousItem_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Browse(int item);
    void EndBrowsing();

    int browsedFrom_ = -1;  // the item in use while the arrows show others; -1 when not browsing
    int shownItem_ = -1;
    int previousItem_ = -1;
};
