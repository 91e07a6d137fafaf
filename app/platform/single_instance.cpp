#include "platform/single_instance.h"

#include "platform/hand_over_message.h"

#include <QDebug>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A long message streams through in pieces of this size.
constexpr qint64 readChunk = 64 * 1024;
// While descriptors have run out, accepting is tried again this often.
constexpr std::chrono::milliseconds retryAccept{250};

bool isThisUser(int connection)
{
#ifdef SO_PEERCRED
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && peer.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t group = 0;
    return ::getpeereid(connection, &uid, &group) == 0 && uid == ::geteuid();
#endif
}

void drop(QLocalSocket *socket)
{
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

} // namespace

SingleInstance::SingleInstance(InstanceDoor door, std::chrono::milliseconds patience,
                               QObject *parent)
    : QObject(parent), m_door(std::move(door)), m_patience(patience)
{
    listen();
    connect(&m_folderWatcher, &QFileSystemWatcher::directoryChanged, this,
            &SingleInstance::reopenWhenGone);
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::listen()
{
    m_incoming = std::make_unique<QSocketNotifier>(m_door.listener(), QSocketNotifier::Read);
    connect(m_incoming.get(), &QSocketNotifier::activated, this, &SingleInstance::accept);
    // Watched again after the folder itself went.
    const QString folder = QFileInfo(m_door.path()).path();
    if (!m_folderWatcher.directories().contains(folder))
        m_folderWatcher.addPath(folder);
}

void SingleInstance::accept()
{
    for (;;) {
        const int connection =
            ::accept4(m_door.listener(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection >= 0) {
            if (isThisUser(connection))
                serve(connection);
            else
                ::close(connection);
            continue;
        }
        switch (errno) {
        case EINTR:
        case ECONNABORTED:
            continue;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            // Out of descriptors (another user flooding the app's page server, say): the
            // connection waits in the backlog until some are free, and the door stays open.
            m_incoming->setEnabled(false);
            QTimer::singleShot(retryAccept, m_incoming.get(),
                               [notifier = m_incoming.get()] { notifier->setEnabled(true); });
            return;
        default: // none waiting
            return;
        }
    }
}

void SingleInstance::serve(int connection)
{
    auto *socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(connection)) {
        ::close(connection);
        delete socket;
        return;
    }
    socket->setReadBufferSize(readChunk);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A connection that never completes its message, or never confirms the answer, would
    // otherwise be kept for ever.
    auto *patience = new QTimer(socket);
    patience->setSingleShot(true);
    connect(patience, &QTimer::timeout, socket, [socket] { drop(socket); });
    patience->start(m_patience);
    const auto take = [this, socket, patience](const QStringList &arguments) {
        socket->disconnect(this);
        patience->stop();
        socket->disconnectFromServer();
        emit argumentsArrived(arguments);
    };
    connect(socket, &QLocalSocket::readyRead, this,
            [this, socket, patience, take, message = HandOverMessage()]() mutable {
                if (message.state() == HandOverMessage::State::complete)
                    return take(message.texts());  // the receipt
                while (message.wanted() > 0 && socket->bytesAvailable() > 0)
                    message.read(socket->read(message.wanted()));
                switch (message.state()) {
                case HandOverMessage::State::reading:
                    return;
                case HandOverMessage::State::invalid:
                    drop(socket);
                    return;
                case HandOverMessage::State::complete:
                    break;
                }
                // The answer goes out at once. A start that has given up waiting has said it
                // failed: it writes no receipt, or has gone before the answer could be written.
                socket->write(HandOverMessage::acknowledgement.data(),
                              HandOverMessage::acknowledgement.size());
                if (!socket->flush()) {
                    drop(socket);
                    return;
                }
                patience->start(m_patience);
                if (socket->bytesAvailable() > 0)
                    return take(message.texts());
                if (!message.sendsReceipt()) {
                    connect(socket, &QLocalSocket::disconnected, this,
                            [take, arguments = message.texts()] { take(arguments); });
                }
            });
}

void SingleInstance::reopenWhenGone()
{
    if (m_door.isInPlace())
        return;
    m_incoming.reset();
    InstanceDoor::Opening opening = m_door.open();
    if (opening == InstanceDoor::Opening::failed) {
        // Its folder is gone for good (logind removed the runtime directory, say): the door
        // opens where a later start now looks first.
        InstanceDoor moved;
        if (moved.path() != m_door.path()
            && (opening = moved.open()) == InstanceDoor::Opening::opened)
            m_door = std::move(moved);
    }
    if (opening != InstanceDoor::Opening::opened) {
        qWarning().noquote() << u"quillmoor: single instance: the door cannot be opened again: %1"_s.arg(
            opening == InstanceDoor::Opening::taken ? u"another instance took it"_s
                                                    : m_door.errorString());
    }
    listen();
}
