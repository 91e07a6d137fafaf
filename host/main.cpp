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

namespace {

// The App library. Called from the program, dlopen searches the program's RUNPATH: the
// library's folder in the build tree, $ORIGIN/../lib/quillmoor once installed.
void *appLibrary()
{
    static void *library = dlopen(QUILLMOOR_APP_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    return library;
}

template <typename Function>
Function appFunction(const char *name)
{
    void *library = appLibrary();
    return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

// The app's version with the web engine's, which only the App library knows; the app's alone
// when the library cannot be loaded.
QString version()
{
    const auto version = appFunction<QuillmoorVersion>(quillmoorVersionName);
    return version ? QString::fromUtf8(version()) : QString::fromLatin1(appVersion);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(u"quillmoor"_s);
    // Before anything else: `quillmoor --version` works on a server or a console. A command line
    // with options only a GUI application knows is left to the app.
    std::optional<ProgramStart> start;
    if (std::optional<LaunchRequest> request = readCommandLine(argc, argv, version)) {
        start.emplace(ProgramStart{std::move(*request), InstanceDoor()});
        if (const std::optional<int> status = start->door.handOverOrOpen(handOverArguments(argc, argv)))
            return *status;
    }

    const auto run = appFunction<QuillmoorRun>(quillmoorRunName);
    if (!run) {
        std::fprintf(stderr, "quillmoor: %s\n", dlerror());
        return 1;
    }
    return run(argc, argv, start ? &*start : nullptr);
}
