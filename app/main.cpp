#include "main.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QUrl>

void loadMainWindow(QQmlApplicationEngine &engine)
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Quillmoor/ui/qml/Main.qml")));
}
