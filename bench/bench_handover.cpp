// The quillmoor program's starts as whole processes, each beside its floor in the same run:
//   - a later start handing its command line (--queue) to the running instance, beside a bare
//     Qt Core + Network program that connects to the same local socket and exits
//     (bench_handover_floor);
//   - the first start to its first frame, beside the program as it was built before the
//     hand-over came first: one executable linked to the App library (bench_linked_start).
// The two of a pair run in alternation, after one warm-up run each; every run is spawned and
// waited for here, which gives its wall time and peak resident memory. It prints the medians
// and the ratios.
//   bench_handover [rounds]     rounds of each pair, 20 by default
// It needs a display (DISPLAY under X11, or QT_QPA_PLATFORM=offscreen) and makes its own
// profile and runtime folders.
#include "child_process.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Run {
    double milliseconds = 0;
    double peakMiB = 0;
};

// Starts `program`; its process id, 0 when it could not be started.
pid_t spawn(const QString &program, const QStringList &arguments,
            const QProcessEnvironment &environment,
            const posix_spawn_file_actions_t *actions = nullptr)
{
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    for (const QString &variable : environment.toStringList())
        texts.push_back(variable.toLocal8Bit());
    std::vector<char *> argv;
    std::vector<char *> envp;
    for (size_t i = 0; i < texts.size(); ++i)
        (i <= size_t(arguments.size()) ? argv : envp).push_back(texts[i].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t child = 0;
    return posix_spawn(&child, argv[0], actions, nullptr, argv.data(), envp.data()) == 0 ? child : 0;
}

// Runs `program` until it exits, or with `untilFirstFrame` until its scene graph reports its
// first frame on standard error (then it is killed). Nothing when it fails.
std::optional<Run> run(const QString &program, const QStringList &arguments,
                       const QProcessEnvironment &environment, bool untilFirstFrame)
{
    int errors[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (untilFirstFrame) {
        if (pipe2(errors, O_CLOEXEC) != 0)
            return std::nullopt;
        posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    }
    const double start = nowMs();
    const pid_t child = spawn(program, arguments, environment, &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (untilFirstFrame)
        close(errors[1]);
    if (child == 0)
        return std::nullopt;

    double end = 0;
    if (untilFirstFrame) {
        QByteArray log;
        pollfd readable{errors[0], POLLIN, 0};
        // "Frame rendered ..." or "... frame rendered ...", as the render loop words it.
        const auto shown = [&log] { return log.toLower().contains("frame rendered"); };
        while (!shown() && poll(&readable, 1, 30000) > 0) {
            char buffer[4096];
            const ssize_t count = read(errors[0], buffer, sizeof buffer);
            if (count <= 0)
                break;
            log.append(buffer, count);
        }
        end = nowMs();
        close(errors[0]);
        kill(child, SIGKILL);
        if (!shown()) {
            std::fprintf(stderr, "%s showed no frame:\n%s\n", qPrintable(program), log.constData());
            end = 0;
        }
    } else {
        // Readable once the child has ended.
        pollfd exited{int(syscall(SYS_pidfd_open, child, 0)), POLLIN, 0};
        if (poll(&exited, 1, 30000) == 1)
            end = nowMs();
        else
            kill(child, SIGKILL);
        close(exited.fd);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!untilFirstFrame && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
        std::fprintf(stderr, "%s failed (status %d)\n", qPrintable(program), status);
        return std::nullopt;
    }
    if (end == 0)
        return std::nullopt;
    return Run{end - start, double(usage.ru_maxrss) / 1024};
}

struct Side {
    const char *name;
    std::vector<double> milliseconds;
    std::vector<double> peaksMiB;

    void add(const Run &result)
    {
        milliseconds.push_back(result.milliseconds);
        peaksMiB.push_back(result.peakMiB);
    }
    void print() const
    {
        std::printf("  %-34s median %7.1f ms  peak %6.1f MiB  (%zu runs)\n", name,
                    median(milliseconds), median(peaksMiB), milliseconds.size());
    }
};

// Runs `ours` and `floor` in alternation, one warm-up run each first, and prints them.
bool compare(int rounds, Side &ours, const std::function<std::optional<Run>()> &runOurs,
             Side &floor, const std::function<std::optional<Run>()> &runFloor)
{
    for (int round = -1; round < rounds; ++round) {
        const std::optional<Run> a = runOurs();
        const std::optional<Run> b = runFloor();
        if (!a || !b)
            return false;
        if (round >= 0) {
            ours.add(*a);
            floor.add(*b);
        }
    }
    ours.print();
    floor.print();
    std::printf("  ratio: time %.2fx, peak memory %+.1f MiB\n",
                median(ours.milliseconds) / median(floor.milliseconds),
                median(ours.peaksMiB) - median(floor.peaksMiB));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString path = scratch.filePath(QString::fromLatin1(folder));
        QDir().mkpath(path);
        environment.insert(QString::fromLatin1(folder), path);
    }
    // Each first start in a runtime folder of its own, so that it is a first start.
    int runtimes = 0;
    const auto withNewRuntime = [&] {
        QProcessEnvironment fresh = environment;
        const QString runtime = scratch.filePath(u"runtime-%1"_s.arg(runtimes++));
        QDir().mkpath(runtime);
        chmod(QFile::encodeName(runtime).constData(), 0700);
        fresh.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        return fresh;
    };
    const QString program = QString::fromUtf8(QUILLMOOR_PROGRAM);

    std::printf("A later start (quillmoor --queue) beside a bare Qt Core + Network client:\n");
    const QProcessEnvironment running = withNewRuntime();
    const pid_t first = spawn(program, {}, running);
    if (first == 0)
        return 1;
    // Once its door is open, a later start is one.
    const QString socket = running.value(u"XDG_RUNTIME_DIR"_s) + u"/quillmoor/socket"_s;
    for (const double start = nowMs(); !QFile::exists(socket); usleep(10000)) {
        if (nowMs() - start > 30000)
            return 1;
    }
    Side later{"quillmoor --queue (handed over)", {}, {}};
    Side bare{"bare client (bench_handover_floor)", {}, {}};
    const bool handedOver = compare(
        rounds, later, [&] { return run(program, {u"--queue"_s}, running, false); }, bare,
        [&] { return run(QString::fromUtf8(QUILLMOOR_FLOOR), {socket}, running, false); });
    kill(first, SIGTERM);
    waitpid(first, nullptr, 0);
    if (!handedOver)
        return 1;

    std::printf("The first start to its first frame, beside the program linked to the App library:\n");
    environment.insert(u"QT_LOGGING_RULES"_s, u"qt.scenegraph.time.renderloop.debug=true"_s);
    Side firstStart{"quillmoor (first start)", {}, {}};
    Side linked{"linked (bench_linked_start)", {}, {}};
    const int firstRounds = std::max(1, rounds / 2);
    return compare(
               firstRounds, firstStart, [&] { return run(program, {}, withNewRuntime(), true); },
               linked,
               [&] { return run(QString::fromUtf8(QUILLMOOR_LINKED), {}, withNewRuntime(), true); })
               ? 0
               : 1;
}
