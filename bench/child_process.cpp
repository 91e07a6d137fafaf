/*
 * Starts benchmark programs with their output on a pipe, keeps the CPU busy on request, and
 * measures process trees through /proc. The constructor of ChildProcess spawns the program,
 * waitForLine reads its pipe through a buffer kept between calls, and the destructor kills the
 * whole group. The tree functions at the end each take a new snapshot of the machine's processes
 * and add up or count what hangs under a root.
 */
#include "child_process.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct ProcStat {
    pid_t pid = 0;
    pid_t parent = 0;
    QByteArray command;
    double cpuMs = 0;
    double residentMiB = 0;
};

// Every process of the machine, from /proc/<pid>/stat.
std::vector<ProcStat> processes()
{
    // With 100 ticks a second one tick is 10 ms, so 25 ticks of user and system time make 250 ms.
    const double tick = 1000.0 / double(sysconf(_SC_CLK_TCK));
    const double pageMiB = double(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
    std::vector<ProcStat> all;
    for (const QString &name : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        bool isPid = false;
        const pid_t pid = name.toInt(&isPid);
        QFile stat(u"/proc/%1/stat"_s.arg(name));
        if (!isPid || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": the command may hold spaces, the fields after it don't.
        const QByteArray line = stat.readAll();
        // The command may hold parentheses too, so its end is the last one: in "12 (a) b) S 1" the
        // command is "a) b" and the fields start at S.
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 22)
            continue;
        // After the command: state(0) ppid(1) ... utime(11) stime(12) ... rss(21).
        all.push_back({pid, pid_t(fields[1].toInt()), line.mid(open + 1, close - open - 1),
                       (fields[11].toDouble() + fields[12].toDouble()) * tick,
                       fields[21].toDouble() * pageMiB});
    }
    return all;
}

// `root` and every process under it.
std::vector<ProcStat> tree(pid_t root)
{
    // One snapshot serves the whole walk. A process that ended before its file was opened is
    // simply absent.
    const std::vector<ProcStat> all = processes();
    std::vector<ProcStat> found;
    std::vector<pid_t> parents{root};
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        for (const ProcStat &process : all) {
            if (process.pid == parent)
                found.push_back(process);
            if (process.parent == parent)
                parents.push_back(process.pid);
        }
    }
    return found;
}

} // namespace

double nowMs()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    // Seven values give the one at index 3; an even count gives the upper of the middle two, and
    // no values give 0.
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

ChildProcess::ChildProcess(const QString &program, const QStringList &arguments,
                           const QProcessEnvironment &environment)
{
    int output[2] = {-1, -1};
    if (pipe2(output, O_CLOEXEC) != 0)
        return;
    // argv and envp point into these arrays, so the list must be complete before the pointers are
    // taken and must live until the spawn returns.
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    const qsizetype argumentCount = qsizetype(texts.size());
    for (const QString &variable : environment.toStringList())
        texts.push_back(variable.toLocal8Bit());
    std::vector<char *> argv;
    std::vector<char *> envp;
    // The count includes the program: with one argument it is 2, so texts 0 and 1 go to argv and
    // the rest to envp.
    for (qsizetype i = 0; i < qsizetype(texts.size()); ++i)
        (i < argumentCount ? argv : envp).push_back(texts[size_t(i)].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy on standard output loses the close-on-exec flag, while both original pipe ends
    // close in the child.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid the group's id, which the destructor relies on.
    posix_spawnattr_setpgroup(&attributes, 0);
    // Read before the spawn, so that measured times include the cost of starting the process.
    m_startedAt = nowMs();
    if (posix_spawn(&m_pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
        m_pid = 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // While this copy of the write end stayed open, read would never report the end of the output.
    close(output[1]);
    m_output = output[0];
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0) {
        // A negative pid signals the whole group; waitpid then reaps the direct child.
        kill(-m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_output >= 0)
        close(m_output);
}

std::optional<QByteArray> ChildProcess::waitForLine(const QByteArray &prefix, int timeoutMs)
{
    if (m_pid <= 0)
        return std::nullopt;
    for (;;) {
        // Bytes after the returned line stay buffered for the next call: "first frame: 312
        // ms\nsett" leaves "sett".
        for (qsizetype end = m_buffer.indexOf('\n'); end >= 0; end = m_buffer.indexOf('\n')) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            if (line.startsWith(prefix))
                return line;
            std::fprintf(stderr, "  | %s\n", line.constData());
        }
        pollfd readable{m_output, POLLIN, 0};
        char chunk[4096];
        // The timeout starts afresh with each chunk, so it limits silence and not the total wait.
        if (poll(&readable, 1, timeoutMs) <= 0)
            return std::nullopt;
        const ssize_t count = read(m_output, chunk, sizeof chunk);
        if (count <= 0)
            return std::nullopt;
        m_buffer.append(chunk, count);
    }
}

BusyLoad::BusyLoad(int processes)
{
    for (int i = 0; i < processes; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            volatile unsigned long turns = 0;
            for (;;)
                turns = turns + 1;
        }
        // A failed fork must not be stored: kill with pid -1 would signal every process this user
        // may signal.
        if (pid > 0)
            m_pids.push_back(pid);
    }
}

BusyLoad::~BusyLoad()
{
    for (const pid_t pid : m_pids) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

double treeCpuMs(pid_t root)
{
    double total = 0;
    // A process that has exited is no longer counted, so the total can fall between two calls.
    for (const ProcStat &process : tree(root))
        total += process.cpuMs;
    return total;
}

double treeResidentMiB(pid_t root)
{
    double total = 0;
    for (const ProcStat &process : tree(root))
        total += process.residentMiB;
    return total;
}

int webEngineProcessesUnder(pid_t root)
{
    const std::vector<ProcStat> found = tree(root);
    return int(std::count_if(found.begin(), found.end(), [root](const ProcStat &process) {
        // Linux cuts the command name to 15 characters, hence the shortened name here.
        return process.pid != root && process.command.startsWith("QtWebEngineProc");
    }));
}

QProcessEnvironment freshProfile(const QProcessEnvironment &base, const QString &scratch,
                                const QString &cache)
{
    QProcessEnvironment environment = base;
    for (const char *folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                               "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = qstrcmp(folder, "XDG_CACHE_HOME") == 0
                                 ? cache
                                 : scratch + u'/' + QString::fromLatin1(folder);
        QDir().mkpath(path);
        // mkpath leaves the mode to the umask, but a runtime folder must be accessible to its
        // owner alone.
        chmod(QFile::encodeName(path).constData(), 0700);
        environment.insert(QString::fromLatin1(folder), path);
    }
    return environment;
}
