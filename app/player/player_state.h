#pragma once

#include "core/capabilities.h"
#include "core/links.h"
#include "platform/url_opener.h"
#include "player/player_handle.h"
#include "state/translations.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <chrono>
#include <optional>
#include <QtQml/qqmlregistration.h>

class AppPip;
class FullScreen;
class QNetworkAccessManager;
class Notify;
class StateContainer;

// What the player screen does: plays the queue's current entry, follows the page's events,
// moves through the queue, shows a page of its own for links it cannot play and says why a
// video failed (moving on by itself after a countdown while entries follow), and takes the
// window full screen. The view binds to the properties and calls the operations.
class PlayerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for each player screen")
    Q_PROPERTY(Page page READ page NOTIFY changed)
    Q_PROPERTY(QString link READ link NOTIFY changed)
    // The video's title when it is known and shown, else "".
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QUrl pageUrl READ pageUrl NOTIFY changed)
    // A player started on this screen's page before the screen was made, shown in place of a
    // new one (see WebEngineWarmUp::startPlayer); none once the page is replaced.
    Q_PROPERTY(QQuickItem *startedView READ startedView NOTIFY playerReplaced)
    Q_PROPERTY(bool portrait READ portrait NOTIFY changed)  // TikTok: 9:16, else 16:9
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(QVariantList badges READ badges NOTIFY changed)
    Q_PROPERTY(int left READ left NOTIFY changed)
    Q_PROPERTY(QString nextLabel READ nextLabel NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    // A page was asked for and has not said yet whether its video plays.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Why the video could not play: one of its page's error reasons, or a cause the app found
    // out from its server (see failure_cause.h); "" while it can.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // Seconds until the next entry plays by itself after an error, 0 when not counting.
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY countdownChanged)
    // "Resumed at 12:34" for a few seconds after a video started where it was left (once its
    // page said it is there), else "".
    Q_PROPERTY(QString resumeText READ resumeText NOTIFY resumeChanged)
    // The speed control: its choices ("0.25×" … "2×") and the one chosen; whether this video's
    // player can change it (the note says why not).
    Q_PROPERTY(QStringList speedTexts READ speedTexts NOTIFY changed)
    Q_PROPERTY(int speedIndex READ speedIndex NOTIFY speedChanged)
    Q_PROPERTY(bool speedAdjustable READ speedAdjustable NOTIFY changed)

public:
    enum class Page { Nothing, NotSupported, Live, Player };  // capitalised for QML
    Q_ENUM(Page)

    static constexpr int errorCountdown = 5;  // seconds
    static constexpr auto resumeShownFor = std::chrono::seconds(8);
    // A video asked to start at a place started there when one of the page's first reports of
    // where it is (about one a second while it plays) is within this of the place.
    static constexpr double startReachedWithin = 5;  // seconds
    static constexpr int startReportsLooked = 5;
    // How long the server of a file that failed is given to say why.
    static constexpr auto serverAskedFor = std::chrono::seconds(5);

    // Pages come from under `playerBase`; `openUrl` opens a link outside the app; the servers
    // of files that fail are asked why through `network`.
    PlayerState(StateContainer &state, AppPip &pip, Notify &notify, FullScreen &fullScreen,
                QNetworkAccessManager &network, QUrl playerBase, UrlOpener openUrl,
                QObject *parent = nullptr);
    ~PlayerState() override;

    // The player page that a screen made now would load for the queue's current entry, or
    // none when it would show no player.
    static QUrl nextPageUrl(StateContainer &state, const QUrl &playerBase);

    Page page() const { return m_page; }
    QString link() const { return m_link; }
    QString title() const;
    QUrl pageUrl() const { return m_pageUrl; }
    QQuickItem *startedView() const { return m_startedView; }
    // Takes `view`, a PlayerView started on pageUrl() and held until screenMade(); none is
    // taken when `view` is null.
    void takeStartedView(QQuickItem *view);
    // The screen showing this player is made, and listens to its page: a started view's page
    // tells what it held.
    Q_INVOKABLE void screenMade();
    bool portrait() const;
    QString note() const;
    // The four capability badges: {icon, label, available, accessibleName, togglesPip} each;
    // the picture-in-picture badge takes the user there when it is available.
    QVariantList badges() const;
    int left() const;
    QString nextLabel() const;
    bool playing() const { return m_playing; }
    // Also while the server of a file that failed is asked why.
    bool loading() const
    {
        return m_page == Page::Player
               && ((!m_pageStarted && m_error.isEmpty()) || m_askingServer);
    }
    QString error() const { return m_error; }
    QString errorText() const;
    int countdown() const { return m_countdown; }
    QString countdownText() const;
    QString resumeText() const;
    QStringList speedTexts() const;
    int speedIndex() const;
    bool speedAdjustable() const { return m_capabilities.speed; }
    const Capabilities &capabilities() const { return m_capabilities; }
    // Where the video is, in seconds: as its page last said, or where the app moved it (0 for
    // a page that said nothing yet, wherever it was asked to start).
    double position() const { return m_position; }
    // Its length in seconds, once its page knows it; 0 until then.
    double duration() const { return m_duration; }

    // The view calls this once its window shows the screen, so that every shown link is
    // recorded in the history after its frame.
    void attach(QQuickItem *view);

    // A page event from the player ("ready", "playing", "paused", "ended", "tick:…",
    // "error:…", …).
    Q_INVOKABLE void onEvent(const QString &type);
    // The handle of the player now shown.
    Q_INVOKABLE void setHandle(PlayerHandle *handle) { m_handle = handle; }
    // Pause or resume, shown at once, corrected by the page's next event.
    Q_INVOKABLE void toggle();
    // Plays or pauses the player; the page's "playing" or "paused" event then updates the state.
    // Asked while a page loads, it is kept and given to the page once it takes commands: a pause
    // means the new video does not start. Until then the state shows what was asked.
    void play();
    void pause();
    // The screen left the navigation for good: nothing plays any more, and nothing the page
    // still says counts.
    void close();
    bool closed() const { return m_closed; }
    // Moves the position by that many seconds (back when negative), or to a place (within the
    // video once its length is known), where the link can seek and the page takes commands.
    Q_INVOKABLE void seekBy(int seconds);
    Q_INVOKABLE void seekTo(double seconds);
    // To a tenth of the video: 0 its start, 9 nine tenths in (once its length is known).
    void seekToTenth(int tenth);
    void seekToEnd();
    // The resumed video from its beginning.
    Q_INVOKABLE void startOver();
    // The speed of the control's choice `index`.
    Q_INVOKABLE void setSpeedIndex(int index);
    Q_INVOKABLE void toggleMute();
    // The next entry of the queue, or the end-of-queue notice.
    Q_INVOKABLE void next();
    // The live page's and the error state's button: the link, in the browser or the
    // platform's app.
    Q_INVOKABLE void openOriginal() const;
    // Loads the page again, the error forgotten.
    Q_INVOKABLE void retry();
    // Stays on the failed entry instead of moving on.
    Q_INVOKABLE void cancelCountdown();

    // The page asked to go full screen or to leave it. Full screen and picture in picture
    // exclude each other: going full screen leaves picture in picture first, and back.
    Q_INVOKABLE void pageFullScreen(bool on);
    Q_INVOKABLE void toggleFullScreen();
    // Picture in picture, for a video that can go there.
    bool canPip() const { return m_page == Page::Player && m_capabilities.pip; }
    Q_INVOKABLE void togglePip();
    // A link the user clicked inside the player asked for a window of its own: it opens
    // outside the app.
    Q_INVOKABLE void openFromPage(const QUrl &url) const;

signals:
    void changed();
    void playingChanged();
    void loadingChanged();
    void countdownChanged();
    void titleChanged();
    // The link text changed: the view makes a new player (the same text keeps its page).
    void playerReplaced();
    void noticeRequested(const LiveText &text);
    void resumeChanged();
    void speedChanged();
    void durationChanged();
    // The position jumped (a seek, a video started where it was left), to `position` seconds.
    void seeked(double position);

private:
    void rebuild();
    // The view makes a new player.
    void replacePlayer();
    void recordAfterFrame();
    void askNotificationsOnce();
    void setPlaying(bool playing);
    // A new page is loading: it will play by itself unless asked otherwise.
    void pageLoading();
    // The page said whether its video plays.
    void pageStarted();
    // Play (true) or pause (false), sent now or kept until the page takes commands.
    void command(bool play);
    // A video that failed, or a screen that left, has nothing to play or pause.
    bool takesCommands() const
    {
        return m_page == Page::Player && m_error.isEmpty() && !m_askingServer && !m_closed;
    }
    // The page failed for `reason`: told by its cause, once known.
    void fail(const QString &reason);
    QCoro::Task<> askServer(QString reason);
    void tell(const QString &cause);
    void clearError();
    void tick();
    // The page said where its video is, or the app moved it there: remembered for resuming,
    // but for a place before the one it was to resume at, until it has started there.
    void setPosition(double seconds);
    // The page said where its video is: whether it started where it was asked to.
    void checkStart(double seconds);
    // Jumps that the app makes, told as such.
    void jumpTo(double place);
    // Whether a seek can reach the video now.
    bool seeks() const;
    // `seconds` within the video (within its length once that is known).
    double withinVideo(double seconds) const;
    // Where the page starts the video it loads: the link's own start time, else where it was
    // left.
    void chooseStart();
    void applySpeed();
    // Sends what was kept for the page while it loaded, now that it takes commands.
    void pageReady();
    void hideResume();

    StateContainer &m_state;
    AppPip &m_pip;
    Notify &m_notify;
    FullScreen &m_fullScreen;
    QNetworkAccessManager &m_network;
    QUrl m_playerBase;
    UrlOpener m_openUrl;
    QPointer<QQuickItem> m_view;
    QPointer<QQuickItem> m_startedView;  // a child of this object
    QPointer<PlayerHandle> m_handle;
    Page m_page = Page::Nothing;
    QString m_link;
    QUrl m_pageUrl;
    ParsedLink m_parsed{Platform::unknown, {}};
    Capabilities m_capabilities;
    bool m_playing = true;
    // Whether the page shown takes commands (it said "ready"), and has said whether it plays.
    bool m_pageReady = false;
    bool m_pageStarted = false;
    // Asked while the page loaded, or a pause sent that the page has not confirmed yet: play or
    // pause. A page that starts playing while a pause is pending is paused again.
    std::optional<bool> m_pending;
    bool m_closed = false;
    QString m_error;
    // The page failed, and its video's server is being asked why; an answer counts for the
    // page it was asked for only (each page loaded counts one more).
    bool m_askingServer = false;
    int m_pageCount = 0;
    int m_countdown = 0;
    QTimer m_countdownTimer;
    // Where the page was asked to start the video (whole seconds), and whether that is where it
    // was left last time (not the link's own start time).
    int m_start = 0;
    bool m_resumed = false;
    // Whether the page started its video at m_start: not asked (or a jump of the app's since),
    // not said yet (with how many of its reports have come), said, or it started elsewhere.
    enum class Start { notAsked, unknown, reached, missed };
    Start m_startState = Start::notAsked;
    int m_startReports = 0;
    bool m_resumeShown = false;
    QTimer m_resumeTimer;
    double m_position = 0;
    double m_duration = 0;
};
