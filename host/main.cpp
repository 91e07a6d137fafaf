#include "main.h"
#include "platform/launch_request.h"
#include "platform/preference_store.h"
#include "platform/single_instance.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <functional>

namespace {

// Checks what the app's platform layers rely on, in the order they are set up. A missing one
// prints one line naming it and the app starts without it; its calls then fail where made.
void registerPlatformServices()
{
    const auto folderProblem = [](const QString &folder) {
        if (folder.isEmpty())
            return QStringLiteral("no folder for it on this system");
        return QDir().mkpath(folder) ? QString() : QStringLiteral("%1 cannot be made").arg(folder);
    };
    const std::pair<const char *, std::function<QString()>> services[] = {
        {"local notifications",
         [] {
             const QDBusConnection bus = QDBusConnection::sessionBus();
             return bus.isConnected() ? QString() : bus.lastError().message();
         }},
        {"file-system locations",
         [&] { return folderProblem(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)); }},
        {"preference store",
         [&] { return folderProblem(QFileInfo(PreferenceStore::defaultPath()).path()); }},
        {"external URL opener",
         [] {
#ifdef Q_OS_LINUX
             if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
                 return QStringLiteral("xdg-open is not installed");
#endif
             return QString();
         }},
    };
    for (const auto &[name, problem] : services) {
        if (const QString error = problem(); !error.isEmpty())
            qWarning().noquote() << QStringLiteral("quillmoor: %1: %2").arg(QLatin1String(name), error);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // The embedded web view: it must share the GL context before the application exists. The
    // web engine itself starts only when the first player is shown.
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("quillmoor"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quillmoor"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QUILLMOOR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("app.quillmoor.Quillmoor"));
    const LaunchRequest request = processCommandLine(application);

    // One instance per user: a later start hands its command line over and ends.
    InstanceDoor door;
    if (door.handOver(application.arguments()))
        return 0;
    switch (door.listen()) {
    case InstanceDoor::Listening::opened:
        break;
    case InstanceDoor::Listening::taken: // another start opened it a moment ago
        if (door.handOver(application.arguments()))
            return 0;
        break;
    case InstanceDoor::Listening::failed:
        qWarning().noquote() << QStringLiteral("quillmoor: single instance: %1").arg(door.errorString());
        break;
    }

    registerPlatformServices();
    RunningApp app(request);
    QObject::connect(&door, &InstanceDoor::argumentsArrived, &application,
                     [&app](const QStringList &arguments) { app.receive(parseLaunchArguments(arguments)); });
    return application.exec();
}
