#pragma once

#include <QSize>
#include <QWidget>

// Holds one field so that its changes lay out nothing beyond it: a new text of the same size, or
// the field shown or hidden, costs its own repaint alone, where a field placed straight in a
// layout has the whole window laid out again each time. The field fills the holder; the holder
// takes the field's size hints and asks its layout again only when they change.
class FieldHolder : public QWidget {
    Q_OBJECT
public:
    explicit FieldHolder(QWidget* field, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return field_->sizeHint(); }
    [[nodiscard]] QSize minimumSizeHint() const override { return field_->minimumSizeHint(); }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Refit();

    QWidget* field_;
    QSize hint_;  // the field's hints as the layout last heard them
    QSize minimum_;
};
