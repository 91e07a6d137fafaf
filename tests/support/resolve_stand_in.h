#pragma once

#include "links/resolve_client.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// The link-resolving endpoint on 127.0.0.1: answers GET /resolve_link?url=<short> with
// {"url": <the address mapped to it>} (or {} when none is), at once or, while held, only
// when released.
class ResolveStandIn : public QObject {
public:
    QHash<QString, QString> fullAddresses;
    QStringList asked;  // the short links asked for, in order

    ResolveStandIn();

    QUrl endpoint() const;

    void hold() { m_held = true; }
    void release();

private:
    void accept();
    void answer(QTcpSocket *socket, const QString &link);

    QTcpServer m_server;
    bool m_held = false;
    QList<std::pair<QPointer<QTcpSocket>, QString>> m_waiting;
};

// A ResolveClient whose endpoint is a ResolveStandIn, as the app's screens get theirs.
struct StandInResolver {
    ResolveStandIn service;
    QNetworkAccessManager network;
    ResolveClient resolver{network, service.endpoint()};
};
