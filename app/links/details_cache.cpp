#include "links/details_cache.h"

#include "core/private_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// A member that is text, or absent (read as empty); nothing for a member of another type.
std::optional<QString> text(const QJsonObject &entry, QStringView key)
{
    const QJsonValue value = entry.value(key);
    if (value.isUndefined())
        return QString();
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

DetailsCache::DetailsCache(QString folder) : m_folder(std::move(folder)) {}

QString DetailsCache::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
           + u"/quillmoor"_s;
}

QString DetailsCache::picturePath(const QString &link) const
{
    const QByteArray hash = QCryptographicHash::hash(link.toUtf8(), QCryptographicHash::Sha1);
    return m_folder + u"/pictures/"_s + QString::fromLatin1(hash.toHex()) + u".png"_s;
}

QHash<QString, LinkDetails> DetailsCache::load() const
{
    QHash<QString, LinkDetails> details;
    QFile file(m_folder + u"/details.json"_s);
    if (file.size() <= maxFileBytes && file.open(QIODevice::ReadOnly)) {
        const QJsonObject entries = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            const QJsonObject entry = it.value().toObject();
            const std::optional<QString> title = text(entry, u"title");
            const std::optional<QString> author = text(entry, u"author");
            const QJsonValue picture = entry.value(u"picture");
            if (!it.value().isObject() || !title || !author || !picture.isBool())
                continue;
            const QString path = picturePath(it.key());
            details.insert(it.key(), {*title, *author,
                                      picture.toBool() && QFileInfo::exists(path) ? path : QString()});
        }
    }

    // What a run that stopped half-way left: pictures of links no longer kept.
    QSet<QString> named;
    for (const LinkDetails &entry : std::as_const(details))
        named.insert(QFileInfo(entry.thumbnail).fileName());
    QDir pictures(m_folder + u"/pictures"_s);
    for (const QString &name : pictures.entryList(QDir::Files)) {
        if (!named.contains(name))
            pictures.remove(name);
    }
    return details;
}

bool DetailsCache::save(const QHash<QString, LinkDetails> &details) const
{
    QJsonObject entries;
    for (auto it = details.cbegin(); it != details.cend(); ++it) {
        entries.insert(it.key(), QJsonObject{{u"title"_s, it->title},
                                             {u"author"_s, it->author},
                                             {u"picture"_s, !it->thumbnail.isEmpty()}});
    }
    return writePrivateFile(m_folder + u"/details.json"_s,
                               QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

void DetailsCache::dropPicture(const QString &link) const
{
    QFile::remove(picturePath(link));
}
