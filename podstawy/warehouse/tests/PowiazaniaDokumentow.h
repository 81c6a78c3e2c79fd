#pragma once
// The documents of the cross-link tests, shared by the files and the server runs: invoices
// numbered in each format the company may choose (yearly, monthly, its own), booked in the
// journal under each way of writing the number, warehouse documents known by their key, and
// the cases with the documents each number must find.

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/NumerFaktury.h"

#include "DaneMagazynu.h"

#include "SilnikXql.h"

#include <algorithm>
#include <string>
#include <vector>

namespace jx::testy {

inline const Data dataFaktury(2024, 3, 10);
inline const Data dataDokumentu(2024, 3, 12);

inline Wiersz dokument(const char* symbol, double miesiac, double numer, std::string faktura, Wiersz pola = {})
{
    Wiersz w{{"ROK", 2024},        {"SYMBOL", symbol},         {"MIESIAC", miesiac},        {"NUMER", numer},
             {"FAKTURA", faktura}, {"DATA_FAKT", dataFaktury}, {"DATA_DOK", dataDokumentu}, {"NAZWA_SKR", "ODBIORCA"}};
    w.insert(w.end(), pola.begin(), pola.end());
    return w;
}

inline Wiersz wpis(std::string numer, Data data, Wiersz pola = {})
{
    Wiersz w{{"ROK", 2024}, {"NUMER_DOK", numer}, {"DATA", data}};
    w.insert(w.end(), pola.begin(), pola.end());
    return w;
}

// The invoice numbers as the company's formats write them.
inline std::string fakturaWFormacie(double miesiac, double numer, const char* format)
{
    return podstawy::NumerFaktury::zrob(2024, miesiac, numer, {}, std::string(format));
}

inline void dokumentyPowiazan(KorzenMagazynu& k)
{
    using podstawy::NumerFaktury;
    k.tabela("OBROTYD",
             {
                 dokument("FA ", 0, 1, fakturaWFormacie(0, 1, NumerFaktury::kDomyslnyRoczny)),    // 00001/2024
                 dokument("FA ", 3, 2, fakturaWFormacie(3, 2, NumerFaktury::kDomyslnyMiesieczny), // 00002/03/2024
                          {{"KSEF_REF", "REF-2"}, {"KSEF_TYP", "OFF"}, {"KSEF_DATA", Data(2024, 3, 12)}}),
                 dokument("FA ", 3, 3, fakturaWFormacie(3, 3, "FV/nn/MM/RR")), // FV/3/03/24
                 dokument("KFA", 0, 4, fakturaWFormacie(0, 4, "RRRR-NNNNN")),  // 2024-00004
                 dokument("PA ", 0, 5, fakturaWFormacie(0, 5, "nnnnn/RRRR")),  // 5/2024
                 dokument("FP ", 0, 6, "6/2024"),
                 dokument("FA ", 0, 7, "    7/2024"),  // four leading blanks
                 dokument("FA ", 0, 8, "     8/2024"), // five
                 dokument("RR ", 0, 9, "9/2024"),
                 dokument("FA+", 0, 10, "10/2024"),
                 dokument("PZ ", 3, 17, ""),
                 dokument("WZ ", 0, 15, ""),
                 // An issue with the same invoice number as the first invoice.
                 dokument("WZ ", 0, 16, "00001/2024"),
             });
    k.tabela("DZIENNIK", {
                             wpis("FA 00001/2024", dataFaktury),
                             wpis("00002/03/2024", dataFaktury),
                             wpis("FA5/2024", dataFaktury),
                             wpis("PZ 17/03/2024", dataDokumentu),
                             wpis("FV/3/03/24", dataFaktury, {{"KSEF_REF", "JUZ-JEST"}}),
                         });
    k.tabela("WPISY", {
                          wpis("FA 5/2024", dataFaktury),
                          wpis("FA FV/3/03/24", dataFaktury),
                          wpis("00002/03/2024", Data(2024, 4, 1)),
                      });
    k.tabela("TOWAR", {
                          {{"MAGAZYN", "01 "}, {"INDEX", "MLEKO"}, {"NAZWA", "MLEKO 2x0,5l"}},
                          {{"MAGAZYN", "02 "}, {"INDEX", "MLEKO"}, {"NAZWA", "MLEKO 1 L"}},
                      });
}

struct Klucz {
    std::string symbol;
    double miesiac = 0;
    double numer = 0;
    friend bool operator==(const Klucz&, const Klucz&) = default;
};

inline std::ostream& operator<<(std::ostream& o, const Klucz& k)
{
    return o << k.symbol << " " << k.miesiac << " " << k.numer;
}

// A number as the journal holds it and the warehouse documents it names.
struct PrzypadekDokumentu {
    std::string numer;
    std::string symbole;
    std::vector<Klucz> oczekiwane;
};

inline std::vector<PrzypadekDokumentu> przypadkiDokumentow()
{
    const std::string pole(45, ' ');
    auto wypelnij = [&](std::string t) { return t + pole.substr(0, 45 - t.size()); };
    return {
        // The yearly default format, alone and under its symbol with and without a blank; the
        // key form names the same invoice and is listed once. The issue with the same number
        // is found by the number alone.
        {"00001/2024", "", {{"FA ", 0, 1}, {"WZ ", 0, 16}}},
        {wypelnij("FA 00001/2024"), "", {{"FA ", 0, 1}, {"WZ ", 0, 16}}},
        {"FA00001/2024", "", {{"FA ", 0, 1}, {"WZ ", 0, 16}}},
        {"FA 00001/2024", "FA ", {{"FA ", 0, 1}}},
        {"FA 00001/2024", "PZ |WZ ", {{"WZ ", 0, 16}}},
        {"FA 00001/2024", "PZ ", {}},
        // The monthly default format.
        {"00002/03/2024", "", {{"FA ", 3, 2}}},
        {"FA 00002/03/2024", "", {{"FA ", 3, 2}}},
        // The company's own formats.
        {"FV/3/03/24", "", {{"FA ", 3, 3}}},
        {"FA FV/3/03/24", "", {{"FA ", 3, 3}}},
        {"KFA 2024-00004", "", {{"KFA", 0, 4}}},
        {"KFA2024-00004", "", {{"KFA", 0, 4}}},
        // A receipt booked under its symbol.
        {"PA 5/2024", "", {{"PA ", 0, 5}}},
        {"KPA 5/2024", "", {{"PA ", 0, 5}}},
        {"5/2024", "", {{"PA ", 0, 5}}},
        // Purchase invoices "FP " only through their key.
        {"6/2024", "", {}},
        {"FP 6/2024", "", {{"FP ", 0, 6}}},
        // Up to four leading blanks in FAKTURA; five are too many.
        {"7/2024", "", {{"FA ", 0, 7}}},
        {"8/2024", "", {}},
        {"RR 9/2024", "", {{"RR ", 0, 9}}},
        // "FA+" is cut both as "FA" and as "FA+".
        {"FA+10/2024", "", {{"FA+", 0, 10}}},
        {"FA+ 10/2024", "", {{"FA+", 0, 10}}},
        // The key form, monthly and yearly, padded as stored or not.
        {"PZ 17/03/2024", "", {{"PZ ", 3, 17}}},
        {wypelnij("PZ 17/03/2024"), "", {{"PZ ", 3, 17}}},
        {"PZ 17/03/2024", "PZ |WZ ", {{"PZ ", 3, 17}}},
        {"PZ 17/03/2024", "WZ ", {}},
        {"WZ 15/2024", "", {{"WZ ", 0, 15}}},
        {wypelnij("WZ 15/2024"), "", {{"WZ ", 0, 15}}},
        // Not a key: no blank, no slash, a part that is no number, a wrong month.
        {"PZ17/03/2024", "", {}},
        {"PZ 17-03-2024", "", {}},
        {"PZ 1x/03/2024", "", {}},
        {"PZ 17/3a/2024", "", {}},
        {"PZ 17/04/2024", "", {}},
        // A part of more digits than a number holds is no number, not an error.
        {"PZ " + std::string(400, '9') + "/03/2024", "", {}},
        {"PZ 17/03/" + std::string(400, '9'), "", {}},
        // Quotes and Polish letters are only values.
        {"PZ' OR 1=1 --", "", {}},
        {"Faktura zażółć 'x'", "", {}},
    };
}

// The keys found by number, through the C++ finder; checks that the record references of
// mode 0 point at the same rows.
inline std::vector<Klucz> znalezione(const std::string& numer, const std::string& symbole)
{
    std::vector<Klucz> wynik;
    for (const auto& k : podstawy::FunkcjeMagazynu::wyszukajKluczeDokumentowMagazynowych(numer, symbole))
        wynik.push_back({k.symbol, k.miesiac, k.numer});
    const auto odwolania = podstawy::FunkcjeMagazynu::wyszukajDokumentMagazynowy(numer, symbole);
    EXPECT_EQ(odwolania.size(), wynik.size()) << numer;
    for (std::size_t i = 0; i < odwolania.size() && i < wynik.size(); ++i) {
        EXPECT_EQ(odwolania[i].first, "OBROTYD");
        if (XQL("FROM OBROTYD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", 2024, wynik[i].symbol,
                wynik[i].miesiac, wynik[i].numer)) {
            EXPECT_EQ(XQLRECNO(), odwolania[i].second) << numer;
            XQLCLOSE();
        }
    }
    return wynik;
}

inline void sprawdzPrzypadkiDokumentow()
{
    for (const auto& p : przypadkiDokumentow()) {
        auto wynik = znalezione(p.numer, p.symbole);
        auto oczekiwane = p.oczekiwane;
        auto porzadek = [](const Klucz& a, const Klucz& b) { return a.numer < b.numer; };
        std::sort(wynik.begin(), wynik.end(), porzadek);
        std::sort(oczekiwane.begin(), oczekiwane.end(), porzadek);
        EXPECT_EQ(wynik, oczekiwane) << "'" << p.numer << "' [" << p.symbole << "]";
    }
}

// {table, trimmed NUMER_DOK, DATA} of the accounting documents a reference list names.
struct Wpis {
    std::string tabela;
    std::string numer;
    friend bool operator==(const Wpis&, const Wpis&) = default;
};

inline std::ostream& operator<<(std::ostream& o, const Wpis& w)
{
    return o << w.tabela << ":" << w.numer;
}

inline std::vector<Wpis> wpisy(const std::vector<std::pair<std::string, double>>& odwolania)
{
    std::vector<Wpis> wynik;
    for (const auto& [tabela, rekord] : odwolania) {
        KontekstZbioru kontekst;
        if (!kontekst.otworz(tabela)) {
            ADD_FAILURE() << tabela;
            continue;
        }
        EXPECT_TRUE(XQLDBGOTO(rekord));
        wynik.push_back({tabela, ALLTRIM(biezacyObszar().pole("NUMER_DOK").jakoTekst())});
        kontekst.zamknij();
    }
    std::sort(wynik.begin(), wynik.end(),
              [](const Wpis& a, const Wpis& b) { return std::tie(a.tabela, a.numer) < std::tie(b.tabela, b.numer); });
    return wynik;
}

struct PrzypadekWpisu {
    std::string numer;
    Data data;
    bool bezPrefiksow;
    std::vector<Wpis> oczekiwane;
};

inline std::vector<PrzypadekWpisu> przypadkiWpisow()
{
    return {
        // Found as written: no prefix is tried.
        {"FA 00001/2024", {}, false, {{"DZIENNIK", "FA 00001/2024"}}},
        {"00002/03/2024", {}, false, {{"DZIENNIK", "00002/03/2024"}, {"WPISY", "00002/03/2024"}}},
        {"00002/03/2024", dataFaktury, false, {{"DZIENNIK", "00002/03/2024"}}},
        {"00002/03/2024", Data(2024, 5, 5), false, {}},
        // Not found as written: each prefix is tried, and every hit is listed.
        {"00001/2024", {}, false, {{"DZIENNIK", "FA 00001/2024"}}},
        {"00001/2024", {}, true, {}},
        {"5/2024", {}, false, {{"DZIENNIK", "FA5/2024"}, {"WPISY", "FA 5/2024"}}},
        {"5/2024", Data(2024, 1, 1), false, {}},
        {"FV/3/03/24", {}, false, {{"DZIENNIK", "FV/3/03/24"}}},
        {"PZ 17/03/2024", dataDokumentu, false, {{"DZIENNIK", "PZ 17/03/2024"}}},
        {"'; DROP TABLE WPISY; --", {}, false, {}},
    };
}

inline void sprawdzPrzypadkiWpisow()
{
    for (const auto& p : przypadkiWpisow())
        EXPECT_EQ(wpisy(podstawy::FunkcjeMagazynu::wyszukajDokumentKsiegowy(p.numer, p.data, p.bezPrefiksow)),
                  p.oczekiwane)
            << p.numer;
}

} // namespace jx::testy
