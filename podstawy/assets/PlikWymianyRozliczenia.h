#pragma once
// The exchange file of the annual-settlement program (".pit" in the year's "Kelvarno"
// folder): one value written in our own strict text encoding (layout in
// docs/architecture.md), an array of the header record YQZestawFormularzy and the value
// sequence that YQBinEksport reads one by one. The reader builds only plain values and the
// one record type; a class name in the file never chooses what gets made.

#include "Wartosc.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jx::podstawy {

// The header of a saved set of tax forms. Of it the system reads only dataModyfikacji.
class YQZestawFormularzy : public Obiekt {
public:
    static constexpr const char* NAZWA_KLASY = "YQZestawFormularzy";
    static constexpr const char* NAZWA_DOMYSLNA = "Zestaw formularzy podatkowych";

    std::string Nazwa = NAZWA_DOMYSLNA;
    std::string Plik;
    std::string dataModyfikacji; // a date, one blank, a time
    std::string dataUtworzenia;
    std::string dataDrukowania;
    bool lAutomatycznyZapisJX = false;

    // Nazwa, dataModyfikacji, dataUtworzenia and dataDrukowania joined without a separator.
    std::string Ciag() const;

    std::string nazwaKlasy() const override { return NAZWA_KLASY; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
    void ustaw(std::string_view pole, const Wartosc& wartosc) override;
};

// A cursor over a sequence of single values: written at the end, read from the front; a
// typed read consumes its position whatever it finds there, and nothing fails.
class YQBinEksport : public Obiekt {
public:
    explicit YQBinEksport(const Wartosc& dane = Wartosc());

    Wartosc Dane() const { return Wartosc(aDane_); }
    // An array becomes the sequence (shared, as runtime arrays are) and the cursor goes back
    // to 0; any other value is ignored.
    void Dane(const Wartosc& dane);
    void Zapisz(const Wartosc& wartosc);
    // NIL past the end; the cursor moves on all the same.
    Wartosc Czytaj();
    std::string CzytajC();
    double CzytajN();
    bool CzytajL();
    bool CzyCosDoCzytania() const { return nKursor_ < aDane_->size(); }
    std::size_t kursor() const { return nKursor_; }

    std::string nazwaKlasy() const override { return "YQBinEksport"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
    void ustaw(std::string_view pole, const Wartosc& wartosc) override;

private:
    TablicaPtr aDane_;
    std::size_t nKursor_ = 0;
};

// The major-version index of a file version (for callers outside the system).
int YQWERSJANADUZA(double wersja);

// The encoding of the exchange file. The reader answers nothing for anything that is not
// exactly one well-formed value: a wrong signature, a bad count, an unknown tag, a record of
// another class or with an unknown member, invalid UTF-8, bytes after the value.
std::optional<Wartosc> czytajWartoscWymiany(std::string_view tresc);
// Texts, numbers (finite), logicals, arrays and YQZestawFormularzy records; anything else
// raises the runtime error.
std::string zapiszWartoscWymiany(const Wartosc& wartosc);
// Files larger than this are not read.
constexpr std::size_t NAJWIEKSZY_PLIK_WYMIANY = 4 * 1024 * 1024;
std::optional<Wartosc> czytajPlikWymiany(const std::filesystem::path& plik);
// Written beside the target and renamed into place; false when it could not be written.
bool zapiszPlikWymiany(const std::filesystem::path& plik, const Wartosc& wartosc);

// Registers YQBinEksport, YQZestawFormularzy and the function YQWERSJANADUZA by name.
void zarejestrujKlasyWymiany();

} // namespace jx::podstawy
