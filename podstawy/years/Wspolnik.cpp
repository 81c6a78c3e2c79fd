#include "years/Wspolnik.h"
#include "years/KluczeOsoby.h"

#include "years/IBAN.h"
#include "years/MikroRachunek.h"
#include "years/NRS.h"
#include "years/RachunekZNip.h"

#include "BladWykonania.h"
#include "DostepDoPol.h"
#include "RejestrKlas.h"
#include "NumerNip.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "accounting/BiezacyWiersz.h"

#include <QString>

namespace jx::podstawy {

namespace {

constexpr const char* tabela = "WSPOLNIK";

Wartosc pole(std::string_view nazwa)
{
    return poleBiezacegoRekordu(nazwa);
}
std::string tekst(std::string_view nazwa)
{
    return pole(nazwa).jakoTekst();
}

bool maKolumne(std::string_view nazwa)
{
    DostepDoPol* dostep = dostepDoPol();
    const int obszar = dostep ? dostep->biezacyObszar() : 0;
    return obszar != 0 && dostep->pozycjaPola(obszar, nazwa) >= 0;
}

// A member of oFirma read as it stands; no company object reads as NIL.
Wartosc czlonFirmy(std::string_view nazwa)
{
    const Wartosc firma = ZmiennePubliczne::pobierz("oFirma");
    if (!firma.jestObiektem()) return {};
    return firma.obiekt()->wyslij(nazwa, {});
}

int iloscWspolnikowFirmy()
{
    return static_cast<int>(czlonFirmy("IloscWspolnikow").liczbaLubZero());
}

// The printed form of a derived-or-stored account; nothing when there is no number.
std::string drukowany(const std::string& numer)
{
    return ALLTRIM(numer).empty() ? std::string() : IBAN::format(numer);
}

std::string formaDzialalnosci(std::string_view kolumna)
{
    const std::string zapisana = tekst(kolumna);
    if (!ALLTRIM(zapisana).empty()) return zapisana;
    if (czlonFirmy("kartaPodatkowa").jakoLogiczna()) return "KARTA";
    if (czlonFirmy("ryczalt").jakoLogiczna()) return "RYCZALT";
    if (czlonFirmy("pkpir").jakoLogiczna() && pole("PIT5L").jakoLiczba() == 2) return "PIT5L";
    return "PIT5";
}

std::string bezKresekISpacjiWspolnika(const std::string& t)
{
    return bezOdstepowIKresek(t);
}

std::string peselJakoKlucz(std::string pesel)
{
    return LEN(pesel) == 11 ? pesel : std::string();
}

// The table opened for a lookup, closed again (and the caller's area selected) unless
// the lookup hands it over to the caller.
class OtwartyZbior {
public:
    explicit OtwartyZbior(const std::string& sciezka) : poprzedni_(SELECT())
    {
        obszar_ = OTWORZZBIOR(sciezka, Wartosc(0), false);
    }
    ~OtwartyZbior()
    {
        if (przekazany_) return;
        if (obszar_ > 0) {
            DBSELECTAREA(obszar_);
            ZAMKNIJZBIOR();
        }
        DBSELECTAREA(poprzedni_);
    }
    OtwartyZbior(const OtwartyZbior&) = delete;
    OtwartyZbior& operator=(const OtwartyZbior&) = delete;

    bool otwarty() const { return obszar_ > 0; }
    void przekaz() { przekazany_ = true; }

private:
    int poprzedni_;
    int obszar_ = -1;
    bool przekazany_ = false;
};

std::string sciezkaTabeliRoku(const std::string& folder, int rok)
{
    if (!folder.empty()) return folder + "\\" + std::to_string(rok) + "\\" + tabela;
    if (rok != wiersz::rokKsiegowy())
        return ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst() + std::to_string(rok) + "\\" + tabela;
    // The current year's table is opened by its name, where the database layer keeps it.
    return tabela;
}

} // namespace

// ---- the snapshot ----

Wspolnik& Wspolnik::init()
{
    *this = Wspolnik();
    return *this;
}

Wspolnik& Wspolnik::wczytaj()
{
    imie = tekst("IMIE");
    nazwisko = tekst("NAZWISKO");
    dataUrodzenia = pole("DATAURODZE").jakoData();
    kodTytuluUbezpieczen = tekst("KOD_T_UB");
    nip = tekst("NIP");
    pesel = tekst("PESEL");
    zusPesel = tekst("Z_PESEL");
    zusTypIdentyfikatora = pole("Z_RDOK").jakoLiczba();
    zusIdentyfikator = tekst("Z_DOKUMENT");
    urzadSkarbowy = tekst("URZADSKARB");
    ulica = tekst("ULICA");
    nrDomu = tekst("NRDOMU");
    nrLokalu = tekst("NRLOKALU");
    kod = tekst("KOD");
    miejscowosc = tekst("MIEJSCOWOS");
    lUlgaDlaPracujacychSeniorow = pole("ULGA_PEME").jakoLogiczna();
    lUlgaDlaRodzin4plus = pole("ULGA_R4P").jakoLogiczna();
    lUlgaNaPowrot = pole("ULGA_POW").jakoLogiczna();
    // Both accounts are optional columns: without one the number derived from the NIP applies.
    const std::string mikro = maKolumne(MikroRachunek::kolumna) ? tekst(MikroRachunek::kolumna) : std::string();
    const std::string nrs = maKolumne("NRS") ? tekst("NRS") : std::string();
    mikroRachunek = drukowany(MikroRachunek::pobierz(mikro, nip));
    numerRachunkuSkladkowego = drukowany(NRS::pobierz(nrs, nip));
    podOkres = pole("POD_OKRES");
    return *this;
}

std::string Wspolnik::ZusTypIdentyfikatora() const
{
    if (ALLTRIM(zusPesel).empty() && !ALLTRIM(zusIdentyfikator).empty()) {
        if (zusTypIdentyfikatora == 1) return "1";
        if (zusTypIdentyfikatora == 2) return "2";
    }
    return "P";
}

std::string Wspolnik::peselZus() const
{
    return ALLTRIM(zusPesel).empty() ? pesel : zusPesel;
}

std::string Wspolnik::ZusIdentyfikator() const
{
    return ZusTypIdentyfikatora() == "P" ? zusPesel : zusIdentyfikator;
}

// ---- ZUS identity of the current row ----

std::string Wspolnik::Z_NAZWISKO()
{
    const bool wlasne = ALLTRIM(tekst("Z_NAZWISKO")).empty() && ALLTRIM(tekst("Z_IMIE")).empty();
    return tekst(wlasne ? "NAZWISKO" : "Z_NAZWISKO");
}

std::string Wspolnik::Z_IMIE()
{
    const bool wlasne = ALLTRIM(tekst("Z_NAZWISKO")).empty() && ALLTRIM(tekst("Z_IMIE")).empty();
    return tekst(wlasne ? "IMIE" : "Z_IMIE");
}

std::string Wspolnik::Z_PESEL()
{
    const bool wlasne = ALLTRIM(tekst("Z_NAZWISKO")).empty() && ALLTRIM(tekst("Z_IMIE")).empty();
    return tekst(wlasne ? "PESEL" : "Z_PESEL");
}

std::string Wspolnik::Z_RDOK()
{
    if (ALLTRIM(Z_PESEL()).empty() && !ALLTRIM(tekst("Z_DOKUMENT")).empty()) {
        const double rodzaj = pole("Z_RDOK").jakoLiczba();
        if (rodzaj == 1) return "1";
        if (rodzaj == 2) return "2";
    }
    return "P";
}

std::string Wspolnik::Z_DOKUMENT()
{
    return Z_RDOK() == "P" ? Z_PESEL() : tekst("Z_DOKUMENT");
}

std::string Wspolnik::D1FORMA()
{
    return formaDzialalnosci("D1FORMA");
}
std::string Wspolnik::D2FORMA()
{
    return formaDzialalnosci("D2FORMA");
}

std::string kluczNipOsoby(const std::string& nip)
{
    return nipNormalny(nip);
}

std::string kluczPeselOsoby(const std::string& pesel)
{
    return ALLTRIM(bezKresekISpacjiWspolnika(pesel));
}

std::string kluczNazwyOsoby(const std::string& nazwisko, const std::string& imie)
{
    const QString zlozony = QString::fromUtf8(nazwisko + " " + imie).normalized(QString::NormalizationForm_C);
    QString nazwa;
    bool odstep = false;
    for (const QChar z : zlozony) {
        if (z.category() == QChar::Other_Format) continue; // a zero-width space or joiner
        if (z.isSpace()) {
            odstep = !nazwa.isEmpty();
            continue;
        }
        if (odstep) nazwa += QLatin1Char(' ');
        odstep = false;
        nazwa += z;
    }
    return UPPER(BEZPOLSKICHZNAKOW(nazwa.toUpper().toStdString()));
}

Wspolnik::Identyfikator Wspolnik::IdentyfikatorWspolnika()
{
    return {kluczNipOsoby(tekst("NIP")), kluczPeselOsoby(tekst("PESEL")), kluczNazwyOsoby(tekst("NAZWISKO"), tekst("IMIE"))};
}

// ---- the partner in a year's table ----

bool Wspolnik::otworzZbiorWspolnikaPoIdentyfikatorze(const std::string& folder, std::optional<int> rok,
                                                     const Identyfikator& identyfikator, bool jedynyWiersz)
{
    OtwartyZbior zbior(sciezkaTabeliRoku(folder, rok.value_or(wiersz::rokKsiegowy())));
    if (!zbior.otwarty()) return false;

    Identyfikator szukany = identyfikator;
    szukany[1] = peselJakoKlucz(szukany[1]);
    auto& obszar = biezacyObszar();
    // Deleted rows are no partners: the walk passes over them.
    for (obszar.naPoczatek(); !obszar.eof(); obszar.pomin()) {
        Identyfikator wiersz = IdentyfikatorWspolnika();
        wiersz[1] = peselJakoKlucz(wiersz[1]);
        if (wiersz == szukany) {
            zbior.przekaz();
            return true;
        }
    }
    if (jedynyWiersz && obszar.liczbaZywychRekordow() == 1) {
        obszar.naPoczatek();
        zbior.przekaz();
        return true;
    }
    return false;
}

std::optional<std::uint32_t> Wspolnik::znajdzNumerWspolnikaPoIdentyfikatorze(const std::string& folder,
                                                                             std::optional<int> rok,
                                                                             const Identyfikator& identyfikator,
                                                                             bool jedynyWiersz)
{
    const int poprzedni = SELECT();
    if (!otworzZbiorWspolnikaPoIdentyfikatorze(folder, rok, identyfikator, jedynyWiersz)) return std::nullopt;
    const std::uint32_t numer = biezacyObszar().numerRekordu();
    ZAMKNIJZBIOR();
    DBSELECTAREA(poprzedni);
    return numer;
}

// ---- December closing inventory ----

Wspolnik::Inwentaryzacja Wspolnik::inwentaryzacjaKoncowaGrudnia(std::optional<bool> nowaWartosc)
{
    Inwentaryzacja wynik;
    KontekstZbioru zbior;
    if (!zbior.otworz(tabela, Wartosc(0))) return wynik;
    auto& obszar = biezacyObszar();
    if (iloscWspolnikowFirmy() == 1) {
        if (nowaWartosc && RECLOCK()) {
            obszar.ustawPole("INWENT12", Wartosc(*nowaWartosc));
            RECUNLOCK();
            wynik.zapisano = true;
        }
        wynik.uwzgledniaj = obszar.pole("INWENT12").jakoLogiczna();
        return wynik;
    }
    // With no partner or several the switch cannot be set: it is on when any row has it.
    for (obszar.naPoczatek(); !obszar.eof(); obszar.pomin())
        if (obszar.pole("INWENT12").jakoLogiczna()) {
            wynik.uwzgledniaj = true;
            break;
        }
    return wynik;
}

bool Wspolnik::wPodatkuDochodowymUwzgledniajInwentaryzacjeKoncowaGrudniaDostepne()
{
    return iloscWspolnikowFirmy() == 1;
}

int Wspolnik::liczbaWspolnikow()
{
    KontekstZbioru zbior;
    if (!zbior.otworz(tabela, Wartosc(0))) return 0;
    return static_cast<int>(biezacyObszar().liczbaZywychRekordow());
}

} // namespace jx::podstawy

// ---- by name ----

namespace jx::podstawy {

namespace {

std::string nazwaWielkimi(std::string_view t)
{
    std::string w(t);
    for (char& c : w)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return w;
}

template <class F> void metodaKlasy(std::string_view metoda, F f)
{
    RejestrKlas::instancja().metodaKlasy("Wspolnik", metoda, std::move(f));
}

std::string tekstLubPusty(const Wartosc& w)
{
    return w.jestTekstem() ? w.tekst() : std::string();
}

std::optional<int> rokLubDomyslny(const Wartosc& w)
{
    if (w.jestNil()) return std::nullopt;
    return static_cast<int>(w.liczba());
}

Wspolnik::Identyfikator identyfikatorZ(const Wartosc& w)
{
    if (!w.jestTablica() || w.dlugosc() != 3) RAISEERROR("Identyfikator wspólnika musi być tablicą trzech tekstów");
    return {w[1].jakoTekst(), w[2].jakoTekst(), w[3].jakoTekst()};
}

Wartosc tablicaTekstow(const auto& teksty)
{
    Tablica t;
    for (const std::string& s : teksty)
        t.emplace_back(s);
    return Wartosc(std::move(t));
}

std::vector<Wspolnik::OkresZwolnienia> okresyZ(const Wartosc& w)
{
    std::vector<Wspolnik::OkresZwolnienia> okresy;
    if (!w.jestTablica()) return okresy;
    for (const Wartosc& o : *w.tablica()) {
        if (!o.jestTablica()) RAISEERROR("Okres zwolnienia musi być tablicą");
        Wspolnik::OkresZwolnienia okres;
        okres.powod = o.dlugosc() >= 1 ? o[1].jakoTekst() : std::string();
        okres.od = o.dlugosc() >= 2 ? o[2].jakoData() : Data();
        okres.doDnia = o.dlugosc() >= 3 ? o[3].jakoData() : Data();
        okres.kod = o.dlugosc() >= 4 ? o[4].liczbaLubZero() : 0;
        okresy.push_back(std::move(okres));
    }
    return okresy;
}

Wartosc tablicaOkresow(const std::vector<Wspolnik::OkresZwolnienia>& okresy)
{
    Tablica t;
    for (const auto& o : okresy)
        t.emplace_back(Tablica{Wartosc(o.powod), Wartosc(o.od), Wartosc(o.doDnia), Wartosc(o.kod)});
    return Wartosc(std::move(t));
}

} // namespace

Wartosc Wspolnik::wyslij(std::string_view metoda, Argumenty argumenty)
{
    const std::string m = nazwaWielkimi(metoda);
    if (m == "IMIE") return imie;
    if (m == "NAZWISKO") return nazwisko;
    if (m == "DATAURODZENIA") return dataUrodzenia;
    if (m == "KODTYTULUUBEZPIECZEN") return kodTytuluUbezpieczen;
    if (m == "NIP") return nip;
    if (m == "PESEL") return pesel;
    if (m == "ZUSPESEL") return zusPesel;
    if (m == "ZUSTYPIDENTYFIKATORA") return zusTypIdentyfikatora;
    if (m == "ZUSIDENTYFIKATOR") return zusIdentyfikator;
    if (m == "URZADSKARBOWY") return urzadSkarbowy;
    if (m == "ULICA") return ulica;
    if (m == "NRDOMU") return nrDomu;
    if (m == "NRLOKALU") return nrLokalu;
    if (m == "KOD") return kod;
    if (m == "MIEJSCOWOSC") return miejscowosc;
    if (m == "LULGADLAPRACUJACYCHSENIOROW") return lUlgaDlaPracujacychSeniorow;
    if (m == "LULGADLARODZIN4PLUS") return lUlgaDlaRodzin4plus;
    if (m == "LULGANAPOWROT") return lUlgaNaPowrot;
    if (m == "MIKRORACHUNEK") return mikroRachunek;
    if (m == "NUMERRACHUNKUSKLADKOWEGO") return numerRachunkuSkladkowego;
    if (m == "PODOKRES") return podOkres;
    if (m == "INIT" || m == "WCZYTAJ") {
        if (m == "INIT")
            init();
        else
            wczytaj();
        return Wartosc(ObiektPtr(shared_from_this()));
    }
    if (m == "_ZUSTYPIDENTYFIKATORA") return ZusTypIdentyfikatora();
    if (m == "_ZUSIDENTYFIKATOR") return ZusIdentyfikator();
    return Obiekt::wyslij(metoda, argumenty);
}

void Wspolnik::ustaw(std::string_view pole, const Wartosc& w)
{
    const std::string m = nazwaWielkimi(pole);
    if (m == "IMIE")
        imie = w.tekst();
    else if (m == "NAZWISKO")
        nazwisko = w.tekst();
    else if (m == "DATAURODZENIA")
        dataUrodzenia = w.data();
    else if (m == "KODTYTULUUBEZPIECZEN")
        kodTytuluUbezpieczen = w.tekst();
    else if (m == "NIP")
        nip = w.tekst();
    else if (m == "PESEL")
        pesel = w.tekst();
    else if (m == "ZUSPESEL")
        zusPesel = w.tekst();
    else if (m == "ZUSTYPIDENTYFIKATORA")
        zusTypIdentyfikatora = w.liczba();
    else if (m == "ZUSIDENTYFIKATOR")
        zusIdentyfikator = w.tekst();
    else if (m == "URZADSKARBOWY")
        urzadSkarbowy = w.tekst();
    else if (m == "ULICA")
        ulica = w.tekst();
    else if (m == "NRDOMU")
        nrDomu = w.tekst();
    else if (m == "NRLOKALU")
        nrLokalu = w.tekst();
    else if (m == "KOD")
        kod = w.tekst();
    else if (m == "MIEJSCOWOSC")
        miejscowosc = w.tekst();
    else if (m == "LULGADLAPRACUJACYCHSENIOROW")
        lUlgaDlaPracujacychSeniorow = w.logiczna();
    else if (m == "LULGADLARODZIN4PLUS")
        lUlgaDlaRodzin4plus = w.logiczna();
    else if (m == "LULGANAPOWROT")
        lUlgaNaPowrot = w.logiczna();
    else if (m == "MIKRORACHUNEK")
        mikroRachunek = w.tekst();
    else if (m == "NUMERRACHUNKUSKLADKOWEGO")
        numerRachunkuSkladkowego = w.tekst();
    else if (m == "PODOKRES")
        podOkres = Wartosc(w.liczba());
    else
        Obiekt::ustaw(pole, w);
}

void Wspolnik::zarejestrujKlase()
{
    RejestrKlas::instancja().zarejestruj("Wspolnik", [](Argumenty) -> ObiektPtr {
        auto w = std::make_shared<Wspolnik>();
        w->init();
        return w;
    });
    metodaKlasy("Z_NAZWISKO", [](Argumenty) { return Wartosc(Z_NAZWISKO()); });
    metodaKlasy("Z_IMIE", [](Argumenty) { return Wartosc(Z_IMIE()); });
    metodaKlasy("Z_RDOK", [](Argumenty) { return Wartosc(Z_RDOK()); });
    metodaKlasy("Z_DOKUMENT", [](Argumenty) { return Wartosc(Z_DOKUMENT()); });
    metodaKlasy("Z_PESEL", [](Argumenty) { return Wartosc(Z_PESEL()); });
    metodaKlasy("D1FORMA", [](Argumenty) { return Wartosc(D1FORMA()); });
    metodaKlasy("D2FORMA", [](Argumenty) { return Wartosc(D2FORMA()); });
    metodaKlasy("IdentyfikatorWspolnika", [](Argumenty) { return tablicaTekstow(IdentyfikatorWspolnika()); });
    metodaKlasy("znajdzNumerWspolnikaPoIdentyfikatorze", [](Argumenty a) {
        const auto numer =
            znajdzNumerWspolnikaPoIdentyfikatorze(tekstLubPusty(argument(a, 0)), rokLubDomyslny(argument(a, 1)),
                                                  identyfikatorZ(argument(a, 2)), argument(a, 4).jakoLogiczna());
        return numer ? Wartosc(*numer) : argument(a, 3);
    });
    metodaKlasy("otworzZbiorWspolnikaPoIdentyfikatorze", [](Argumenty a) {
        return Wartosc(
            otworzZbiorWspolnikaPoIdentyfikatorze(tekstLubPusty(argument(a, 0)), rokLubDomyslny(argument(a, 1)),
                                                  identyfikatorZ(argument(a, 2)), argument(a, 3).jakoLogiczna()));
    });
    metodaKlasy("ParsujZmiany", [](Argumenty a) {
        const Wartosc& tryb = argument(a, 1);
        return ParsujZmiany(argument(a, 0).jakoTekst(), tryb.jestNil() ? std::string("N") : tryb.jakoTekst(),
                            static_cast<int>(argument(a, 2).liczbaLubZero()));
    });
    metodaKlasy("wPodatkuDochodowymUwzgledniajInwentaryzacjeKoncowaGrudnia", [](Argumenty a) {
        const Wartosc& nowa = argument(a, 0);
        return Wartosc(wPodatkuDochodowymUwzgledniajInwentaryzacjeKoncowaGrudnia(
            nowa.jestLogiczna() ? std::optional<bool>(nowa.logiczna()) : std::nullopt));
    });
    metodaKlasy("wPodatkuDochodowymUwzgledniajInwentaryzacjeKoncowaGrudniaDostepne",
                [](Argumenty) { return Wartosc(wPodatkuDochodowymUwzgledniajInwentaryzacjeKoncowaGrudniaDostepne()); });
    metodaKlasy("udzialNaDzien", [](Argumenty a) {
        return Wartosc(
            udzialNaDzien(argument(a, 0).jakoData(), argument(a, 1).jakoTekst(), argument(a, 2).jakoLiczba()));
    });
    metodaKlasy("maksymalnyUdzial", [](Argumenty a) {
        return Wartosc(maksymalnyUdzial(argument(a, 0).jakoTekst(), argument(a, 1).jakoLiczba()));
    });
    metodaKlasy("liczbaWspolnikow", [](Argumenty) { return Wartosc(liczbaWspolnikow()); });
    metodaKlasy("okresyZwolnieniaZXML",
                [](Argumenty a) { return tablicaOkresow(okresyZwolnieniaZXML(argument(a, 0).jakoTekst())); });
    metodaKlasy("okresyZwolnieniaDoXML",
                [](Argumenty a) { return Wartosc(okresyZwolnieniaDoXML(okresyZ(argument(a, 0)))); });
    metodaKlasy("powodOkresuZwolnieniaPelen",
                [](Argumenty a) { return Wartosc(powodOkresuZwolnieniaPelen(argument(a, 0).jakoTekst())); });
    metodaKlasy("przeczytajZmianyZDBDoTablicy",
                [](Argumenty) { return tablicaTekstow(przeczytajZmianyZDBDoTablicy()); });
    metodaKlasy("INITCLASS", [](Argumenty) { return RejestrKlas::instancja().klasa("Wspolnik"); });
}

} // namespace jx::podstawy
