#include "player/app_pip.h"

void AppPip::setAutoPip(bool enabled, bool portrait)
{
    Q_UNUSED(enabled)
    Q_UNUSED(portrait)
}
