#pragma once
// Stands in for the payroll library's sickness dictionary: the codes a period of
// incapacity may carry, each with its name, in the dictionary's order.

#include <string>
#include <utility>
#include <vector>

namespace jx {

class Choroba {
public:
    // Choroba():aKodyChorob: {code, name} pairs.
    static std::vector<std::pair<int, std::string>> aKodyChorob();
};

} // namespace jx
