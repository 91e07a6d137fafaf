#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The app's navigation: a stack of paths, each shown as a new screen. The QML StackView
// mirrors it through the signals.
class Router : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The router is owned by the application")
    Q_PROPERTY(QStringList stack READ stack NOTIFY stackChanged)

public:
    explicit Router(QObject *parent = nullptr);

    QStringList stack() const { return m_stack; }

    // Stacks the screen of `path` on top of the current one (also when it is the same path).
    Q_INVOKABLE void push(const QString &path);
    // Replaces the whole stack by the screen of `path`.
    Q_INVOKABLE void go(const QString &path);
    // Removes the top screen, if another is under it.
    Q_INVOKABLE void pop();
    Q_INVOKABLE bool canPop() const { return m_stack.size() > 1; }

    // The QML file of the screen shown for a path; any unknown path shows the home screen.
    Q_INVOKABLE static QString screenFor(const QString &path);
    // Whether the home screen of that path pastes and plays once it is shown.
    Q_INVOKABLE static bool autoPasteFor(const QString &path) { return path == u"/paste"; }

signals:
    void pushed(const QString &path);
    void wentTo(const QString &path);
    void popped();
    void stackChanged();

private:
    QStringList m_stack;
};
