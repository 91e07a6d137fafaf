#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

// The application's lifecycle as the app reacts to it: "resumed" when the application becomes
// active again, "paused" when the main window is minimised or hidden, "inactive" when it only
// loses the focus. (Wayland does not tell a window it was minimised; X11 does.)
class Lifecycle : public QObject {
    Q_OBJECT

public:
    enum class State { resumed, inactive, paused };
    Q_ENUM(State)

    explicit Lifecycle(QObject *parent = nullptr);

    // Starts watching the main window for minimising and hiding.
    void watchWindow(QWindow *window);

signals:
    void changed(Lifecycle::State state);

private:
    void applicationStateChanged(Qt::ApplicationState state);
    void windowVisibilityChanged();

    QPointer<QWindow> m_window;
    bool m_paused = false;
};
