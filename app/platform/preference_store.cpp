#include "platform/preference_store.h"

#include "core/private_files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// "preferences.json.unreadable-20261215-200413", with a counter if that name is taken.
QString asideName(const QString &path)
{
    const QString stem = path + u".unreadable-"_s
                         + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString candidate = stem;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + QLatin1Char('-') + QString::number(n);
    return candidate;
}

// Writes `contents` to `path`: nothing when it is on disk, else why not.
QString writeFile(const QString &path, const QByteArray &contents)
{
    QString error;
    writePrivateFile(path, contents, &error);
    return error;
}

} // namespace

PreferenceStore::PreferenceStore(QString filePath, QObject *parent)
    : QObject(parent), m_filePath(std::move(filePath))
{
    m_coalesce.setSingleShot(true);
    m_coalesce.setInterval(0);
    connect(&m_coalesce, &QTimer::timeout, this, &PreferenceStore::startWrite);
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &PreferenceStore::flush);
}

PreferenceStore::~PreferenceStore()
{
    flush();
}

QString PreferenceStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
           + u"/preferences.json"_s;
}

void PreferenceStore::open()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;

    QString problem;
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (document.isObject()) {
            m_values = document.object();
            return;
        }
        problem = error.error != QJsonParseError::NoError ? error.errorString()
                                                          : u"not a JSON object"_s;
    } else {
        problem = file.errorString();
    }
    file.close();

    const QString aside = asideName(m_filePath);
    if (QFile::rename(m_filePath, aside)) {
        // It holds what the file held, and keeps the file's mode, which may be an earlier
        // version's.
        makePrivateFile(aside);
        qWarning().noquote() << u"quillmoor: preferences: %1 could not be read (%2); "
                                               "kept it as %3 and started from defaults"_s
                                    .arg(m_filePath, problem, aside);
    } else {
        m_memoryOnly = true;
        qWarning().noquote() << u"quillmoor: preferences: %1 could not be read (%2) "
                                               "nor moved aside; started from defaults, and "
                                               "changes will not be saved"_s
                                    .arg(m_filePath, problem);
    }
}

std::optional<QString> PreferenceStore::string(const QString &key) const
{
    const QJsonValue value = m_values.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QStringList> PreferenceStore::stringList(const QString &key) const
{
    const QJsonValue value = m_values.value(key);
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

std::optional<qint64> PreferenceStore::integer(const QString &key) const
{
    const QJsonValue value = m_values.value(key);
    if (!value.isDouble())
        return std::nullopt;
    // JSON keeps numbers as doubles: only whole numbers in the 64-bit range are integers.
    const double number = value.toDouble();
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (std::trunc(number) != number || number < -limit || number >= limit)
        return std::nullopt;
    return static_cast<qint64>(number);
}

std::optional<bool> PreferenceStore::boolean(const QString &key) const
{
    const QJsonValue value = m_values.value(key);
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<double> PreferenceStore::number(const QString &key) const
{
    const QJsonValue value = m_values.value(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

std::optional<QJsonObject> PreferenceStore::object(const QString &key) const
{
    const QJsonValue value = m_values.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

void PreferenceStore::setString(const QString &key, const QString &value)
{
    put(key, value);
}

void PreferenceStore::setStringList(const QString &key, const QStringList &value)
{
    put(key, QJsonArray::fromStringList(value));
}

void PreferenceStore::setInteger(const QString &key, qint64 value)
{
    put(key, QJsonValue(value));
}

void PreferenceStore::setBoolean(const QString &key, bool value)
{
    put(key, value);
}

void PreferenceStore::setNumber(const QString &key, double value)
{
    put(key, value);
}

void PreferenceStore::setObject(const QString &key, const QJsonObject &value)
{
    put(key, value);
}

void PreferenceStore::remove(const QString &key)
{
    m_values.remove(key);
    scheduleWrite();
}

void PreferenceStore::put(const QString &key, const QJsonValue &value)
{
    m_values.insert(key, value);
    scheduleWrite();
}

void PreferenceStore::scheduleWrite()
{
    if (m_memoryOnly)
        return;
    m_dirty = true;
    if (!m_coalesce.isActive())
        m_coalesce.start();
}

QByteArray PreferenceStore::serialized() const
{
    return QJsonDocument(m_values).toJson(QJsonDocument::Indented);
}

void PreferenceStore::setWriteError(const QString &error)
{
    if (error == m_writeError)
        return;
    m_writeError = error;
    emit writeErrorChanged();
}

void PreferenceStore::startWrite()
{
    // One write at a time keeps the file's versions in order; changes made meanwhile wait for
    // it to finish and then go out together.
    if (!m_dirty || m_write.isRunning())
        return;
    m_dirty = false;
    m_write = QtConcurrent::run(writeFile, m_filePath, serialized());
    auto *watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this,
            [this, watcher, serial = ++m_writes] {
        watcher->deleteLater();
        // A write started since (by flush(), or before this report came) tells the newer
        // outcome.
        if (serial == m_writes)
            setWriteError(watcher->result());
        startWrite();
    });
    watcher->setFuture(m_write);
}

void PreferenceStore::flush()
{
    m_coalesce.stop();
    m_write.waitForFinished();
    if (m_dirty) {
        m_dirty = false;
        ++m_writes;
        setWriteError(writeFile(m_filePath, serialized()));
    }
}
