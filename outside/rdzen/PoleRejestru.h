#pragma once
// The VAT-register field of the accounting documents: here only its class member that names
// how many VAT registers there are (1 sales, 2 to 7 purchase; 0 is no register).

namespace jx {

class PoleRejestru {
public:
    static constexpr int liczbaRejestrow = 7;
};

} // namespace jx
