#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

// A one-line label that gives up width to its neighbours: when it is narrower than its text, it
// shows the text cut with "…" and the whole in its tooltip (unless a tooltip of its own is set).
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    [[nodiscard]] QSize minimumSizeHint() const override;
    // The text as it is shown.
    [[nodiscard]] QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The cut text, worked out again only when the text, the room or the font changed: the status
    // line's fields repaint every second.
    mutable QString shown_;
    mutable QString shownFor_;
    mutable int shownWidth_ = -1;
    mutable QFont shownFont_;
};
