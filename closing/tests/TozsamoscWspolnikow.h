#pragma once
// Pairs of owner rows of two years generated with each key (PESEL, NIP, name, birth date)
// empty, equal or different on either side, each written in a spelling of its own, many pairs to
// a table: the previous December's
// contributions are taken exactly when the rows are one person by every key filled on both,
// and a row that takes none says why. Each pair's values are its own, so pairs never meet.

#include "OkresFormularzy.h"

#include "SkladkiZaplacone.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

namespace testy_formularze_okresu {

// A key's value on this year's row and on last year's: 0 empty, 1 the pair's own value,
// 2 another value of the pair, 3 (NIP) the company's NIP or (name) the own name with one letter
// more. The PESEL's value v carries the birth date of value v; a stored birth date of value v is
// that date. Each side writes its keys in a spelling of its own (pisownia): blanks, dashes and
// a "PL" prefix in a NIP; double, no-break and leading blanks and letter case in names. A
// spelling is never another value.
struct KluczePary {
    int pesel[2], nip[2], nazwa[2], urodzenie[2], pisownia[2];
};

inline std::string opisPary(const KluczePary& k)
{
    std::ostringstream t;
    t << "PESEL " << k.pesel[0] << "/" << k.pesel[1] << ", NIP " << k.nip[0] << "/" << k.nip[1] << ", name "
      << k.nazwa[0] << "/" << k.nazwa[1] << ", birth " << k.urodzenie[0] << "/" << k.urodzenie[1] << ", spelling "
      << k.pisownia[0] << "/" << k.pisownia[1];
    return t.str();
}

// The model: one person when some key filled on both rows agrees and none filled on both
// differs; the company's NIP is no key; the birth date is the stored one, else the PESEL's, and
// denies alone but finds only with the name; a row whose stored date is not its PESEL's proves
// nobody.
inline bool taSamaOsobaWModelu(const KluczePary& k)
{
    for (int s = 0; s < 2; ++s)
        if (k.pesel[s] != 0 && k.urodzenie[s] != 0 && k.pesel[s] != k.urodzenie[s]) return false;
    const int data[2] = {k.urodzenie[0] != 0 ? k.urodzenie[0] : k.pesel[0],
                         k.urodzenie[1] != 0 ? k.urodzenie[1] : k.pesel[1]};
    bool zgodny = false, rozny = false;
    const auto porownaj = [&](bool pelneA, bool pelneB, bool rowne, bool znajduje) {
        if (!pelneA || !pelneB) return;
        if (!rowne) rozny = true;
        else if (znajduje) zgodny = true;
    };
    porownaj(k.pesel[0] != 0, k.pesel[1] != 0, k.pesel[0] == k.pesel[1], true);
    porownaj(k.nip[0] == 1 || k.nip[0] == 2, k.nip[1] == 1 || k.nip[1] == 2, k.nip[0] == k.nip[1], true);
    porownaj(k.nazwa[0] != 0, k.nazwa[1] != 0, k.nazwa[0] == k.nazwa[1], true);
    porownaj(k.nazwa[0] != 0 && data[0] != 0, k.nazwa[1] != 0 && data[1] != 0,
             k.nazwa[0] == k.nazwa[1] && data[0] == data[1], true);
    porownaj(data[0] != 0, data[1] != 0, data[0] == data[1], false);
    return zgodny && !rozny;
}

// The birth date of value v (1 or 2) of pair i.
inline Data dataPary(int i, int v)
{
    return v == 1 ? Data(1950 + i % 40, 1 + i % 12, 1 + i % 28) : Data(1951 + i % 40, 1 + (i + 5) % 12, 1 + (i + 3) % 28);
}

// A PESEL of that date with its check digit.
inline std::string peselPary(int i, int v)
{
    const Data d = dataPary(i, v);
    char t[32]; // (room the compiler can prove; the fields are ten digits)
    std::snprintf(t, sizeof t, "%02d%02d%02d%04d", d.rok() % 100, d.miesiac(), d.dzien(), (i * 10 + v) % 10000);
    static constexpr int wagi[10] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int suma = 0;
    for (int n = 0; n < 10; ++n)
        suma += (t[n] - '0') * wagi[n];
    return std::string(t, 10) + static_cast<char>('0' + (10 - suma % 10) % 10);
}

// A valid NIP of value v of pair i.
inline std::string nipPary(int i, int v)
{
    static constexpr int wagi[9] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    for (int t = 0;; ++t) {
        const std::string cyfry = std::to_string(526000000 + i * 100 + v * 10 + t);
        int suma = 0;
        for (int n = 0; n < 9; ++n)
            suma += (cyfry[static_cast<std::size_t>(n)] - '0') * wagi[n];
        if (suma % 11 != 10) return cyfry + static_cast<char>('0' + suma % 11);
    }
}

// The row of pair i on side s (0 this year, 1 last year).
inline Wiersz wierszPary(Wiersz w, const KluczePary& k, int i, int s)
{
    const std::string numer = std::to_string(i);
    const int p = k.pisownia[s];
    // (a PESEL column holds eleven characters: no spelling of it but its digits fits)
    const auto pesel = [&](int v) { return v == 0 ? std::string() : peselPary(i, v); };
    const auto nip = [&](int v) {
        if (v == 0) return std::string();
        const std::string n = v == 3 ? std::string("1234563218") : nipPary(i, v);
        const std::string kreski = n.substr(0, 3) + "-" + n.substr(3, 3) + "-" + n.substr(6, 2) + "-" + n.substr(8);
        return p % 4 == 1 ? kreski : p % 4 == 2 ? "PL" + n : p % 4 == 3 ? "PL " + kreski : n;
    };
    // The surname of two words with Polish letters, written in each spelling of one name.
    const auto nazwisko = [&](int v) {
        if (v == 0) return std::string();
        if (v == 2) return "Nowak-" + numer;
        const std::string sojka = v == 3 ? "Sójkka-" : "Sójka-";
        const std::string pisownie[] = {
            "Łęcki " + sojka + numer,
            "Łęcki  " + sojka + numer,
            "Łęcki\u00A0" + sojka + numer,
            "ŁĘCKI " + (v == 3 ? std::string("SÓJKKA-") : std::string("SÓJKA-")) + numer,
            "  Łęcki " + sojka + numer,
        };
        return pisownie[p % 5];
    };
    for (auto& [pole, wartosc] : w) {
        if (pole == "IMIE") wartosc = Wartosc(k.nazwa[s] == 0 ? "" : k.nazwa[s] == 2 ? "Anna" : p % 2 ? "jan" : "Jan");
        if (pole == "NAZWISKO") wartosc = Wartosc(nazwisko(k.nazwa[s]));
        if (pole == "PESEL") wartosc = Wartosc(pesel(k.pesel[s]));
        if (pole == "NIP") wartosc = Wartosc(nip(k.nip[s]));
    }
    if (k.urodzenie[s] != 0) w.emplace_back("DATAURODZE", dataPary(i, k.urodzenie[s]));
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
        std::uniform_int_distribution<int> trzy(0, 2), cztery(0, 3), pisownie(0, 11);
        KluczePary k{};
        for (int s = 0; s < 2; ++s) {
            k.pesel[s] = trzy(los);
            k.nip[s] = cztery(los);
            k.nazwa[s] = cztery(los);
            k.urodzenie[s] = trzy(los);
            k.pisownia[s] = pisownie(los);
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
// owner-years (520 by default); the seed is printed on a failure.
inline void parySprawdzone(const PrzedPrzygotowaniem& przedPrzygotowaniem)
{
    const char* z = std::getenv("JX_ZIARNO_TOZSAMOSCI");
    const char* ile = std::getenv("JX_PARY_TOZSAMOSCI");
    const unsigned ziarno = z ? static_cast<unsigned>(std::strtoul(z, nullptr, 10)) : std::random_device{}();
    const int pary = ile ? std::max(1, std::atoi(ile)) : 520;
    SCOPED_TRACE("JX_ZIARNO_TOZSAMOSCI=" + std::to_string(ziarno));
    std::mt19937 los(ziarno);
    int sprawdzone = 0;
    for (int zrobione = 0; zrobione < pary; zrobione += 40)
        sprawdzone += sprawdzPary(los, std::min(40, pary - zrobione), przedPrzygotowaniem);
    EXPECT_EQ(sprawdzone, pary);
}

} // namespace testy_formularze_okresu
