#pragma once

#include <QString>
#include <QStringList>

// The folder of the app's files that live as long as the user's session (the single
// instance's socket and its lock), which no other user may enter: whoever can put a file in it
// could take the command lines later starts hand over, or stop them from being handed over.
//
// It is "quillmoor" in the user's runtime directory ($XDG_RUNTIME_DIR) when that is sound (an
// absolute path to a folder of this user's, closed to others) or can be made so (a missing one
// is made, as Qt's own runtime-folder code would make it later), else "quillmoor-<user id>" in
// the temporary folder. Another user can make that one first; then there is none.
//
// The environment's folders may change between starts (a runtime directory made or removed
// by someone else), so the door may be in the other place: see elsewhere().
class RuntimeFolder {
public:
    // Finds the folder and makes it when missing.
    RuntimeFolder();

    // Empty when there is none.
    QString path() const { return m_path; }
    // Why there is none.
    QString errorString() const { return m_error; }
    // The other place of the two, when it is there and sound: where a start that found the
    // environment's folders otherwise may have opened the door.
    QStringList elsewhere() const;

    // Makes `path` a folder closed to others, or checks the one there: a folder (not a link to
    // one) of this user's that no other user can enter. Empty when it is, else why not.
    static QString makePrivate(const QString &path);

private:
    QString m_path;
    QString m_error;
};
