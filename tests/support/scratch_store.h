#pragma once

#include "platform/preference_store.h"

#include <QTemporaryDir>
#include <memory>

// A preference file in a fresh temporary folder, opened as the app opens it, as often as a
// test restarts the app.
class ScratchStore {
public:
    bool valid() const { return m_dir.isValid(); }
    QString filePath() const;
    std::unique_ptr<PreferenceStore> open() const;

private:
    QTemporaryDir m_dir;
};
