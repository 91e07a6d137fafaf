#include "core/private_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

constexpr QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                      | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
constexpr QFile::Permissions privateFolder = owner;
constexpr QFile::Permissions privateFile = QFile::ReadOwner | QFile::WriteOwner;

// Takes away what the group and others may do with `path`. Only the owner's flags are given
// back: the "user" flags say what this process may do, which for root is everything.
bool tighten(const QString &path)
{
    const QFile::Permissions permissions = QFile::permissions(path);
    return !(permissions & others) || QFile::setPermissions(path, permissions & owner);
}

// Makes the folder `path`, and every missing one above it, 0700 whatever the umask.
bool makeFolder(const QString &path)
{
    const QString parent = QFileInfo(path).absolutePath();
    if (parent != path && !QFileInfo(parent).isDir() && !makeFolder(parent))
        return false;
    if (!QDir().mkdir(path, privateFolder))
        return QFileInfo(path).isDir();  // made meanwhile by someone else: tightened later
    QFile::setPermissions(path, privateFolder);
    return true;
}

} // namespace

QString makePrivateFolder(const QString &path)
{
    if (!QFileInfo(path).isDir() && !makeFolder(QFileInfo(path).absoluteFilePath()))
        return u"%1 cannot be made"_s.arg(path);
    if (!tighten(path))
        return u"%1 cannot be closed to other users"_s.arg(path);
    return {};
}

QString makePrivateTree(const QString &path)
{
    // A folder that was private already has kept what is in it from others, and the app writes
    // its own files private: only a folder that let others in is gone through, once. The web
    // engine's cache under it may hold thousands of files.
    const bool wasOpen = QFileInfo(path).isDir() && (QFile::permissions(path) & others);
    QString problem = makePrivateFolder(path);
    if (!wasOpen)
        return problem;
    QDirIterator entries(path,
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System
                             | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString entry = entries.next();
        if (!tighten(entry) && problem.isEmpty())
            problem = u"%1 cannot be closed to other users"_s.arg(entry);
    }
    return problem;
}

bool makePrivateFile(const QString &path)
{
    return tighten(path);
}

bool writePrivateFile(const QString &path, const QByteArray &contents, QString *error)
{
    // A folder that cannot be made shows below, when the file cannot be opened in it.
    makePrivateFolder(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Unbuffered: QSaveFile commits a buffered file even when flushing its last bytes failed
    // (a full disk), which would put a cut file in place of the old one. Written straight
    // through, each failure shows at its write(), and a file not committed is thrown away.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // QSaveFile's temporary file, which becomes the file, has the umask's mode or the mode of
    // the file it replaces: it is the user's alone before its first byte. On a file system
    // without modes it is written all the same (a failure left set would fail the writes).
    if (written && !file.setPermissions(privateFile))
        file.unsetError();
    // A write that stops short (the disk filled up) returns what it wrote; the next one says
    // why it could not go on.
    for (qsizetype done = 0; written && done < contents.size();) {
        const qint64 count = file.write(contents.constData() + done, contents.size() - done);
        written = count > 0;
        if (written)
            done += count;
    }
    written = written && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}
