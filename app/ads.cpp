#include "ads.h"

void initAds() {}
