#pragma once
// The start-up notice that reminds the user to update the program when its version has
// not changed for the set number of days. It decides by itself whether it is needed.

#include "Data.h"
#include "OknoKreatora.h"

#include <array>
#include <string>

namespace jx {
class PoleOpisu;
class PrzyciskZIkona;
} // namespace jx

namespace jx::shell {

class PowiadomienieOAktualizacjach : public OknoKreatora {
public:
    // PowiadomienieOAktualizacjach():new(): the shown notice when it is due, else nullptr.
    static PowiadomienieOAktualizacjach* nowe(const Data& dzis = Data::dzis());

    // True when the notice is due; a new program version (or an update day that cannot
    // be read) is recorded with today's date first.
    static bool potrzebnaAktualizacja(const Data& dzis = Data::dzis());
    // Days from the stored update day to today.
    static int iloscDniOdAktualizacji(const Data& dzis = Data::dzis());
    // PowiadomienieOAktualizacjach():new() by name in the class registry (the main loop and the main flow reach it so).
    static void zarejestrujKlase();
    static std::string tekst(int dni);

    PoleOpisu* oTekst = nullptr;
    std::array<PrzyciskZIkona*, 3> aPrzycisk{};

    void dostosuj() override;

protected:
    void content() override;

private:
    explicit PowiadomienieOAktualizacjach(const Data& dzis) : dzis_(dzis) {}
    Data dzis_;
};

} // namespace jx::shell
