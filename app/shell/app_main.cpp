#include "shell/app_main.h"

#include "core/build_settings.h"
#include "core/private_files.h"
#include "core/termination_signals.h"
#include "links/details_cache.h"
#include "platform/preference_store.h"
#include "platform/single_instance.h"
#include "platform/window_memory.h"
#include "player/web_engine_warm_up.h"
#include "shell/quillmoor_app.h"
#include "shell/running_app.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#include <csignal>
#include <cstdio>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Checks what the app's platform layers rely on, in the order they are set up. A missing one
// prints one line naming it and the app starts without it; its calls then fail where made.
void registerPlatformServices()
{
    // The app's folders are made when missing and closed to other users, with what an earlier
    // version left in them, before anything is read from them or written.
    const auto folderProblem = [](const QStringList &folders) {
        QStringList problems;
        for (const QString &folder : folders) {
            if (folder.isEmpty())
                problems.append(u"no folder for it on this system"_s);
            else if (const QString problem = makePrivateTree(folder); !problem.isEmpty())
                problems.append(problem);
        }
        return problems.join(u"; "_s);
    };
    const std::pair<const char *, std::function<QString()>> services[] = {
        {"local notifications",
         [] {
             const QDBusConnection bus = QDBusConnection::sessionBus();
             return bus.isConnected() ? QString() : bus.lastError().message();
         }},
        {"file-system locations",
         [&] {
             return folderProblem({QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                   QFileInfo(WindowMemory::defaultPath()).path(),
                                   DetailsCache::defaultFolder()});
         }},
        {"preference store",
         [&] { return folderProblem({QFileInfo(PreferenceStore::defaultPath()).path()}); }},
        {"external URL opener",
         [] {
#ifdef Q_OS_LINUX
             if (QStandardPaths::findExecutable(u"xdg-open"_s).isEmpty())
                 return u"xdg-open is not installed"_s;
#endif
             return QString();
         }},
    };
    for (const auto &[name, problem] : services) {
        if (const QString error = problem(); !error.isEmpty())
            qWarning().noquote() << u"quillmoor: %1: %2"_s.arg(QString::fromLatin1(name), error);
    }
}

bool sandboxTurnedOff()
{
    return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
        || qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ').contains("--no-sandbox");
}

// Whether this process may make a user namespace, which the web engine's sandbox puts each of
// its page processes in: asked of a child that tries and ends at once. A chroot, some hardened
// kernels and some containers refuse them.
bool userNamespacesAvailable()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(::unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)
           && WEXITSTATUS(status) == 0;
}

// Why the app will not start as root, where the web engine refuses to run its sandbox (and
// would end the app without a window); nothing when it may start. The app never turns the
// sandbox off itself.
QString sandboxRefusal()
{
    if (::geteuid() != 0 || sandboxTurnedOff())
        return {};
    return u"the web engine that plays videos will not run as root with its sandbox on, and the "
           "sandbox is what keeps the pages it shows away from the system. Start Quillmoor as "
           "your own user, not as root; or, as root and knowing that the sandbox is then off, "
           "with QTWEBENGINE_DISABLE_SANDBOX=1 quillmoor"_s;
}

} // namespace

const char *quillmoorVersion()
{
    static const QByteArray version = [] {
        const WebEngineVersion engine = webEngineVersion();
        return u"%1 (web engine: Chromium %2, security patches to %3)"_s
            .arg(QString::fromLatin1(appVersion), engine.chromium, engine.securityPatches)
            .toUtf8();
    }();
    return version.constData();
}

int quillmoorRun(int argc, char *argv[], ProgramStart *start)
{
    if (const QString refusal = sandboxRefusal(); !refusal.isEmpty()) {
        std::fprintf(stderr, "quillmoor: %s\n", qPrintable(refusal));
        return 1;
    }
    if (!sandboxTurnedOff() && !userNamespacesAvailable()) {
        std::fputs("quillmoor: user namespaces are not available here: the web engine's sandbox "
                   "runs with its seccomp layer only\n",
                   stderr);
    }
    // The embedded web view: it must share the GL context before the application exists. The
    // web engine itself starts only when the first player is shown.
    QtWebEngineQuick::initialize();
    QGuiApplication application(argc, argv);
    // For a --version that the program left to the app with the rest of its command line.
    QGuiApplication::setApplicationVersion(QString::fromUtf8(quillmoorVersion()));
    // No application display name: Qt would add it to every window title that does not end
    // with it, and the mini player's title must stay exactly what compositor rules match. The
    // app sets its titles itself (see QuillmoorApp::windowTitle).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(appId));

    // A command line the program left to the app, now without the application object's own
    // options: read and settled as the program does.
    std::optional<ProgramStart> settled;
    if (!start) {
        start = &settled.emplace(ProgramStart{processCommandLine(application), InstanceDoor()});
        if (const std::optional<int> status = start->door.handOverOrOpen(application.arguments()))
            return *status;
    }

    registerPlatformServices();
    // Logout, shutdown, a terminal's Ctrl+C or its closing end the app as Ctrl+Q does.
    TerminationSignals termination{SIGTERM, SIGINT, SIGHUP};
    RunningApp app(start->request);
    QObject::connect(&termination, &TerminationSignals::received, &application,
                     [&app] { app.root().quit(); });
    std::unique_ptr<SingleInstance> instance;
    if (start->door.isOpen()) {
        instance = std::make_unique<SingleInstance>(std::move(start->door));
        QObject::connect(instance.get(), &SingleInstance::argumentsArrived, &application,
                         [&app](const QStringList &arguments) {
                             app.receive(parseLaunchArguments(arguments));
                         });
    }
    return application.exec();
}
