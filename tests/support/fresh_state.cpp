#include "support/fresh_state.h"

using namespace Qt::StringLiterals;

FreshState::FreshState()
    : prefs(dir.filePath(u"preferences.json"_s)), state(prefs, QLocale(u"en_US"_s))
{
}
