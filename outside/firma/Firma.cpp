#include "Firma.h"

#include "Liczby.h"
#include "PlikUstawien.h"
#include "PlikiDanych.h"
#include "RejestrKlas.h"
#include "Sciezki.h"
#include "SilnikXql.h"
#include "TabelaDbf.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace jx {

namespace {

std::string klucz(std::string_view t)
{
    std::string w(t);
    for (char& c : w)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return w;
}

} // namespace

Wartosc Firma::pole(std::string_view nazwa) const
{
    const auto it = pola_.find(klucz(nazwa));
    return it == pola_.end() ? Wartosc() : it->second;
}

void Firma::ustawPole(std::string_view nazwa, const Wartosc& w)
{
    pola_[klucz(nazwa)] = w;
}

std::string Firma::formaPrawna() const
{
    return ALLTRIM(pole("FORMA_PRAW").jakoTekst());
}
std::string Firma::nazwaSkrocona() const
{
    return ALLTRIM(pole("NAZWASKR").jakoTekst());
}
std::string Firma::nazwaPelna() const
{
    return ALLTRIM(pole("NAZWAPELNA").jakoTekst());
}

bool Firma::ryczalt() const
{
    return pole("RYCZALT").jakoLogiczna();
}
bool Firma::kartaPodatkowa() const
{
    return pole("KARTA_POD").jakoLogiczna();
}
bool Firma::pkpir() const
{
    return !ryczalt() && !kartaPodatkowa() && !pole("BEZ_F_OPD").jakoLogiczna();
}
// A member filled by name comes first; otherwise the answer comes from the row's columns.
bool Firma::powrotNaPKPiR() const
{
    const Wartosc ustawiony = pole("powrotNaPKPiR");
    if (!ustawiony.jestNil()) return ustawiony.jakoLogiczna();
    return ryczalt() && pole("PNS2022").jakoLogiczna();
}

bool Firma::ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego() const
{
    const Wartosc ustawiony = pole("ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego");
    if (!ustawiony.jestNil()) return ustawiony.jakoLogiczna();
    return pole("RYCZALT_N").jakoLogiczna();
}

namespace {

// The letter of a month (1..12) in a month string is "T".
bool miesiacNaT(const std::string& ciag, int miesiac)
{
    return miesiac >= 1 && miesiac <= 12 && static_cast<std::size_t>(miesiac) <= ciag.size() &&
           ciag[miesiac - 1] == 'T';
}

bool ciagPusty(const std::string& ciag)
{
    return ciag.find_first_not_of(' ') == std::string::npos;
}

// The years of the data root (folders named by a year), ascending.
std::vector<int> lataDanych()
{
    std::vector<int> lata;
    const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    std::error_code blad;
    if (ALLTRIM(korzen).empty() || !std::filesystem::is_directory(sciezkaZ(korzen), blad)) return lata;
    for (const auto& wpis : std::filesystem::directory_iterator(sciezkaZ(korzen), blad)) {
        const std::string nazwa = wpis.path().filename().string();
        if (const auto rok = rokZNazwyFolderu(nazwa); rok && wpis.is_directory(blad)) lata.push_back(*rok);
    }
    std::sort(lata.begin(), lata.end());
    return lata;
}

bool maSrodkiTrwale(int rok)
{
    ZachowanieObszaru zachowanie;
    return XQLEXISTS("FROM SRODKI WHERE ROK={1}", rok);
}

// The nearest year before (or after) the accounting year that holds fixed assets.
Wartosc latoZeSrodkami(bool nastepne)
{
    const int biezacy = static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero());
    std::vector<int> lata = lataDanych();
    if (!nastepne) std::reverse(lata.begin(), lata.end());
    for (int rok : lata)
        if ((nastepne ? rok > biezacy : rok < biezacy) && maSrodkiTrwale(rok)) return rok;
    return {};
}

// Every asset of the year was liquidated in that year.
bool wszystkieZlikwidowane(int rok)
{
    ZachowanieObszaru zachowanie;
    if (!XQL("FROM SRODKI WHERE ROK={1}", rok)) return false;
    bool wszystkie = true;
    while (wszystkie && XQLNEXT()) {
        const auto& o = biezacyObszar();
        const Data likwidacji = o.maPole("DATA_LIK") ? o.pole("DATA_LIK").jakoData() : Data();
        wszystkie = !likwidacji.pusta() && likwidacji.rok() == rok;
    }
    XQLCLOSE();
    return wszystkie;
}

} // namespace

bool Firma::czyWVAT(const Wartosc& miesiac) const
{
    const std::string wvat12 = pole("WVAT12").jakoTekst();
    if (miesiac.jestLiczba() && !ciagPusty(wvat12)) return miesiacNaT(wvat12, static_cast<int>(miesiac.liczba()));
    return pole("WVAT").jakoLogiczna();
}

bool Firma::czyWVATWogole() const
{
    return pole("WVAT").jakoLogiczna() || pole("WVAT12").jakoTekst().find('T') != std::string::npos;
}

Wartosc Firma::wyslij(std::string_view metoda, Argumenty argumenty)
{
    const std::string m = klucz(metoda);
    if (m == "FORMAPRAWNA") return formaPrawna();
    if (m == "NAZWASKROCONA") return nazwaSkrocona();
    if (m == "NAZWAPELNA") return nazwaPelna();
    if (m == "ILOSCWSPOLNIKOW") return IloscWspolnikow;
    if (m == "ILOSCOSOBFIZYCZNYCH") return IloscOsobFizycznych;
    if (m == "RYCZALT") return ryczalt();
    if (m == "KARTAPODATKOWA") return kartaPodatkowa();
    if (m == "PKPIR") return pkpir();
    if (m == "GOSPODARKAMAGAZYNOWA") return gospodarkaMagazynowa;
    if (m == "AWSPOLNIK") return aWspolnik.jestTablica() ? aWspolnik : Wartosc(Tablica{});
    if (m == "NIP") return ALLTRIM(pole("NIP").jakoTekst());
    // UaktualnijWVAT(): the company takes the current value of the public WVat over.
    if (m == "UAKTUALNIJWVAT") {
        ustawPole("WVAT", Wartosc(ZmiennePubliczne::pobierz("WVat").jakoLogiczna()));
        return {};
    }
    // ZAWIESZONA with a month: whether the activity is suspended in that month (its letter
    // "T"); without one the suspended-months text itself.
    if (m == "ZAWIESZONA" && argument(argumenty, 0).jestLiczba())
        return miesiacNaT(pole("ZAWIESZONA").jakoTekst(), static_cast<int>(argument(argumenty, 0).liczba()));
    if (pola_.count(m)) return pola_.at(m);
    // A company without its row has no suspended months.
    if (m == "ZAWIESZONA") return std::string();
    // The years of the data root that hold fixed assets, as the fixed-asset guards ask them
    // (unless filled as members): the last earlier one, whether its assets were all liquidated
    // in it, the first later one; NIL where there is none.
    if (m == "SRODKITRWALEWPOPRZEDNICHLATACH") return latoZeSrodkami(false);
    if (m == "SRODKITRWALEWNASTEPNYCHLATACH") return latoZeSrodkami(true);
    if (m == "SRODKITRWALEWOSTATNIMROKUWYSTEPOWANIAZLIKWIDOWANE") {
        const Wartosc rok = latoZeSrodkami(false);
        if (rok.jestNil() || !wszystkieZlikwidowane(static_cast<int>(rok.liczba()))) return {};
        return true;
    }
    // Options of the accounting documents' dates that no FIRMA column holds: off and 0 (the
    // date of the economic event, the sale date) unless a member of that name was filled.
    if (m == "KPIRWEDLUGDATYDOKUMENTU" || m == "KPIRWEDLUGDATYDOKUMENTUWCZESNIEJ") return false;
    if (m == "DATAUZYSKANIAPRZYCHODU" || m == "DATASPRZEDAZY") return 0;
    // The return from the lump-sum register to the tax book (PNS2022 of a lump-sum company)
    // and the revenue register kept for private rental (RYCZALT_N), unless filled by name.
    // The book kind is the first layout until the company's kind is kept somewhere.
    if (m == "POWROTNAPKPIR") return powrotNaPKPiR();
    if (m == "EWIDENCJAPRZYCHODUNAPOTRZEBYNAJMUPRYWATNEGO") return ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego();
    if (m == "POBIERZRODZAJPKPIR") return 1;
    if (m == "CZYWVAT") return czyWVAT(argument(argumenty, 0));
    if (m == "CZYWVATWOGOLE") return czyWVATWogole();
    // The cash methods' twelve month flags, January first, "T" where the method applies.
    if (m == "METODAKASOWA") return pole("M_KAS").jakoTekst();
    if (m == "METODAKASOWANAPODSTAWIEROZRACHUNKOW") return pole("M_KASR").jakoTekst();
    return Obiekt::wyslij(metoda, argumenty);
}

Wartosc UstawieniaFirmy::pobierz(std::string_view nazwa) const
{
    const auto it = wartosci_.find(klucz(nazwa));
    return it == wartosci_.end() ? Wartosc() : it->second;
}

namespace {

// The company's settings are kept beside its single tables, so a setting such as the closing
// date lasts from run to run; "" while no data root is chosen (nothing is written then).
std::filesystem::path plikUstawien()
{
    const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    if (korzen.empty()) return {};
    return sciezkaZ(korzen + "Tabele/UstawieniaFirmy.txt");
}

// One line a setting: the name, "=", the kind (C text, N number, L logical, D date) and ":",
// then the value; a text's line breaks are kept as "\n".
std::string zakoduj(const Wartosc& w)
{
    if (w.jestLogiczna()) return std::string("L:") + (w.logiczna() ? "T" : "F");
    if (w.jestData()) return "D:" + DTOS(w.jakoData());
    if (w.jestLiczba()) {
        // The shortest decimal that reads back exactly, never with an exponent: the reading
        // refuses exponents as damage. A number no setting holds is not written as one.
        char b[400];
        const auto [koniec, blad] = std::to_chars(b, b + sizeof b, w.liczba(), std::chars_format::fixed);
        if (blad != std::errc() || !std::isfinite(w.liczba())) return "N:";
        return "N:" + std::string(b, koniec);
    }
    std::string t;
    for (char c : w.jakoTekst()) {
        if (c == '\\') t += "\\\\";
        else if (c == '\n') t += "\\n";
        else if (c == '\r') t += "\\r";
        else t += c;
    }
    return "C:" + t;
}

Wartosc odkoduj(const std::string& nazwa, const std::string& t)
{
    if (t.size() < 2 || t[1] != ':') return Wartosc(t);
    const std::string v = t.substr(2);
    switch (t[0]) {
    case 'L':
        return Wartosc(v == "T");
    case 'D':
        return Wartosc(STOD(v));
    case 'N': {
        // By the one reading of a stored number, within the room of every setting (below 10^15,
        // the decimals a double writes): a word (nan, inf), hexadecimal, an exponent, 400 digits
        // or anything after the number is no setting. The default applies, and it is named once.
        const WartoscZapisana w = czytajZapisana(v, 15, 17, {"UstawieniaFirmy.txt", nazwa, {}});
        if (!w.odmowa.empty())
            TabelaDbf::zglosBlad(w.odmowa + ". Przyjęto wartość domyślną; właściwą ustawisz w danych firmy.");
        return w.liczba ? Wartosc(*w.liczba) : Wartosc();
    }
    default: {
        std::string w;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i] == '\\' && i + 1 < v.size()) {
                const char n = v[++i];
                w += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
            } else {
                w += v[i];
            }
        }
        return Wartosc(w);
    }
    }
}

} // namespace

void UstawieniaFirmy::zapisz(std::string_view nazwa, const Wartosc& w)
{
    const std::string k = klucz(nazwa);
    const auto bylo = wartosci_.find(k);
    const std::optional<Wartosc> stara = bylo == wartosci_.end() ? std::nullopt : std::optional<Wartosc>(bylo->second);
    wartosci_[k] = w;
    const std::filesystem::path plik = plikUstawien();
    std::error_code blad;
    if (plik.empty() || !std::filesystem::is_directory(plik.parent_path(), blad)) return;
    // A setting that could not be stored is not held either, so the next attempt writes it.
    const auto cofnij = [&] {
        if (stara)
            wartosci_[k] = *stara;
        else
            wartosci_.erase(k);
    };
    // The file as it stands, its other settings kept as they are: one that cannot be read is
    // never saved over (its settings, the bank account and the numbering, would be lost).
    const PlikUstawien stan = czytajPlikUstawien(plik);
    if (stan.odmowiony()) {
        cofnij();
        throw std::runtime_error("Nie zapisano ustawienia firmy \"" + std::string(nazwa) + "\". " + stan.odmowa);
    }
    std::map<std::string, std::string> linie;
    {
        std::istringstream in(stan.tresc);
        std::string linia;
        while (std::getline(in, linia)) {
            const auto rowna = linia.find('=');
            if (rowna == std::string::npos || rowna == 0) continue;
            linie[klucz(linia.substr(0, rowna))] = linia.substr(rowna + 1);
        }
    }
    linie[k] = zakoduj(w);
    // Written whole beside the file and renamed over it (a cut write leaves the old settings),
    // through the door: nothing written through a link on its way or at its temporary name.
    std::ostringstream o;
    for (const auto& [n, v] : linie)
        o << n << '=' << v << '\n';
    const std::string powod = zapiszPlikDanych(plik, o.str());
    if (!powod.empty()) {
        cofnij();
        throw std::runtime_error("Nie można zapisać ustawień firmy w pliku " + plik.string() + ": " + powod);
    }
}

void UstawieniaFirmy::wczytaj()
{
    const std::filesystem::path plik = plikUstawien();
    odmowa_.clear();
    if (plik.empty()) return;
    const PlikUstawien stan = czytajPlikUstawien(plik);
    if (stan.odmowiony()) {
        // What is held stays; the file is named, and no save replaces it while it cannot be read.
        odmowa_ = stan.odmowa;
        TabelaDbf::zglosBlad(stan.odmowa + " Ustawienia firmy z tego pliku (między innymi rachunek bankowy i "
                                           "numeracja dokumentów) nie zostały wczytane.");
        return;
    }
    std::istringstream in(stan.tresc);
    std::string linia;
    while (std::getline(in, linia)) {
        const auto rowna = linia.find('=');
        if (rowna == std::string::npos || rowna == 0) continue;
        wartosci_[klucz(linia.substr(0, rowna))] = odkoduj(linia.substr(0, rowna), linia.substr(rowna + 1));
    }
}

Wartosc UstawieniaFirmy::wyslij(std::string_view metoda, Argumenty argumenty)
{
    if (klucz(metoda) == "ZAPISZ") {
        zapisz(argument(argumenty, 0).jakoTekst(), argument(argumenty, 1));
        return {};
    }
    // Settings are read as members: one never set is NIL.
    return pobierz(metoda);
}

std::shared_ptr<Firma> firma()
{
    const Wartosc w = ZmiennePubliczne::pobierz("oFirma");
    return w.jestObiektem() ? std::dynamic_pointer_cast<Firma>(w.obiekt()) : nullptr;
}

std::shared_ptr<UstawieniaFirmy> ustawieniaFirmy()
{
    const Wartosc w = ZmiennePubliczne::pobierz("oUstawieniaFirmy");
    return w.jestObiektem() ? std::dynamic_pointer_cast<UstawieniaFirmy>(w.obiekt()) : nullptr;
}

namespace {

Wartosc flagi(const Firma& f, const std::string& przedrostek)
{
    Tablica t(4);
    for (std::size_t k = 0; k < t.size(); ++k) {
        const bool flaga = f.pole(przedrostek + std::to_string(k + 1)).jakoLogiczna();
        t[k] = Wartosc(flaga);
    }
    return Wartosc(std::move(t));
}

void ustawZmienneFirmy(const Firma& f)
{
    using Z = ZmiennePubliczne;
    Z::ustaw("Firma", f.nazwaSkrocona());
    Z::ustaw("FirmaPelna", f.nazwaPelna());
    Z::ustaw("RodzajDzialalnosci", ALLTRIM(f.pole("RODZAJ_DZ").jakoTekst()));
    Z::ustaw("Ryczalt", f.pole("RYCZALT").jakoLogiczna());
    // A company without a row is taken as a VAT payer, the program's starting assumption.
    Z::ustaw("WVat", f.wybrana() ? f.pole("WVAT").jakoLogiczna() : true);
    Z::ustaw("RejestryNVat", f.pole("REJ_NVAT").jakoLogiczna());
    Z::ustaw("Vat_Kw", flagi(f, "VAT_KW"));
    Z::ustaw("Vat_UE_Kw", flagi(f, "VAT_UE_KW"));
    Z::ustaw("Ryczalt_KW", flagi(f, "RYCZ_KW"));
}

// One partner of aWspolnik: the identity number and the names of a WSPOLNIK row.
class WspolnikFirmy : public Obiekt {
public:
    WspolnikFirmy(std::string pesel, std::string nazwisko, std::string imie)
        : pesel_(std::move(pesel)), nazwisko_(std::move(nazwisko)), imie_(std::move(imie))
    {
    }
    std::string nazwaKlasy() const override { return "WspolnikFirmy"; }
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override
    {
        const std::string m = klucz(metoda);
        if (m == "PESEL") return pesel_;
        if (m == "NAZWISKO") return nazwisko_;
        if (m == "IMIE") return imie_;
        return Obiekt::wyslij(metoda, argumenty);
    }

private:
    std::string pesel_, nazwisko_, imie_;
};

// The live WSPOLNIK rows of the year, in record order.
Wartosc wspolnicy()
{
    Tablica t;
    std::error_code blad;
    if (!std::filesystem::exists(sciezkaTabeli("WSPOLNIK"), blad)) return Wartosc(t);
    KontekstZbioru tabela;
    if (!tabela.otworz("WSPOLNIK")) return Wartosc(t);
    auto& o = biezacyObszar();
    for (o.naPoczatek(); !o.eof(); o.pomin()) {
        const auto tekst = [&o](const char* pole) { return o.maPole(pole) ? o.pole(pole).jakoTekst() : std::string(); };
        t.push_back(
            Wartosc(ObiektPtr(std::make_shared<WspolnikFirmy>(tekst("PESEL"), tekst("NAZWISKO"), tekst("IMIE")))));
    }
    return Wartosc(t);
}

int iloscWspolnikow()
{
    std::error_code blad;
    if (!std::filesystem::exists(sciezkaTabeli("WSPOLNIK"), blad)) return 0;
    KontekstZbioru wspolnicy;
    if (!wspolnicy.otworz("WSPOLNIK")) return 0;
    return static_cast<int>(biezacyObszar().liczbaZywychRekordow());
}

// The year holds a warehouse document that is not deleted.
bool maDokumentyMagazynowe()
{
    std::error_code blad;
    if (!std::filesystem::exists(sciezkaTabeli("OBROTYD"), blad)) return false;
    KontekstZbioru dokumenty;
    // Opened, the table stands on its first live record: no need to count them all.
    return dokumenty.otworz("OBROTYD") && !biezacyObszar().eof();
}

} // namespace

bool WybierzTaFirme()
{
    auto f = firma();
    if (!f) {
        f = std::make_shared<Firma>();
        ZmiennePubliczne::ustaw("oFirma", Wartosc(ObiektPtr(f)));
    }
    if (!ustawieniaFirmy())
        ZmiennePubliczne::ustaw("oUstawieniaFirmy", Wartosc(ObiektPtr(std::make_shared<UstawieniaFirmy>())));
    ustawieniaFirmy()->wczytaj();
    f->wyczysc();
    f->IloscWspolnikow = 0;
    f->IloscOsobFizycznych = 0;

    std::error_code blad;
    bool jest = false;
    if (std::filesystem::exists(sciezkaTabeli("FIRMA"), blad)) {
        KontekstZbioru tabela;
        if (tabela.otworz("FIRMA") && !biezacyObszar().eof()) {
            auto& obszar = biezacyObszar();
            for (const auto& p : obszar.tabela().pola())
                f->ustawPole(p.nazwa, obszar.pole(p.nazwa));
            jest = true;
        }
    }
    if (jest) f->IloscWspolnikow = f->IloscOsobFizycznych = iloscWspolnikow();
    // No warehouse library is installed to answer whether the company keeps a warehouse: one
    // whose year holds a warehouse document does. An answer already given is kept.
    if (jest && f->gospodarkaMagazynowa.jestNil() && maDokumentyMagazynowe()) f->gospodarkaMagazynowa = Wartosc(true);
    f->aWspolnik = jest ? wspolnicy() : Wartosc(Tablica{});
    ustawZmienneFirmy(*f);
    return jest;
}

void zarejestrujFirme()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj("Firma", [](Argumenty) -> ObiektPtr { return std::make_shared<Firma>(); });
    r.zarejestruj("UstawieniaFirmy", [](Argumenty) -> ObiektPtr { return std::make_shared<UstawieniaFirmy>(); });
}

} // namespace jx
