#pragma once

#include "platform/instance_door.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <memory>

class QLocalSocket;
class QSocketNotifier;

// The running app's side of the door between starts (InstanceDoor): takes the command lines
// later starts hand over, one HandOverMessage per connection, and answers "ok" as soon as one
// is complete, before anything else can happen on that connection; it takes the command line
// once the sender's receipt comes (the first byte after the message), or, from an older sender
// that writes none, once it closes the connection. A message whose sender has gone, or sends
// no receipt in time, is not taken. A message that is invalid or not complete in time is
// dropped with its connection, and so is a connection from another user.
//
// The door cannot be knocked out: running out of descriptors leaves connections waiting until
// some are free again, and a socket file that someone removes or replaces is made again, in
// the folder a later start now looks in first when its own is gone for good.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultPatience{5000};

    // Serves `door`, which must be open. `patience` bounds how long a connection may take to
    // deliver its message, and then its receipt.
    explicit SingleInstance(InstanceDoor door,
                            std::chrono::milliseconds patience = defaultPatience,
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    QString path() const { return m_door.path(); }

signals:
    void argumentsArrived(const QStringList &arguments);

private:
    void listen();
    void accept();
    void serve(int connection);
    void reopenWhenGone();

    InstanceDoor m_door;
    std::chrono::milliseconds m_patience;
    std::unique_ptr<QSocketNotifier> m_incoming;
    QFileSystemWatcher m_folderWatcher;
};
