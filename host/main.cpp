#include "main.h"
#include "platform/preference_store.h"
#include "state.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("quillmoor"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quillmoor"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUILLMOOR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmoor"));

    PreferenceStore prefs(PreferenceStore::defaultPath());
    prefs.open();
    StateContainer state(prefs);

    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    loadMainWindow(engine);
    return app.exec();
}
