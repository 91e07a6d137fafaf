#include "bridges/widgets_bridge.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The widget bridge has no widgets to serve on the desktop: its operations complete at once
// and the route handler the app gives it is kept but never called.
class TestWidgetsBridge : public QObject {
    Q_OBJECT

private slots:
    void isOneInstance();
    void operationsCompleteAtOnce();
};

void TestWidgetsBridge::isOneInstance()
{
    QCOMPARE(&WidgetsBridge::instance(), &WidgetsBridge::instance());
}

void TestWidgetsBridge::operationsCompleteAtOnce()
{
    WidgetsBridge bridge;
    int routes = 0;
    bridge.onRoute = [&routes](const QString &) { ++routes; };

    QVERIFY(bridge.init().isReady());
    QVERIFY(bridge.publish(u"https://youtu.be/abc"_s, 3, WidgetsBridge::texts()).isReady());
    QVERIFY(bridge.publish(std::nullopt, 0, {}).isReady());
    QCOMPARE(routes, 0);
}

QTEST_GUILESS_MAIN(TestWidgetsBridge)
#include "tst_widgets_bridge.moc"
