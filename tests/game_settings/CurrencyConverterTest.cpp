// Money amounts grouped in thousands.
#include <gtest/gtest.h>

#include <climits>

#include "widgets/CurrencyConverter.h"

namespace {

// An amount of exactly three digits must get no comma even behind a minus sign, so -123 stays
// whole and -100000 gives "-100,000". INT_MIN has no positive counterpart in int, so negating it
// as an int would overflow.
TEST(CurrencyConverter, GroupsDigitsInThousands) {
    struct Case {
        int amount;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {500, "500"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {100000, "100,000"},
        {INT_MAX, "2,147,483,647"},
        {-123, "-123"},
        {-1234, "-1,234"},
        {-100000, "-100,000"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrencyConverter::formatThousandSeparator(c.amount), c.text) << c.amount;
}

}  // namespace
