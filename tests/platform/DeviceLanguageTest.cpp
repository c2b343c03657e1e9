// The device language from the locale variables.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/DeviceLanguage.h"

namespace {

using engine::DeviceLanguage;

// The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. The first one that is set and not empty
// decides alone: with LC_ALL=1234 and LANG=es_ES the answer is "en", not a fall back to "es".
// Territory, encoding and modifier are cut off and the code is lower-cased, so "ES_es" gives "es".
TEST(DeviceLanguage, FirstSetVariableDecidesInGettextOrder) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "en"},
        {{{"LANG", "es_ES.UTF-8"}}, "es"},
        {{{"LANG", "es_ES.UTF-8"}, {"LC_MESSAGES", "ca_ES.UTF-8"}}, "ca"},
        {{{"LANG", "es_ES.UTF-8"}, {"LC_MESSAGES", "ca_ES"}, {"LC_ALL", "fr_FR"}}, "fr"},
        {{{"LANG", "es_ES"}, {"LC_ALL", "fr_FR"}, {"LANGUAGE", "ca:es"}}, "ca"},
        {{{"LANG", "es_ES"}, {"LANGUAGE", ""}}, "es"},  // empty counts as unset
        {{{"LANG", "es_ES"}, {"LC_ALL", "C"}}, "en"},
        {{{"LANG", "es_ES"}, {"LC_ALL", "POSIX"}}, "en"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        {{{"LANG", "ca_ES.UTF-8@valencia"}}, "ca"},
        {{{"LANG", "ca@valencia"}}, "ca"},
        {{{"LANG", "ES_es"}}, "es"},
        {{{"LANG", "ast_ES.UTF-8"}}, "ast"},  // no two-letter code exists
        {{{"LANGUAGE", "pt_BR:en"}}, "pt"},
        {{{"LANGUAGE", ":es"}}, "es"},                    // empty entries are skipped
        {{{"LANG", "es_ES"}, {"LC_ALL", "1234"}}, "en"},  // unusable value: English
        {{{"LANG", "/etc/passwd"}}, "en"},
    };
    for (const Case& c : cases) {
        std::string text;
        for (const auto& [k, v] : c.env) text += k + "=" + v + " ";
        SCOPED_TRACE(text);
        // Stands in for getenv: null for a missing variable, an empty string for one set to
        // nothing. The pointers stay valid because the map does not change during the call.
        std::string got = DeviceLanguage::fromEnvironment([&](const char* name) -> const char* {
            auto found = c.env.find(name);
            return found == c.env.end() ? nullptr : found->second.c_str();
        });
        EXPECT_EQ(got, c.expected);
    }
}

TEST(DeviceLanguage, ReadsTheProcessEnvironment) {
    // Emptied because LANGUAGE outranks LC_ALL, and a value from the machine running the test
    // would decide instead.
    setenv("LANGUAGE", "", 1);
    setenv("LC_ALL", "es_ES.UTF-8", 1);
    EXPECT_EQ(DeviceLanguage::get(), "es");
    // Cleared so that later tests in this process do not inherit the values.
    unsetenv("LC_ALL");
    unsetenv("LANGUAGE");
}

}  // namespace
