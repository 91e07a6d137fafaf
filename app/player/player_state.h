#pragma once

#include "core/capabilities.h"
#include "core/links.h"
#include "platform/url_opener.h"
#include "player/player_handle.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppPip;
class Notify;
class QQuickItem;
class StateContainer;

// What the player screen does: plays the queue's current entry, follows the page's events,
// moves through the queue, and shows a page of its own for links it cannot play. The view
// binds to the properties and calls the operations.
class PlayerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for each player screen")
    Q_PROPERTY(Page page READ page NOTIFY changed)
    Q_PROPERTY(QString link READ link NOTIFY changed)
    Q_PROPERTY(QUrl pageUrl READ pageUrl NOTIFY changed)
    Q_PROPERTY(bool portrait READ portrait NOTIFY changed)  // TikTok: 9:16, else 16:9
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(QVariantList badges READ badges NOTIFY changed)
    Q_PROPERTY(int left READ left NOTIFY changed)
    Q_PROPERTY(QString nextLabel READ nextLabel NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)

public:
    enum class Page { Nothing, NotSupported, Live, Player };  // capitalised for QML
    Q_ENUM(Page)

    // Pages come from under `playerBase`; `openUrl` opens a link outside the app.
    PlayerState(StateContainer &state, AppPip &pip, Notify &notify, QUrl playerBase,
                UrlOpener openUrl, QObject *parent = nullptr);
    ~PlayerState() override;

    Page page() const { return m_page; }
    QString link() const { return m_link; }
    QUrl pageUrl() const { return m_pageUrl; }
    bool portrait() const;
    QString note() const;
    // The four capability badges: {label, available, accessibleName} each.
    QVariantList badges() const;
    int left() const;
    QString nextLabel() const;
    bool playing() const { return m_playing; }

    // The view calls this once its window shows the screen, so that every shown link is
    // recorded in the history after its frame.
    void attach(QQuickItem *view);

    // A page event from the player ("playing", "paused", "ended", "tick:…", …).
    Q_INVOKABLE void onEvent(const QString &type);
    // The handle of the player now shown.
    Q_INVOKABLE void setHandle(PlayerHandle *handle) { m_handle = handle; }
    // Pause or resume, shown at once, corrected by the page's next event.
    Q_INVOKABLE void toggle();
    // Pauses the player; the page's "paused" event then updates the state.
    void pause();
    // The next entry of the queue, or the end-of-queue notice.
    Q_INVOKABLE void next();
    // The live page's button: the link, in the browser or the platform's app.
    Q_INVOKABLE void openOriginal() const;

signals:
    void changed();
    void playingChanged();
    // The link text changed: the view makes a new player (the same text keeps its page).
    void playerReplaced();
    void noticeRequested(const QString &text);

private:
    void rebuild();
    void recordAfterFrame();
    void askNotificationsOnce();

    StateContainer &m_state;
    AppPip &m_pip;
    Notify &m_notify;
    QUrl m_playerBase;
    UrlOpener m_openUrl;
    QPointer<QQuickItem> m_view;
    QPointer<PlayerHandle> m_handle;
    Page m_page = Page::Nothing;
    QString m_link;
    QUrl m_pageUrl;
    Platform m_platform = Platform::unknown;
    Capabilities m_capabilities;
    bool m_playing = true;
};
