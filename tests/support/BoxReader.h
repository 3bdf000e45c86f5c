#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <algorithm>

// A person at the screen, for tests of Qt's own boxes offscreen: looks every few milliseconds,
// notes each box that comes up and how many stand at once, and answers the one in front with its
// first button, as a person reads and clicks; so no test waits on a box nobody closes.
class BoxReader {
public:
    BoxReader() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }

    QStringList seen;  // the texts of the boxes, in the order they came up
    int mostAtOnce = 0;

private:
    void Look() {
        QList<QMessageBox*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) open << box;
        mostAtOnce = std::max(mostAtOnce, static_cast<int>(open.size()));
        for (QMessageBox* box : open)
            if (!seen.contains(box->text())) seen << box->text();
        if (open.isEmpty()) return;
        // The one in front; one look, one click: a box that has just come up is read first.
        QMessageBox* front = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!open.contains(front)) front = open.constLast();
        if (box_ != front) {
            box_ = front;
            return;
        }
        box_ = nullptr;
        front->buttons().constFirst()->click();
    }

    QTimer timer_;
    QMessageBox* box_ = nullptr;
};
