#include "platform/launch_request.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// One description of the command line, for the process's own and for the handed-over ones.
void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Plays TikTok, YouTube and video file links."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("paste"), QStringLiteral("Paste the copied link and play it.")});
    parser.addOption({QStringLiteral("queue"), QStringLiteral("Show the play queue.")});
    parser.addPositionalArgument(QStringLiteral("links"),
                                 QStringLiteral("Links to play, or any text holding them."),
                                 QStringLiteral("[links...]"));
}

LaunchRequest requestOf(const QCommandLineParser &parser)
{
    LaunchRequest request{parser.positionalArguments(), std::nullopt};
    // In the order given, so that the last of the two options decides.
    for (const QString &option : parser.optionNames()) {
        if (option == u"paste")
            request.route = QStringLiteral("/paste");
        else if (option == u"queue")
            request.route = QStringLiteral("/queue");
    }
    return request;
}

} // namespace

LaunchRequest parseLaunchArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    describe(parser);
    // False for an unknown option, whose name is then left out; the rest is parsed all the same.
    parser.parse(arguments);
    return requestOf(parser);
}

LaunchRequest processCommandLine(const QCoreApplication &application)
{
    QCommandLineParser parser;
    describe(parser);
    parser.process(application);
    return requestOf(parser);
}
