#include "shell/main_window.h"

#include "shell/quillmoor_app.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

void prepareEngine(QQmlApplicationEngine &engine, QuillmoorApp &root)
{
    const QString style = u"Material"_s;
    if (QQuickStyle::name() != style)
        QQuickStyle::setStyle(style);
    // The app's QML module, whose views live in one folder per subsystem.
    engine.addImportPath(u"qrc:/qt/qml"_s);
    root.serveAsSingleton(engine);
}

void loadMainWindow(QQmlApplicationEngine &engine, QuillmoorApp &root, const QUrl &firstScreen,
                    std::function<void(QQuickWindow *)> made)
{
    prepareEngine(engine, root);
    const QUrl mainWindow(u"qrc:/qt/qml/Quillmoor/shell/Main.qml"_s);
    // Kept, with what they loaded, for the engine's run: the stack's push finds its first
    // screen loaded.
    new QQmlComponent(&engine, firstScreen, QQmlComponent::Asynchronous, &engine);
    auto *loading = new QQmlComponent(&engine, mainWindow, QQmlComponent::Asynchronous, &engine);
    const auto make = [&engine, &root, mainWindow, made = std::move(made)] {
        // The window's QML is loaded by now: this makes it, or tells its errors.
        engine.load(mainWindow);
        const auto roots = engine.rootObjects();
        auto *window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
        if (window)
            root.attachWindow(window);
        made(window);
    };
    if (!loading->isLoading())
        return make();
    QObject::connect(loading, &QQmlComponent::statusChanged, &engine, make,
                     Qt::SingleShotConnection);
}
