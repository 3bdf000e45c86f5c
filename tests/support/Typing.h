#pragma once

#include <QLineEdit>
#include <QString>
#include <QTest>

// Typed as the user types, key by key, so that the field counts as set by the user (a text set
// by the program does not).
inline void Type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
}
