#include "shell/main_window.h"

#include "shell/quillmoor_app.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {

QUrl mainWindowQml()
{
    return QUrl(u"qrc:/qt/qml/Quillmoor/shell/Main.qml"_s);
}

// The style and the imports the window's QML is loaded with.
void prepareEngine(QQmlApplicationEngine &engine)
{
    const QString style = u"Material"_s;
    if (QQuickStyle::name() != style)
        QQuickStyle::setStyle(style);
    // The app's QML module, whose views live in one folder per subsystem.
    engine.addImportPath(u"qrc:/qt/qml"_s);
}

} // namespace

void startLoadingMainWindow(QQmlApplicationEngine &engine, const QUrl &firstScreen)
{
    prepareEngine(engine);
    // Kept, with what they loaded, for the engine's run.
    for (const QUrl &qml : {mainWindowQml(), firstScreen})
        new QQmlComponent(&engine, qml, QQmlComponent::Asynchronous, &engine);
}

QQuickWindow *loadMainWindow(QQmlApplicationEngine &engine, QuillmoorApp &root,
                             const std::function<void(QWindow *)> &show)
{
    prepareEngine(engine);
    root.serveAsSingleton(engine);
    engine.load(mainWindowQml());
    const auto roots = engine.rootObjects();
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
