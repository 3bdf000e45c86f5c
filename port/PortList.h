#pragma once

#include <QComboBox>
#include <QList>

#include "SystemPorts.h"

// The port list box: "žádný port" and COM 1 to COM 8 at the indices of the stored number, then
// the system's ports, and last an entry to type a device path. The drop-down shows a system
// port's whole line with its description and maker; the closed box its name alone, which fits.
class PortList : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kFixedPorts = 9;  // "žádný port", COM 1 … COM 8
    static constexpr int kPortNameRole = Qt::UserRole + 2;

    explicit PortList(QWidget* parent = nullptr);

    // The system's ports as read now, in place of those before; the item shown stays.
    void Fill(const QList<SystemPort>& ports);
    // The item of a path chosen, added before the typing entry when no system port has it.
    int PathItem(const QString& path);
    [[nodiscard]] int TypingItem() const { return count() - 1; }
    [[nodiscard]] bool IsTyping(int item) const;
    // The item shown before the last change: a cancelled typing goes back to it.
    [[nodiscard]] int PreviousItem() const { return previousItem_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int shownItem_ = -1;
    int previousItem_ = -1;
};
