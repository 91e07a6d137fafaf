#include "platform/runtime_folder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr mode_t othersAccess = S_IRWXG | S_IRWXO;

// Empty when `path` is a folder (not a link to one) of this user's that no other user can
// enter, else why not.
QString checkPrivate(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return u"cannot read %1: %2"_s.arg(path, qt_error_string(errno));
    if (!S_ISDIR(info.st_mode))
        return u"%1 is not a folder"_s.arg(path);
    if (info.st_uid != ::geteuid())
        return u"%1 belongs to another user (user id %2)"_s.arg(path).arg(info.st_uid);
    if ((info.st_mode & othersAccess) != 0)
        return u"%1 is open to other users (mode %2)"_s.arg(path).arg(info.st_mode & 07777, 4, 8,
                                                                       QChar(u'0'));
    return {};
}

// The user's runtime directory, when it is what the XDG base directory specification
// promises: absolute, a folder, the user's own, closed to others. A missing one is made when
// `make` says so and its parent lets this user.
QString soundRuntimeDirectory(bool make)
{
    const QString directory = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (directory.isEmpty() || !QDir::isAbsolutePath(directory))
        return {};
    struct stat info {};
    const QByteArray name = QFile::encodeName(directory);
    if (make && ::stat(name.constData(), &info) != 0 && errno == ENOENT)
        ::mkdir(name.constData(), S_IRWXU);
    if (::stat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || info.st_uid != ::geteuid() || (info.st_mode & othersAccess) != 0)
        return {};
    return directory;
}

QString fallback()
{
    return QDir::tempPath() + u"/quillmoor-%1"_s.arg(::geteuid());
}

} // namespace

RuntimeFolder::RuntimeFolder()
{
    const QString runtime = soundRuntimeDirectory(true);
    const QString path = runtime.isEmpty() ? fallback() : runtime + u"/quillmoor"_s;
    m_error = makePrivate(path);
    if (m_error.isEmpty())
        m_path = path;
}

QStringList RuntimeFolder::elsewhere() const
{
    const QString runtime = soundRuntimeDirectory(false);
    QStringList places{fallback()};
    if (!runtime.isEmpty())
        places.append(runtime + u"/quillmoor"_s);
    places.removeIf([this](const QString &place) {
        return place == m_path || !checkPrivate(place).isEmpty();
    });
    return places;
}

QString RuntimeFolder::makePrivate(const QString &path)
{
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST)
        return u"cannot make %1: %2"_s.arg(path, qt_error_string(errno));
    return checkPrivate(path);
}
