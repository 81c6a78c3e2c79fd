#pragma once
// A small data root of one year with the company's tables, the company editor over it never
// shown, the neighbours its save reaches by name, and the texts no field of it may store:
// what the company editor's tests share, on files and on the SQL test server.

#include "EdycjaFirmy.h"

#include "Firma.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "LayoutManager.h"
#include "PoleKontaBankowego.h"
#include "PoleZaznaczenia.h"
#include "PomocTabel.h"
#include "PrzyciskMiesiecy.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "ZbiorObszaru.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZnacznikZmiany.h"
#include "years/MikroRachunek.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testy_firmy {

using namespace jx;

using Wiersz = std::map<std::string, Wartosc>;

inline const std::string kNip = "5261040828";
inline const std::string kUrzad = "Urząd Skarbowy Warszawa-Mokotów";

// A natural person keeping the tax book, as the editor saves it.
inline Wiersz osobaFizyczna()
{
    return {{"NAZWASKR", Wartosc("Piekarnia")},
            {"NAZWAPELNA", Wartosc("Piekarnia Jan Kowalski")},
            {"NIP", Wartosc(kNip)},
            {"REGON", Wartosc("123456785")},
            {"FORMA_PRAW", Wartosc("F")},
            {"RODZ_PODM", Wartosc(" ")},
            {"URZADSKARB", Wartosc(kUrzad)},
            {"MIKRO_R", Wartosc(podstawy::MikroRachunek::generuj(kNip))},
            {"KRAJ", Wartosc("Polska")},
            {"MIEJSCOWOS", Wartosc("Warszawa")},
            {"KOD", Wartosc("00-950")},
            {"ULICA", Wartosc("Długa")},
            {"NRDOMU", Wartosc("5")},
            {"KONTO", Wartosc("PL61109010140000071219812874")},
            {"WALUTA", Wartosc("PLN")},
            {"M_KAS", Wartosc("FFFFFFFFFFFF")},
            {"M_KASR", Wartosc("FFFFFFFFFFFF")},
            {"STATUS_POD", Wartosc(" ")},
            {"PODZWO_T", Wartosc(0)},
            {"TYP_NUMER", Wartosc(0)},
            {"FORMAT_FA", Wartosc("    NNNNN/RRRR/CCCCCCCCC")}};
}

inline Wiersz z(Wiersz w, const Wiersz& zmiany)
{
    for (const auto& [k, v] : zmiany)
        w[k] = v;
    return w;
}

// A data root of one year with the company's tables; the editor opens FIRMA itself.
class DaneFirmy {
public:
    explicit DaneFirmy(int rok = 2025) : korzen(rok)
    {
        for (const char* t : {"FIRMA", "WSPOLNIK", "DZIENNIK", "WPISY", "KONTA", "KONTAK2"})
            EXPECT_TRUE(XDLCREATE((korzen.korzen / std::to_string(rok) / t).string(), t)) << t;
        zainstalujOtwieranieTabel();
        ZmiennePubliczne::ustaw("MiesiacKsiegowy", 5);
        LayoutManager::ustawDostepnyObszar({1920, 1080});
    }
    ~DaneFirmy()
    {
        PULAZBIOROW().zamknijWszystkie();
        LayoutManager::ustawDostepnyObszar({});
        ZmiennePubliczne::usun("oFirma");
    }
    void dopisz(const char* tabela, const Wiersz& w)
    {
        KontekstZbioru k;
        ASSERT_TRUE(k.otworz(tabela));
        RECAPPEND();
        for (const auto& [n, v] : w)
            biezacyObszar().ustawPole(n, v);
        RECUNLOCK();
    }
    // The company row as stored, with the company object reloaded from it.
    void firma(const Wiersz& w)
    {
        dopisz("FIRMA", w);
        WybierzTaFirme();
    }
    Wartosc kolumna(const char* tabela, const char* nazwa, long rekord = 1) const
    {
        KontekstZbioru k;
        if (!k.otworz(tabela)) return {};
        ObszarRoboczy& o = biezacyObszar();
        o.idzDo(static_cast<std::uint32_t>(rekord));
        if (o.eof()) return {};
        return o.pole(nazwa);
    }
    std::string tekst(const char* nazwa) const { return kolumna("FIRMA", nazwa).jakoTekst(); }
    long wierszy(const char* tabela) const
    {
        KontekstZbioru k;
        if (!k.otworz(tabela)) return 0;
        return static_cast<long>(biezacyObszar().liczbaRekordow());
    }

    testy::TymczasowyKorzen korzen;
};

// The editor over the year's FIRMA table, never shown.
struct Otwarty {
    QPointer<EdycjaFirmy> e;
    explicit Otwarty(std::optional<long> rekord = std::nullopt)
    {
        e = EdycjaFirmy::nowe(std::nullopt, nullptr, rekord, nullptr, false);
    }
    ~Otwarty() { zamknij(); }
    void zamknij()
    {
        if (e) {
            e->close = nullptr;
            e->destroy();
        }
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EdycjaFirmy* operator->() const { return e.data(); }
    PoleEdycyjne* pole(int n) const { return e->Pole[n]; }
    std::string tekst(int n) const { return pole(n)->pobierzDana().jakoTekst(); }
    bool zaznaczone(int n) const { return pole(n)->pobierzDana().jakoLogiczna(); }
    void ustaw(int n, const Wartosc& w) const { pole(n)->ustawDana(w); }
    void kliknij(int n) const { e->Pole.jako<PoleZaznaczenia>(n)->pole()->click(); }
    bool widoczne(int n) const { return pole(n)->isVisibleTo(e.data()); }
    PrzyciskMiesiecy* miesiace(int n) const { return e->Pole.jako<PrzyciskMiesiecy>(n); }
};

// Classes of the neighbouring libraries that the save reaches by name, recording calls.
// The main window as the editor reaches it by name: the company name it was refreshed with.
struct GlowneOknoTestowe : Obiekt {
    std::string nazwaKlasy() const override { return "Okno"; }
    Wartosc wyslij(std::string_view metoda, Argumenty) override
    {
        if (metoda == "Aktualizuj") odswiezenia.push_back(ZmiennePubliczne::pobierz("FirmaPelna").jakoTekst());
        return {};
    }
    std::vector<std::string> odswiezenia;
};

struct Sasiedzi {
    std::shared_ptr<GlowneOknoTestowe> glowne = std::make_shared<GlowneOknoTestowe>();
    int informacjiBiura = 0;
    std::vector<std::pair<std::string, std::string>> konta;
    std::vector<std::vector<Wartosc>> planyWlasciciela;
    Sasiedzi()
    {
        ZmiennePubliczne::ustaw("GOkno", Wartosc(ObiektPtr(glowne)));
        auto& r = RejestrKlas::instancja();
        r.metodaKlasy("Biuro", "zachowajInformacje", [this](Argumenty) {
            ++informacjiBiura;
            return Wartosc();
        });
        r.metodaKlasy("EdycjaKontaBankowego", "SprawdzIZmienWKontrahentachIDokumentach", [this](Argumenty a) {
            konta.emplace_back(argument(a, 0).jakoTekst(), argument(a, 1).jakoTekst());
            return Wartosc();
        });
        r.zarejestruj("PlanWlasciciela", [this](Argumenty a) -> ObiektPtr {
            planyWlasciciela.emplace_back(a.begin(), a.end());
            return nullptr;
        });
    }
    ~Sasiedzi()
    {
        for (const char* k : {"Biuro", "EdycjaKontaBankowego", "PlanWlasciciela"})
            RejestrKlas::instancja().usun(k);
        ZmiennePubliczne::usun("GOkno");
    }
};

// Every column of the year's company row as stored, for "nothing was written".
inline std::map<std::string, std::string> wierszFirmy(const DaneFirmy& dane)
{
    std::map<std::string, std::string> w;
    for (const auto& p : Katalog::tabela("FIRMA")->pola)
        w[p.nazwa] = dane.kolumna("FIRMA", p.nazwa.c_str()).jakoTekst();
    return w;
}

inline const std::string kSterujacy =
    "zawiera znak sterujący (na przykład znak nowego wiersza lub tabulacji), którego nie można zapisać";
inline const std::string kZlyRachunek = "zawiera nieprawidłowy numer rachunku bankowego: ";

// What the form can be given for a field: a text, or an account with its currency.
inline void ustawWartosc(const Otwarty& e, int slot, const std::string& wartosc)
{
    if (auto* konto = e->Pole.jako<PoleKontaBankowego>(slot))
        konto->ustawKonto(wartosc, "PLN");
    else
        e.ustaw(slot, Wartosc(wartosc));
}

struct WrogiTekst {
    const char* opis;
    int slot;
    std::string wartosc;
    std::string komunikat;
};

// What cannot be a name, an address, an e-mail or an account number, typed or pasted into
// the company editor's fields, and the message that names the field.
inline const std::string kZnakFormatu =
    "zawiera niewidoczny znak formatowania lub zmiany kierunku tekstu (na przykład spację o zerowej szerokości), "
    "którego nie można zapisać";

inline std::vector<WrogiTekst> wrogieTeksty()
{
    return {
        {"SOH i ESC w nazwie skróconej", 1, "Piekarnia\x01\x1b[2J", "Pole \"Nazwa skrócona\" " + kSterujacy + "."},
        {"łamanie wiersza w e-mailu", 43, "biuro@x.pl\r\nBcc: all@evil.pl", "Pole \"E-mail\" " + kSterujacy + "."},
        {"e-mail, który nie jest adresem", 43, "to nie jest adres",
         "Pole \"E-mail\" zawiera tekst, który nie jest adresem e-mail (na przykład biuro@firma.pl)."},
        {"e-mail urzędu, który nie jest adresem", 223, "urzad(at)mf.gov.pl",
         "Pole \"E-mail do kontaktu z Urzędem Skarbowym\" zawiera tekst, który nie jest adresem e-mail (na przykład "
         "biuro@firma.pl)."},
        {"zła cyfra kontrolna konta", 19, "PL61109010140000071219812875",
         "Pole \"Konto\" " + kZlyRachunek + "cyfry kontrolne nie zgadzają się z resztą numeru."},
        {"litera w koncie", 19, "PL6110901014000007121981287X",
         "Pole \"Konto\" " + kZlyRachunek + "w polskim numerze rachunku mogą być tylko cyfry."},
        {"zła cyfra kontrolna konta VAT", 20, "11109010140000071219812874",
         "Pole \"Konto VAT\" " + kZlyRachunek + "cyfry kontrolne nie zgadzają się z resztą numeru."},
        {"nazwa 10000 znaków", 2, std::string(10000, 'N'),
         "Pole \"Nazwa pełna\" ma 10000 znaków, a można w nim zapisać najwyżej 200 znaków."},
        {"nazwa skrócona 10000 znaków", 1, std::string(10000, 'N'),
         "Pole \"Nazwa skrócona\" ma 10000 znaków, a można w nim zapisać najwyżej 40 znaków."},
        {"konto z 500 cyfr", 19, std::string(500, '1'),
         "Pole \"Konto\" ma 500 znaków, a można w nim zapisać najwyżej 52 znaki."},
        {"ESC w ulicy", 12, "Długa\x1b[31m", "Pole \"Ulica\" " + kSterujacy + "."},
        {"dzwonek w opisie zwolnienia", 176, "art. 113\x07", "Pole \"Podstawa zwolnienia z VAT\" " + kSterujacy + "."},
        {"U+202E w nazwie skróconej", 1,
         "Piekarnia \xe2\x80\xae"
         "NAL",
         "Pole \"Nazwa skrócona\" " + kZnakFormatu + "."},
        {"U+200B w ulicy", 12, "Dłu\xe2\x80\x8bga", "Pole \"Ulica\" " + kZnakFormatu + "."},
        {"U+FEFF w opisie zwolnienia", 176,
         "art.\xef\xbb\xbf"
         " 113",
         "Pole \"Podstawa zwolnienia z VAT\" " + kZnakFormatu + "."},
        {"e-mail kończący się U+202E", 43, "biuro@piekarnia.pl\xe2\x80\xae", "Pole \"E-mail\" " + kZnakFormatu + "."},
        {"e-mail bez kropki w domenie", 43, "a@b",
         "Pole \"E-mail\" zawiera tekst, który nie jest adresem e-mail (na przykład biuro@firma.pl)."},
        {"e-mail z dwiema kropkami", 43, "a@b..pl",
         "Pole \"E-mail\" zawiera tekst, który nie jest adresem e-mail (na przykład biuro@firma.pl)."},
        {"konto z samych znaków", 19, "!!!",
         "Pole \"Konto\" " + kZlyRachunek +
             "numer zaczyna się od kodu kraju (dwóch liter) albo, w polskim numerze, od cyfr."},
        {"konto z podkreśleniem przed kodem kraju", 19, "_PL61109010140000071219812875",
         "Pole \"Konto\" " + kZlyRachunek +
             "numer zaczyna się od kodu kraju (dwóch liter) albo, w polskim numerze, od cyfr."},
        {"niemiecki IBAN o znak za długi z dobrą cyfrą kontrolną", 19, "DE543704004405320130001",
         "Pole \"Konto\" " + kZlyRachunek + "numer IBAN kraju DE ma 22 znaki, a podany numer ma 23 znaki."},
    };
}

// The year's rows that a change of the form of taxation clears (their book column), read back.
inline std::map<std::string, std::vector<double>> kolumnyKsiegi(const DaneFirmy& dane)
{
    std::map<std::string, std::vector<double>> w;
    for (const char* t : {"DZIENNIK", "WPISY", "KONTA"})
        for (long r = 1; r <= dane.wierszy(t); ++r)
            w[t].push_back(dane.kolumna(t, "KSIEGA", r).jakoLiczba());
    return w;
}

// Every message the save shows, each question answered yes.
struct WszystkieKomunikaty : Rozmowca {
    WszystkieKomunikaty() { ustawRozmowce(this); }
    ~WszystkieKomunikaty() override { ustawRozmowce(nullptr); }
    Odpowiedz pokaz(const Komunikat& k) override
    {
        pokazane.push_back(k);
        return {true, false, false};
    }
    std::vector<Komunikat> pokazane;
};

// A save of the tax book company as a lump-sum one with a full name the company row cannot
// hold (an en dash outside its code page), over the year's rows with book columns: the save is
// refused naming the character before the change of the form begins, and nothing is written,
// neither the company row nor any book column, nor a marker of the change left.
inline void odmowaZapisuZeZmianaFormy(DaneFirmy& dane)
{
    const int rok = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba());
    for (int k : {3, 5, 7})
        dane.dopisz("DZIENNIK", {{"ROK", Wartosc(rok)}, {"KSIEGA", Wartosc(k)}});
    for (int k : {4, 6})
        dane.dopisz("WPISY", {{"ROK", Wartosc(rok)}, {"KSIEGA", Wartosc(k)}});
    dane.dopisz("KONTA", {{"ROK", Wartosc(rok)}, {"KSIEGA", Wartosc(2)}});
    PULAZBIOROW().zamknijWszystkie();
    const auto kolumny = kolumnyKsiegi(dane);
    ASSERT_EQ(kolumny.at("DZIENNIK"), (std::vector<double>{3, 5, 7}));
    const auto przed = wierszFirmy(dane);
    {
        WszystkieKomunikaty komunikaty;
        Otwarty e;
        ASSERT_TRUE(e.e);
        e.kliknij(7);
        e.ustaw(2, Wartosc("Piekarnia – Nowa"));
        EXPECT_FALSE(e->zapisz());
        ASSERT_EQ(komunikaty.pokazane.size(), 1u);
        EXPECT_EQ(static_cast<int>(komunikaty.pokazane[0].rodzaj), static_cast<int>(RodzajKomunikatu::Niepowodzenie));
        EXPECT_NE(komunikaty.pokazane[0].tekst.find("„–”"), std::string::npos) << komunikaty.pokazane[0].tekst;
    }
    PULAZBIOROW().zamknijWszystkie();
    EXPECT_EQ(kolumnyKsiegi(dane), kolumny);
    EXPECT_EQ(wierszFirmy(dane), przed);
    EXPECT_FALSE(ZnacznikZmiany("ZmianaFormyOpodatkowania").jest());
}

} // namespace testy_firmy
