#pragma once

#include <QListWidget>

// A list that shows every item whole and at once: as wide as its widest item and as tall as all
// of them together, so it never scrolls.
class WholeList : public QListWidget {
    Q_OBJECT
public:
    explicit WholeList(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
};
