#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <chrono>

// The application's lifecycle as the app reacts to it: "resumed" when the application becomes
// active again or its hidden window shows again (with the focus or not), "paused" when the
// main window is minimised or hidden, "inactive" when it only loses the focus.
//
// X11 says when a window is minimised. Wayland does not (xdg-shell has no such state): there a
// compositor stops asking a window it does not show to draw (minimised, on a hidden workspace,
// in sway's scratchpad, on GNOME fully covered), and Qt calls the window not exposed. A window
// that stays not exposed for `hiddenAfter`, unless it is full screen, counts as hidden; so a
// quick flick through workspaces does not.
class Lifecycle : public QObject {
    Q_OBJECT

public:
    enum class State { resumed, inactive, paused };
    Q_ENUM(State)

    static constexpr std::chrono::milliseconds hiddenAfter{1500};

    explicit Lifecycle(QObject *parent = nullptr);

    // Starts watching the main window for minimising and hiding.
    void watchWindow(QWindow *window);

signals:
    void changed(Lifecycle::State state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applicationStateChanged(Qt::ApplicationState state);
    void windowVisibilityChanged();
    void exposureChanged();
    void pause();

    QPointer<QWindow> m_window;
    bool m_paused = false;
    bool m_hiddenByExposure = false;  // paused because the window stopped being shown
    QTimer m_hidden;
};
