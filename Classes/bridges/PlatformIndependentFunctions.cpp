#include "bridges/PlatformIndependentFunctions.h"

#include "bridges/JavaCalls.h"
#include "engine/platform/DeviceLanguage.h"

std::string PlatformIndependentFunctions::normaliseLanguage(const std::string& reported) {
    std::string code = engine::DeviceLanguage::languageOfLocale(reported);
    return code.empty() ? std::string("en") : code;
}

std::string PlatformIndependentFunctions::getLanguage() {
#if defined(__ANDROID__)
    return normaliseLanguage(getLanguageJNI());
#else
    return engine::DeviceLanguage::get();
#endif
}
