/*
 * Sizes a window to the free area of its own screen and then moves it in. The size comes first
 * because the limits for the position depend on the final outer size, frame included.
 */
#include "ScreenPlace.h"

#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {
// Until the window system has framed the window once, room for a title bar and thin borders.
constexpr QMargins kFrameAllowance(4, 40, 4, 4);

QMargins FrameOf(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    // Equal rectangles mean no frame has been reported yet.
    if (frame == inside) return kFrameAllowance;
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}
}  // namespace

void PlaceOnScreen(QWidget* window, QPoint place, QSize size) {
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QMargins frame = FrameOf(window);
    const QRect available = screen->availableGeometry();
    const QSize room = available.marginsRemoved(frame).size();
    // Taking the minimum last lets it win over the room; a window still too large then ends at the
    // area's left or top edge.
    const QSize fitted = size.boundedTo(room).expandedTo(window->minimumSize());
    window->resize(fitted);
    const QSize outer = fitted.grownBy(frame);
    const int x = std::clamp(place.x(), available.left(),
                             std::max(available.left(), available.right() + 1 - outer.width()));
    const int y = std::clamp(place.y(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - outer.height()));
    window->move(x, y);
}
