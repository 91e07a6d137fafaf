#pragma once

#include "state/router.h"

#include <QString>
#include <QStringList>
#include <optional>

class QCoreApplication;

// What a start of the program asks of the app: texts to share into it, and a screen to show.
struct LaunchRequest {
    QStringList texts;                   // the positional arguments: links, or any text holding them
    std::optional<Router::Route> route;  // Paste for --paste, Queue for --queue; the last wins

    bool operator==(const LaunchRequest &) const = default;
};

// The arguments a second start handed over, program name first. Never prints or exits: an
// unknown option (another version's, say) is dropped.
LaunchRequest parseLaunchArguments(const QStringList &arguments);

// Answers --help and --version, which need neither a display nor the web engine, before any
// application object exists: when this process's command line (main's argc and argv) asks for
// either and holds no option the parser does not know, prints the answer and exits the process.
// Otherwise returns, leaving the command line to processCommandLine. The application's name and
// version must be set before.
void answerHelpOrVersion(int &argc, char *argv[]);

// This process's own command line. --help and --version print and exit, and so does an
// unknown option, with an error, as any program does.
LaunchRequest processCommandLine(const QCoreApplication &application);
