#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <sys/types.h>

// The door between starts of the program, one per user: a Unix socket in the user's runtime
// folder (RuntimeFolder), "<folder>/socket". A later start hands its command line through it
// (a HandOverMessage, answered "ok" once taken); the first start opens it, and the running
// app serves it (SingleInstance). Plain sockets, without Qt's event loop: a start uses it
// before any application object exists, and a later one ends without ever making one.
class InstanceDoor {
public:
    enum class Opening { opened, taken, failed };
    enum class Delivery { taken, noInstance, refused };

    // Long enough for an instance that is still starting up to begin serving the door.
    static constexpr std::chrono::milliseconds defaultTimeout{10000};

    // The door in the user's runtime folder; without a path, and with errorString() saying
    // why, when there is no such folder. handOverOrOpen() also looks for an instance at the
    // door in the other place a runtime folder may be (RuntimeFolder::elsewhere()).
    InstanceDoor();
    // A door at `path`, in a folder that open() makes or checks as RuntimeFolder does.
    explicit InstanceDoor(QString path);
    InstanceDoor(InstanceDoor &&other) noexcept;
    InstanceDoor &operator=(InstanceDoor &&other) noexcept;
    // Closes the door: the socket file goes with it.
    ~InstanceDoor();

    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

    // Hands `arguments` to the instance listening at the door, waiting at most `timeout` for it
    // to take them. noInstance when nobody listens; refused when an instance listens but did
    // not take them in time (busy, or stopped) or dropped them: errorString() says which.
    Delivery handOver(const QStringList &arguments,
                      std::chrono::milliseconds timeout = defaultTimeout);

    // Opens the door for later starts: a socket listening at the path, owner-only, in a folder
    // closed to others. A socket file nobody answers on is left over from a crash and replaced;
    // anything else at the path is moved aside. `taken` means a live instance listens there (or
    // another start is opening the door at this moment). A door that is open already gets a new
    // listener, which replaces the old one once it listens.
    Opening open();
    bool isOpen() const { return m_listener >= 0; }
    // The listening socket, non-blocking; -1 while the door is closed.
    int listener() const { return m_listener; }
    // Whether the socket file at the path is still the one this door opened: someone may have
    // removed or replaced it.
    bool isInPlace() const;

    // What a start does first: hands its command line to the running instance, wherever an
    // earlier start opened the door, or opens the door when none runs. The exit status when this start ends here: 0 when handed over, 1
    // when an instance runs but did not take it (said on standard error). Nothing when the
    // start goes on as the app: with the door open, or without a single instance (also said).
    std::optional<int> handOverOrOpen(const QStringList &arguments);

private:
    void close();

    QString m_path;
    QString m_error;
    QStringList m_elsewhere;  // other doors an earlier start may have opened
    int m_listener = -1;
    // The socket file's identity when this door made it.
    dev_t m_device = 0;
    ino_t m_inode = 0;
};
