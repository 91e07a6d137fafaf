#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` by `contents` in one step, making its folder when missing: a
// reader finds the old file or the new one, never a part. False when it could not be written,
// and then `error`, when given, says why in the system's words ("Permission denied", "No space
// left on device").
bool writeFileAtomically(const QString &path, const QByteArray &contents,
                         QString *error = nullptr);
