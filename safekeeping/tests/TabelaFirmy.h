#pragma once
// A FIRMA table of one row, as the database layer writes it, for the backups of the tests.

#include "TabelaDbf.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

namespace jx::testy {

inline std::string tabelaFirmy(const std::string& nazwaSkr, const std::string& nip, const std::string& nazwaPelna = "")
{
    QTemporaryDir tmp;
    const std::filesystem::path plik = std::filesystem::path(tmp.path().toStdString()) / "FIRMA.DBF";
    TabelaDbf::utworz(
        plik, {{"NAZWASKR", 'C', 40, 0}, {"NAZWAPELNA", 'C', 200, 0}, {"NIP", 'C', 20, 0}, {"KRAJ", 'C', 40, 0}});
    {
        auto t = TabelaDbf::otworz(plik, TrybOtwarcia::Wylaczny);
        std::vector<char> rekord = t->pustyRekord();
        t->ustawWartosc(rekord.data(), t->pozycjaPola("NAZWASKR"), Wartosc(nazwaSkr));
        t->ustawWartosc(rekord.data(), t->pozycjaPola("NAZWAPELNA"), Wartosc(nazwaPelna));
        t->ustawWartosc(rekord.data(), t->pozycjaPola("NIP"), Wartosc(nip));
        const std::uint32_t numer = t->dopiszRekord(rekord.data(), &rekord);
        t->odblokujRekord(numer, &rekord);
    }
    TabelaDbf::zamknijNieuzywane();
    std::ifstream f(plik, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

} // namespace jx::testy
