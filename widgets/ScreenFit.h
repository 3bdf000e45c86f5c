#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// The window manager's frame around a top-level window: as it is once the window has been
// framed, before that room for a title bar and thin borders.
QMargins FrameOf(const QWidget* window);

// Where a top-level window may open whose frame's top left is at place's top left and whose inside
// is place's size: on the screen it lands on (at fallback on the primary screen when it lands on
// none), no larger than that screen's free area with the frame around it, and moved in as far as
// it must go to lie on it whole.
QRect FitOnScreen(QRect place, QPoint fallback, QMargins frame);

// Puts a top-level window so: its frame's top left at place, its inside of size, where the screen
// allows, and never below its minimum size.
void PlaceOnScreen(QWidget* window, QPoint place, QSize size);

// The same where it stands now, for a window about to be shown.
void KeepOnScreen(QWidget* window);

// A window shown the first time: no larger than its screen's free area with the frame around
// it (never below its minimum size), centred there; later showings keep it on the screen.
void OpenOnScreen(QWidget* window, bool first);
