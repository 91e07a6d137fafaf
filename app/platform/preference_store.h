#pragma once

#include <QFuture>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <optional>

// The app's persistent key-value store: one JSON object in one file, loaded whole by open().
// Reads answer from memory. Writes change memory at once and reach the disk shortly after, off
// the UI thread, several writes in a row going out as one; the file is always replaced
// atomically, so an interrupted or failed write leaves the previous file, and only the user
// may read it (core/private_files.h), as the copy of an unreadable one. A write that fails
// loses nothing in memory: the next change writes everything again, and writeError() says why
// the disk did not take it until a write succeeds. Pending writes go out at application quit
// and when the store is destroyed.
class PreferenceStore : public QObject {
    Q_OBJECT

public:
    explicit PreferenceStore(QString filePath, QObject *parent = nullptr);
    ~PreferenceStore() override;

    // <AppConfigLocation>/preferences.json: ~/.config/quillmoor/preferences.json on Linux.
    static QString defaultPath();

    QString filePath() const { return m_filePath; }

    // Loads the file; a missing file is an empty store. A file that cannot be read or parsed
    // is moved aside (renamed, never deleted) and the store starts empty, printing one line
    // that says so. If it cannot even be moved, the store keeps its changes in memory only,
    // so that the unreadable file is never overwritten.
    void open();

    // A key that is absent, or that holds a value of another type, reads as nothing.
    std::optional<QString> string(const QString &key) const;
    std::optional<QStringList> stringList(const QString &key) const;
    std::optional<qint64> integer(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    std::optional<double> number(const QString &key) const;  // finite numbers only
    std::optional<QJsonObject> object(const QString &key) const;

    void setString(const QString &key, const QString &value);
    void setStringList(const QString &key, const QStringList &value);
    void setInteger(const QString &key, qint64 value);
    void setBoolean(const QString &key, bool value);
    void setNumber(const QString &key, double value);
    void setObject(const QString &key, const QJsonObject &value);
    void remove(const QString &key);

    // Writes every pending change now and returns when it is on disk.
    void flush();

    // Why the last write did not reach the disk, in the system's words ("Permission denied");
    // empty while writes succeed.
    QString writeError() const { return m_writeError; }

signals:
    void writeErrorChanged();

private:
    void put(const QString &key, const QJsonValue &value);
    void scheduleWrite();
    void startWrite();
    QByteArray serialized() const;
    void setWriteError(const QString &error);

    QString m_filePath;
    QJsonObject m_values;
    bool m_dirty = false;         // memory holds changes not yet handed to a write
    bool m_memoryOnly = false;    // the file on disk must not be replaced
    QTimer m_coalesce;            // gathers the writes of one turn of the event loop
    QFuture<QString> m_write;     // the write on its way to disk, if any: why it failed
    quint64 m_writes = 0;         // writes started so far
    QString m_writeError;         // why the latest write that ended failed
};
