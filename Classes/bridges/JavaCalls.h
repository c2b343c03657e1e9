// JavaCalls: the game's calls into the application's Java side. The activity
// class offers static methods to show and hide the advertising banner, which
// it draws over the game, and to tell the device language.
//
// Each call looks its method up afresh on the calling thread (attaching the
// thread to the VM if needed) and logs at debug level, under kJavaCallsTag,
// why a call could not be made: no VM, no environment, no class or no method.
// A failed call changes nothing. Without a VM (a desktop build, a VM not
// started) every call logs and does nothing.
#pragma once

#include <string>

// The activity class, in JNI form (slashes).
constexpr const char* kActivityClassPath = "com/mirthane/Hollowstrike/Hollowstrike";
// Tag of the ad calls' log lines.
constexpr const char* kJavaCallsTag = "AdMobJNITest";
// Tag of the language query's log lines.
constexpr const char* kLanguageCallTag = "LanguageJNI";
// The activity's language query: static String getCurrentLanguage().
constexpr const char* kLanguageMethod = "getCurrentLanguage";

// Calls the activity's static "showAds" / "hideAds" (signature "()V").
extern "C" void showAdsJNI();
extern "C" void hideAdsJNI();

// The device language as the activity reports it (a copy of the Java string),
// or "" when it cannot be asked.
std::string getLanguageJNI();
