#include "core/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

bool writeFileAtomically(const QString &path, const QByteArray &contents, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Unbuffered: QSaveFile commits a buffered file even when flushing its last bytes failed
    // (a full disk), which would put a cut file in place of the old one. Written straight
    // through, each failure shows at its write(), and a file not committed is thrown away.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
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
