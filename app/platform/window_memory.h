#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWindow>
#include <optional>

// The main window's size, position and maximised state, given back at the next start, and where
// the user left the window as a picture-in-picture player. Kept as
// state, not as a preference: one JSON file under $XDG_STATE_HOME, the user's alone, replaced
// atomically shortly after each change. A position that no screen shows any more is dropped for the centre of
// the primary screen; a missing or unreadable file means a first start: a size that fits the
// primary screen, centred.
class WindowMemory : public QObject {
    Q_OBJECT

public:
    static constexpr QSize firstSize{960, 760};

    explicit WindowMemory(QString filePath, QObject *parent = nullptr);
    ~WindowMemory() override;

    // <$XDG_STATE_HOME or ~/.local/state>/quillmoor/window.json
    static QString defaultPath();

    // Places the window as it was left (or as on a first start), shows it, and from then on
    // remembers its changes.
    void restoreAndShow(QWindow *window);
    // While on, the window is the picture-in-picture player: its changes are that player's
    // place and size, not the window's.
    void setPictureInPicture(bool on) { m_inPip = on; }
    std::optional<QRect> pictureInPicturePlace() const { return m_pip; }

private:
    void follow();
    void save();

    QString m_filePath;
    QPointer<QWindow> m_window;
    QRect m_normal;           // the window's geometry when neither maximised nor full screen
    bool m_maximized = false;
    bool m_inPip = false;
    std::optional<QRect> m_pip;
    QTimer m_pending;         // gathers a drag's or a resize's many changes into one write
};
