#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>

// The door through which a second start of the app hands its arguments to the running
// instance: a local socket, owner-only, in the user's runtime directory, so that every user
// (and every private runtime directory) has an instance of its own.
//
// A message is a JSON array of texts, UTF-8, after its length as a 32-bit big-endian number;
// one message per connection, answered with "ok" once taken. Anything else (too long, not
// such an array, trailing bytes, or not complete in time) is dropped with its connection.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype maxMessage = 64 * 1024;
    static constexpr std::chrono::milliseconds defaultPatience{5000};

    enum class Listening { opened, taken, failed };
    Q_ENUM(Listening)

    // "<runtime directory>/quillmoor.socket".
    static QString defaultName();

    // `name` is the socket's full path; `patience` bounds how long a connection may take to
    // deliver its message.
    explicit SingleInstance(QString name = defaultName(),
                          std::chrono::milliseconds patience = defaultPatience,
                          QObject *parent = nullptr);

    // Opens the door for later starts. A socket file that no instance answers on is left over
    // from a crash and replaced; `taken` means a live instance already listens there (or is
    // opening the door at this moment).
    Listening listen();
    // Why the door did not open (after `failed`).
    QString errorString() const { return m_error; }

    // Blocks until the running instance took `arguments`, or `timeout` ran out. False when no
    // instance runs or it did not acknowledge them in time.
    bool handOver(const QStringList &arguments,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(2000)) const;

signals:
    void argumentsArrived(const QStringList &arguments);

private:
    void accept();

    QString m_name;
    std::chrono::milliseconds m_patience;
    QLocalServer m_server;
    QString m_error;
};
