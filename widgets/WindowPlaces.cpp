/*
 * Keeps window geometry across runs by filtering the events of the windows handed to Keep. A show
 * the program itself causes reads the stored place and applies it, and a hide it causes writes the
 * current one. SaveOpen does the same for windows still visible, which have had no such hide yet,
 * and then syncs the store. Keep has to come before a window's first show, or that show passes
 * without its place being restored.
 */
#include "WindowPlaces.h"

#include <QEvent>
#include <algorithm>
#include <climits>

#include "ScreenFit.h"
#include "SettingsStore.h"

namespace {
QString Key(const QWidget* window, const char* name) {
    return window->objectName() + QLatin1Char('/') + QLatin1String(name);
}
}  // namespace

WindowPlaces::WindowPlaces(SettingsStore& settings, QObject* parent) : QObject(parent), settings_(settings) {}

void WindowPlaces::Keep(QWidget* window) {
    // The object name is the prefix of the settings keys, so windows without one would all share
    // "/Left" and overwrite each other.
    if (!window || window->objectName().isEmpty()) return;
    windows_.append(window);
    window->installEventFilter(this);
}

bool WindowPlaces::eventFilter(QObject* watched, QEvent* event) {
    auto* window = qobject_cast<QWidget*>(watched);
    // Minimising and restoring is the window system's; only the program's own showing and
    // closing count.
    if (!window || !window->isWindow() || event->spontaneous()) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Show) {
        // The window's own placing first, still before it is mapped: the kept place overrides it.
        watched->event(event);
        // The window already got this event through the direct call, so returning true keeps Qt
        // from delivering it a second time.
        Restore(window);
        return true;
    }
    if (event->type() == QEvent::Hide) Save(window);
    return QObject::eventFilter(watched, event);
}

void WindowPlaces::Restore(QWidget* window) {
    const QString section = QLatin1String(kSection);
    // INT_MIN stands for "nothing stored" because ordinary negative coordinates are valid, as on a
    // screen left of the primary one. One missing value out of the four leaves the window where it
    // placed itself.
    const int left = settings_.ReadInteger(section, Key(window, "Left"), INT_MIN);
    const int top = settings_.ReadInteger(section, Key(window, "Top"), INT_MIN);
    const int width = settings_.ReadInteger(section, Key(window, "Width"), -1);
    const int height = settings_.ReadInteger(section, Key(window, "Height"), -1);
    if (left == INT_MIN || top == INT_MIN || width <= 0 || height <= 0) return;
    // A size beyond every screen is never applied, not even for a moment.
    const QSize size(std::min(width, 1 << 15), std::min(height, 1 << 15));
    const QRect place = FitOnScreen(QRect(QPoint(left, top), size), QPoint(), FrameOf(window));
    // The maximum is applied last and so wins: a window fixed at 400x300 with 600x500 stored stays
    // 400x300.
    window->resize(place.size().expandedTo(window->minimumSize()).boundedTo(window->maximumSize()));
    window->move(place.topLeft());
}

void WindowPlaces::Save(QWidget* window) {
    const QString section = QLatin1String(kSection);
    // x() and y() include the window frame while width() and height() leave it out, which is what
    // move() and resize() in Restore expect.
    settings_.WriteInteger(section, Key(window, "Left"), window->x());
    settings_.WriteInteger(section, Key(window, "Top"), window->y());
    settings_.WriteInteger(section, Key(window, "Width"), window->width());
    settings_.WriteInteger(section, Key(window, "Height"), window->height());
}

void WindowPlaces::SaveOpen() {
    // The list holds QPointers, so a window destroyed since Keep reads as null here and is
    // skipped.
    for (const QPointer<QWidget>& window : windows_)
        if (window && window->isVisible()) Save(window);
    settings_.Sync();
}
