/*
 * Keeps windows whole on a visible screen. FitOnScreen() works out the rectangle without touching
 * a window, and PlaceOnScreen() and KeepOnScreen() apply it; OpenOnScreen() does its own centring
 * on the first showing. Positions mean the outer frame's corner and sizes the inside without the
 * frame, as QWidget's move() and resize() take them.
 */
#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {
// Until the window system has framed the window once, room for a title bar and thin borders.
constexpr QMargins kFrameAllowance(4, 40, 4, 4);

// The first screen touched wins, in Qt's order, however small the overlap.
QScreen* LandsOn(QRect outer) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(outer)) return screen;
    return nullptr;
}
}  // namespace

QMargins FrameOf(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    if (frame == inside) return kFrameAllowance;
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

QRect FitOnScreen(QRect place, QPoint fallback, QMargins frame) {
    QRect outer(place.topLeft(), place.size().grownBy(frame));
    const QScreen* screen = LandsOn(outer);
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
        if (!screen) return place;
        outer.moveTopLeft(screen->availableGeometry().topLeft() + fallback);
    }
    const QRect available = screen->availableGeometry();
    const QSize inside = place.size().boundedTo(available.size().shrunkBy(frame)).expandedTo(QSize(1, 1));
    outer.setSize(inside.grownBy(frame));
    // right() is one less than left plus width, hence the added 1. On a free area 1920 wide
    // starting at 0, an outer width of 408 allows x up to 1512. The inner max keeps clamp's limits
    // in order when the window is wider than the area.
    const int x = std::clamp(outer.left(), available.left(),
                             std::max(available.left(), available.right() + 1 - outer.width()));
    const int y = std::clamp(outer.top(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - outer.height()));
    return {QPoint(x, y), inside};
}

void PlaceOnScreen(QWidget* window, QPoint place, QSize size) {
    const QRect fitted = FitOnScreen(QRect(place, size), QPoint(), FrameOf(window));
    // The minimum size comes last and wins over the fit.
    window->resize(fitted.size().expandedTo(window->minimumSize()));
    window->move(fitted.topLeft());
}

void KeepOnScreen(QWidget* window) { PlaceOnScreen(window, window->pos(), window->size()); }

void OpenOnScreen(QWidget* window, bool first) {
    if (!first) {
        KeepOnScreen(window);
        return;
    }
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = FrameOf(window);
    window->resize(
        window->size().boundedTo(available.size().shrunkBy(frame)).expandedTo(window->minimumSize()));
    QRect outer(QPoint(), window->size().grownBy(frame));
    outer.moveCenter(available.center());
    window->move(outer.topLeft());
}
