#include "platform/mpris_service.h"

#include "core/build_settings.h"

#include <QDBusAbstractAdaptor>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>

using namespace Qt::StringLiterals;

namespace {

const QString objectPath = u"/org/mpris/MediaPlayer2"_s;
const QString playerInterface = u"org.mpris.MediaPlayer2.Player"_s;
constexpr double microseconds = 1e6;  // a second, as MPRIS counts time

// An object path of our own for each entry of the queue, or MPRIS's "no track".
QDBusObjectPath trackId(const std::optional<MediaControls::Track> &track)
{
    return QDBusObjectPath(track ? u"/app/quillmoor/Quillmoor/track/%1"_s.arg(track->position)
                                 : u"/org/mpris/MediaPlayer2/TrackList/NoTrack"_s);
}

QString statusName(MediaControls::Status status)
{
    switch (status) {
    case MediaControls::Status::Playing: return u"Playing"_s;
    case MediaControls::Status::Paused: return u"Paused"_s;
    case MediaControls::Status::Stopped: break;
    }
    return u"Stopped"_s;
}

// org.mpris.MediaPlayer2: the application itself.
class RootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    RootAdaptor(QObject *object, const MprisService &service, MediaControls &controls)
        : QDBusAbstractAdaptor(object), m_service(service), m_controls(controls)
    {
    }

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return value("Identity").toString(); }
    QString desktopEntry() const { return value("DesktopEntry").toString(); }
    QStringList supportedUriSchemes() const { return value("SupportedUriSchemes").toStringList(); }
    QStringList supportedMimeTypes() const { return {}; }

public slots:
    void Raise() { m_controls.raise(); }
    void Quit() { m_controls.quit(); }

private:
    QVariant value(const char *name) const
    {
        return m_service.rootProperties().value(QString::fromLatin1(name));
    }

    const MprisService &m_service;
    MediaControls &m_controls;
};

// org.mpris.MediaPlayer2.Player: playback.
class PlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ minimumRate)
    Q_PROPERTY(double MaximumRate READ maximumRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    PlayerAdaptor(QObject *object, const MprisService &service, MediaControls &controls)
        : QDBusAbstractAdaptor(object), m_service(service), m_controls(controls)
    {
    }

    QString playbackStatus() const { return value("PlaybackStatus").toString(); }
    double rate() const { return value("Rate").toDouble(); }
    void setRate(double rate) { m_controls.setRate(rate); }
    double minimumRate() const { return value("MinimumRate").toDouble(); }
    double maximumRate() const { return value("MaximumRate").toDouble(); }
    QVariantMap metadata() const { return value("Metadata").toMap(); }
    double volume() const { return 1.0; }
    // Read when asked, never announced: listeners work it out from the rate and Seeked.
    qlonglong position() const { return qlonglong(m_controls.position() * microseconds); }
    bool canGoNext() const { return value("CanGoNext").toBool(); }
    bool canGoPrevious() const { return false; }
    bool canPlay() const { return value("CanPlay").toBool(); }
    bool canPause() const { return value("CanPause").toBool(); }
    bool canSeek() const { return value("CanSeek").toBool(); }
    bool canControl() const { return true; }

public slots:
    void Play() { m_controls.play(); }
    void Pause() { m_controls.pause(); }
    void PlayPause() { m_controls.playPause(); }
    void Stop() { m_controls.stop(); }
    void Next() { m_controls.next(); }
    void Previous() {}
    void Seek(qlonglong offset) { m_controls.seek(offset / microseconds); }
    // A position for an entry that is no longer the current one comes too late: ignored.
    void SetPosition(const QDBusObjectPath &track, qlonglong position)
    {
        if (track == trackId(m_controls.track()))
            m_controls.setPosition(position / microseconds);
    }
    void OpenUri(const QString &uri) { m_controls.open(QUrl(uri)); }

signals:
    void Seeked(qlonglong position);

private:
    QVariant value(const char *name) const
    {
        return m_service.playerProperties().value(QString::fromLatin1(name));
    }

    const MprisService &m_service;
    MediaControls &m_controls;
};

} // namespace

MprisService::MprisService(MediaControls &controls, QDBusConnection bus, QString name,
                           QString desktopEntry, QObject *parent)
    : QObject(parent), m_controls(controls), m_bus(std::move(bus)),
      m_serviceName(u"org.mpris.MediaPlayer2."_s + name), m_desktopEntry(std::move(desktopEntry))
{
    new RootAdaptor(&m_object, *this, controls);
    auto *player = new PlayerAdaptor(&m_object, *this, controls);
    connect(&controls, &MediaControls::changed, this, &MprisService::announce);
    connect(&controls, &MediaControls::seeked, player, [player](double position) {
        emit player->Seeked(qlonglong(position * microseconds));
    });
}

MprisService::~MprisService()
{
    if (!m_started)
        return;
    m_bus.unregisterObject(objectPath);
    m_bus.unregisterService(m_serviceName);
}

bool MprisService::start()
{
    if (!m_bus.isConnected()) {
        m_error = m_bus.lastError().message();
        return false;
    }
    if (!m_bus.registerObject(objectPath, &m_object, QDBusConnection::ExportAdaptors)) {
        m_error = m_bus.lastError().message();
        return false;
    }
    if (!m_bus.registerService(m_serviceName)) {
        m_error = m_bus.lastError().message();
        m_bus.unregisterObject(objectPath);
        return false;
    }
    m_started = true;
    m_announced = playerProperties();
    return true;
}

QVariantMap MprisService::rootProperties() const
{
    return {
        {u"CanQuit"_s, true},
        {u"CanRaise"_s, true},
        {u"HasTrackList"_s, false},
        {u"Identity"_s, QString::fromUtf8(appName)},
        {u"DesktopEntry"_s, m_desktopEntry},
        {u"SupportedUriSchemes"_s, QStringList{u"http"_s, u"https"_s}},
        {u"SupportedMimeTypes"_s, QStringList()},
    };
}

QVariantMap MprisService::playerProperties() const
{
    const std::optional<MediaControls::Track> track = m_controls.track();
    QVariantMap metadata{{u"mpris:trackid"_s, QVariant::fromValue(trackId(track))}};
    if (track) {
        metadata.insert(u"xesam:url"_s, track->url.toString());
        metadata.insert(u"xesam:title"_s, track->title);
        if (!track->artist.isEmpty())
            metadata.insert(u"xesam:artist"_s, QStringList{track->artist});
        if (!track->artUrl.isEmpty())
            metadata.insert(u"mpris:artUrl"_s, track->artUrl.toString());
        if (track->length > 0)
            metadata.insert(u"mpris:length"_s, qlonglong(track->length * microseconds));
    }
    return {
        {u"PlaybackStatus"_s, statusName(m_controls.status())},
        {u"Metadata"_s, metadata},
        {u"CanGoNext"_s, m_controls.canGoNext()},
        {u"CanPlay"_s, m_controls.canPlay()},
        {u"CanPause"_s, m_controls.canPause()},
        {u"CanSeek"_s, m_controls.canSeek()},
        {u"Rate"_s, m_controls.rate()},
        {u"MinimumRate"_s, m_controls.minimumRate()},
        {u"MaximumRate"_s, m_controls.maximumRate()},
    };
}

void MprisService::announce()
{
    if (!m_started)
        return;
    const QVariantMap now = playerProperties();
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (m_announced.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    m_announced = now;
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        objectPath, u"org.freedesktop.DBus.Properties"_s, u"PropertiesChanged"_s);
    signal.setArguments({playerInterface, changed, QStringList()});
    m_bus.send(signal);
}

#include "mpris_service.moc"
