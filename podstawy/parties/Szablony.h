#pragma once
// The free texts of internal documents: title, header and footer of the RW and the RN
// set, and one signature, kept in Szablony.xml in the data root (or a folder the caller
// names). A caller creates the object, loads, reads or changes the texts and saves.

#include "Wartosc.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace jx::podstawy {

class Szablony : public Obiekt {
public:
    // A text that was neither loaded nor set holds no value.
    using Tekst = std::optional<std::string>;

    Tekst RWTytul;
    Tekst RWNaglowek;
    Tekst RWStopka;
    Tekst RNTytul;
    Tekst RNNaglowek;
    Tekst RNStopka;
    Tekst RPodpis;

    // The folder of the file; without one, the data root KatalogKorzenia.
    Szablony& init(std::optional<std::string> katalog = std::nullopt);
    // All seven texts from the file, as stored; a missing file, element or an unreadable
    // file leaves the texts concerned empty.
    void load();
    // The seven texts, trimmed, written over the file (through a temporary file renamed
    // into place); false when it could not be written.
    bool save() const;
    // As save(): "" when written, else why not (a link on the file's way or at its temporary
    // name named; nothing is written through one).
    std::string zapisz() const;

    const std::string& katalog() const { return cKatalog; }
    std::filesystem::path sciezka() const;

    // The element names, in the order they are written.
    static const std::array<std::string_view, 7>& nazwyTekstow();

    std::string nazwaKlasy() const override { return "Szablony"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;
    void ustaw(std::string_view pole, const Wartosc& wartosc) override;

    // Szablony():new([folder]), its texts, load and save by name.
    static void zarejestrujKlase();

private:
    Tekst* tekst(std::string_view nazwa);
    const Tekst* tekst(std::string_view nazwa) const;

    std::string cKatalog;
};

} // namespace jx::podstawy
