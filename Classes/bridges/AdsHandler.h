// AdsHandler: tells the application when to show or hide its advertising
// banner. The banner itself is drawn by the Java side over the game; when the
// Java side cannot be reached the game carries on without the change.
#pragma once

class AdsHandler {
  public:
    static void showAds();
    static void hideAds();
};
