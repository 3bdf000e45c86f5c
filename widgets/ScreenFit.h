#pragma once

#include <QRect>

class QWidget;

// Where a window of geometry place (its inside, without the frame) may open: on the screen it
// lands on, or at fallback on the primary screen when it lands on none, and no larger than that
// screen's free area less its frame, moved in so that its title bar and its far corner can be
// reached.
QRect FitOnScreen(QRect place, QPoint fallback);

// The same for a window about to be shown, where it stands now.
void KeepOnScreen(QWidget* window);
