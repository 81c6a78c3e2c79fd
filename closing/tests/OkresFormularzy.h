#pragma once
// What the tests of the period's forms and lump-sum tax share: the closing window of a month
// over a data root of the test's own, the contribution rates, a lump-sum owner's period, the
// owner's rows of this and of the previous year, and the closing of January 2025 with last
// year's rows given (the tables on the files or, through the hook, on the server).

#include "PrzygotowanieDokumentow.h"

#include "DaneDokumentow.h"
#include "Firma.h"
#include "Katalog.h"
#include "PomocTabel.h"
#include "Opcje.h"
#include "PomocWydrukowOkresu.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "RodzajeOkresu.h"
#include "SkryptowanyRozmowca.h"
#include "SrodowiskoQt.h"
#include "TabelaDbf.h"
#include "ZakonczOkres.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZusWspolnika.h"

#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace testy_formularze_okresu {

using namespace jx;
using Z = ZmiennePubliczne;
using P = PrzegladarkaZakonczeniaOkresu;
using testy::przywrocTmp;
using testy::tekstPdf;
using testy::Wiersz;

inline std::string s(const Wartosc& w, const char* nazwa)
{
    return P::element(w, nazwa).jakoTekst();
}

// A sale of the tax book (column 7) dated the day given, booked in its month.
inline Wiersz sprzedazWKsiedze(int rok, int miesiac, int dzien, const std::string& numer, double kwota)
{
    return {{"ROK", rok},         {"NUMER_DOK", numer}, {"DATA", Data(rok, miesiac, dzien)},
            {"MIES_KS", miesiac}, {"KSIEGA", 7},       {"K_7", kwota}};
}

class Okres {
public:
    explicit Okres(int rok, int miesiac) : korzen(rok)
    {
        // The period's folder under a temporary folder of this test alone.
        poprzedniTmp =
            qEnvironmentVariableIsSet("TMPDIR") ? std::optional<QByteArray>(qgetenv("TMPDIR")) : std::nullopt;
        qputenv("TMPDIR", tmp.path().toUtf8());
        Z::ustaw("MiesiacKsiegowy", Wartosc(miesiac));
        firma = std::make_shared<Firma>();
        firma->ustawPole("NIP", Wartosc("1234563218"));
        firma->ustawPole("WVAT", Wartosc(true));
        Z::ustaw("oFirma", Wartosc(ObiektPtr(firma)));
        ustawienia = std::make_shared<UstawieniaFirmy>();
        for (const char* n : {"ZOKNPKPR", "ZOKNPKPRS", "ZOKNEVS", "ZOKNEVZ"})
            ustawienia->zapisz(n, Wartosc(true));
        Z::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(ustawienia)));
        Z::ustaw("Opcje", Wartosc(ObiektPtr(std::make_shared<Opcje>())));
        ZakonczOkres::ustawPrzygotowanie(zamkniecie::przygotujDokumentyOkresu);
    }
    ~Okres()
    {
        if (okno) okno->destroy();
        ZakonczOkres::ustawPrzygotowanie({});
        zamkniecie::ustawRodzaj("JPK", {});
        testy::przetworzZdarzenia();
        przywrocTmp(poprzedniTmp);
    }
    std::vector<Wartosc> przygotuj()
    {
        testy::SkryptowanyRozmowca r;
        okno = ZakonczOkres::nowe();
        if (!okno) return {};
        okno->przygotujDokumenty();
        std::vector<Wartosc> w(okno->oPrzegladarka->aArray->begin(), okno->oPrzegladarka->aArray->end() - 1);
        return w;
    }

    QTemporaryDir tmp;
    std::optional<QByteArray> poprzedniTmp;
    testy::KorzenDokumentow korzen;
    std::shared_ptr<Firma> firma;
    std::shared_ptr<UstawieniaFirmy> ustawienia;
    QPointer<ZakonczOkres> okno;
};

// The WSPLAC rows the program installs, in the data root's shared tables.
inline void tabelaSkladek(const std::filesystem::path& korzen)
{
    std::filesystem::create_directories(korzen / "Tabele");
    ASSERT_TRUE(XDLCREATE((korzen / "Tabele" / "WSPLAC").string(), "WSPLAC"));
    ASSERT_NO_FATAL_FAILURE(testy::dopiszWierszeKatalogu("WSPLAC", "WSPLAC"));
}

// A lump-sum company's period of 2025 at 8.5 %: the revenue of each month given, the
// contribution rates in WSPLAC.
inline void okresRyczaltu(Okres& o, const std::vector<std::pair<int, double>>& przychody, bool ksiazka = false)
{
    ASSERT_NO_FATAL_FAILURE(tabelaSkladek(o.korzen.korzen()));
    o.firma->ustawPole(ksiazka ? "RYCZALT_N" : "RYCZALT", Wartosc(true));
    for (const char* n : {"ZOKNEP", "ZOKNPIT5", "ZOKNPIT5L"})
        o.ustawienia->zapisz(n, Wartosc(true));
    const auto rok = o.korzen.korzen() / "Tabele" / "ROK.DBF";
    TabelaDbf::utworz(rok, {{"ROK_KS", 'N', 4, 0}, {"STAWKAR1", 'N', 5, 1}});
    testy::KorzenDokumentow::dopisz(rok, {{{"ROK_KS", 2025}, {"STAWKAR1", 8.5}}});
    std::vector<Wiersz> dokumenty;
    for (const auto& [m, kwota] : przychody)
        dokumenty.push_back({{"ROK", 2025},
                             {"NUMER_DOK", "R " + std::to_string(m)},
                             {"DATA", Data(2025, m, 1)},
                             {"MIES_KS", m},
                             {"KSIEGA", 1},
                             {"K_7", kwota}});
    o.korzen.tabela("DZIENNIK", 2025, dokumenty);
}

// A partner of 2025 insured (standard contributions, health at the lump-sum rate) from month
// zusOd, with the same share in every month.
inline Wiersz wspolnikRyczaltu(const char* imie, const char* nazwisko, const char* pesel, int zusOd, double udzial,
                               bool wTymSamymMiesiacu = false)
{
    ZusWspolnika zus;
    zus.nRok = 2025;
    for (std::size_t i = static_cast<std::size_t>(zusOd - 1); i < 12; ++i) {
        auto& m = zus.miesiace[i];
        m.wariant = "S";
        m.podstawa = 5203.80;
        m.chorobowe = true;
        m.zdrowotne = true;
        m.zdrowotneLicz = ZusWspolnika::RYCZALT;
        m.podstawaZdrowotna = 5129.51;
    }
    Wiersz w = {{"IMIE", imie},         {"NAZWISKO", nazwisko},   {"NIP", "5260001246"},         {"PESEL", pesel},
                {"KOD_T_UB", "051000"}, {"ZUS_WSP", zus.toXML()}, {"SKLADKI", wTymSamymMiesiacu}};
    for (int m = 1; m <= 12; ++m)
        w.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), udzial);
    return w;
}

// The owner's row of the previous year with December's contributions as its calculator stored
// them, paid in that month or (the default) in the next one.
inline Wiersz wspolnikRokuPoprzedniego(int rok, bool chorobowe, bool wTymSamymMiesiacu, bool zdrowotna)
{
    ZusWspolnika zus;
    zus.nRok = rok;
    for (auto& m : zus.miesiace) {
        m.wariant = "S";
        m.podstawa = 4694.40;
    }
    // The full base of 2024: 916,35 + 375,55 (+ 115,01 sickness) + 78,40.
    auto& grudzien = zus.miesiace[11];
    grudzien.chorobowe = chorobowe;
    grudzien.emerytalna = 916.35;
    grudzien.rentowa = 375.55;
    grudzien.chorobowa = chorobowe ? 115.01 : 0;
    grudzien.wypadkowa = 78.40;
    if (zdrowotna) {
        grudzien.zdrowotne = true;
        grudzien.zdrowotneLicz = ZusWspolnika::RYCZALT;
        grudzien.zdrowotna = 419.46;
    }
    Wiersz w = {{"IMIE", "Jan"},          {"NAZWISKO", "Kowalski"},
                {"NIP", "5260001246"},    {"PESEL", "80010112345"},
                {"KOD_T_UB", "051000"},   {"PIT5L", 1},
                {"POD_OKRES", 0},         {"ULGA", false},
                {"ZUS_WSP", zus.toXML()}, {"SKLADKI", wTymSamymMiesiacu}};
    for (int m = 1; m <= 12; ++m)
        w.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), 100);
    return w;
}

// A person on a row of WSPOLNIK: the keys that tell the rows of two years apart.
struct Tozsamosc {
    const char* imie = "Jan";
    const char* nazwisko = "Kowalski";
    const char* pesel = "80010112345";
    const char* nip = "5260001246";
    Data urodzenie{};
};

inline Wiersz zTozsamoscia(Wiersz w, const Tozsamosc& t)
{
    for (auto& [pole, wartosc] : w) {
        if (pole == "IMIE") wartosc = Wartosc(t.imie);
        if (pole == "NAZWISKO") wartosc = Wartosc(t.nazwisko);
        if (pole == "PESEL") wartosc = Wartosc(t.pesel);
        if (pole == "NIP") wartosc = Wartosc(t.nip);
    }
    if (!t.urodzenie.pusta()) w.emplace_back("DATAURODZE", t.urodzenie);
    return w;
}

// The row of the closing of January 2025, the text of its PDF and the summary the mail takes.
struct Styczen {
    Wartosc wiersz;
    std::string pdf, podsumowanie;
};

// A lump-sum owner (ryczalt) or the advance of a tax-book owner, last year's rows given; this
// year's rows are the owner's and the others after it, whose rows are passed over. The hook
// runs once the tables are written, and what it gives is kept until the closing is read.
using PrzedPrzygotowaniem = std::function<std::shared_ptr<void>()>;
inline Styczen styczen2025(bool ryczalt, const std::vector<Tozsamosc>& rok2024, const std::vector<Tozsamosc>& rok2025,
                           const std::function<Wiersz(const Tozsamosc&)>& wierszRoku2024 = {},
                           const PrzedPrzygotowaniem& przedPrzygotowaniem = {})
{
    Styczen wynik;
    Okres o(2025, 1);
    std::vector<Wiersz> wtedy;
    for (const Tozsamosc& t : rok2024)
        wtedy.push_back(wierszRoku2024 ? wierszRoku2024(t)
                                       : zTozsamoscia(wspolnikRokuPoprzedniego(2024, true, false, ryczalt), t));
    Wiersz teraz;
    if (ryczalt) {
        EXPECT_NO_FATAL_FAILURE(okresRyczaltu(o, {{1, 20000}}));
        teraz = wspolnikRyczaltu("Jan", "Kowalski", "80010112345", 1, 100, false);
    } else {
        EXPECT_NO_FATAL_FAILURE(tabelaSkladek(o.korzen.korzen()));
        o.korzen.tabela("DZIENNIK", 2025,
                        {sprzedazWKsiedze(2025, 1, 10, "FV 1", 40001.0)});
        ZusWspolnika zus;
        zus.nRok = 2025;
        for (auto& m : zus.miesiace) {
            m.wariant = "S";
            m.podstawa = 5203.80;
            m.chorobowe = true;
        }
        teraz = wspolnikRokuPoprzedniego(2024, true, false, false);
        for (auto& [pole, wartosc] : teraz)
            if (pole == "ZUS_WSP") wartosc = Wartosc(zus.toXML());
    }
    o.korzen.tabela("WSPOLNIK", 2024, wtedy);
    std::vector<Wiersz> wiersze2025;
    for (const Tozsamosc& t : rok2025)
        wiersze2025.push_back(zTozsamoscia(teraz, t));
    o.korzen.tabela("WSPOLNIK", 2025, wiersze2025);
    const std::shared_ptr<void> zachowany = przedPrzygotowaniem ? przedPrzygotowaniem() : nullptr;
    const std::string podatnik = "Podatnik: " + std::string(rok2025.front().imie) + " " + rok2025.front().nazwisko;
    for (const Wartosc& r : o.przygotuj())
        if (s(r, "KOD") == (ryczalt ? "PPE" : "PIT") && s(r, "OPIS").find(podatnik) != std::string::npos)
            wynik.wiersz = r;
    EXPECT_FALSE(wynik.wiersz.jestNil());
    if (wynik.wiersz.jestNil()) return wynik;
    wynik.pdf = testy::jednymWierszem(tekstPdf(s(wynik.wiersz, "PLIK")));
    wynik.podsumowanie = o.okno->oPrzegladarka->opis();
    return wynik;
}

// The lump-sum rows (KOD "PPE") of March 2025 of two partners of half each (the first insured
// from March, the second from February) with the PESELs given, the documents' and partners'
// tables moved by the hook once written.
inline std::vector<Wartosc> ryczaltDwochWspolnikow(const char* peselPierwszego, const char* peselDrugiego,
                                                   const PrzedPrzygotowaniem& przedPrzygotowaniem = {})
{
    Okres o(2025, 3);
    EXPECT_NO_FATAL_FAILURE(okresRyczaltu(o, {{3, 30000}}));
    o.korzen.tabela("WSPOLNIK", 2025,
                    {wspolnikRyczaltu("Anna", "Nowak", peselPierwszego, 3, 50),
                     wspolnikRyczaltu("Jan", "Kowalski", peselDrugiego, 2, 50)});
    const std::shared_ptr<void> zachowany = przedPrzygotowaniem ? przedPrzygotowaniem() : nullptr;
    std::vector<Wartosc> ryczalt;
    for (const Wartosc& r : o.przygotuj())
        if (s(r, "KOD") == "PPE") ryczalt.push_back(r);
    return ryczalt;
}

// The lump-sum row (KOD "PPE") of March 2025 of an owner insured from January who pays in the
// same month, 25 000 zl of revenue a month: the year's revenue passes 60 000 zl in March, so
// March's health contribution is 9 % of 100 % of 8 549,18 zl (769,43 zl), half of it taken off
// the revenue: 25 000 - 1 646,47 - 384,72 = 22 968,81 -> 22 969 x 8,5 % = 1 952 zl (1 965 at
// the lowest base). The tables moved by the hook once written; another month and revenue may
// be given.
inline Wartosc ryczaltPoProguPrzychodu(const PrzedPrzygotowaniem& przedPrzygotowaniem = {}, int miesiac = 3,
                                       const std::vector<std::pair<int, double>>& przychody = {
                                           {1, 25000}, {2, 25000}, {3, 25000}})
{
    Okres o(2025, miesiac);
    EXPECT_NO_FATAL_FAILURE(okresRyczaltu(o, przychody));
    o.korzen.tabela("WSPOLNIK", 2025, {wspolnikRyczaltu("Jan", "Kowalski", "80010112345", 1, 100, true)});
    const std::shared_ptr<void> zachowany = przedPrzygotowaniem ? przedPrzygotowaniem() : nullptr;
    for (const Wartosc& r : o.przygotuj())
        if (s(r, "KOD") == "PPE") return r;
    return {};
}

// A tax-book month, March 2025, with the book, its sums and both VAT registers asked for: row 1
// FV 1/03 (column 7, a sale), row 2 FZ 2/03 (column 13, a purchase), row 3 FV 4/02 (February's
// sale, in the sums from January only). zepsuj damages one stored number once the tables stand
// where przedPrzygotowaniem put them; the rows of the preparation.
inline std::vector<Wartosc> ksiegiMarca(const std::function<void(Okres&)>& zepsuj,
                                        const PrzedPrzygotowaniem& przedPrzygotowaniem = {})
{
    Okres o(2025, 3);
    for (const char* n : {"ZOKNPKPR", "ZOKNPKPRS", "ZOKNEVS", "ZOKNEVZ"})
        o.ustawienia->zapisz(n, Wartosc(false));
    for (const char* n : {"ZOKNPIT5", "ZOKNPIT5L"})
        o.ustawienia->zapisz(n, Wartosc(true));
    auto dokument = [](const char* numer, int miesiac, int ksiega, const char* kolumna, double netto, int rejestr) {
        return Wiersz{{"ROK", 2025},     {"NUMER_DOK", numer},     {"DATA", Data(2025, miesiac, 5)},
                      {"MIES_KS", miesiac}, {"DZIEN", 5},          {"KSIEGA", ksiega},
                      {kolumna, netto},  {"REJESTR", rejestr},     {"NETTO22", netto},
                      {"VAT22", netto * 0.23}, {"BRUTTO", netto * 1.23}, {"NAZWA_PEL", "Kontrahent"}};
    };
    o.korzen.tabela("DZIENNIK", 2025,
                    {dokument("FV 1/03", 3, 7, "K_7", 1000, 1), dokument("FZ 2/03", 3, 13, "K_13", 200, 2),
                     dokument("FV 4/02", 2, 7, "K_7", 500, 1)});
    const std::shared_ptr<void> zachowany = przedPrzygotowaniem ? przedPrzygotowaniem() : nullptr;
    zepsuj(o);
    return o.przygotuj();
}

// The kinds of ksiegiMarca that must end with a warning naming the damaged field (miejsce: its
// table, field and, where known, row) and no print; the others come out as before.
inline void sprawdzKsiegiMarca(const std::vector<Wartosc>& wiersze, const std::set<std::string>& nieudane,
                               const std::string& miejsce)
{
    std::set<std::string> bledy;
    std::size_t wydruki = 0;
    for (const Wartosc& w : wiersze) {
        const std::string nazwa = s(w, "NAZWA");
        const std::string poczatek = "Nie przygotowano dokumentów ";
        if (nazwa.rfind(poczatek, 0) == 0) {
            const std::string rodzaj = nazwa.substr(poczatek.size(), nazwa.find(':') - poczatek.size());
            bledy.insert(rodzaj);
            EXPECT_NE(nazwa.find(miejsce), std::string::npos) << nazwa;
            EXPECT_EQ(s(w, "PLIK"), "") << nazwa;
        } else if (!s(w, "PLIK").empty()) {
            ++wydruki;
        }
    }
    EXPECT_EQ(bledy, nieudane);
    EXPECT_EQ(wydruki, 4 - nieudane.size()) << "the book, its sums and the two VAT registers";
}

// The lump sum of March 2025 (okresRyczaltu: 8.5 % in ROK's STAWKAR1 row 1, 10 000 zl in each
// of the months, documents R 1 to R 3 in rows 1 to 3) with one stored number damaged by zepsuj
// once the tables stand where przedPrzygotowaniem put them: no row of the lump sum carries an
// amount, and one says why, naming miejsce (table, field and, where known, row).
inline void ryczaltZUszkodzonym(const std::function<void(Okres&)>& zepsuj, const std::string& miejsce,
                                const PrzedPrzygotowaniem& przedPrzygotowaniem = {})
{
    Okres o(2025, 3);
    ASSERT_NO_FATAL_FAILURE(okresRyczaltu(o, {{1, 10000}, {2, 10000}, {3, 10000}}));
    o.korzen.tabela("WSPOLNIK", 2025, {wspolnikRyczaltu("Jan", "Kowalski", "80010112345", 13, 100)});
    const std::shared_ptr<void> zachowany = przedPrzygotowaniem ? przedPrzygotowaniem() : nullptr;
    zepsuj(o);
    bool nazwany = false;
    for (const Wartosc& r : o.przygotuj()) {
        const std::string opis = s(r, "NAZWA") + " " + s(r, "OPIS");
        if (s(r, "KOD") == "PPE") {
            EXPECT_TRUE(P::element(r, "KWOTA").jestNil()) << opis;
            EXPECT_EQ(opis.find("Do zapłaty"), std::string::npos) << opis;
            if (!s(r, "PLIK").empty()) {
                const std::string pdf = testy::jednymWierszem(tekstPdf(s(r, "PLIK")));
                EXPECT_NE(pdf.find(miejsce), std::string::npos) << pdf;
                EXPECT_EQ(pdf.find("Podatek ryczałtowy:"), std::string::npos) << pdf;
            }
        }
        if (opis.find(miejsce) != std::string::npos) nazwany = true;
    }
    EXPECT_TRUE(nazwany) << miejsce;
}

// February 2026's advances (PIT-5 and PIT-5L) of a tax-book owner, 50 000 zl of revenue, with
// one stored number of tabela damaged by zepsuj once the tables stand where przedPrzygotowaniem
// put them: no advance that reads it carries an amount, and its row names miejsce (table, field
// and, where known, row). The scale is PIT-5's alone: the flat tax's advance stays 9 500 zl.
inline void zaliczkaZUszkodzonym(const std::string& tabela, const std::function<void(Okres&)>& zepsuj,
                                 const std::string& miejsce, const PrzedPrzygotowaniem& przedPrzygotowaniem = {})
{
    Okres o(2026, 2);
    Z::ustaw("CzyOdliczacKwoteWolna", Wartosc(true));
    o.korzen.tabela("DZIENNIK", 2026,
                    {sprzedazWKsiedze(2026, 2, 1, "FV 1/02", 50000.0)});
    Wiersz w = {{"IMIE", "Jan"},          {"NAZWISKO", "Kowalski"}, {"NIP", "5260001246"},
                {"PESEL", "80010112345"}, {"KOD_T_UB", "051000"},   {"PIT5L", 0},
                {"POD_OKRES", 0},         {"PKPIR", true},          {"PKPIR_Z", true}};
    for (int m = 1; m <= 12; ++m)
        w.emplace_back(std::string("UDZIAL") + (m < 10 ? "0" : "") + std::to_string(m), 100);
    o.korzen.tabela("WSPOLNIK", 2026, {w});
    const std::filesystem::path rok = o.korzen.korzen() / "Tabele" / "ROK.DBF";
    std::filesystem::create_directories(rok.parent_path());
    TabelaDbf::utworz(rok, Katalog::tabela("ROK")->pola);
    testy::KorzenDokumentow::dopisz(rok, {{{"ROK_KS", 2026},
                                    {"STAWKA1", 12},
                                    {"STAWKA2", 32},
                                    {"PROG_POD1", 120000},
                                    {"ILOSC_PR", -1},
                                    {"KW_ZM_POD", 3600}}});
    const std::shared_ptr<void> zachowany = przedPrzygotowaniem ? przedPrzygotowaniem() : nullptr;
    zepsuj(o);
    const auto wiersze = o.przygotuj();
    ASSERT_EQ(wiersze.size(), 2u) << "PIT-5 and PIT-5L";
    const bool skala = tabela == "ROK";
    for (std::size_t i = 0; i < wiersze.size(); ++i) {
        const std::string opis = s(wiersze[i], "OPIS");
        if (skala && i == 1) {
            EXPECT_EQ(P::element(wiersze[i], "KWOTA"), Wartosc(9500.0)) << opis;
            continue;
        }
        EXPECT_TRUE(P::element(wiersze[i], "KWOTA").jestNil()) << P::element(wiersze[i], "KWOTA").opis();
        EXPECT_EQ(opis.find("Do zapłaty"), std::string::npos) << opis;
        EXPECT_NE(opis.find(miejsce), std::string::npos) << opis;
        EXPECT_NE(opis.find("Zaliczka nie została wyliczona."), std::string::npos) << opis;
    }
}

// Months of a year whose revenue passes 60 000 zl in March and 300 000 zl in September (20 000
// zl in January and February, 40 000 a month after, 10 000 in October), with the lump sum each
// month owes: the month's revenue less 1 646,47 of social contributions and half the health
// one of the tier the year's revenue reached by then (9 % of 60 %, 100 % or 180 % of 2024's
// fourth-quarter average wage, 8 549,18 zl), to whole zloty, at 8,5 %. January, of the
// contribution year before, keeps the partner's stored base and is left out.
struct MiesiacProgu {
    int miesiac;
    int procent;
    double podatek;
};
inline std::vector<std::pair<int, double>> przychodyPoProgach(int doMiesiaca)
{
    std::vector<std::pair<int, double>> p;
    for (int m = 1; m <= doMiesiaca; ++m)
        p.emplace_back(m, m <= 2 ? 20000.0 : m == 10 ? 10000.0 : 40000.0);
    return p;
}
inline std::vector<MiesiacProgu> miesiacePoProgach()
{
    std::vector<MiesiacProgu> wynik;
    for (const int m : {2, 3, 8, 9, 10}) {
        long long doMiesiaca = 0;
        for (const auto& [miesiac, kwota] : przychodyPoProgach(m))
            doMiesiaca += std::llround(kwota * 100);
        const long long wMiesiacu = std::llround(przychodyPoProgach(m).back().second * 100);
        const long long swp = 854918;
        const int procent = doMiesiaca <= 6000000 ? 60 : doMiesiaca <= 30000000 ? 100 : 180;
        const long long zdrowotna = ((swp * procent + 50) / 100 * 9 + 50) / 100;
        const long long zlote = (wMiesiacu - 164647 - (zdrowotna + 1) / 2 + 50) / 100;
        wynik.push_back({m, procent, static_cast<double>((zlote * 85 + 500) / 1000)});
    }
    return wynik;
}

// A row of EDEK: a declaration sent, its signed XML (Base64) and its receipt.
inline Wiersz edek(const std::string& nazwa, const std::string& xml, const std::string& podpis, const std::string& upo)
{
    return {{"NAZWA", nazwa}, {"XML_EDEK", xml}, {"XML_SIG", podpis}, {"GS_UPO", upo}};
}

inline std::string deklaracja(const char* forma, const char* kwota, const char* nip, bool osoba)
{
    return std::string("<deklaracja formularz=\"") + forma + "\" kwota=\"" + kwota + "\"><podatnik osobaFizyczna=\"" +
           (osoba ? "T" : "N") + "\" imie=\"Anna\" nazwisko=\"Nowak\" pelnaNazwa=\"Firma Sp. z o.o.\" nip=\"" + nip +
           "\"/><pole nazwa=\"P_10\">1000</pole></deklaracja>";
}

// A VAT audit file as the audit-file module stores it (namespaced like the real files).
inline std::string jpkV7(const char* kodSys, const std::string& nip, bool deklaracja, const std::string& pozycje = "",
                         const std::string& wiersze = "")
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tns:JPK xmlns:tns=\"http://crd.gov.pl/wzor/\">"
                       "<tns:Naglowek><tns:KodFormularza kodSystemowy=\"") +
           kodSys + "\">JPK_VAT</tns:KodFormularza></tns:Naglowek><tns:Podmiot1><tns:OsobaNiefizyczna><tns:NIP>" + nip +
           "</tns:NIP><tns:PelnaNazwa>Firma &amp; Syn</tns:PelnaNazwa></tns:OsobaNiefizyczna></tns:Podmiot1>" +
           (deklaracja
                ? "<tns:Deklaracja><tns:PozycjeSzczegolowe>" + pozycje + "</tns:PozycjeSzczegolowe></tns:Deklaracja>"
                : std::string()) +
           "<tns:Ewidencja>" + wiersze + "</tns:Ewidencja></tns:JPK>";
}

inline std::vector<PoleTabeli> polaJpk()
{
    return {{"KOD", 'C', 20, 0},       {"KOD_SYS", 'C', 20, 0}, {"DATA_OD", 'D', 8, 0},
            {"DATA_DO", 'D', 8, 0},    {"JPK", 'M', 10, 0},     {"KWOTA", 'N', 14, 2},
            {"KWOTA_PRZ", 'N', 14, 2}, {"WYS_UPO", 'M', 10, 0}, {"CEL", 'N', 2, 0}};
}

inline Wiersz jpk(const char* kod, const char* kodSys, Data od, Data do_, const std::string& xml, double kwota,
                  double przeniesiona = 0, const std::string& upo = "", int cel = 1)
{
    return {{"KOD", kod},     {"KOD_SYS", kodSys},         {"DATA_OD", od},  {"DATA_DO", do_}, {"JPK", xml},
            {"KWOTA", kwota}, {"KWOTA_PRZ", przeniesiona}, {"WYS_UPO", upo}, {"CEL", cel}};
}

} // namespace testy_formularze_okresu
