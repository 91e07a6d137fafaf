#pragma once

// What the benchmarks that start programs share: a program watched through the lines it
// writes, two busy processes for a loaded machine, medians, and what a process and every
// process under it (the web engine's among them) use.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>
#include <sys/types.h>
#include <vector>

// Monotonic time in milliseconds.
double nowMs();
double median(std::vector<double> values);

// A program started in a process group of its own with its standard output on a pipe; the
// group is killed when this goes, so that no process the program started outlives it.
class ChildProcess {
public:
    ChildProcess(const QString &program, const QStringList &arguments,
                 const QProcessEnvironment &environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // When it was started (nowMs()).
    double startedAt() const { return m_startedAt; }
    // The next line it writes that begins with `prefix`, without the line feed; nothing when it
    // ends or stays silent for `timeoutMs` first. Other lines are passed on to standard error.
    std::optional<QByteArray> waitForLine(const QByteArray &prefix, int timeoutMs = 60000);

private:
    pid_t m_pid = 0;
    int m_output = -1;
    double m_startedAt = 0;
    QByteArray m_buffer;
};

// Processes that do nothing but turn the CPU, one per core asked for, until this goes.
class BusyLoad {
public:
    explicit BusyLoad(int processes);
    ~BusyLoad();
    BusyLoad(const BusyLoad &) = delete;
    BusyLoad &operator=(const BusyLoad &) = delete;

private:
    std::vector<pid_t> m_pids;
};

// The CPU time (user and system, milliseconds) that `root` and every live process under it
// have used so far.
double treeCpuMs(pid_t root);
// The resident memory (MiB) of `root` and every process under it.
double treeResidentMiB(pid_t root);
// How many processes under `root` (not counting it) run the web engine's helper program.
int webEngineProcessesUnder(pid_t root);

// A fresh profile (config, data, state and runtime folders) under `scratch` for one run, on
// top of `base`, with `cache` as its cache folder. The runs of one comparison share their cache,
// as a user's starts do: the graphics driver's and Qt's compiled shaders are kept there, and
// the warm-up runs fill it.
QProcessEnvironment freshProfile(const QProcessEnvironment &base, const QString &scratch,
                                 const QString &cache);
