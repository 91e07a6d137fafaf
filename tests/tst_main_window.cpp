#include "main.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

// The app's window opens on a real display, titled with the app's name.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void opensTitledWindow();
};

void TestMainWindow::opensTitledWindow()
{
    QQmlApplicationEngine engine;
    loadMainWindow(engine);
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    QVERIFY(window);
    QCOMPARE(window->title(), u"Quillmoor"_qs);
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
