/*
 * Forwards each banner request straight to its Java call, keeping no state.
 */
#include "bridges/AdsHandler.h"

#include "bridges/JavaCalls.h"

void AdsHandler::showAds() {
    showAdsJNI();
}

void AdsHandler::hideAds() {
    hideAdsJNI();
}
