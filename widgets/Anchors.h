#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

// Keeps child widgets at their designed distances from the edges of their parent that they
// are anchored to, as the parent is resized.
class Anchors {
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    explicit Anchors(QSize designedParent) : designed_(designedParent) {}

    void Add(QWidget* widget, QRect designed, int edges);
    void Apply(QSize parent) const;

private:
    struct Entry {
        QWidget* widget;
        QRect designed;
        int edges;
    };
    QSize designed_;
    QList<Entry> entries_;
};
