#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class PreferenceStore;

// The one place for picture in picture: the main window itself becomes a small frameless
// player that stays above other windows, in a screen's bottom-right corner (or where the user
// left it), with the video's shape; the same page keeps playing in it. Leaving gives the
// window back exactly as it was: place, size, maximised. On Wayland a window cannot ask to
// stay above others: its title names it for a compositor rule instead.
class AppPip : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AppPip is owned by the application")
    Q_PROPERTY(bool inPip READ inPip NOTIFY inPipChanged)
    // The setting: a playing video goes picture in picture when the window is minimised.
    Q_PROPERTY(bool autoOnMinimise READ autoOnMinimise WRITE setAutoOnMinimise NOTIFY autoOnMinimiseChanged)
    // Whether that setting can work here: only X11 lets a program bring back a minimised window.
    Q_PROPERTY(bool autoOffered READ autoOffered CONSTANT)

public:
    static constexpr int longSide = 480;     // of a new mini player
    static constexpr int shortestLong = 240;  // the least the user may make it
    static constexpr int cornerMargin = 16;
    // The title of the mini player, the same in every language, for compositor rules.
    static constexpr char title[] = "Quillmoor — picture in picture";
    static constexpr char autoKey[] = "auto_pip";  // the setting's preference key, a bool

    // The setting is kept in `prefs` when there is one.
    explicit AppPip(PreferenceStore *prefs = nullptr, QObject *parent = nullptr);

    // The window that becomes the mini player; until there is one, nothing happens.
    void setWindow(QWindow *window);
    // Where the user last left the mini player, if anywhere (the window memory keeps it).
    std::function<std::optional<QRect>()> rememberedPlace;

    bool inPip() const { return m_inPip; }
    bool autoOnMinimise() const { return m_autoOnMinimise; }
    void setAutoOnMinimise(bool on);
    bool autoOffered() const;

    // Picture in picture may start by itself when `enabled` (a video other than YouTube's
    // plays); `portrait` for tall videos. The player says so at every change.
    Q_INVOKABLE void setAutoPip(bool enabled, bool portrait = false);
    bool autoPipWanted() const { return m_autoEnabled; }
    bool portrait() const { return m_portrait; }

    void enter(bool portrait);
    Q_INVOKABLE void leave();
    // The mini player's strip and edges: the window system moves or resizes it with the pointer.
    Q_INVOKABLE void startMove();
    Q_INVOKABLE void startResize(Qt::Edges edges);

    // A mini player's size for the video's shape, `longest` on its long side.
    static QSize sizeFor(bool portrait, int longest = longSide);
    // Where a mini player of `size` goes on a screen showing `room`: where it was left when
    // that is still on the screen, else the bottom-right corner.
    static QRect placeFor(const QRect &room, QSize size, const std::optional<QRect> &left);

signals:
    void inPipChanged(bool inPip);
    void autoOnMinimiseChanged();

private:
    // Gives a size the user dragged the video's shape back.
    void keepShape();

    PreferenceStore *m_prefs;
    QPointer<QWindow> m_window;
    bool m_inPip = false;
    bool m_autoOnMinimise = false;
    bool m_autoEnabled = false;
    bool m_portrait = false;
    bool m_shownPortrait = false;  // the shape of the mini player now shown
    struct Before {
        Qt::WindowFlags flags;
        Qt::WindowStates states;
        QRect geometry;
        QSize minimum;
    } m_before;
    QTimer m_resized;  // a resize settles before its shape is mended
};
