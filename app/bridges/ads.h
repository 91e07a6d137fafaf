#pragma once

// Start hook of the banner-ad service. No ad service runs on the desktop: it does nothing,
// and every screen's banner slot stays empty (BannerSlot.qml).
void initAds();
