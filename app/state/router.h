#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The app's navigation: a stack of routes, each shown as a new screen. The QML StackView of
// the main window mirrors it through the signals. Paths exist only at the edge, for routes
// asked for from outside the app (the command line, the widget bridge).
class Router : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The router is owned by the application")
    Q_PROPERTY(Router::Route top READ top NOTIFY stackChanged)  // the screen shown

public:
    enum class Route { Home, Paste, Player, History, Queue, Settings };  // capitalised for QML
    Q_ENUM(Route)

    explicit Router(QObject *parent = nullptr);

    QList<Route> stack() const { return m_stack; }
    // The stack, bottom first, as numbers for the window that shows it when it loads.
    Q_INVOKABLE QVariantList routes() const;
    Route top() const { return m_stack.last(); }

    // Stacks the screen of `route` on top of the current one (also when it is the same).
    Q_INVOKABLE void push(Router::Route route);
    // Replaces the whole stack by the screen of `route`.
    Q_INVOKABLE void go(Router::Route route);
    // Removes the top screen, if another is under it.
    Q_INVOKABLE void pop();
    Q_INVOKABLE bool canPop() const { return m_stack.size() > 1; }
    // Back: pops, or goes home when nothing is under the screen.
    Q_INVOKABLE void back();
    // Shows the player: there is only ever one, so when a player screen is on the stack the
    // screens that cover it go; else one is pushed.
    Q_INVOKABLE void showPlayer();

    // A path asked for from outside: "/" replaces the whole stack, the player is shown, any
    // other path is pushed.
    void open(const QString &path);

    // The route of a path ("/", "/paste", "/play", "/history", "/queue", "/settings"); any
    // other path is the home screen, as the router's error page.
    static Route routeOf(const QString &path);
    static QString pathOf(Route route);
    // The QML file of a route's screen, in the app's QML module.
    Q_INVOKABLE static QUrl screenFor(Router::Route route);
    // What the screen of a route is made with: only the paste route's home screen pastes and
    // plays once it is shown.
    Q_INVOKABLE static QVariantMap screenProperties(Router::Route route);

signals:
    void pushed(Router::Route route);
    void wentTo(Router::Route route);
    void popped();
    // The screens above the first `depth` went at once.
    void poppedTo(int depth);
    // After any of the four above.
    void stackChanged();

private:
    QList<Route> m_stack;
};
