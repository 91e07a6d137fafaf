// The quillmoor program. A later start hands its command line to the running instance and
// ends before the App library, and the web engine under it, are even loaded; only the first
// start loads the library and runs the app.
#include "core/build_settings.h"
#include "platform/launch_request.h"
#include "shell/app_main.h"

#include <QCoreApplication>
#include <cstdio>
#include <dlfcn.h>
#include <optional>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(u"quillmoor"_s);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(appVersion));
    // Before anything else: `quillmoor --version` works on a server or a console. A command line
    // with options only a GUI application knows is left to the app.
    std::optional<ProgramStart> start;
    if (std::optional<LaunchRequest> request = readCommandLine(argc, argv)) {
        start.emplace(ProgramStart{std::move(*request), InstanceDoor()});
        if (const std::optional<int> status = start->door.handOverOrOpen(handOverArguments(argc, argv)))
            return *status;
    }

    // Called from the program, dlopen searches the program's RUNPATH: the library's folder in
    // the build tree, $ORIGIN/../lib/quillmoor once installed.
    void *library = dlopen(QUILLMOOR_APP_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    const auto run =
        library ? reinterpret_cast<QuillmoorRun>(dlsym(library, quillmoorRunName)) : nullptr;
    if (!run) {
        std::fprintf(stderr, "quillmoor: %s\n", dlerror());
        return 1;
    }
    return run(argc, argv, start ? &*start : nullptr);
}
