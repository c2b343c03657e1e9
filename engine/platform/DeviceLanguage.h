// DeviceLanguage: the language the user's desktop runs in, as the lower-case
// ISO 639 code ("en", "es", "ca", ...), read from the locale variables the way
// gettext does: LANGUAGE, LC_ALL, LC_MESSAGES, then LANG; the first one set
// and non-empty decides. "C" and "POSIX" (and no locale at all) mean English.
// Phones answer through their own bridge; the game asks only for the code.
#pragma once

#include <functional>
#include <string>

namespace engine {

class DeviceLanguage {
  public:
    // The device language from the process environment.
    static std::string get();

    // The same decision over any lookup of variables (tests pass a table).
    using Lookup = std::function<const char*(const char* name)>;
    static std::string fromEnvironment(const Lookup& lookup);

    // The language part of one locale value: "ca_ES.UTF-8@valencia" -> "ca",
    // "pt_BR:en" (a LANGUAGE list) -> "pt", "C.UTF-8" -> "en". Empty when the
    // value names no language.
    static std::string languageOfLocale(const std::string& value);
};

}  // namespace engine
