#include "engine/platform/DeviceLanguage.h"

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

constexpr const char* kFallback = "en";

}  // namespace

std::string DeviceLanguage::languageOfLocale(const std::string& value) {
    // LANGUAGE holds a priority list ("es:ca:en"); its first usable entry counts.
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t end = value.find(':', start);
        if (end == std::string::npos) end = value.size();
        std::string entry = value.substr(start, end - start);
        start = end + 1;

        // language[_territory][.codeset][@modifier]
        std::size_t cut = entry.find_first_of("_.@-");
        std::string language = entry.substr(0, cut);
        if (language == "C" || language == "POSIX") return kFallback;
        bool letters = language.size() >= 2 && language.size() <= 3;
        for (char c : language) letters = letters && std::isalpha(static_cast<unsigned char>(c));
        if (!letters) continue;
        for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return language;
    }
    return "";
}

std::string DeviceLanguage::fromEnvironment(const Lookup& lookup) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(name);
        if (!value || !*value) continue;
        // The first variable that is set decides, even when its value is
        // unusable: a lower-priority variable says nothing about messages then.
        std::string language = languageOfLocale(value);
        return language.empty() ? kFallback : language;
    }
    return kFallback;
}

std::string DeviceLanguage::get() {
    return fromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace engine
