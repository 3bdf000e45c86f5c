#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Puts a top-level window of the size asked for with its frame's top left at place: smaller where
// the free part of its screen is smaller (never below its minimum size), and moved towards the
// screen's top left as far as it must go to lie on the screen whole.
void PlaceOnScreen(QWidget* window, QPoint place, QSize size);
