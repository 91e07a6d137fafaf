#include "platform/full_screen.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

// The app's full screen against a real window whose state the window system changes, late or
// by itself, as window managers do.
class TestFullScreen : public QObject {
    Q_OBJECT

private slots:
    void enterAndLeaveRestoreTheWindow();
    void followsTheWindowSystem();
};

void TestFullScreen::enterAndLeaveRestoreTheWindow()
{
    QWindow window;
    window.showMaximized();
    QTRY_COMPARE(window.windowStates(), Qt::WindowMaximized);
    FullScreen fullScreen;
    fullScreen.setWindow(&window);

    fullScreen.enter();
    QVERIFY(fullScreen.active());
    QTRY_COMPARE(window.windowStates(), Qt::WindowFullScreen);
    fullScreen.leave();
    QVERIFY(!fullScreen.active());
    QTRY_COMPARE(window.windowStates(), Qt::WindowMaximized);
}

// Taken out of full screen for longer than a passing state, the app leaves it too; put back
// (a window manager that was only slow to say where the window is), the app follows again.
void TestFullScreen::followsTheWindowSystem()
{
    QWindow window;
    window.show();
    FullScreen fullScreen;
    fullScreen.setWindow(&window);
    fullScreen.enter();
    QTRY_COMPARE(window.windowStates(), Qt::WindowFullScreen);

    QSignalSpy changes(&fullScreen, &FullScreen::activeChanged);
    window.setWindowStates(Qt::WindowNoState);
    QTRY_VERIFY(!fullScreen.active());
    window.setWindowStates(Qt::WindowFullScreen);
    QTRY_VERIFY(fullScreen.active());
    QCOMPARE(changes.size(), 2);

    // Once the app has left it, a late report of full screen does not bring it back.
    fullScreen.leave();
    emit window.windowStateChanged(Qt::WindowFullScreen);
    QVERIFY(!fullScreen.active());
}

QTEST_MAIN(TestFullScreen)
#include "tst_full_screen.moc"
