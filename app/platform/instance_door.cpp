#include "platform/instance_door.h"

#include "platform/hand_over_message.h"
#include "platform/runtime_folder.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The lock is held only while one start looks for a live instance and opens the door.
constexpr std::chrono::milliseconds lockWait{2000};

// A socket descriptor, closed when it goes.
class Socket {
public:
    explicit Socket(int flags) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0)) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;

    int fd() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// The socket address of a path; not valid when the path does not fit in one.
struct Address {
    sockaddr_un address{};

    explicit Address(const QString &path)
    {
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (size_t(name.size()) < sizeof(address.sun_path))
            std::memcpy(address.sun_path, name.constData(), name.size());
    }
    bool isValid() const { return address.sun_path[0] != '\0'; }
    const sockaddr *get() const { return reinterpret_cast<const sockaddr *>(&address); }
    static constexpr socklen_t size = sizeof(sockaddr_un);
};

// Bounds the socket's next blocking send (SO_SNDTIMEO, which also bounds a connect waiting for
// room in a busy listener's backlog) or receive (SO_RCVTIMEO) by the deadline. False, with
// errno EAGAIN, once it has passed.
bool bound(int fd, int option, const QDeadlineTimer &deadline)
{
    const qint64 left = deadline.remainingTime();
    if (left <= 0) {
        errno = EAGAIN;
        return false;
    }
    const timeval limit{time_t(left / 1000), suseconds_t(left % 1000 * 1000)};
    return ::setsockopt(fd, SOL_SOCKET, option, &limit, sizeof limit) == 0;
}

} // namespace

InstanceDoor::InstanceDoor()
{
    const RuntimeFolder folder;
    if (folder.path().isEmpty())
        m_error = folder.errorString();
    else
        *this = InstanceDoor(folder.path() + u"/socket"_s);
    for (const QString &other : folder.elsewhere())
        m_elsewhere.append(other + u"/socket"_s);
}

InstanceDoor::InstanceDoor(QString path) : m_path(std::move(path))
{
    if (!Address(m_path).isValid()) {
        m_error = u"%1 is too long a path for a socket"_s.arg(m_path);
        m_path.clear();
    }
}

InstanceDoor::InstanceDoor(InstanceDoor &&other) noexcept
    : m_path(std::move(other.m_path)),
      m_error(std::move(other.m_error)),
      m_elsewhere(std::move(other.m_elsewhere)),
      m_listener(std::exchange(other.m_listener, -1)),
      m_device(other.m_device),
      m_inode(other.m_inode)
{
}

InstanceDoor &InstanceDoor::operator=(InstanceDoor &&other) noexcept
{
    if (this != &other) {
        close();
        m_path = std::move(other.m_path);
        m_error = std::move(other.m_error);
        m_elsewhere = std::move(other.m_elsewhere);
        m_listener = std::exchange(other.m_listener, -1);
        m_device = other.m_device;
        m_inode = other.m_inode;
    }
    return *this;
}

InstanceDoor::~InstanceDoor()
{
    close();
}

void InstanceDoor::close()
{
    if (m_listener < 0)
        return;
    if (isInPlace())
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(std::exchange(m_listener, -1));
}

bool InstanceDoor::isInPlace() const
{
    struct stat info {};
    return m_listener >= 0 && ::lstat(QFile::encodeName(m_path).constData(), &info) == 0
           && info.st_dev == m_device && info.st_ino == m_inode;
}

InstanceDoor::Delivery InstanceDoor::handOver(const QStringList &arguments,
                                              std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    // The errors complete "Quillmoor runs, but ...".
    const auto refused = [&](const QString &what) {
        m_error = errno == EAGAIN || errno == EWOULDBLOCK
                      ? u"it did not take the command line within %1 s (it may be busy)"_s.arg(
                            double(timeout.count()) / 1000)
                      : u"%1: %2"_s.arg(what, qt_error_string(errno));
        return Delivery::refused;
    };
    if (m_path.isEmpty())
        return Delivery::noInstance;
    const Socket socket(0);
    if (socket.fd() < 0)
        return refused(u"no socket could be made"_s);
    const Address address(m_path);
    if (!bound(socket.fd(), SO_SNDTIMEO, deadline)
        || ::connect(socket.fd(), address.get(), Address::size) != 0) {
        if (errno != ENOENT && errno != ECONNREFUSED)
            return refused(u"it cannot be reached at %1"_s.arg(m_path));
        m_error = u"nothing listens at %1 any more"_s.arg(m_path);
        return Delivery::noInstance;
    }
    const QByteArray message = HandOverMessage::encode(arguments);
    for (qsizetype sent = 0; sent < message.size();) {
        const ssize_t count = bound(socket.fd(), SO_SNDTIMEO, deadline)
                                  ? ::send(socket.fd(), message.constData() + sent,
                                           size_t(message.size() - sent), MSG_NOSIGNAL)
                                  : -1;
        if (count < 0 && errno != EINTR)
            return refused(u"the command line could not be sent"_s);
        sent += std::max<ssize_t>(count, 0);
    }
    constexpr QByteArrayView ok = HandOverMessage::acknowledgement;
    char answer[ok.size()];
    for (qsizetype received = 0; received < ok.size();) {
        const ssize_t count =
            bound(socket.fd(), SO_RCVTIMEO, deadline)
                ? ::recv(socket.fd(), answer + received, size_t(ok.size() - received), 0)
                : -1;
        if (count == 0) {
            m_error = u"it dropped the command line"_s;
            return Delivery::refused;
        }
        if (count < 0 && errno != EINTR)
            return refused(u"its answer could not be read"_s);
        received += std::max<ssize_t>(count, 0);
    }
    if (QByteArrayView(answer, ok.size()) != ok) {
        m_error = u"it answered something other than \"ok\""_s;
        return Delivery::refused;
    }
    // The instance takes the command line only with this; one older than the receipt has
    // taken it already, and closed the connection.
    ::send(socket.fd(), HandOverMessage::receipt.data(), size_t(HandOverMessage::receipt.size()),
           MSG_NOSIGNAL);
    return Delivery::taken;
}

InstanceDoor::Opening InstanceDoor::open()
{
    const auto failed = [&](const QString &what) {
        m_error = u"%1: %2"_s.arg(what, qt_error_string(errno));
        return Opening::failed;
    };
    if (m_path.isEmpty())
        return Opening::failed;
    const QString folder = QFileInfo(m_path).path();
    m_error = RuntimeFolder::makePrivate(folder);
    if (!m_error.isEmpty())
        return Opening::failed;
    // Without the lock, two starts could both find no instance, and the later one would
    // replace the earlier one's socket file, leaving that instance unreachable.
    QLockFile lock(folder + u"/lock"_s);
    if (!lock.tryLock(lockWait)) {
        if (lock.error() == QLockFile::LockFailedError)
            return Opening::taken;
        m_error = u"cannot lock %1"_s.arg(lock.fileName());
        return Opening::failed;
    }

    // A listener that is busy (its backlog full) is as alive as one that answers.
    const Address address(m_path);
    {
        const Socket probe(SOCK_NONBLOCK);
        if (probe.fd() < 0)
            return failed(u"cannot make a socket"_s);
        if (::connect(probe.fd(), address.get(), Address::size) == 0 || errno == EAGAIN)
            return Opening::taken;
        if (errno != ECONNREFUSED && errno != ENOENT)
            return failed(u"cannot look for an instance at %1"_s.arg(m_path));
    }
    // Nobody listens: a socket there is what a crashed instance left behind; anything else is
    // in the way, and kept.
    const QByteArray name = QFile::encodeName(m_path);
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0) {
        const QString aside = m_path + u".in-the-way-"_s
                              + QString::number(QDateTime::currentMSecsSinceEpoch());
        if (S_ISSOCK(info.st_mode) ? ::unlink(name.constData()) != 0
                                   : ::rename(name.constData(), QFile::encodeName(aside)) != 0)
            return failed(u"cannot clear %1"_s.arg(m_path));
    }

    Socket listener(SOCK_NONBLOCK);
    if (listener.fd() < 0 || ::bind(listener.fd(), address.get(), Address::size) != 0
        || ::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0
        || ::listen(listener.fd(), SOMAXCONN) != 0 || ::lstat(name.constData(), &info) != 0)
        return failed(u"cannot listen at %1"_s.arg(m_path));
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = listener.release();
    m_device = info.st_dev;
    m_inode = info.st_ino;
    return Opening::opened;
}

std::optional<int> InstanceDoor::handOverOrOpen(const QStringList &arguments)
{
    const auto refused = [this] {
        qWarning().noquote() << u"quillmoor: Quillmoor runs, but %1; nothing else was opened."_s.arg(m_error);
        return 1;
    };
    if (m_path.isEmpty()) {
        qWarning().noquote() << u"quillmoor: single instance: %1"_s.arg(m_error);
        return std::nullopt;
    }
    switch (handOver(arguments)) {
    case Delivery::taken:
        return 0;
    case Delivery::refused:
        return refused();
    case Delivery::noInstance:
        break;
    }
    // An instance started while the environment's folders were otherwise listens elsewhere.
    // (Two starts that choose different places at the same moment, as the runtime directory
    // appears between them, can still both open a door: each holds only its own folder's lock.)
    for (const QString &path : std::as_const(m_elsewhere)) {
        InstanceDoor other(path);
        switch (other.handOver(arguments)) {
        case Delivery::taken:
            return 0;
        case Delivery::refused:
            m_error = other.errorString();
            return refused();
        case Delivery::noInstance:
            break;
        }
    }
    switch (open()) {
    case Opening::opened:
        return std::nullopt;
    case Opening::failed:
        qWarning().noquote() << u"quillmoor: single instance: %1"_s.arg(m_error);
        return std::nullopt;
    case Opening::taken: // another start opened it a moment ago
        break;
    }
    return handOver(arguments) == Delivery::taken ? 0 : refused();
}
