#include "platform/launch_request.h"

#include <QCommandLineParser>
#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

const QString activationTokenOption = u"activation-token"_s;
const QString startupIdOption = u"startup-id"_s;

// One description of the command line, for the process's own and for the handed-over ones.
void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(u"Plays TikTok, YouTube and video file links."_s);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({u"paste"_s, u"Paste the copied link and play it."_s});
    parser.addOption({u"queue"_s, u"Show the play queue."_s});
    // Only ever written by a later start for the running instance.
    for (const QString &name : {activationTokenOption, startupIdOption}) {
        QCommandLineOption option(name, QString(), u"token"_s);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(u"links"_s,
                                 u"Links to play, or any text holding them."_s,
                                 u"[links...]"_s);
}

LaunchRequest requestOf(const QCommandLineParser &parser)
{
    LaunchRequest request{parser.positionalArguments(), {},
                          {parser.value(activationTokenOption), parser.value(startupIdOption)}};
    // In the order given, so that the last of the two options decides.
    for (const QString &option : parser.optionNames()) {
        if (option == u"paste")
            request.screen = u"/paste"_s;
        else if (option == u"queue")
            request.screen = u"/queue"_s;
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

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

QStringList handOverArguments(int argc, char *argv[])
{
    QStringList arguments = argumentsOf(argc, argv);
    if (arguments.isEmpty())
        return arguments;
    const std::pair<QString, const char *> tokens[] = {
        {activationTokenOption, "XDG_ACTIVATION_TOKEN"}, {startupIdOption, "DESKTOP_STARTUP_ID"}};
    for (const auto &[option, variable] : tokens) {
        const QString token = qEnvironmentVariable(variable);
        if (!token.isEmpty())
            arguments.insert(1, u"--%1=%2"_s.arg(option, token));
    }
    return arguments;
}

std::optional<LaunchRequest> readCommandLine(int &argc, char *argv[],
                                             const std::function<QString()> &version)
{
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(argumentsOf(argc, argv)))
        return std::nullopt;
    if (parser.isSet(u"version"_s))
        QCoreApplication::setApplicationVersion(version());
    if (parser.isSet(u"help"_s) || parser.isSet(u"help-all"_s) || parser.isSet(u"version"_s)) {
        // The help's usage line names the program as the application object read it.
        const QCoreApplication application(argc, argv);
        parser.process(application); // prints, then exits
    }
    return requestOf(parser);
}

LaunchRequest processCommandLine(const QCoreApplication &application)
{
    QCommandLineParser parser;
    describe(parser);
    parser.process(application);
    return requestOf(parser);
}
