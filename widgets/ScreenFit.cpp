#include "ScreenFit.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace {
// The window manager's frame is not known before the window is mapped: a title bar about the
// style's, and thin borders.
QMargins FrameGuess() {
    constexpr int kBorder = 4;
    return {kBorder, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), kBorder, kBorder};
}

QScreen* LandsOn(QRect place) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(place)) return screen;
    return nullptr;
}
}  // namespace

QRect FitOnScreen(QRect place, QPoint fallback) {
    QScreen* screen = LandsOn(place);
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
        if (!screen) return place;
        place.moveTopLeft(screen->availableGeometry().topLeft() + fallback);
    }
    const QRect area = screen->availableGeometry() - FrameGuess();
    place.setSize(place.size().boundedTo(area.size()).expandedTo(QSize(1, 1)));
    place.moveLeft(std::clamp(place.left(), area.left(), area.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), area.top(), area.bottom() + 1 - place.height()));
    return place;
}

void KeepOnScreen(QWidget* window) {
    const QRect fitted = FitOnScreen(window->geometry(), QPoint());
    if (fitted.size() != window->size()) window->resize(fitted.size());
    if (fitted.topLeft() != window->pos()) window->move(fitted.topLeft());
}
