#pragma once
// The national bank's average rates (KursyNBP), the default rate source of Kursy: through
// the bank's web API (one answer per currency and day, JSON or XML) or the bank's XML
// table files found through its yearly listings, as the option AktualizacjaKursyZrodlo
// chooses. Every path stores the rate in one convention: the domestic value of as many
// units as the currency's multiplier (Waluta::przelicznik) says.

#include "vat/Kursy.h"

#include <mutex>
#include <vector>

namespace jx::podstawy {

class KursyNBP : public Kursy {
public:
    KursyNBP();
    std::string nazwaKlasy() const override { return "KursyNBP"; }
    OdpowiedzZrodla Pobierz(const std::string& kod, const Data& data, OknoOczekiwania* okno) override;

    enum class Rodzaj { Api, Pliki };
    // The base address the option chooses, and whether it is the API or a file server.
    std::string baseUrl() const;
    Rodzaj rodzaj() const;
    // "A", "B", or "A" for a code in neither list (upper-cased first).
    static std::string tabela(const std::string& kod);

    // The settings keys of the three addresses and their public defaults.
    static std::string adresApi();
    static std::string adresPlikow();
    static std::string adresStrony();

protected:
    TekstPobrany Url(const std::string& kod, const Data& data, const std::string& parametr) override;

private:
    struct Katalog {
        int rok = 0;
        std::string tabela;
        std::string ostatni; // date code of the last line
        Data pobrany;
        std::string godzina;
        std::vector<std::string> linie;
    };
    std::mutex blokadaKatalogow_; // the worker of a cancelled download may still read them
    std::vector<Katalog> aDirs_;
};

} // namespace jx::podstawy
