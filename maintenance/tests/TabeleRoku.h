#pragma once
// Rows written into and read from the year tables of a temporary data root, for the tests
// of the year roll-over and its carry-overs.

#include "Katalog.h"
#include "PlikiTestow.h"
#include "Tekst.h"
#include "Zbiory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace jx::testy {

using Wiersz = std::vector<std::pair<std::string, Wartosc>>;

// Appends the rows to the table file at the path (without extension); the file is made
// from the catalogue entry of the table when it is missing.
inline void dopiszWiersze(const std::filesystem::path& sciezka, const std::string& tabela,
                          const std::vector<Wiersz>& wiersze)
{
    XDLCREATE(sciezka.string(), tabela);
    KontekstZbioru k;
    if (!k.otworz(sciezka.string())) {
        ADD_FAILURE() << "nie otwarto " << sciezka;
        return;
    }
    for (const auto& w : wiersze) {
        ASSERT_TRUE(RECAPPEND());
        for (const auto& [pole, wartosc] : w)
            biezacyObszar().ustawPole(pole, wartosc);
        RECUNLOCK();
    }
}

// The values of the fields in every live record, in record order; empty when the table
// cannot be opened.
inline std::vector<std::vector<Wartosc>> odczytaj(const std::filesystem::path& sciezka,
                                                  const std::vector<std::string>& pola)
{
    std::vector<std::vector<Wartosc>> wynik;
    KontekstZbioru k;
    if (!k.otworz(sciezka.string(), Wartosc(0))) return wynik;
    ObszarRoboczy& o = biezacyObszar();
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        std::vector<Wartosc> w;
        for (const auto& p : pola)
            w.push_back(o.pole(p));
        wynik.push_back(std::move(w));
    }
    return wynik;
}

// Records in the file, deleted ones included.
inline std::uint32_t liczbaRekordow(const std::filesystem::path& sciezka)
{
    KontekstZbioru k;
    if (!k.otworz(sciezka.string())) return 0;
    return biezacyObszar().liczbaRekordow();
}

// Writes a text into a field of a record straight into the table file, past the table layer
// (right-aligned, as numbers are stored; "" leaves the field blank), as another program or a
// damaged disk leaves it; gives the field's stored bytes. The index files are not told.
inline std::string wpiszTekstPola(const std::filesystem::path& t, std::uint32_t rekord, const std::string& pole,
                                  const std::string& tekst)
{
    std::size_t dlugosc = 0, przesuniecie = 0, szerokosc = 0;
    {
        KontekstZbioru k;
        EXPECT_TRUE(k.otworz(t.string()));
        for (const auto& p : biezacyObszar().tabela().pola())
            if (p.nazwa == pole) przesuniecie = p.przesuniecie, szerokosc = static_cast<std::size_t>(p.dlugosc);
        dlugosc = biezacyObszar().tabela().dlugoscRekordu();
    }
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_LE(tekst.size(), szerokosc) << pole;
    const std::filesystem::path plik = t.string() + ".DBF";
    const std::string b = czytajPlik(plik);
    const std::size_t naglowekPliku =
        static_cast<unsigned char>(b[8]) | (static_cast<std::size_t>(static_cast<unsigned char>(b[9])) << 8);
    const std::string bajty = std::string(szerokosc - std::min(szerokosc, tekst.size()), ' ') + tekst;
    std::fstream f(plik, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(naglowekPliku + dlugosc * (rekord - 1) + przesuniecie));
    f.write(bajty.data(), static_cast<std::streamsize>(bajty.size()));
    return bajty;
}

// Every record's bytes (deleted ones included) as far as the header's count goes, read
// straight from the table file.
inline std::vector<std::string> rekordy(const std::filesystem::path& t)
{
    PULAZBIOROW().zamknijWszystkie();
    const std::string b = czytajPlik(t.string() + ".DBF");
    const auto u16 = [&](std::size_t i) {
        return static_cast<std::size_t>(static_cast<unsigned char>(b[i]) | (static_cast<unsigned char>(b[i + 1]) << 8));
    };
    const std::size_t liczba = u16(4) | (u16(6) << 16), naglowekPliku = u16(8), dlugosc = u16(10);
    std::vector<std::string> w;
    for (std::size_t i = 0; i < liczba && naglowekPliku + (i + 1) * dlugosc <= b.size(); ++i)
        w.push_back(b.substr(naglowekPliku + i * dlugosc, dlugosc));
    return w;
}

} // namespace jx::testy
