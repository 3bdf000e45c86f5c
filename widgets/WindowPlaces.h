#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class SettingsStore;

// Where each window was left, kept in the settings' section "OKNA" under the window's object
// name ("port/Left", "port/Top", "port/Width", "port/Height"). Each time a window is opened it
// first places itself as it always does; the place and size it was last closed at then replace
// that, within the screen they land on (on the primary one when they land on none), never below
// the window's minimum size nor beyond a fixed one. A window closed, or still open at the end,
// has its place noted.
class WindowPlaces : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kSection = "OKNA";

    explicit WindowPlaces(SettingsStore& settings, QObject* parent = nullptr);

    void Keep(QWidget* window);
    // The windows open now note their places, and the store is written.
    void SaveOpen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Restore(QWidget* window);
    void Save(QWidget* window);

    SettingsStore& settings_;
    QList<QPointer<QWidget>> windows_;
};
