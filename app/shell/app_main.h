#pragma once

#include "platform/instance_door.h"
#include "platform/launch_request.h"

#include <QtGlobal>

// What the quillmoor program settled before it loaded the App library: this start's request,
// and the door for later starts, open (or, when there is no single instance, closed).
struct ProgramStart {
    LaunchRequest request;
    InstanceDoor door;
};

// The App library's entry, which the program looks up by name (quillmoorRunName) once it knows
// it is the first instance: the app in its main window until the last window closes. The exit
// status. `start` is null when the program left the command line to the app (it holds options
// only a GUI application knows): then the app reads it and settles the single instance itself.
extern "C" Q_DECL_EXPORT int quillmoorRun(int argc, char *argv[], ProgramStart *start);
using QuillmoorRun = decltype(&quillmoorRun);
inline constexpr char quillmoorRunName[] = "quillmoorRun";

// The app's version and the web engine's under it, as `quillmoor --version` prints it: "0.1.0
// (web engine: Chromium 102.0.5005.177, security patches to 108.0.5359.94)". Valid for the
// process's life; it needs no application object.
extern "C" Q_DECL_EXPORT const char *quillmoorVersion();
using QuillmoorVersion = decltype(&quillmoorVersion);
inline constexpr char quillmoorVersionName[] = "quillmoorVersion";
