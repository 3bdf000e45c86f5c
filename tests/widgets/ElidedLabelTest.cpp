// A label that gives up width: cut with "…" when narrow, the whole in its tooltip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include "ElidedLabel.h"

namespace {

// Checks one label at its full width, at a third of it, and with a tooltip of its own. The helper
// sends the tooltip event straight to the label instead of waiting for a hovering mouse, and
// returns a null string when no tooltip is visible, so expecting QString() means expecting none.
QString ToolTipShownAt(ElidedLabel& label) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&label, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(ElidedLabelTest, aNarrowLabelCutsItsTextAndItsTooltipHasTheWhole) {
    const QString text = QStringLiteral("bez odpovědi od 10:15:02, neúspěšných čtení: 3");
    ElidedLabel label;
    label.setText(text);
    label.show();

    label.resize(label.sizeHint());
    EXPECT_EQ(label.ShownText(), text);
    EXPECT_EQ(ToolTipShownAt(label), QString()) << "nothing to add when all is shown";

    const int narrow = label.sizeHint().width() / 3;
    EXPECT_LE(label.minimumSizeHint().width(), narrow) << "it can be made this narrow";
    label.resize(narrow, label.sizeHint().height());
    EXPECT_TRUE(label.ShownText().endsWith(QChar(0x2026)));
    // Chopping one character drops the ellipsis; the rest must be the beginning of the full text.
    EXPECT_TRUE(text.startsWith(label.ShownText().chopped(1)));
    EXPECT_EQ(label.text(), text) << "the text itself stays whole";
    EXPECT_EQ(ToolTipShownAt(label), text);

    label.setToolTip(QStringLiteral("/dev/serial/by-id/usb-FTDI"));
    EXPECT_EQ(ToolTipShownAt(label), QStringLiteral("/dev/serial/by-id/usb-FTDI")) << "its own tooltip wins";
}

}  // namespace
