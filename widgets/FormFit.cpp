/*
 * Builds the labels, panels and pictures of forms with fixed places, and fits their rows to the
 * real text sizes. FitPanel groups flowing controls by designed top and places the rows downwards,
 * carrying a shift. It moves the widgets but leaves growing the panel to the caller.
 */
#include "FormFit.h"

#include <QFrame>
#include <QLabel>
#include <QMap>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "Icons.h"

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QFrame* MakeInfoPanel(QWidget* window, QSize size) {
    auto* panel = new QFrame(window);
    panel->setObjectName(QStringLiteral("pa_info"));
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);  // lowered outer, raised inner bevel
    panel->setGeometry(QRect(QPoint(8, 8), size));
    return panel;
}

QLabel* MakePicture(QWidget* parent, const QString& svgResource, QSize size) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("lb_obrazek"));
    picture->resize(size);
    picture->setPixmap(StretchedPicture(svgResource, size, parent->devicePixelRatioF()));
    return picture;
}

void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = window->screen()) {
        window->move(screen->availableGeometry().center() - window->rect().center());
    }
}

QSize FitPanel(const QList<PanelPlace>& controls, QSize panelSize, int margin) {
    // Only controls with exactly the same y share a row; the map yields rows from top to bottom,
    // whatever the list's order.
    QMap<int, QList<const PanelPlace*>> rows;  // by designed top, in order
    for (const PanelPlace& c : controls) {
        if (c.flows) {
            rows[c.place.y()].append(&c);
        } else {
            c.widget->move(c.place);
        }
    }

    int shift = 0;
    int above = 0;  // bottom of the row above, as placed
    int right = 0;
    int bottom = 0;
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        // The shift never shrinks, so later rows move down too. With rows designed at 10, 30 and
        // 50 and the first ending at 36, the shift is 6: the second goes to 36, the third to 56 or
        // lower.
        shift = std::max(shift, above - row.key());
        const int top = row.key() + shift;
        int rowBottom = top;
        for (const PanelPlace* c : row.value()) {
            if (c->measured) {
                c->widget->setGeometry(QRect(QPoint(c->place.x(), top), c->widget->sizeHint()));
                // QRect::right() is the last pixel inside, hence the + 1.
                right = std::max(right, c->widget->geometry().right() + 1);
            } else {
                c->widget->move(c->place.x(), top);
            }
            rowBottom = std::max(rowBottom, c->widget->geometry().bottom() + 1);
        }
        above = rowBottom;
        bottom = std::max(bottom, rowBottom);
    }
    for (const PanelPlace& c : controls) {
        if (!c.flows) bottom = std::max(bottom, c.widget->geometry().bottom() + 1);
    }
    // Never negative, so a roomy panel is not shrunk. With right 210, margin 8 and width 200, it
    // must grow by 18.
    return {std::max(0, right + margin - panelSize.width()),
            std::max(0, bottom + margin - panelSize.height())};
}
