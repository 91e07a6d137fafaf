/*
 * Keeps the app's navigation as a stack of routes and tells the window about every change. One
 * static table ties each route to its path and QML file, and the lookups in both directions read
 * it. Each change updates the stack first, then emits its own signal and then stackChanged, so a
 * slot that reads top() sees the new screen. The stack is never empty, which top() relies on.
 */
#include "state/router.h"

using namespace Qt::StringLiterals;

namespace {

struct RouteEntry {
    Router::Route route;
    QString path;
    QString screen;  // relative to the QML module's root
};

const QList<RouteEntry> &routeTable()
{
    static const QList<RouteEntry> table{
        {Router::Route::Home, u"/"_s, u"screens/HomeScreen.qml"_s},
        {Router::Route::Paste, u"/paste"_s, u"screens/HomeScreen.qml"_s},
        {Router::Route::Player, u"/play"_s, u"player/PlayerScreen.qml"_s},
        {Router::Route::History, u"/history"_s, u"screens/HistoryScreen.qml"_s},
        {Router::Route::Queue, u"/queue"_s, u"screens/QueueScreen.qml"_s},
        {Router::Route::Settings, u"/settings"_s, u"screens/SettingsScreen.qml"_s},
    };
    return table;
}

const RouteEntry &entryOf(Router::Route route)
{
    for (const RouteEntry &entry : routeTable()) {
        if (entry.route == route)
            return entry;
    }
    // A route without a row gets the first one, so Home has to stay first in the table.
    return routeTable().first();
}

} // namespace

Router::Router(QObject *parent) : QObject(parent), m_stack{Route::Home} {}

Router::Route Router::routeOf(const QString &path)
{
    for (const RouteEntry &entry : routeTable()) {
        if (entry.path == path)
            return entry.route;
    }
    return Route::Home;
}

QString Router::pathOf(Route route)
{
    return entryOf(route).path;
}

QUrl Router::screenFor(Route route)
{
    return QUrl(u"qrc:/qt/qml/Quillmoor/"_s + entryOf(route).screen);
}

QVariantMap Router::screenProperties(Route route)
{
    if (route == Route::Paste)
        return {{u"autoPaste"_s, true}};
    return {};
}

QVariantList Router::routes() const
{
    QVariantList routes;
    for (const Route route : m_stack)
        routes.append(int(route));
    return routes;
}

void Router::push(Route route)
{
    m_stack.append(route);
    emit pushed(route);
    emit stackChanged();
}

void Router::go(Route route)
{
    m_stack = {route};
    emit wentTo(route);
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

void Router::back()
{
    if (canPop())
        pop();
    else
        go(Route::Home);
}

void Router::showPlayer()
{
    // With Home, Player, Queue on the stack, the player is at 1: the stack is cut to 2 entries and
    // poppedTo(2) is emitted.
    const qsizetype player = m_stack.indexOf(Route::Player);
    if (player < 0) {
        push(Route::Player);
        return;
    }
    if (player == m_stack.size() - 1)
        return;
    m_stack.resize(player + 1);
    emit poppedTo(int(m_stack.size()));
    emit stackChanged();
}

void Router::open(const QString &path)
{
    const Route route = routeOf(path);
    // Compares the path, not the route: an unknown path also maps to Home, but is pushed, so the
    // screens below it stay.
    if (path == pathOf(Route::Home))
        go(route);
    else if (route == Route::Player)
        showPlayer();
    else
        push(route);
}
