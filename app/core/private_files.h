#pragma once

#include <QByteArray>
#include <QString>

// The app's own folders (its preferences, its state, its cache, its data) hold what the user
// watched: no other user may read them, whatever the umask and whatever modes the folders had.
// Every file the app keeps there is written 0600 into folders of mode 0700; folders that let
// others in (an earlier version's, or made by hand) are tightened. Only those folders: the
// folders they are in (the home, the XDG base folders) keep their modes.
//
// Tightening takes away what the group and others may do and leaves the user's own rights as
// they are: a folder the user made read-only stays read-only. A folder or file that cannot be
// tightened (another user's, a file system without modes) is used all the same.

// Makes `path` a folder only the user may enter: made 0700 when missing, and so is any missing
// folder above it (a missing XDG base folder is to be made 0700), else tightened. Folders
// above it that exist are left as they are. Empty when it is a private folder now, else what
// is wrong, naming `path`.
QString makePrivateFolder(const QString &path);

// makePrivateFolder(path), and, when it let others in, beneath it every folder and file
// tightened too (links are neither followed nor changed): what an earlier version left there.
// Empty when all is private now, else what is wrong with the first that is not.
QString makePrivateTree(const QString &path);

// Tightens the file at `path`: one an earlier version wrote 0644 is then 0600. False when it
// could not.
bool makePrivateFile(const QString &path);

// Replaces the file at `path` by `contents` in one step, in a private folder (makePrivateFolder
// on its folder) and only the user's to read and write (0600, whatever the umask and whatever
// mode the file it replaces had): a reader finds the old file or the new one, never a part.
// False when it could not be written, and then `error`, when given, says why in the system's
// words ("Permission denied", "No space left on device").
bool writePrivateFile(const QString &path, const QByteArray &contents,
                      QString *error = nullptr);
