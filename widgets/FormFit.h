#pragma once

#include <QList>
#include <QPoint>
#include <QSize>

class QFrame;
class QLabel;
class QString;
class QWidget;

// A plain-text label named name (also its objectName); texts from the line are never markup.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, bool bold = false);

// The bevelled panel an information box keeps its texts on, at 8, 8 of the window.
QFrame* MakeInfoPanel(QWidget* window, QSize size);

// A picture of ours stretched into its designed frame, named "lb_obrazek".
QLabel* MakePicture(QWidget* parent, const QString& svgResource, QSize size);

// Centres a top-level window on the screen it is shown on.
void CentreOnScreen(QWidget* window);

// A control on a form's panel at its designed place.
struct PanelPlace {
    QWidget* widget = nullptr;
    QPoint place;
    // Sized to its text and counted when the panel must grow; false for controls whose size the
    // form sets itself (lines, pictures).
    bool measured = true;
    // Stacked in the rows of text; false for a picture standing beside them.
    bool flows = true;
};

// The forms were designed for a smaller font than ours. Places every control at its designed
// place, moving a row down when the text of the row above needs more height than the design
// left, and returns how much the panel must grow so that each measured control ends at least
// margin pixels inside its right edge.
QSize FitPanel(const QList<PanelPlace>& controls, QSize panelSize, int margin);
