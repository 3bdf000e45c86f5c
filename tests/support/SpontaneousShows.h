#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

// Counts the showings the window system makes itself, such as a restore from minimised.
class SpontaneousShows : public QObject {
public:
    explicit SpontaneousShows(QWidget* window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && event->spontaneous()) ++count;
        return false;
    }
};
