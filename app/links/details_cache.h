#pragma once

#include "state/details_notifier.h"

#include <QHash>
#include <QString>

// The details of links kept on disk between runs, in a folder of their own: details.json maps
// each link to its title, its author and whether it has a picture, and pictures/ holds one PNG
// per link, named after a hash of the link. A missing or unreadable file is an empty cache;
// the file is always replaced atomically. Both, and the folder, are the user's alone
// (core/private_files.h).
class DetailsCache {
public:
    // A larger details file is not one the app wrote: it is not read.
    static constexpr qint64 maxFileBytes = 1024 * 1024;

    explicit DetailsCache(QString folder);

    // <GenericCacheLocation>/quillmoor: ~/.cache/quillmoor on Linux.
    static QString defaultFolder();

    // What an earlier run kept, by link. An entry with a member of the wrong type is left out,
    // and so is a picture whose file is gone; pictures no entry names are deleted.
    QHash<QString, LinkDetails> load() const;
    // Replaces what is kept by `details`; false when it could not be written.
    bool save(const QHash<QString, LinkDetails> &details) const;
    // Where the picture of `link` goes.
    QString picturePath(const QString &link) const;
    // Deletes the picture of `link`, if there is one.
    void dropPicture(const QString &link) const;

private:
    QString m_folder;
};
