/*
 * Checks that an inhibition is held on the D-Bus screensaver service while media plays and is
 * released otherwise. The inhibitor under test follows fake media controls and calls the service
 * over the session connection, while the fake service answers from a second connection of its own.
 * Calls and replies cross a real bus and arrive through the event loop, so most checks wait. One
 * owner at a time can hold the service name, and the last test needs it unowned.
 */
#include "platform/screen_saver_inhibitor.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The desktop's screensaver service as the freedesktop interface describes it, recording the
// inhibitions it holds.
class ScreenSaverStandIn : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // A named connection of its own makes this a separate peer from QDBusConnection::sessionBus(),
    // which the inhibitors use.
    ScreenSaverStandIn() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"screensaver"_s))
    {
        // The object goes up before the name is claimed, so whoever sees the name can already call
        // it. If the name has another owner, registered() stays false.
        m_registered = m_bus.registerObject(u"/org/freedesktop/ScreenSaver"_s, this,
                                            QDBusConnection::ExportAllSlots)
                       && m_bus.registerService(u"org.freedesktop.ScreenSaver"_s);
    }
    ~ScreenSaverStandIn() override
    {
        m_bus.unregisterService(u"org.freedesktop.ScreenSaver"_s);
        QDBusConnection::disconnectFromBus(u"screensaver"_s);
    }

    bool registered() const { return m_registered; }
    QHash<uint, QString> held;  // cookie -> application
    int inhibits = 0;

public slots:
    // The second string goes unused but belongs to the call: callers send two, as the probe
    // further down does.
    uint Inhibit(const QString &application, const QString &)
    {
        ++inhibits;
        // With m_last starting at 100, the first cookie is 101 and the next 102.
        held.insert(++m_last, application);
        return m_last;
    }
    void UnInhibit(uint cookie) { held.remove(cookie); }

private:
    QDBusConnection m_bus;
    bool m_registered = false;
    uint m_last = 100;
};

// Media controls whose status the test sets.
class SetControls : public MediaControls {
public:
    Status now = Status::Stopped;
    // Stores the status before emitting, so that a listener reading status() sees the new one. It
    // emits even when nothing changed, which lets a test repeat Playing.
    void set(Status status)
    {
        now = status;
        emit changed();
    }
    Status status() const override { return now; }
    std::optional<Track> track() const override { return std::nullopt; }
    bool canPlay() const override { return true; }
    bool canPause() const override { return true; }
    bool canGoNext() const override { return false; }
    bool canSeek() const override { return false; }
    double position() const override { return 0; }
    double rate() const override { return 1; }
    double minimumRate() const override { return 1; }
    double maximumRate() const override { return 1; }
    void play() override {}
    void pause() override {}
    void playPause() override {}
    void stop() override {}
    void next() override {}
    void seek(double) override {}
    void setPosition(double) override {}
    void setRate(double) override {}
    void open(const QUrl &) override {}
    void raise() override {}
    void quit() override {}
};

} // namespace

// The screen stays awake while a video plays, and only then.
class TestScreenSaver : public QObject {
    Q_OBJECT

private slots:
    void heldWhilePlaying();
    void quickChangesEndAsTheyShould();
    void releasedWhenTheAppGoes();
    void noServiceNothingHappens();
};

void TestScreenSaver::heldWhilePlaying()
{
    ScreenSaverStandIn service;
    QVERIFY(service.registered());
    SetControls controls;
    ScreenSaverInhibitor inhibitor(controls, QDBusConnection::sessionBus());
    QVERIFY(service.held.isEmpty());

    controls.set(MediaControls::Status::Playing);
    QTRY_COMPARE(service.held.size(), 1);
    QCOMPARE(service.held.values(), QStringList{u"Quillmoor"_s});
    controls.set(MediaControls::Status::Playing);  // still playing: nothing more is asked
    controls.set(MediaControls::Status::Paused);
    QTRY_VERIFY(service.held.isEmpty());
    controls.set(MediaControls::Status::Playing);
    QTRY_COMPARE(service.held.size(), 1);
    controls.set(MediaControls::Status::Stopped);
    QTRY_VERIFY(service.held.isEmpty());
    // One for each start of playing, the first and the one after the pause. The repeated Playing
    // added none.
    QCOMPARE(service.inhibits, 2);
}

// A pause that comes before the service has answered still ends with nothing held.
void TestScreenSaver::quickChangesEndAsTheyShould()
{
    ScreenSaverStandIn service;
    SetControls controls;
    ScreenSaverInhibitor inhibitor(controls, QDBusConnection::sessionBus());
    controls.set(MediaControls::Status::Playing);
    controls.set(MediaControls::Status::Paused);
    // Waits for the request first: held is empty from the start, so checking it alone could pass
    // before the service had heard anything.
    QTRY_COMPARE(service.inhibits, 1);
    QTRY_VERIFY(service.held.isEmpty());
    QTRY_VERIFY(!inhibitor.inhibiting());
}

void TestScreenSaver::releasedWhenTheAppGoes()
{
    ScreenSaverStandIn service;
    SetControls controls;
    // Playing before the inhibitor exists, with no changed() afterwards, so it has to read the
    // status by itself.
    controls.now = MediaControls::Status::Playing;
    {
        ScreenSaverInhibitor inhibitor(controls, QDBusConnection::sessionBus());
        QTRY_VERIFY(inhibitor.inhibiting());
        QCOMPARE(service.held.size(), 1);
    }
    // The inhibitor was destroyed while the controls still said Playing, so its end alone has to
    // release the inhibition.
    QTRY_VERIFY(service.held.isEmpty());
}

void TestScreenSaver::noServiceNothingHappens()
{
    SetControls controls;
    ScreenSaverInhibitor inhibitor(controls, QDBusConnection::sessionBus());
    controls.set(MediaControls::Status::Playing);
    // The bus answers that nobody owns the name. Answers come in order on one connection:
    // once this call of ours has its answer, the inhibitor's has had its own.
    QDBusMessage probe = QDBusMessage::createMethodCall(
        u"org.freedesktop.ScreenSaver"_s, u"/org/freedesktop/ScreenSaver"_s,
        u"org.freedesktop.ScreenSaver"_s, u"Inhibit"_s);
    probe.setArguments({u"test"_s, u"probe"_s});
    QCOMPARE(QDBusConnection::sessionBus().call(probe).type(), QDBusMessage::ErrorMessage);
    // The blocking call above runs no event loop, so the inhibitor's reply may still be queued;
    // this delivers it.
    QCoreApplication::processEvents();
    QVERIFY(!inhibitor.inhibiting());
    controls.set(MediaControls::Status::Paused);
    QVERIFY(!inhibitor.inhibiting());
}

QTEST_MAIN(TestScreenSaver)
#include "tst_screen_saver.moc"
