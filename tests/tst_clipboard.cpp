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

    // X has a selection beside the clipboard, which the middle button pastes.
    QGuiApplication::clipboard()->setText(u"https://youtu.be/selected1"_s, QClipboard::Selection);
    QCOMPARE(clipboard.selectionText(), std::optional<QString>(u"https://youtu.be/selected1"_s));
    QCOMPARE(clipboard.text(), std::optional<QString>(u"see https://youtu.be/dQw4w9WgXcQ"_s));
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
