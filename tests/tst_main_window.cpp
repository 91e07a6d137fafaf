#include "support/app_harness.h"

#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// The app's window opens on a real display, titled with the app's name, on the home screen.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void opensTitledWindowOnHome();
};

void TestMainWindow::opensTitledWindowOnHome()
{
    AppHarness harness;
    QQuickWindow *window = harness.window();
    QVERIFY(window);
    QCOMPARE(window->title(), u"Quillmoor"_s);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(harness.screen());
    QCOMPARE(harness.screen()->objectName(), u"homeScreen"_s);
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
