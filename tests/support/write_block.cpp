#include "support/write_block.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString aside(const QString &folder)
{
    return folder + u".aside"_s;
}

} // namespace

WriteBlock::Kind WriteBlock::forThisUser()
{
    return geteuid() == 0 ? FileSizeLimit : ReadOnlyFolder;
}

WriteBlock::WriteBlock(Kind kind, QString folder) : m_kind(kind), m_folder(std::move(folder))
{
    switch (m_kind) {
    case ReadOnlyFolder:
        QVERIFY(QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner));
        break;
    case FileSizeLimit: {
        // A write past the limit fails with EFBIG, and the process is sent SIGXFSZ, which
        // would end it.
        m_sizeSignal = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &m_sizeLimit), 0);
        rlimit none = m_sizeLimit;
        none.rlim_cur = 0;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &none), 0);
        break;
    }
    case FolderIsAFile: {
        QVERIFY(QDir().rename(m_folder, aside(m_folder)));
        QFile file(m_folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        break;
    }
    }
}

WriteBlock::~WriteBlock()
{
    switch (m_kind) {
    case ReadOnlyFolder:
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        break;
    case FileSizeLimit:
        setrlimit(RLIMIT_FSIZE, &m_sizeLimit);
        std::signal(SIGXFSZ, m_sizeSignal);
        break;
    case FolderIsAFile:
        QFile::remove(m_folder);
        QDir().rename(aside(m_folder), m_folder);
        break;
    }
}

QString WriteBlock::reason() const
{
    const int error = m_kind == ReadOnlyFolder ? EACCES : m_kind == FileSizeLimit ? EFBIG : ENOTDIR;
    return QString::fromLocal8Bit(std::strerror(error));
}
