#include "player/player_view_io.h"

#include "core/build_settings.h"
#include "core/encoding.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPointer>
#include <QQmlWebChannel>
#include <QQuickItem>
#include <QQuickWebEngineProfile>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestInterceptor>
#include <chrono>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// How soon after the user's own key or click a link the page follows counts as clicked by them.
constexpr auto userActionWindow = 2s;

// base + "/player", fully encoded: the player page's address without a query.
QString playerPageAddress(const QUrl &base)
{
    QString address = base.toString(QUrl::FullyEncoded);
    if (address.endsWith(u'/'))
        address.chop(1);
    return address + u"/player"_s;
}

// Names the app as the embedder on every request for one of YouTube's player documents,
// whatever page asks for it; every other request goes as the engine made it.
class EmbedderIdentity : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (isYouTubePlayerDocument(info.requestUrl()))
            info.setHttpHeader("Referer", embedderReferer());
    }
};

// The user script behind window.DP: only in pages of the player page's origin, it keeps
// messages in order until the channel is up. The QWebChannel client stays in the script's own
// scope, so the page gets no global of it. It sets up one channel per page, however often it
// runs there: with renderers shared by site, the web engine at times also runs a closed view's
// scripts in the next page of the same renderer, and a second client on the transport would
// take the replies meant for the first.
QString channelScript(const QString &origin)
{
    QFile client(u":/qtwebchannel/qwebchannel.js"_s);
    client.open(QIODevice::ReadOnly);
    // A JSON string is a JavaScript string literal.
    const QByteArray inArray = QJsonDocument(QJsonArray{origin}).toJson(QJsonDocument::Compact);
    const QString originLiteral = QString::fromUtf8(inArray.mid(1, inArray.size() - 2));
    return uR"js((function () {
  if (location.origin !== %1 || window.DP) return;
%2
  let queue = [];
  let send = (text) => queue.push(text);
  window.DP = Object.freeze({ postMessage: (text) => send(String(text)) });
  new QWebChannel(qt.webChannelTransport, (channel) => {
    send = (text) => channel.objects.dp.postMessage(text);
    queue.forEach(send);
    queue = null;
  });
})();
)js"_s
        .arg(originLiteral, QString::fromUtf8(client.readAll()));
}

// The one object on the view's web channel: any top-level page in the view can reach it
// through the raw transport, so it offers nothing but this method.
class ChannelEndpoint : public QObject {
    Q_OBJECT

public:
    explicit ChannelEndpoint(std::function<void(const QString &)> receiver, QObject *parent)
        : QObject(parent), m_receiver(std::move(receiver))
    {
    }

    Q_INVOKABLE void postMessage(const QString &message) { m_receiver(message); }

private:
    std::function<void(const QString &)> m_receiver;
};

// Tells when the view's own page could not be loaded at all: the engine's error page stands in
// its place (the engine tells nothing of the frames inside the page here). A load the view
// stopped itself (a navigation it refused) is of the internal domain, and no failure.
class LoadWatcher : public QObject {
    Q_OBJECT

public:
    LoadWatcher(QObject *view, std::function<void()> failed)
        : QObject(view), m_failed(std::move(failed))
    {
        connect(view, SIGNAL(loadingChanged(QWebEngineLoadingInfo)), this,
                SLOT(loadingChanged(QWebEngineLoadingInfo)));
    }

private slots:
    void loadingChanged(const QWebEngineLoadingInfo &info)
    {
        using Info = QWebEngineLoadingInfo;
        if (info.status() != Info::LoadFailedStatus)
            return;
        switch (info.errorDomain()) {
        case Info::ConnectionErrorDomain:
        case Info::CertificateErrorDomain:
        case Info::DnsErrorDomain:
        case Info::HttpErrorDomain:
        case Info::HttpStatusCodeDomain:
            m_failed();
            break;
        default:
            break;
        }
    }

private:
    std::function<void()> m_failed;
};

class IoHandle : public PlayerHandle {
public:
    IoHandle(QObject *view, QObject *parent) : PlayerHandle(parent), m_view(view) {}

    void play() override { run(u"play"_s); }
    void pause() override { run(u"pause"_s); }
    void seekBy(int seconds) override { run(u"seekBy"_s, QString::number(seconds)); }
    void seekTo(double seconds) override { run(u"seekTo"_s, QString::number(seconds)); }
    void setRate(double rate) override { run(u"setRate"_s, QString::number(rate)); }
    void toggleMute() override { run(u"toggleMute"_s); }

private:
    // The guard makes the command a no-op until the page has defined window.dp and the
    // command. The argument is a number the app wrote, never text from elsewhere.
    void run(const QString &command, const QString &argument = {})
    {
        if (!m_view)
            return;
        const QString script = u"window.dp && window.dp."_s + command + u" && window.dp."_s
                               + command + u'(' + argument + u')';
        QMetaObject::invokeMethod(m_view, "runJavaScript", Q_ARG(QString, script));
    }

    QPointer<QObject> m_view;  // the view's web view; gone with the view
};

} // namespace

bool isYouTubePlayerDocument(const QUrl &url)
{
    const QString host = url.host();
    return url.scheme() == u"https"
           && (host == u"www.youtube.com" || host == u"www.youtube-nocookie.com")
           && url.path().startsWith(u"/embed/");
}

QByteArray embedderReferer()
{
    return "https://" + QByteArray(appId).toLower() + '/';
}

QUrl playerPageUrl(const QUrl &base, const ParsedLink &link, int start)
{
    QString query;
    if (link.platform == Platform::genericVideo)
        query = u"?p=video&src="_s + QString::fromLatin1(encodeUriComponent(link.url));
    else if ((link.platform == Platform::youtube || link.platform == Platform::tiktok) && link.id)
        query = u"?p=%1&id=%2"_s.arg(platformName(link.platform), *link.id);
    else
        return {};
    if (start > 0)
        query += u"&start="_s + QString::number(start);
    return QUrl(playerPageAddress(base) + query);
}

QUrl warmingPlayerPage(const QUrl &base)
{
    return QUrl(playerPageAddress(base) + u"?p=warm"_s);
}

std::optional<QString> pageEventType(const QString &message)
{
    // [A-Za-z0-9_] is ECMAScript's \w, spelled out so that no Unicode mode can widen it.
    static const QRegularExpression pattern(
        uR"re("dp":true,"type":"([A-Za-z0-9_:.]+)")re"_s);
    const QRegularExpressionMatch match = pattern.match(message);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

PlayerViewState::PlayerViewState(QObject *parent) : QObject(parent) {}

void PlayerViewState::start(QObject *view, const QUrl &pageUrl)
{
    m_view = view;
    m_pageUrl = pageUrl;
    m_pageOrigin = webOrigin(pageUrl);
    harden();

    QWebEngineScript script;
    script.setName(u"quillmoor-dp"_s);
    script.setSourceCode(channelScript(m_pageOrigin));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    QMetaObject::invokeMethod(view->property("userScripts").value<QObject *>(), "insert",
                              Q_ARG(QWebEngineScript, script));

    // Owned by the view: the web engine keeps using the channel until the view is gone.
    auto *channel = new QQmlWebChannel(view);
    channel->registerObject(u"dp"_s,
                            new ChannelEndpoint(
                                [self = QPointer(this)](const QString &message) {
                                    if (self)
                                        self->receive(message);
                                },
                                channel));
    view->setProperty("webChannel", QVariant::fromValue(channel));

    new LoadWatcher(view, [self = QPointer(this)] {
        if (self)
            self->loadFailed();
    });
    view->setProperty("url", pageUrl);
    m_handle = new IoHandle(view, this);
    emit ready(m_handle);
}

void PlayerViewState::setHeld(bool held)
{
    if (held == m_held)
        return;
    m_held = held;
    emit heldChanged();
    for (const QString &type : std::exchange(m_heldEvents, {}))
        emit event(type);
}

void PlayerViewState::harden()
{
    // Said even where it is the engine's default, so that another engine cannot change it unseen.
    QObject *settings = m_view->property("settings").value<QObject *>();
    for (const char *setting :
         {"javascriptCanAccessClipboard", "javascriptCanPaste", "pluginsEnabled", "pdfViewerEnabled"})
        settings->setProperty(setting, false);

    auto *profile = m_view->property("profile").value<QQuickWebEngineProfile *>();
    if (profile && !profile->findChild<EmbedderIdentity *>())
        profile->setUrlRequestInterceptor(new EmbedderIdentity(profile));

    // The user's keys and clicks reach the window before the view.
    if (auto *item = qobject_cast<QQuickItem *>(m_view.data())) {
        const auto watch = [this](QQuickWindow *window) {
            if (window)
                window->installEventFilter(this);
        };
        watch(item->window());
        connect(item, &QQuickItem::windowChanged, this, watch);
    }
}

bool PlayerViewState::eventFilter(QObject *watched, QEvent *event)
{
    auto *item = qobject_cast<QQuickItem *>(m_view.data());
    auto *window = qobject_cast<QQuickWindow *>(watched);
    if (!item || !window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const QPointF at = static_cast<QMouseEvent *>(event)->scenePosition();
        if (item->contains(item->mapFromScene(at)))
            m_lastInput.start();
        break;
    }
    case QEvent::KeyPress: {
        QQuickItem *focus = window->activeFocusItem();
        if (focus && (focus == item || item->isAncestorOf(focus)))
            m_lastInput.start();
        break;
    }
    default:
        break;
    }
    return false;
}

bool PlayerViewState::navigationAllowed(const QUrl &url, int type, bool mainFrame)
{
    if (!mainFrame || url.adjusted(QUrl::RemoveFragment) == m_pageUrl.adjusted(QUrl::RemoveFragment))
        return true;
    const bool clicked = type == QWebEngineNavigationRequest::LinkClickedNavigation
                         && m_lastInput.isValid()
                         && std::chrono::milliseconds(m_lastInput.elapsed()) < userActionWindow;
    if (clicked && (url.scheme() == u"http" || url.scheme() == u"https"))
        emit linkOpened(url);
    return false;
}

void PlayerViewState::windowLeftFullScreen()
{
    if (m_view && m_view->property("isFullScreen").toBool())
        QMetaObject::invokeMethod(m_view, "fullScreenCancelled");
}

void PlayerViewState::newWindowRequested(const QUrl &url, bool userInitiated)
{
    if (userInitiated && (url.scheme() == u"http" || url.scheme() == u"https"))
        emit linkOpened(url);
}

void PlayerViewState::receive(const QString &message)
{
    // The web engine takes channel messages from the top-level page only; it must be ours.
    if (!m_view || webOrigin(m_view->property("url").toUrl()) != m_pageOrigin)
        return;
    if (const std::optional<QString> type = pageEventType(message))
        deliver(*type);
}

void PlayerViewState::loadFailed()
{
    // Such a page never speaks: it is told as its own failure would be.
    deliver(u"error:network"_s);
}

void PlayerViewState::deliver(const QString &type)
{
    if (m_held)
        m_heldEvents.append(type);
    else
        emit event(type);
}

#include "player_view_io.moc"
