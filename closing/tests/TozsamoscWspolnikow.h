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

// A father and his son of one name. The father's rows hold the name alone; the son's hold his
// PESEL, NIP and birth date, one of them mistyped in one year and right in the other. Last
// year's December of the son (1 485,31, with sickness) and of the father (1 370,30, without) tell
// whose money a row took. Every case has its own names and numbers, all in one table a year.
struct OjciecISyn {
    int literowka;      // 0 a PESEL serial digit, 1 a PESEL date digit, 2 the NIP's last digit, 3 the birth date by a day
    bool literowkaWtedy; // the typo in last year's son's row (corrected this year), else in this year's
    int ojciec;          // 0 the father's rows in both years, 1 only this year's, 2 only last year's
};

inline std::string zLiterowka(std::string numer, std::size_t miejsce)
{
    numer[miejsce] = numer[miejsce] == '9' ? '0' : static_cast<char>(numer[miejsce] + 1);
    return numer;
}

// For each of this year's rows the December it takes: the son's never (his rows disagree in the
// typo, so he is told with both rows named), the father's his own where he has a row last year,
// else none.
inline void ojciecISynSprawdzeni(const PrzedPrzygotowaniem& przedPrzygotowaniem)
{
    Okres o(2025, 1);
    Z::ustaw("RokKsiegowy", Wartosc(2025));
    EXPECT_NO_FATAL_FAILURE(tabelaSkladek(o.korzen.korzen()));
    ZusWspolnika nieubezpieczony;
    nieubezpieczony.nRok = 2025;
    const Wiersz synWtedy = wspolnikRokuPoprzedniego(2024, true, false, false);
    const Wiersz ojciecWtedy = wspolnikRokuPoprzedniego(2024, false, false, false);
    Wiersz wzorTeraz = synWtedy;
    for (auto& [pole, wartosc] : wzorTeraz)
        if (pole == "ZUS_WSP") wartosc = Wartosc(nieubezpieczony.toXML());
    struct Oczekiwany {
        std::string opis;
        bool syn;
        double grudzien;
        int wierszSyna2024 = 0;
    };
    std::vector<OjciecISyn> przypadki;
    for (int literowka = 0; literowka < 4; ++literowka)
        for (const bool wtedy : {true, false})
            for (int ojciec = 0; ojciec < 3; ++ojciec) przypadki.push_back({literowka, wtedy, ojciec});
    std::vector<Wiersz> rok2024, rok2025;
    std::vector<Oczekiwany> oczekiwane; // one for each of this year's rows
    const auto osoba = [](Wiersz w, const std::string& nazwisko, const std::string& pesel, const std::string& nip,
                          const Data& urodzenie) {
        for (auto& [pole, wartosc] : w) {
            if (pole == "IMIE") wartosc = Wartosc("Jan");
            if (pole == "NAZWISKO") wartosc = Wartosc(nazwisko);
            if (pole == "PESEL") wartosc = Wartosc(pesel);
            if (pole == "NIP") wartosc = Wartosc(nip);
        }
        if (!urodzenie.pusta()) w.emplace_back("DATAURODZE", urodzenie);
        return w;
    };
    for (std::size_t n = 0; n < przypadki.size(); ++n) {
        const OjciecISyn& c = przypadki[n];
        const int i = static_cast<int>(n) + 100;
        const std::string nazwisko = "Kowalski-" + std::to_string(i);
        const std::string pesel = peselPary(i, 1), nip = nipPary(i, 1);
        const Data urodzony = dataPary(i, 1);
        std::string zlyPesel = pesel, zlyNip = nip;
        Data zlaData = urodzony;
        if (c.literowka == 0) zlyPesel = zLiterowka(pesel, 7);
        if (c.literowka == 1) zlyPesel = zLiterowka(pesel, 5);
        if (c.literowka == 2) zlyNip = zLiterowka(nip, 9);
        if (c.literowka == 3) zlaData = urodzony + 1;
        const std::string opis = "typo " + std::to_string(c.literowka) + (c.literowkaWtedy ? " last year" : " this year") +
                                 ", father " + std::to_string(c.ojciec) + ", " + nazwisko;
        const bool ojciecTeraz = c.ojciec != 2, ojciecWtedyJest = c.ojciec != 1;
        if (ojciecWtedyJest) rok2024.push_back(osoba(ojciecWtedy, nazwisko, "", "", {}));
        const int wierszSyna = static_cast<int>(rok2024.size()) + 1;
        rok2024.push_back(c.literowkaWtedy ? osoba(synWtedy, nazwisko, zlyPesel, zlyNip, zlaData)
                                           : osoba(synWtedy, nazwisko, pesel, nip, urodzony));
        rok2025.push_back(c.literowkaWtedy ? osoba(wzorTeraz, nazwisko, pesel, nip, urodzony)
                                           : osoba(wzorTeraz, nazwisko, zlyPesel, zlyNip, zlaData));
        oczekiwane.push_back({opis + ": the son", true, 0.0, wierszSyna});
        if (ojciecTeraz) {
            rok2025.push_back(osoba(wzorTeraz, nazwisko, "", "", {}));
            oczekiwane.push_back({opis + ": the father", false, ojciecWtedyJest ? 1370.30 : 0.0});
        }
    }
    o.korzen.tabela("WSPOLNIK", 2024, rok2024);
    o.korzen.tabela("WSPOLNIK", 2025, rok2025);
    const std::shared_ptr<void> zachowany = przedPrzygotowaniem ? przedPrzygotowaniem() : nullptr;
    KontekstZbioru wspolnicy;
    ASSERT_TRUE(wspolnicy.otworz("WSPOLNIK", {}, 2025));
    ObszarRoboczy& obszar = biezacyObszar();
    std::size_t r = 0;
    for (obszar.naPoczatek(); !obszar.eof() && r < oczekiwane.size(); obszar.pomin(), ++r) {
        const Oczekiwany& e = oczekiwane[r];
        SCOPED_TRACE(e.opis);
        const std::uint32_t wiersz = obszar.numerRekordu();
        const SkladkiZaplacone s = skladkiZaplaconeWspolnika(2025);
        EXPECT_EQ(s.spoleczne[0], e.grudzien);
        EXPECT_EQ(s.grudzienNieodliczony.empty(), e.grudzien != 0.0) << s.grudzienNieodliczony;
        if (e.syn) {
            // The refusal names this year's row and last year's row of the son.
            EXPECT_NE(s.grudzienNieodliczony.find("wiersz " + std::to_string(wiersz) + " roku 2025"), std::string::npos)
                << s.grudzienNieodliczony;
            EXPECT_NE(s.grudzienNieodliczony.find("wiersz " + std::to_string(e.wierszSyna2024) + " roku 2024"),
                      std::string::npos)
                << s.grudzienNieodliczony;
        }
    }
    EXPECT_EQ(r, oczekiwane.size());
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
