#include "bridges/ads.h"

void initAds() {}
