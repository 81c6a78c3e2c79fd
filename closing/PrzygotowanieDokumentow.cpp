#include "PrzygotowanieDokumentow.h"

#include "BladWykonania.h"
#include "Drukarka.h"
#include "Firma.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "Opcje.h"
#include "Pliki.h"
#include "PlikiDanych.h"
#include "PrzegladarkaZakonczeniaOkresu.h"
#include "RodzajeOkresu.h"
#include "Tekst.h"
#include "Tlumacz.h"
#include "WydrukPdf.h"
#include "ZakonczOkres.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "years/IBAN.h"
#include "years/MikroRachunek.h"
#include "years/OsobaWspolpracujaca.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <filesystem>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace jx::zamkniecie {

namespace {

using Z = ZmiennePubliczne;

Wartosc publicznaPrzygotowania(const char* nazwa)
{
    return Z::istnieje(nazwa) ? Z::pobierz(nazwa) : Wartosc();
}

bool ustawienie(const char* nazwa)
{
    return Przygotowanie::ustawione(nazwa);
}

struct OpisRodzaju {
    const char* nazwa;
    std::function<bool()> bramka;
};

const std::vector<OpisRodzaju>& tabelaRodzajow()
{
    static const std::vector<OpisRodzaju> t = {
        {"PIT-5", [] { return !ustawienie("ZOKNPIT5") || ustawienie("ZOKKPIT"); }},
        {"PIT-5L", [] { return !ustawienie("ZOKNPIT5L") || ustawienie("ZOKKPIT"); }},
        {"PIT-4", [] { return !ustawienie("ZOKNPIT4") || ustawienie("ZOKKPIT"); }},
        {"PKPIR", [] { return !ustawienie("ZOKNPKPR"); }},
        {"PKPIR-DOKUMENTY", [] { return ustawienie("ZOKNGPKPRD"); }},
        {"PKPIR-SUMY", [] { return !ustawienie("ZOKNPKPRS"); }},
        {"EWIDENCJA-PRZYCHODÓW", [] { return !ustawienie("ZOKNEP"); }},
        {"EWIDENCJA-PRZYCHODÓW-SUMY", [] { return !ustawienie("ZOKNEPS") || ustawienie("ZOKKPIT"); }},
        {"E-DEKLARACJE", [] { return !ustawienie("ZOKNEDEK") || ustawienie("ZOKKPIT") || ustawienie("ZOKKVAT"); }},
        {"JPK", [] { return !ustawienie("ZOKNJV") || ustawienie("ZOKKVAT"); }},
        {"EWIDENCJA-VAT-SPRZEDAŻY", [] { return !ustawienie("ZOKNEVS"); }},
        {"EWIDENCJA-VAT-ZAKUPÓW", [] { return !ustawienie("ZOKNEVZ"); }},
        {"EWIDENCJA-UPROSZCZONA-VAT", [] { return !ustawienie("ZOKNEUPV"); }},
        {"DOWODY-WEWNETRZNE", [] { return ustawienie("ZOKDW"); }},
        {"DRA", [] { return !ustawienie("ZOKNDRA") || ustawienie("ZOKKZUS"); }},
        {"YQ", [] { return ustawienie("ZOKYQ"); }},
    };
    return t;
}

std::map<std::string, Rodzaj>& ciala()
{
    static std::map<std::string, Rodzaj> c = {
        {"PIT-5", rodzajPit5Skala},
        {"PIT-5L", rodzajPit5Liniowy},
        {"PIT-4", rodzajPit4},
        {"E-DEKLARACJE", rodzajEDeklaracji},
        {"PKPIR", rodzajKsiazki},
        {"PKPIR-DOKUMENTY", rodzajZalacznikowKsiazki},
        {"PKPIR-SUMY", rodzajSumKsiazki},
        {"EWIDENCJA-PRZYCHODÓW", rodzajEwidencjiPrzychodow},
        {"EWIDENCJA-PRZYCHODÓW-SUMY", rodzajSumEwidencjiPrzychodow},
        {"EWIDENCJA-VAT-SPRZEDAŻY", rodzajEwidencjiVatSprzedazy},
        {"EWIDENCJA-VAT-ZAKUPÓW", rodzajEwidencjiVatZakupow},
        {"EWIDENCJA-UPROSZCZONA-VAT", rodzajEwidencjiUproszczonej},
        {"DOWODY-WEWNETRZNE", rodzajDowodowWewnetrznych},
    };
    return c;
}

// The print layer's publics for the run. Set when made; on every way out (the last kind
// done, or an error inside a kind) the three PDF publics are reset, the forced title
// cleared, the page choice restored as it was, the work area selected again and the
// translation ended.
class StanWydruku {
public:
    StanWydruku(const std::string& katalog, const std::string& haslo) : obszar_(SELECT())
    {
        Z::ustaw("lDrukPDFAutomatyczny", Wartosc(true));
        Z::ustaw("cDrukPDFAutomatyczny", Wartosc(katalog));
        Z::ustaw("cDrukPDFHaslo", Wartosc(haslo));
        for (std::size_t i = 0; i < STRONY.size(); ++i)
            zapisane_[i] = publicznaPrzygotowania(STRONY[i]);
        Z::ustaw("DrukarkaWszystkie", Wartosc(true));
        Z::ustaw("DrukarkaNieparzyste", Wartosc(true));
        Z::ustaw("DrukarkaParzyste", Wartosc(true));
        Z::ustaw("DrukarkaStrony", Wartosc(std::string()));
    }
    ~StanWydruku()
    {
        Z::ustaw("lDrukPDFAutomatyczny", Wartosc(false));
        Z::ustaw("cDrukPDFAutomatyczny", Wartosc(std::string()));
        Z::ustaw("cDrukPDFHaslo", Wartosc(std::string()));
        Z::ustaw("WymusWydrukDoPlikuPDF", Wartosc());
        for (std::size_t i = 0; i < STRONY.size(); ++i)
            Z::ustaw(STRONY[i], zapisane_[i]);
        DBSELECTAREA(obszar_);
        TXTDOCUMENT("");
        TXTEND();
    }
    StanWydruku(const StanWydruku&) = delete;
    StanWydruku& operator=(const StanWydruku&) = delete;

private:
    static constexpr std::array<const char*, 4> STRONY = {"DrukarkaWszystkie", "DrukarkaNieparzyste",
                                                          "DrukarkaParzyste", "DrukarkaStrony"};
    std::array<Wartosc, 4> zapisane_;
    int obszar_;
};

// The forms of income tax of the company's partners: PIT-5 for a partner with PIT5L 0 or 1,
// PIT-5L for one with 0 or 2; co-operating persons do not count. A member PIT5 or PIT5L
// filled in the company object wins.
std::pair<bool, bool> formyPodatku(const Firma& f)
{
    bool skala = false, liniowy = false;
    dlaWspolnikow([&](ObszarRoboczy& o) {
        const int forma = o.maPole("PIT5L") ? static_cast<int>(o.pole("PIT5L").liczbaLubZero()) : 0;
        skala = skala || forma == 0 || forma == 1;
        liniowy = liniowy || forma == 0 || forma == 2;
    });
    const Wartosc pit5 = f.pole("PIT5"), pit5l = f.pole("PIT5L");
    if (pit5.jestLogiczna()) skala = pit5.logiczna();
    if (pit5l.jestLogiczna()) liniowy = pit5l.logiczna();
    return {skala, liniowy};
}

bool saPracownicy()
{
    KontekstZbioru pracownicy;
    return otworzTabeleOkresu(pracownicy, "PRACOW") && !biezacyObszar().eof();
}

// Why a system call on a folder failed, in the user's words.
std::string powodBledu(int numer)
{
    switch (numer) {
    case EACCES:
    case EPERM:
        return "brak uprawnień do utworzenia lub otwarcia katalogu";
    case ENOSPC:
    case EDQUOT:
        return "brak miejsca na dysku";
    case EROFS:
        return "dysk jest tylko do odczytu";
    case ENOENT:
    case ENOTDIR:
        return "katalog nadrzędny nie istnieje";
    case ENAMETOOLONG:
        return "ścieżka jest zbyt długa";
    default:
        return "błąd systemu nr " + std::to_string(numer);
    }
}

// Makes the folder or checks the one there: a folder (not a link) of the user's own, open to
// no one else. The reason when it cannot be used, empty when it can.
std::string bezpiecznyKatalog(const std::string& sciezka)
{
    if (utworzFolderDanych(sciezka, 0700) != 0 && errno != EEXIST) return powodBledu(errno);
    struct stat st {};
    if (::lstat(sciezka.c_str(), &st) != 0) return powodBledu(errno);
    if (S_ISLNK(st.st_mode)) return "w jego miejscu jest dowiązanie, a nie katalog";
    if (!S_ISDIR(st.st_mode)) return "w jego miejscu jest plik, a nie katalog";
    // The owner and the rights of the folder itself, opened without following a link put in
    // its place since: its rights are changed through the descriptor, never by its name.
    const int fd = otworzPlikDanych(sciezka, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) return errno == ELOOP ? "w jego miejscu jest dowiązanie, a nie katalog" : powodBledu(errno);
    std::string powod;
    if (::fstat(fd, &st) != 0)
        powod = powodBledu(errno);
    else if (st.st_uid != ::getuid())
        powod = "katalog należy do innego użytkownika";
    else if ((st.st_mode & 0777) != 0700 && ::fchmod(fd, 0700) != 0)
        powod = "nie można ograniczyć dostępu do katalogu do jego właściciela";
    ::close(fd);
    if (!powod.empty()) return powod;
    if (::access(sciezka.c_str(), W_OK | X_OK) != 0) return "brak prawa zapisu w katalogu";
    return {};
}

// The system's temporary folder as the environment names it (TMPDIR, else /tmp) and why it
// cannot be used, empty when it can. Qt names no folder at all for one that is missing, and
// the period folder must then not be made at the filesystem root.
std::string powodKataloguTymczasowego(const std::string& katalog)
{
    struct stat st {};
    if (::stat(katalog.c_str(), &st) != 0) return errno == ENOENT ? "katalog nie istnieje" : powodBledu(errno);
    if (!S_ISDIR(st.st_mode)) return "w jego miejscu jest plik, a nie katalog";
    if (::access(katalog.c_str(), W_OK | X_OK) != 0) return "brak prawa zapisu w katalogu";
    return {};
}

// The subfolder of the period's folder that holds the files of the preparation before.
constexpr const char* POPRZEDNIE = "poprzednie przygotowanie";

// Before a preparation the files of the one before go into the subfolder "poprzednie
// przygotowanie", each in the place of its own earlier copy there; the copies there of
// documents this run does not make again stay, so that every earlier document is kept until a
// run makes it anew, and nothing older stands in the folder as this run's document. Moving needs
// no room on the disk. A file that cannot be moved (the subfolder cannot be used) stays where it
// is, and is named as out of date: this run's document of its name replaces it.
struct OdlozonePliki {
    std::vector<std::string> nieprzeniesione;
    std::string powod; // why the subfolder cannot be used; empty when it can
};
OdlozonePliki odlozPoprzedniePliki(const std::string& katalog)
{
    OdlozonePliki wynik;
    const QDir folder(QString::fromStdString(katalog));
    const std::string odlozone = katalog + "/" + POPRZEDNIE;
    wynik.powod = bezpiecznyKatalog(odlozone);
    const QDir stare(QString::fromStdString(odlozone));
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const std::string z = f.filePath().toStdString();
        const std::string doFolderu = stare.filePath(f.fileName()).toStdString();
        if (!wynik.powod.empty()) {
            wynik.nieprzeniesione.push_back(f.fileName().toStdString());
            continue;
        }
        // Through the one door to files: a link on the way is refused and named.
        wynik.powod = zmienNazwePlikuDanych(z, doFolderu);
        if (wynik.powod.empty()) continue;
        wynik.nieprzeniesione.push_back(f.fileName().toStdString());
    }
    return wynik;
}

// One kind of documents: an error inside it (a table that cannot be read, a full disk) ends that
// kind alone, with a warning row that names it and says why; the kinds after it are still made.
// The work area that was selected is selected again.
void przygotujRodzaj(Przygotowanie& p, const std::string& nazwa, const Rodzaj& cialo)
{
    const int obszar = SELECT();
    try {
        cialo(p);
    } catch (const std::exception& e) {
        // The kinds after it print under their own titles, from the area selected before.
        Z::ustaw("WymusWydrukDoPlikuPDF", Wartosc());
        DBSELECTAREA(obszar);
        std::string powod = e.what();
        if (!powod.empty() && powod.back() == '.') powod.pop_back();
        p.przegladarka.dodajBlad(Wartosc("Nie przygotowano dokumentów " + nazwa + ": " + powod + "."));
    }
}

} // namespace

bool Przygotowanie::ustawione(const char* nazwa)
{
    const auto u = ustawieniaFirmy();
    return u && !u->pobierz(nazwa).pusta();
}

const std::vector<std::string>& rodzajeDokumentow()
{
    static const std::vector<std::string> nazwy = [] {
        std::vector<std::string> n;
        for (const auto& r : tabelaRodzajow())
            n.emplace_back(r.nazwa);
        return n;
    }();
    return nazwy;
}

void ustawRodzaj(const std::string& nazwa, Rodzaj cialo)
{
    ciala()[nazwa] = std::move(cialo);
}

bool bramkaRodzaju(const std::string& nazwa)
{
    for (const auto& r : tabelaRodzajow())
        if (nazwa == r.nazwa) return r.bramka();
    return false;
}

std::string KatalogOkresu::komunikat() const
{
    return std::string("Nie można użyć katalogu ") +
           (tymczasowySystemu ? "tymczasowego systemu" : "dokumentów okresu") + " \"" + katalog + "\": " + powod + ".";
}

KatalogOkresu przygotujKatalogOkresu(const std::string& nip)
{
    KatalogOkresu k;
    const QString tymczasowy = QDir::tempPath();
    QString nazwany = qEnvironmentVariable("TMPDIR");
    if (nazwany.isEmpty()) nazwany = QStringLiteral("/tmp");
    k.powod = powodKataloguTymczasowego(nazwany.toStdString());
    if (k.powod.empty() && tymczasowy.isEmpty()) k.powod = "katalog nie istnieje";
    if (!k.powod.empty()) {
        k.tymczasowySystemu = true;
        k.katalog = nazwany.toStdString();
        return k;
    }
    k.katalog = tymczasowy.toStdString() + "/jx-zamkniecie-" + std::to_string(static_cast<unsigned long>(::getuid()));
    k.powod = bezpiecznyKatalog(k.katalog);
    if (!k.powod.empty()) return k;
    std::string nazwa;
    for (char c : nip)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) nazwa += c;
    if (nazwa.empty()) nazwa = "bez-NIP";
    k.katalog += "/" + nazwa;
    k.powod = bezpiecznyKatalog(k.katalog);
    if (k.powod.empty()) k.sciezka = k.katalog;
    return k;
}

std::string katalogOkresu(const std::string& nip)
{
    return przygotujKatalogOkresu(nip).sciezka;
}

bool otworzTabeleOkresu(KontekstZbioru& tabela, const std::string& nazwa, int rok)
{
    if (tabela.otworz(nazwa, {}, rok)) return true;
    const std::filesystem::path plik = sciezkaTabeli(nazwa, rok);
    std::error_code e;
    if (!XDLISSQLTABLE(nazwa) && !std::filesystem::exists(plik, e)) return false;
    // Once more through the pool of work areas, which says why: the open and the first row.
    auto& pula = PulaZbiorow::biezaca();
    const int wybrany = SELECT();
    const int numer = pula.otworz(plik);
    try {
        pula.obszar(numer)->naPoczatek();
    } catch (...) {
        pula.zamknij(numer);
        DBSELECTAREA(wybrany);
        throw;
    }
    pula.zamknij(numer);
    DBSELECTAREA(wybrany);
    if (tabela.otworz(nazwa, {}, rok)) return true;
    throw BladWykonania("Nie można otworzyć zbioru " + nazwa + ".");
}

void dlaWspolnikow(const std::function<void(ObszarRoboczy&)>& krok)
{
    KontekstZbioru wspolnicy;
    if (!otworzTabeleOkresu(wspolnicy, "WSPOLNIK")) return;
    for (ObszarRoboczy& o = biezacyObszar(); !o.eof(); o.pomin(1)) {
        if (o.usuniety()) continue;
        if (podstawy::OsobaWspolpracujaca::toOsobaWspolpracujaca(ALLTRIM(o.pole("KOD_T_UB").jakoTekst()))) continue;
        krok(o);
    }
}

void przedWydrukiem()
{
    Z::ustaw("cDrukPDFNazwaPliku", Wartosc(std::string()));
    Z::ustaw("cDrukPDFBlad", Wartosc(std::string()));
    Z::ustaw("cDrukPDFNieutworzony", Wartosc(std::string()));
    Z::ustaw("cDrukPDFPowod", Wartosc(std::string()));
}

namespace {

// A document of this run not written: the warning row names it and says why, and a file of its
// name of an earlier run goes, so that nothing older stands as this document (one that cannot go
// is said to be out of date).
void dokumentNieutworzony(PrzegladarkaZakonczeniaOkresu& przegladarka, const std::string& plik, std::string powod)
{
    const QString sciezka = QString::fromStdString(plik);
    // An earlier file of its name goes among the earlier documents, kept, or is said to be out of date.
    if (QFileInfo::exists(sciezka)) {
        const QFileInfo f(sciezka);
        const std::string odlozone = f.absolutePath().toStdString() + "/" + POPRZEDNIE;
        const std::string doFolderu = odlozone + "/" + f.fileName().toStdString();
        if (!bezpiecznyKatalog(odlozone).empty() || !zmienNazwePlikuDanych(plik, doFolderu).empty())
            powod += "; plik o tej nazwie z wcześniejszego przygotowania jest nieaktualny";
    }
    przegladarka.dodajBlad(Wartosc(tekstNieutworzonegoPliku(QFileInfo(sciezka).fileName().toStdString(), powod)));
}

} // namespace

bool zapiszDokumentOkresu(PrzegladarkaZakonczeniaOkresu& przegladarka, const std::string& plik, std::string_view tresc)
{
    const std::string powod = zapiszPlikCalyZPowodem(plik, tresc);
    if (powod.empty()) return true;
    dokumentNieutworzony(przegladarka, plik, powod);
    return false;
}

std::string zapiszXmlObokWydruku(PrzegladarkaZakonczeniaOkresu& przegladarka, const std::string& pdf,
                                 std::string_view tresc)
{
    const auto obok = [](const std::string& wydruk) {
        return wydruk.size() > 4 && wydruk.ends_with(".pdf") ? wydruk.substr(0, wydruk.size() - 4) + ".xml"
                                                             : std::string();
    };
    if (const std::string plik = obok(pdf); !plik.empty())
        return zapiszDokumentOkresu(przegladarka, plik, tresc) ? plik : std::string();
    // The print was not written: neither is the XML, and it is named with the print's reason.
    const std::string plik =
        obok(Z::istnieje("cDrukPDFNieutworzony") ? Z::pobierz("cDrukPDFNieutworzony").jakoTekst() : std::string());
    if (plik.empty()) return {};
    const std::string powod = Z::istnieje("cDrukPDFPowod") ? Z::pobierz("cDrukPDFPowod").jakoTekst() : std::string();
    dokumentNieutworzony(przegladarka, plik,
                         (powod.empty() ? std::string("nie utworzono wydruku") : powod) +
                             " (nie utworzono jego wydruku)");
    return {};
}

std::string bladWydruku()
{
    return Z::istnieje("cDrukPDFBlad") ? Z::pobierz("cDrukPDFBlad").jakoTekst() : std::string();
}

TekstNaleznosci& TekstNaleznosci::linia(const std::string& etykieta, const std::string& wartosc)
{
    linie_.push_back(TXTTRANSLATE(etykieta) + ": " + wartosc);
    return *this;
}

bool kwotaDoZaplaty(const Wartosc& kwota)
{
    return kwota.jestLiczba() && kwota.liczba() > 0;
}

TekstNaleznosci& TekstNaleznosci::kwota(const Wartosc& kwota, const Data& termin, const std::string& etykietaRachunku,
                                        const std::string& rachunek, const std::string& uwagi)
{
    if (kwota.jestLiczba() && kwota.liczba() >= 0) {
        linia("Do zapłaty", ZLOTY(kwota.liczba()));
        if (kwota.liczba() != 0) {
            if (!termin.pusta()) linia("Termin zapłaty", DTOC(termin));
            if (!rachunek.empty()) linia(etykietaRachunku, rachunek);
        }
    }
    if (!uwagi.empty()) linia("Uwaga", uwagi);
    return *this;
}

std::string TekstNaleznosci::tekst() const
{
    std::string t;
    for (std::size_t i = 0; i < linie_.size(); ++i)
        t += (i ? "\r\n" : "") + linie_[i];
    return t;
}

std::string mikrorachunekFirmy()
{
    const auto f = firma();
    if (!f) return {};
    const std::string zapisany = ALLTRIM(f->pole("MIKRO_R").jakoTekst());
    if (!zapisany.empty()) return ALLTRIM(podstawy::IBAN::format(zapisany));
    return ALLTRIM(podstawy::IBAN::format(podstawy::MikroRachunek::generuj(ALLTRIM(f->pole("NIP").jakoTekst()))));
}

void przygotujDokumentyOkresu(ZakonczOkres& okno)
{
    const auto f = firma();
    Przygotowanie p(okno, *okno.oPrzegladarka);
    p.rok = okno.nRok();
    p.miesiac = okno.nMiesiac();
    // Without a folder of the user's own nothing is printed and no file written: one message
    // says which folder and why, and the walk does not start.
    const KatalogOkresu katalog = przygotujKatalogOkresu(f ? ALLTRIM(f->pole("NIP").jakoTekst()) : std::string());
    if (katalog.sciezka.empty()) {
        NIEPOWODZENIE(katalog.komunikat());
        return;
    }
    p.katalog = katalog.sciezka;
    const OdlozonePliki poprzednie = odlozPoprzedniePliki(p.katalog);
    // The partners' forms of tax: when their table cannot be read, the forms are not made and
    // the list says why.
    std::string bladWspolnikow;
    if (f) {
        try {
            const auto [pit5, pit5l] = formyPodatku(*f);
            const bool powrotNaSkale = f->pole("POWROTNASKALE").jestLogiczna() && f->pole("POWROTNASKALE").logiczna();
            p.skala = ((f->pkpir() && pit5) || f->powrotNaPKPiR()) && !powrotNaSkale;
            p.liniowy = f->pkpir() && pit5l && !powrotNaSkale;
        } catch (const std::exception& e) {
            bladWspolnikow = e.what();
        }
    }
    const auto u = ustawieniaFirmy();
    TXTLANGUAGE(u ? u->pobierz("ZOKJEZ").jakoTekst() : std::string());
    TXTBEGIN();
    TXTDOCUMENT("Faktura");
    // Without the employees' table read the PIT-4 is not made, and the list says why.
    std::string bladPracownikow;
    try {
        p.pracownicy = saPracownicy();
    } catch (const std::exception& e) {
        bladPracownikow = e.what();
    }
    const auto o = opcje();
    constexpr const char* HASLO = "cZakonczOkresKsiegowyHaslo";
    const std::string haslo = o && o->ma(HASLO) ? o->wartosc(HASLO).jakoTekst() : std::string();
    StanWydruku stan(p.katalog, haslo);
    p.przegladarka.aArray->clear();
    for (const std::string& plik : poprzednie.nieprzeniesione)
        p.przegladarka.dodajBlad(Wartosc("Plik \"" + plik +
                                         "\" z wcześniejszego przygotowania jest nieaktualny, dopóki ten dokument nie "
                                         "zostanie utworzony ponownie: nie można go przenieść do podkatalogu \"" +
                                         POPRZEDNIE + "\" (" + poprzednie.powod + ")."));
    if (!bladWspolnikow.empty())
        przygotujRodzaj(p, "PIT-5 i PIT-5L",
                        [&bladWspolnikow](Przygotowanie&) { throw BladWykonania(bladWspolnikow); });
    if (!bladPracownikow.empty())
        przygotujRodzaj(p, "PIT-4", [&bladPracownikow](Przygotowanie&) { throw BladWykonania(bladPracownikow); });
    for (const auto& r : tabelaRodzajow()) {
        if (!r.bramka()) continue;
        const auto it = ciala().find(r.nazwa);
        if (it != ciala().end() && it->second) przygotujRodzaj(p, r.nazwa, it->second);
    }
}

} // namespace jx::zamkniecie
