// CurrencyConverter: writes money amounts for the screens, digits grouped in
// thousands with commas ("1,234,567").
#pragma once

#include <string>

class CurrencyConverter {
  public:
    // A negative amount keeps its sign in front of the grouped digits.
    static std::string formatThousandSeparator(int amount);
};
