#include "widgets/CurrencyConverter.h"

#include <cstdint>

std::string CurrencyConverter::formatThousandSeparator(int amount) {
    // Widened first, so the most negative int has a magnitude too.
    std::int64_t value = amount;
    bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    for (std::ptrdiff_t pos = static_cast<std::ptrdiff_t>(digits.size()) - 3; pos > 0; pos -= 3) {
        digits.insert(static_cast<std::size_t>(pos), ",");
    }
    return negative ? "-" + digits : digits;
}
