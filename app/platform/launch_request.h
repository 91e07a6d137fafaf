#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QCoreApplication;

// What the desktop gave a start of the program to show that the user asked for it, so that
// the window it brings forward may take the focus: on Wayland an xdg-activation token
// (XDG_ACTIVATION_TOKEN), on X11 a startup id (DESKTOP_STARTUP_ID). Empty when none was given.
struct ActivationToken {
    QString xdgToken;
    QString startupId;

    bool operator==(const ActivationToken &) const = default;
};

// What a start of the program asks of the app: texts to share into it, and a screen to show.
struct LaunchRequest {
    QStringList texts;  // the positional arguments: links, or any text holding them
    QString screen;     // the path of the screen to show: "/paste" for --paste, "/queue" for
                        // --queue, the last of them winning; empty for none
    ActivationToken activation;  // what a later start handed over with its command line

    bool operator==(const LaunchRequest &) const = default;
};

// The arguments a second start handed over, program name first. Never prints or exits: an
// unknown option (another version's, say) is dropped.
LaunchRequest parseLaunchArguments(const QStringList &arguments);

// main's argc and argv as texts, as QCoreApplication::arguments() gives them.
QStringList argumentsOf(int argc, char *argv[]);
// What a later start hands over: its arguments, with the activation token and the startup id of
// its environment as options of their own right after the program name. An instance that does
// not know them drops them as unknown options.
QStringList handOverArguments(int argc, char *argv[]);

// This process's command line (main's argc and argv), read before any application object
// exists. --help and --version, which need neither a display nor the web engine, are answered
// at once: the process prints and exits. Otherwise what the command line asks for, or nothing
// when it holds an option this parser does not know, such as a GUI application's own
// (-platform, say): that is then left to processCommandLine once the application object has
// taken its own options out. The application's name must be set before; --version prints
// what `version` gives, asked only then.
std::optional<LaunchRequest> readCommandLine(int &argc, char *argv[],
                                             const std::function<QString()> &version);

// This process's own command line. --help and --version print and exit, and so does an
// unknown option, with an error, as any program does.
LaunchRequest processCommandLine(const QCoreApplication &application);
