#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "FieldHolder.h"

namespace {

// Counts the layout requests a window gets.
class LayoutRequests : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) ++count;
        return QObject::eventFilter(watched, event);
    }
};

// A held field's new text of the same size, and its hiding and showing, lay out nothing beyond it;
// a text that needs more room has the layout give it that room.
TEST(FieldHolderTest, aChangeOfTheSameSizeStaysInsideAndALargerOneIsMadeRoomFor) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* field = new QLabel(QStringLiteral("45,3"));
    field->setFont(QFont(QStringLiteral("Monospace")));
    auto* lamp = new QLabel;
    lamp->setFixedSize(10, 10);
    layout->addWidget(new FieldHolder(field));
    auto* lampHolder = new FieldHolder(lamp);
    lampHolder->setFixedSize(10, 10);
    layout->addWidget(lampHolder);
    layout->addStretch(1);
    window.resize(400, 60);
    window.show();
    QApplication::processEvents();
    LayoutRequests requests;
    window.installEventFilter(&requests);

    field->setText(QStringLiteral("39,0"));
    lamp->hide();
    QApplication::processEvents();
    lamp->show();
    QApplication::processEvents();
    EXPECT_EQ(requests.count, 0);
    EXPECT_EQ(field->size(), field->parentWidget()->size()) << "the field fills its holder";

    field->setText(QStringLiteral("chyba čidla: 39,0 °C"));
    // The holder's request, then the window's that it passes on.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_GT(requests.count, 0);
    EXPECT_GE(field->width(), field->sizeHint().width()) << "the whole text has room";
}

}  // namespace
