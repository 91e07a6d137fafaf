#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <QtQml/qqmlregistration.h>

// The main window's full screen. Leaving it gives the window back the state it had before
// (maximised stays maximised); a window manager that takes the window out of full screen by
// itself, or puts it back, is followed.
class FullScreen : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the application")
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    // How long the window must stay out of full screen before that counts as leaving it.
    static constexpr std::chrono::milliseconds settleTime{300};

    explicit FullScreen(QObject *parent = nullptr);

    // The window to show full screen; until there is one, nothing happens.
    void setWindow(QWindow *window);

    bool active() const { return m_active; }
    Q_INVOKABLE void enter();
    Q_INVOKABLE void leave();
    Q_INVOKABLE void toggle() { m_active ? leave() : enter(); }

signals:
    void activeChanged();

private:
    void windowStateChanged(Qt::WindowState state);
    void settled();
    void setActive(bool active);

    QPointer<QWindow> m_window;
    bool m_active = false;
    bool m_reached = false;  // the window has been seen full screen since enter(), not left
    Qt::WindowStates m_before;
    QTimer m_settling;
};
