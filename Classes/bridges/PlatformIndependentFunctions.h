// PlatformIndependentFunctions: questions about the device that each platform
// answers its own way, behind one call the game uses everywhere.
#pragma once

#include <string>

class PlatformIndependentFunctions {
  public:
    // The device's current language as a lower-case ISO 639 code ("en", "es",
    // "ca", "fr", ...). A phone asks its Java side; the desktop reads the
    // locale. "en" when the device cannot tell.
    static std::string getLanguage();

    // The code of a language as a platform reports it: "es_ES", "ES" or
    // "ca-ES" give "es" / "ca"; a value that names no language gives "en".
    static std::string normaliseLanguage(const std::string& reported);
};
