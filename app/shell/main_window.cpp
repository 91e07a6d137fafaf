/*
 * Puts the app's main window on screen: it settles the style and the root, loads the QML, then
 * attaches and shows the window. The style and the engine's root property come before the load
 * because views need both while they are being created.
 */
#include "shell/main_window.h"

#include "shell/quillmoor_app.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine, QuillmoorApp &root,
                             const std::function<void(QWindow *)> &show)
{
    const QString style = u"Material"_s;
    if (QQuickStyle::name() != style)
        QQuickStyle::setStyle(style);
    root.serveAsSingleton(engine);
    // The app's QML module, whose views live in one folder per subsystem.
    engine.addImportPath(u"qrc:/qt/qml"_s);
    engine.load(QUrl(u"qrc:/qt/qml/Quillmoor/shell/Main.qml"_s));
    const auto roots = engine.rootObjects();
    // A failed load gives no root object and a root of another type casts to null; either way
    // nothing is attached or shown.
    auto *window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    if (!window)
        return nullptr;
    root.attachWindow(window);
    if (show)
        show(window);
    else
        window->show();
    return window;
}
