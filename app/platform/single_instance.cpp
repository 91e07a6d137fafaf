#include "platform/single_instance.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype headerSize = sizeof(quint32);
constexpr QByteArrayView acknowledgement("ok");
// The lock is held only while one start looks for a live instance and opens the door.
constexpr std::chrono::milliseconds lockWait{2000};

QByteArray framed(const QStringList &arguments)
{
    const QByteArray json =
        QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    QByteArray message(headerSize, '\0');
    qToBigEndian<quint32>(quint32(json.size()), message.data());
    return message + json;
}

// The texts of a JSON array of texts; nothing for any other JSON, or none.
std::optional<QStringList> argumentsOf(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList arguments;
    for (const QJsonValue &value : document.array()) {
        if (!value.isString())
            return std::nullopt;
        arguments.append(value.toString());
    }
    return arguments;
}

int remainingMs(const QDeadlineTimer &deadline)
{
    return int(deadline.remainingTime());
}

bool someoneAnswers(const QString &name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    return probe.waitForConnected(int(lockWait.count()));
}

void drop(QLocalSocket *socket)
{
    socket->abort();
    socket->deleteLater();
}

} // namespace

QString SingleInstance::defaultName()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
           + u"/quillmoor.socket"_s;
}

SingleInstance::SingleInstance(QString name, std::chrono::milliseconds patience, QObject *parent)
    : QObject(parent), m_name(std::move(name)), m_patience(patience)
{
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

SingleInstance::Listening SingleInstance::listen()
{
    // Without the lock, two starts could both find no instance, and the later one would
    // replace the earlier one's socket file, leaving that instance unreachable.
    QLockFile lock(m_name + u".lock"_s);
    if (!lock.tryLock(lockWait)) {
        if (lock.error() == QLockFile::LockFailedError)
            return Listening::taken;
        m_error = u"cannot lock %1"_s.arg(lock.fileName());
        return Listening::failed;
    }
    if (someoneAnswers(m_name))
        return Listening::taken;
    // A socket file nobody answers on is what a crashed instance leaves behind.
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_name)) {
        m_error = m_server.errorString();
        return Listening::failed;
    }
    return Listening::opened;
}

bool SingleInstance::handOver(const QStringList &arguments, std::chrono::milliseconds timeout) const
{
    const QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(remainingMs(deadline)))
        return false;
    socket.write(framed(arguments));
    while (socket.bytesAvailable() < acknowledgement.size()) {
        if (!socket.waitForReadyRead(remainingMs(deadline)))
            return false;
    }
    return socket.read(acknowledgement.size()) == acknowledgement;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A connection that never completes its message would otherwise be kept for ever.
        QTimer::singleShot(m_patience, socket, [socket] { drop(socket); });
        // Never more than one message and the byte that shows it is too long.
        socket->setReadBufferSize(headerSize + maxMessage + 1);
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket, received = QByteArray()]() mutable {
                    received.append(socket->readAll());
                    if (received.size() < headerSize)
                        return;
                    const qsizetype length = qFromBigEndian<quint32>(received.constData());
                    if (length > maxMessage || received.size() > headerSize + length) {
                        drop(socket);
                        return;
                    }
                    if (received.size() < headerSize + length)
                        return;
                    const auto arguments = argumentsOf(received.sliced(headerSize));
                    if (!arguments) {
                        drop(socket);
                        return;
                    }
                    socket->write(acknowledgement.data(), acknowledgement.size());
                    socket->disconnectFromServer();
                    emit argumentsArrived(*arguments);
                });
    }
}
