#pragma once

#include <QLabel>

class QTextLayout;

// A plain-text label that shows all of its text: broken into lines at word boundaries, and
// inside a word that is wider than the label. Its height follows from its width.
class WrappedLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappedLabel(const QString& text, QWidget* parent = nullptr);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    // The text on one line.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out in lines no wider than width; returns the height they take.
    int LayOut(QTextLayout& layout, int width) const;
};
