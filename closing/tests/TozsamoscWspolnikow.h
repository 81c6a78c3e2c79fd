#pragma once
// Pairs of owner rows of two years generated with each key (PESEL, NIP, name, birth date)
// empty, equal or different on either side, many pairs to a table: the previous December's
// contributions are taken exactly when the rows are one person by every key filled on both,
// and a row that takes none says why. Each pair's values are its own, so pairs never meet.

#include "OkresFormularzy.h"

#include "SkladkiZaplacone.h"

#include <cstdlib>
#include <random>
#include <sstream>

namespace testy_formularze_okresu {

// A key's value on this year's row and on last year's: 0 empty, 1 the pair's own value,
// 2 another value of the pair, 3 (NIP only) the company's NIP.
struct KluczePary {
    int pesel[2], nip[2], nazwa[2], urodzenie[2];
};

inline std::string opisPary(const KluczePary& k)
{
    std::ostringstream t;
    t << "PESEL " << k.pesel[0] << "/" << k.pesel[1] << ", NIP " << k.nip[0] << "/" << k.nip[1] << ", name "
      << k.nazwa[0] << "/" << k.nazwa[1] << ", birth " << k.urodzenie[0] << "/" << k.urodzenie[1];
    return t.str();
}

// The model: one person when some key filled on both rows agrees and none filled on both
// differs; the company's NIP is no key, the birth date counts with the name alone.
inline bool taSamaOsobaWModelu(const KluczePary& k)
{
    bool zgodny = false, rozny = false;
    const auto porownaj = [&](bool pelneA, bool pelneB, bool rowne) {
        if (!pelneA || !pelneB) return;
        (rowne ? zgodny : rozny) = true;
    };
    porownaj(k.pesel[0] != 0, k.pesel[1] != 0, k.pesel[0] == k.pesel[1]);
    porownaj(k.nip[0] == 1 || k.nip[0] == 2, k.nip[1] == 1 || k.nip[1] == 2, k.nip[0] == k.nip[1]);
    porownaj(k.nazwa[0] != 0, k.nazwa[1] != 0, k.nazwa[0] == k.nazwa[1]);
    porownaj(k.nazwa[0] != 0 && k.urodzenie[0] != 0, k.nazwa[1] != 0 && k.urodzenie[1] != 0,
             k.nazwa[0] == k.nazwa[1] && k.urodzenie[0] == k.urodzenie[1]);
    return zgodny && !rozny;
}

// The row of pair i on side s (0 this year, 1 last year).
inline Wiersz wierszPary(Wiersz w, const KluczePary& k, int i, int s)
{
    const std::string numer = std::to_string(i);
    const auto pesel = [&](int v) {
        return v == 0 ? std::string() : std::to_string(70000000000LL + i * 10 + v);
    };
    const auto nip = [&](int v) {
        return v == 0 ? std::string() : v == 3 ? std::string("1234563218") : std::to_string(5000000000LL + i * 10 + v);
    };
    const auto nazwisko = [&](int v) {
        return v == 0 ? std::string() : (v == 1 ? "Kowalski" : "Nowak") + std::string("-") + numer;
    };
    for (auto& [pole, wartosc] : w) {
        if (pole == "IMIE") wartosc = Wartosc(k.nazwa[s] == 0 ? "" : k.nazwa[s] == 1 ? "Jan" : "Anna");
        if (pole == "NAZWISKO") wartosc = Wartosc(nazwisko(k.nazwa[s]));
        if (pole == "PESEL") wartosc = Wartosc(pesel(k.pesel[s]));
        if (pole == "NIP") wartosc = Wartosc(nip(k.nip[s]));
    }
    if (k.urodzenie[s] != 0) w.emplace_back("DATAURODZE", Data(1950 + i % 40, k.urodzenie[s], 1 + i % 28));
    return w;
}

// One table of n pairs on each side, the hook run once they are written (the server's move);
// for each of this year's rows the calculator's January: December's 1 485,31 taken or not,
// and why not. The count of pairs checked.
inline int sprawdzPary(std::mt19937& los, int n, const PrzedPrzygotowaniem& przedPrzygotowaniem)
{
    Okres o(2025, 1);
    Z::ustaw("RokKsiegowy", Wartosc(2025));
    EXPECT_NO_FATAL_FAILURE(tabelaSkladek(o.korzen.korzen()));
    std::vector<KluczePary> pary;
    std::vector<Wiersz> wtedy, teraz;
    ZusWspolnika nieubezpieczony;
    nieubezpieczony.nRok = 2025;
    Wiersz wzor = wspolnikRokuPoprzedniego(2024, true, false, false);
    Wiersz wzorTeraz = wzor;
    for (auto& [pole, wartosc] : wzorTeraz)
        if (pole == "ZUS_WSP") wartosc = Wartosc(nieubezpieczony.toXML());
    for (int i = 0; i < n; ++i) {
        std::uniform_int_distribution<int> trzy(0, 2), cztery(0, 3);
        KluczePary k{};
        for (int s = 0; s < 2; ++s) {
            k.pesel[s] = trzy(los);
            k.nip[s] = cztery(los);
            k.nazwa[s] = trzy(los);
            k.urodzenie[s] = trzy(los);
        }
        pary.push_back(k);
        teraz.push_back(wierszPary(wzorTeraz, k, i, 0));
        wtedy.push_back(wierszPary(wzor, k, i, 1));
    }
    o.korzen.tabela("WSPOLNIK", 2024, wtedy);
    o.korzen.tabela("WSPOLNIK", 2025, teraz);
    const std::shared_ptr<void> zachowany = przedPrzygotowaniem ? przedPrzygotowaniem() : nullptr;
    int sprawdzone = 0;
    KontekstZbioru wspolnicy;
    EXPECT_TRUE(wspolnicy.otworz("WSPOLNIK", {}, 2025));
    ObszarRoboczy& obszar = biezacyObszar();
    int i = 0;
    for (obszar.naPoczatek(); !obszar.eof() && i < n; obszar.pomin(), ++i) {
        const KluczePary& k = pary[static_cast<std::size_t>(i)];
        SCOPED_TRACE("pair " + std::to_string(i) + ": " + opisPary(k));
        const SkladkiZaplacone s = skladkiZaplaconeWspolnika(2025);
        const bool ta = taSamaOsobaWModelu(k);
        EXPECT_EQ(s.spoleczne[0], ta ? 1485.31 : 0.0);
        EXPECT_EQ(s.grudzienNieodliczony.empty(), ta) << s.grudzienNieodliczony;
        if (!ta) {
            EXPECT_NE(s.grudzienNieodliczony.find("Składki za grudzień 2024 nie zostały odliczone"), std::string::npos)
                << s.grudzienNieodliczony;
        }
        ++sprawdzone;
    }
    EXPECT_EQ(i, n);
    return sprawdzone;
}

// The generator's run: JX_ZIARNO_TOZSAMOSCI gives the seed, JX_PARY_TOZSAMOSCI the number of
// owner-years (320 by default); the seed is printed on a failure.
inline void parySprawdzone(const PrzedPrzygotowaniem& przedPrzygotowaniem)
{
    const char* z = std::getenv("JX_ZIARNO_TOZSAMOSCI");
    const char* ile = std::getenv("JX_PARY_TOZSAMOSCI");
    const unsigned ziarno = z ? static_cast<unsigned>(std::strtoul(z, nullptr, 10)) : std::random_device{}();
    const int pary = ile ? std::max(1, std::atoi(ile)) : 320;
    SCOPED_TRACE("JX_ZIARNO_TOZSAMOSCI=" + std::to_string(ziarno));
    std::mt19937 los(ziarno);
    int sprawdzone = 0;
    for (int zrobione = 0; zrobione < pary; zrobione += 40)
        sprawdzone += sprawdzPary(los, std::min(40, pary - zrobione), przedPrzygotowaniem);
    EXPECT_EQ(sprawdzone, pary);
}

} // namespace testy_formularze_okresu
