#include "router.h"

#include <QHash>

Router::Router(QObject *parent) : QObject(parent), m_stack{QStringLiteral("/")} {}

QString Router::screenFor(const QString &path)
{
    static const QHash<QString, QString> screens{
        {QStringLiteral("/"), QStringLiteral("HomeScreen.qml")},
        {QStringLiteral("/paste"), QStringLiteral("HomeScreen.qml")},
        {QStringLiteral("/play"), QStringLiteral("PlayerScreen.qml")},
        {QStringLiteral("/history"), QStringLiteral("HistoryScreen.qml")},
        {QStringLiteral("/queue"), QStringLiteral("QueueScreen.qml")},
        {QStringLiteral("/settings"), QStringLiteral("SettingsScreen.qml")},
    };
    return screens.value(path, QStringLiteral("HomeScreen.qml"));
}

void Router::push(const QString &path)
{
    m_stack.append(path);
    emit pushed(path);
    emit stackChanged();
}

void Router::go(const QString &path)
{
    m_stack = {path};
    emit wentTo(path);
    emit stackChanged();
}

void Router::pop()
{
    if (!canPop())
        return;
    m_stack.removeLast();
    emit popped();
    emit stackChanged();
}
