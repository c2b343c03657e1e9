#include "bridges/JavaCalls.h"

#include "engine/platform/JavaBridge.h"

// The bridge does the lookup (VM, thread environment with JNI 1.4, class,
// static method id) and logs every failed step with the tag given, then makes
// the call and drops the local class reference.

extern "C" void showAdsJNI() {
    engine::JavaBridge::callStaticVoidMethod(kActivityClassPath, "showAds", kJavaCallsTag);
}

extern "C" void hideAdsJNI() {
    engine::JavaBridge::callStaticVoidMethod(kActivityClassPath, "hideAds", kJavaCallsTag);
}

std::string getLanguageJNI() {
    return engine::JavaBridge::callStaticStringMethod(kActivityClassPath, kLanguageMethod, kLanguageCallTag);
}
