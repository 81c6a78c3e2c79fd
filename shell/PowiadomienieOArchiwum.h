#pragma once
// The start-up notice that reminds the user to make a backup when the last one is older
// than the set number of days or none is known. It only reads the settings.

#include "Data.h"
#include "OknoKreatora.h"

#include <array>
#include <optional>
#include <string>

namespace jx {
class PoleOpisu;
class PrzyciskZIkona;
} // namespace jx

namespace jx::shell {

class PowiadomienieOArchiwum : public OknoKreatora {
public:
    // PowiadomienieOArchiwum():new(): the shown notice when it is due, else nullptr.
    static PowiadomienieOArchiwum* nowe(const Data& dzis = Data::dzis());

    static bool potrzebneArchiwum(const Data& dzis = Data::dzis());
    // Days since the last backup; none when no backup is known or it is over 1000 days old.
    static std::optional<int> iloscDniOdArchiwum(const Data& dzis = Data::dzis());
    // PowiadomienieOArchiwum():new() by name in the class registry (the main loop and the main flow reach it so).
    static void zarejestrujKlase();
    static std::string tekst(std::optional<int> dni);

    PoleOpisu* oTekst = nullptr;
    std::array<PrzyciskZIkona*, 2> aPrzycisk{};

    void dostosuj() override;

protected:
    void content() override;

private:
    explicit PowiadomienieOArchiwum(const Data& dzis) : dzis_(dzis) {}
    Data dzis_;
};

} // namespace jx::shell
