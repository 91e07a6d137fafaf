#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// The desktop clipboard layer on a real X display.
class TestClipboard : public QObject {
    Q_OBJECT

private slots:
    void readsTheXClipboard();
};

void TestClipboard::readsTheXClipboard()
{
    SystemClipboard clipboard;
    QGuiApplication::clipboard()->clear();
    QTRY_COMPARE(clipboard.holdsText(), std::optional<bool>(false));
    QCOMPARE(clipboard.text(), std::optional<QString>(QString()));

    QGuiApplication::clipboard()->setText(u"see https://youtu.be/dQw4w9WgXcQ"_s);
    QTRY_COMPARE(clipboard.holdsText(), std::optional<bool>(true));
    QCOMPARE(clipboard.text(), std::optional<QString>(u"see https://youtu.be/dQw4w9WgXcQ"_s));
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
