#pragma once

#include <QMetaType>
#include <QString>
#include <csignal>
#include <sys/resource.h>

// Makes the writes of this process into a folder fail, the way a read-only folder or a full
// disk does, until it is destroyed. Tests may run as root, whom folder permissions do not
// stop: the other kinds stop root too.
class WriteBlock {
public:
    enum Kind {
        ReadOnlyFolder,  // the folder's mode is 0500; changes nothing for root
        FileSizeLimit,   // no file of this process may grow (RLIMIT_FSIZE), as on a full disk
        FolderIsAFile,   // the folder is moved aside and a regular file takes its place
    };

    // A read-only folder, or for root a file size limit.
    static Kind forThisUser();

    WriteBlock(Kind kind, QString folder);
    ~WriteBlock();
    WriteBlock(const WriteBlock &) = delete;
    WriteBlock &operator=(const WriteBlock &) = delete;

    // What the system says when a write fails this way ("Permission denied").
    QString reason() const;

private:
    Kind m_kind;
    QString m_folder;
    rlimit m_sizeLimit{};
    void (*m_sizeSignal)(int) = nullptr;
};

Q_DECLARE_METATYPE(WriteBlock::Kind)
