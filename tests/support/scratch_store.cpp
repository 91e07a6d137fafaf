#include "support/scratch_store.h"

using namespace Qt::StringLiterals;

QString ScratchStore::filePath() const
{
    return m_dir.filePath(u"preferences.json"_s);
}

std::unique_ptr<PreferenceStore> ScratchStore::open() const
{
    auto store = std::make_unique<PreferenceStore>(filePath());
    store->open();
    return store;
}
