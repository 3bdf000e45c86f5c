// Windows keep the place and size they were closed at, within the screen.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTemporaryDir>

#include "ScreenFit.h"
#include "SettingsStore.h"
#include "WindowPlaces.h"

namespace {

// A window that places itself at each showing, as the About box centres itself.
class SelfPlacing : public QDialog {
public:
    SelfPlacing() { setObjectName(QStringLiteral("about")); }

protected:
    void showEvent(QShowEvent* event) override {
        move(0, 0);
        resize(200, 150);
        QDialog::showEvent(event);
    }
};

class WindowPlacesTest : public ::testing::Test {
protected:
    QRect Available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    QTemporaryDir dir;
    SettingsStore settings{dir.filePath("Velkast.ini")};
};

// Closed at a place, the window opens there again, also after a restart of the program, though
// it would place itself elsewhere.
TEST_F(WindowPlacesTest, aWindowOpensWhereItWasClosed) {
    {
        WindowPlaces places(settings);
        SelfPlacing window;
        places.Keep(&window);
        window.show();
        EXPECT_EQ(window.pos(), QPoint(0, 0)) << "nothing kept yet: its own place";
        window.move(60, 50);
        window.resize(300, 220);
        window.hide();
        EXPECT_EQ(settings.ReadInteger("OKNA", "about/Left", -1), 60);
        EXPECT_EQ(settings.ReadInteger("OKNA", "about/Top", -1), 50);
        EXPECT_EQ(settings.ReadInteger("OKNA", "about/Width", -1), 300);
        EXPECT_EQ(settings.ReadInteger("OKNA", "about/Height", -1), 220);
        window.show();
        EXPECT_EQ(window.pos(), QPoint(60, 50));
        EXPECT_EQ(window.size(), QSize(300, 220));
        // Still open at the end: the place it stands at is noted.
        window.move(70, 40);
        places.SaveOpen();
    }
    WindowPlaces next(settings);
    SelfPlacing window;
    next.Keep(&window);
    window.show();
    EXPECT_EQ(window.pos(), QPoint(70, 40));
    EXPECT_EQ(window.size(), QSize(300, 220));
}

// A place off every screen, or larger than the screen, opens within it; a fixed-size window
// keeps its size; a damaged entry leaves the window's own place.
TEST_F(WindowPlacesTest, aKeptPlaceIsClampedToTheScreen) {
    const QRect available = Available();
    settings.WriteInteger("OKNA", "about/Left", 30000);
    settings.WriteInteger("OKNA", "about/Top", -30000);
    settings.WriteInteger("OKNA", "about/Width", 100000);
    settings.WriteInteger("OKNA", "about/Height", 300);
    WindowPlaces places(settings);
    SelfPlacing window;
    places.Keep(&window);
    window.show();
    const QMargins frame = FrameOf(&window);
    const QRect outer(window.pos(), window.size().grownBy(frame));
    EXPECT_TRUE(available.contains(outer))
        << outer.x() << "," << outer.y() << " " << outer.width() << "×" << outer.height();
    EXPECT_EQ(window.height(), 300);
    window.hide();

    QDialog fixed;
    fixed.setObjectName(QStringLiteral("port"));
    fixed.setFixedSize(250, 180);
    settings.WriteInteger("OKNA", "port/Left", 40);
    settings.WriteInteger("OKNA", "port/Top", 30);
    settings.WriteInteger("OKNA", "port/Width", 600);
    settings.WriteInteger("OKNA", "port/Height", 500);
    places.Keep(&fixed);
    fixed.show();
    EXPECT_EQ(fixed.size(), QSize(250, 180));
    EXPECT_EQ(fixed.pos(), QPoint(40, 30));
    fixed.hide();

    settings.WriteText("OKNA", "about/Left", "vlevo");
    window.show();
    EXPECT_EQ(window.pos(), QPoint(0, 0));
}

}  // namespace
