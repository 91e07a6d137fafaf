#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

// What the app's player offers the desktop's media controls (media keys, the sound menu,
// phones paired with the desktop): its state, the entry it plays, and the commands it takes.
// Nothing here knows how the desktop reaches it.
class MediaControls : public QObject {
    Q_OBJECT

public:
    enum class Status { Playing, Paused, Stopped };

    // The entry being played or ready to play.
    struct Track {
        int position = 0;  // in the queue, from 0: two entries of the same link differ by it
        QUrl url;
        QString title;   // the video's title, else its link
        QString artist;  // who published it, "" when unknown
        QUrl artUrl;     // a picture of it on disk, empty when there is none
        double length = 0;  // in seconds, 0 while unknown

        bool operator==(const Track &) const = default;
    };

    using QObject::QObject;

    virtual Status status() const = 0;
    virtual std::optional<Track> track() const = 0;
    virtual bool canPlay() const = 0;
    virtual bool canPause() const = 0;
    virtual bool canGoNext() const = 0;
    virtual bool canSeek() const = 0;
    // Where the entry is, in seconds.
    virtual double position() const = 0;
    // How fast it plays (1 is the normal speed), and the range a new rate must fall in.
    virtual double rate() const = 0;
    virtual double minimumRate() const = 0;
    virtual double maximumRate() const = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void playPause() = 0;
    // Leaves the player; what is queued stays.
    virtual void stop() = 0;
    virtual void next() = 0;
    // Moves the position by `offset` seconds (back when negative): to the start at the most,
    // and past the end of a known length, to the next entry.
    virtual void seek(double offset) = 0;
    // Moves the position to `seconds`, when that is within the entry.
    virtual void setPosition(double seconds) = 0;
    virtual void setRate(double rate) = 0;
    // Plays a link given by the desktop.
    virtual void open(const QUrl &url) = 0;
    // Brings the app's window to the front.
    virtual void raise() = 0;
    virtual void quit() = 0;

signals:
    // Any of the state above may have changed (the position, which changes all the time,
    // excepted).
    void changed();
    // The position jumped to `position` seconds (a seek, an entry that started further on).
    void seeked(double position);
};
