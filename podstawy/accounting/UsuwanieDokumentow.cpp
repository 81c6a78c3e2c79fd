// Deleting an accounting document with what hangs on it (payments, attachments, the portal
// copy, the internal proof's posting state, cash documents, warehouse posting states, paid
// amounts), deleting and editing a document found by its identifier, and forgetting the
// answers of a batch deletion.

#include "accounting/FunkcjeKsiegowe.h"

#include "settlements/FunkcjeRozliczenia.h"
#include "warehouse/FunkcjeMagazynu.h"

#include "Katalog.h"
#include "Komunikaty.h"
#include "ObszarRoboczy.h"
#include "RejestrKlas.h"
#include "SekcjaSieciowa.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace jx::podstawy {

namespace {

const std::string sekcja = "Księgowanie dokumentów";
const std::string pytanieDowodu = "Czy chcesz zmienić stan zaksięgowania powiązanego dowodu wewnętrznego?";
const std::string pytanieKasy = "Czy chcesz usunąć także powiązany dokument kasowy?";

// Selects the remembered work area again whatever way the method leaves.
struct PowrotDoObszaru {
    int obszar;
    ~PowrotDoObszaru() { DBSELECTAREA(obszar); }
};

int rokKsiegowy()
{
    return static_cast<int>(ZmiennePubliczne::pobierz("RokKsiegowy").jakoLiczba());
}

// The class of an outside module, found by name, is sent the message without arguments
// while the document row is current; a module that is not there has nothing to remove.
void wyslijDoKlasy(const char* klasa, const char* metoda)
{
    auto& rejestr = RejestrKlas::instancja();
    if (rejestr.maMetodeKlasy(klasa, metoda)) rejestr.wywolaj(klasa, metoda);
}

// A table named by the caller goes into query text only when the catalogue holds it.
std::optional<std::string> tabelaKatalogu(const std::string& nazwa)
{
    const OpisTabeli* opis = Katalog::tabela(UPPER(ALLTRIM(nazwa)));
    if (!opis) return std::nullopt;
    return opis->nazwa;
}

void zmienStanDowodu(const std::string& numer, bool wiele)
{
    auto& rejestr = RejestrKlas::instancja();
    if (!rejestr.maMetodeKlasy("NumerDowoduWewnetrznego", "parsuj")) return;
    const Wartosc argument(numer);
    const Wartosc dowod = rejestr.wywolaj("NumerDowoduWewnetrznego", "parsuj", Argumenty(&argument, 1));
    if (!dowod.jestTablica() || dowod.tablica()->size() < 3) return;
    const Tablica& t = *dowod.tablica();
    if (!XQL("FROM DW WHERE ROK={1} AND MIESIAC={2} AND NUMER={3}", t[0], t[1], t[2])) return;
    if (FunkcjeKsiegowe::zapytajWUsuwaniu(pytanieDowodu, FunkcjeKsiegowe::kluczZmienStanDowodu, wiele)) {
        if (RECLOCK()) {
            biezacyObszar().ustawPole("STAN", 0);
            RECUNLOCK();
        } else {
            NIEPOWODZENIE("Stan zaksięgowania powiązanego dowodu wewnętrznego nie został zmieniony: dowód jest "
                          "używany przez innego użytkownika.");
        }
    }
    XQLCLOSE();
}

// Every linked cash document is offered once: one declined, or one whose deletion failed,
// is passed over in the searches that follow.
void usunDokumentyKasowe(int rok, const std::string& nazwa, const std::string& numer, const Data& data, bool wiele)
{
    std::set<std::uint32_t> pominiete;
    for (;;) {
        if (!XQL("FROM KASA WHERE ROK={1} AND NAZWA_SKR={2} AND NUMER_DOK={3} AND DATA_DOK={4}", rok, nazwa, numer,
                 data))
            return;
        bool znaleziony = false;
        while (XQLNEXT()) {
            const auto rekord = static_cast<std::uint32_t>(XQLRECNO());
            if (pominiete.count(rekord)) continue;
            znaleziony = true;
            pominiete.insert(rekord);
            if (FunkcjeKsiegowe::zapytajWUsuwaniu(pytanieKasy, FunkcjeKsiegowe::kluczUsunDokumentKasowy, wiele))
                USUNREKORD(); // a refusal is told by the deletion itself
            break;
        }
        XQLCLOSE();
        if (!znaleziony) return;
    }
}

} // namespace

bool FunkcjeKsiegowe::zapytajWUsuwaniu(const std::string& tekst, const std::string& klucz, bool wiele)
{
    if (wiele) return PYTANIEZMOZLIWOSCIAZAPAMIETANIACUSTOMCHECKBOX(tekst, "", klucz, tekstPolaWielu, false);
    return PYTANIE(tekst);
}

bool FunkcjeKsiegowe::usunDokumentKsiegowy(const std::string& tabela, bool magazyn, bool wiele)
{
    (void)tabela; // the row is deleted in the caller's work area, whichever table it has open
    const int wybrany = SELECT();
    PowrotDoObszaru powrot{wybrany};
    if (!SekcjaSieciowa::wejdz(sekcja, true)) return false;

    // The row is held from here until it is deleted: a row another workstation holds loses
    // nothing, and the links are removed only for a row that is certain to go.
    ObszarRoboczy* obszar = PULAZBIOROW().obszar(wybrany);
    if (!obszar || obszar->eof() || obszar->usuniety()) {
        SekcjaSieciowa::opusc(sekcja);
        NIEPOWODZENIE("Nie odnaleziono dokumentu do usunięcia.");
        return false;
    }
    const bool mialBlokade = obszar->maBlokadeRekordu();
    if (!mialBlokade && !RECLOCK()) {
        SekcjaSieciowa::opusc(sekcja);
        NIEPOWODZENIE("Dokument " + ALLTRIM(obszar->pole("NUMER_DOK").jakoTekst()) +
                      " jest używany przez innego użytkownika. Dokument nie został usunięty.");
        return false;
    }
    if (obszar->usuniety()) { // deleted by another workstation meanwhile (the lock read it again)
        if (!mialBlokade) RECUNLOCK();
        SekcjaSieciowa::opusc(sekcja);
        NIEPOWODZENIE("Nie odnaleziono dokumentu do usunięcia.");
        return false;
    }

    // The keys of the row as it is under the lock. The links of a document of another year
    // are that year's.
    const std::uint32_t rekord = obszar->numerRekordu();
    const int rokWiersza = obszar->maPole("ROK") ? static_cast<int>(obszar->pole("ROK").jakoLiczba()) : 0;
    const int rok = rokWiersza != 0 ? rokWiersza : rokKsiegowy();
    const std::string nazwa = obszar->pole("NAZWA_SKR").jakoTekst();
    const std::string numer = obszar->pole("NUMER_DOK").jakoTekst();
    const Data data = obszar->pole("DATA").data();
    const bool storno = obszar->maPole("STORNO") && obszar->pole("STORNO").jakoLogiczna();
    const bool zNumerem = !ALLTRIM(numer).empty();

    // A document whose payments could not all be removed stays (the user was told why).
    if (zNumerem && !FunkcjeRozliczenia::usunZaplateDoDokumentu(rok, true)) {
        DBSELECTAREA(wybrany);
        if (!mialBlokade) RECUNLOCK();
        SekcjaSieciowa::opusc(sekcja);
        return false;
    }
    DBSELECTAREA(wybrany);
    wyslijDoKlasy("EdycjaWpisu", "usunZalaczniki");
    DBSELECTAREA(wybrany);
    wyslijDoKlasy("PortalApi", "usunDokument");
    DBSELECTAREA(wybrany);

    // Exactly the remembered row is deleted.
    bool usuniety = false;
    obszar = PULAZBIOROW().obszar(wybrany);
    if (obszar) {
        if (obszar->numerRekordu() != rekord) obszar->idzDo(rekord);
        usuniety = obszar->numerRekordu() == rekord && !obszar->usuniety() && USUNREKORD() && obszar->usuniety();
        if (!mialBlokade) RECUNLOCK();
    }
    SekcjaSieciowa::opusc(sekcja);
    if (!usuniety) {
        NIEPOWODZENIE("Nie udało się usunąć dokumentu " + ALLTRIM(numer) + ".");
        return false;
    }

    if (!storno && zNumerem) {
        zmienStanDowodu(numer, wiele);
        DBSELECTAREA(wybrany);
        if (numer.find('\0') == std::string::npos) usunDokumentyKasowe(rok, nazwa, numer, data, wiele);
        DBSELECTAREA(wybrany);
        if (magazyn) {
            std::vector<DokumentMagazynowy> dokumenty;
            for (const auto& [t, r] : FunkcjeMagazynu::wyszukajDokumentMagazynowy(numer))
                dokumenty.push_back({t, r});
            DBSELECTAREA(wybrany);
            if (!dokumenty.empty()) potwierdzZmianeStanuZaksiegowaniaDokumentuMagazynowego(dokumenty, wiele);
            DBSELECTAREA(wybrany);
        }
        FunkcjeRozliczenia::aktualizujZaplacono(nazwa, numer, data, rok);
    }
    zmianaWDokumentachKsiegowych();
    return true;
}

namespace {

// The record number of the document of that year with the identifier; 0, after the message,
// when there is none.
double znajdzWgUID(const std::string& tabela, int rok, const std::string& uid, const std::string& brak)
{
    if (!XQL("FROM " + tabela + " WHERE ROK={1} AND UID={2}", rok, uid)) {
        NIEPOWODZENIE(brak);
        return 0;
    }
    const double rekord = XQLRECNO();
    XQLCLOSE();
    return rekord;
}

// Opens the table of that year in a work area of its own, standing on the record; 0 when it
// cannot be opened.
int otworzNaRekordzie(const std::string& tabela, int rok, double rekord)
{
    const int obszar = OTWORZZBIOR(sciezkaTabeli(tabela, rok).string(), {}, false);
    if (obszar <= 0) {
        NIEPOWODZENIE("Nie można otworzyć zbioru " + tabela + ".");
        return 0;
    }
    XQLDBGOTO(rekord);
    return obszar;
}

} // namespace

void FunkcjeKsiegowe::usunDokumentKsiegowyWgUID(const std::string& tabela, std::optional<int> rokArg,
                                                const std::string& uid, const std::function<void()>& poUsunieciu)
{
    const int wybrany = SELECT();
    PowrotDoObszaru powrot{wybrany};
    const auto nazwa = tabelaKatalogu(tabela);
    if (!nazwa) {
        NIEPOWODZENIE("Nie odnaleziono dokumentu do usunięcia.");
        return;
    }
    const int rok = rokArg.value_or(rokKsiegowy());
    const double rekord = znajdzWgUID(*nazwa, rok, uid, "Nie odnaleziono dokumentu do usunięcia.");
    DBSELECTAREA(wybrany);
    if (rekord == 0) return;
    const int obszar = otworzNaRekordzie(*nazwa, rok, rekord);
    if (obszar == 0) return;
    ObszarRoboczy& o = biezacyObszar();
    bool usuniety = false;
    if (PYTANIE("Czy jesteś pewien, że chcesz usunąć zaznaczony dokument " + ALLTRIM(o.pole("NUMER_DOK").jakoTekst()) +
                " z dnia " + ALLTRIM(DTOC(o.pole("DATA").data())) +
                ". Dane o tym dokumencie zostaną utracone bezpowrotnie?"))
        usuniety = usunDokumentKsiegowy(*nazwa);
    DBSELECTAREA(obszar);
    ZAMKNIJZBIOR();
    DBSELECTAREA(wybrany);
    if (usuniety && poUsunieciu) poUsunieciu();
}

void FunkcjeKsiegowe::edytujDokumentKsiegowyWgUID(const std::string& tabela, std::optional<int> rokArg,
                                                  const std::string& uid, const std::function<void()>& poEdycji)
{
    const int wybrany = SELECT();
    PowrotDoObszaru powrot{wybrany};
    const auto nazwa = tabelaKatalogu(tabela);
    if (!nazwa) {
        NIEPOWODZENIE("Nie odnaleziono dokumentu do edycji.");
        return;
    }
    const int rok = rokArg.value_or(rokKsiegowy());
    const double rekord = znajdzWgUID(*nazwa, rok, uid, "Nie odnaleziono dokumentu do edycji.");
    DBSELECTAREA(wybrany);
    if (rekord == 0) return;
    // The entered documents only by their name written exactly so.
    const bool wpis = tabela == "WPISY";
    if (!PYTANIEZMOZLIWOSCIAZAPAMIETANIA(wpis ? "Czy na pewno chcesz edytować wprowadzony dokument?"
                                              : "Czy na pewno chcesz edytować zaksięgowany dokument?"))
        return;
    const int obszar = otworzNaRekordzie(*nazwa, rok, rekord);
    if (obszar == 0) return;
    const char* klasa = wpis ? "EdycjaWpisu" : "EdycjaZaksiegowanegoDokumentu";
    const std::string tytul = wpis ? "Edycja wprowadzanego dokumentu" : "Edycja zaksięgowanego dokumentu";
    auto& rejestr = RejestrKlas::instancja();
    ObiektPtr okno;
    if (rejestr.istnieje(klasa)) {
        const Wartosc argumenty[] = {Wartosc(tytul), Wartosc(static_cast<double>(obszar)), Wartosc(XQLRECNO())};
        okno = rejestr.utworz(klasa, Argumenty(argumenty, 3));
    } else {
        POWIADOMIENIE("Funkcja \"" + tytul + "\" nie jest jeszcze dostępna w tej wersji programu.");
    }
    if (!okno) {
        DBSELECTAREA(obszar);
        ZAMKNIJZBIOR();
        return;
    }
    okno->wyslij("wylaczPrzyciskiPoruszania", {});
    const Wartosc naKoniec(blokZ([obszar, wybrany, poEdycji](Argumenty) {
        DBSELECTAREA(obszar);
        ZAMKNIJZBIOR();
        DBSELECTAREA(wybrany);
        if (poEdycji) poEdycji();
        return Wartosc();
    }));
    okno->wyslij("naKoniec", Argumenty(&naKoniec, 1));
}

void FunkcjeKsiegowe::wyczyscPytaniaUsuwaniaWieluDokumentowKsiegowych()
{
    for (const char* klucz : {kluczZmienStanDowodu, kluczUsunDokumentKasowy, kluczOznaczDokumentMagazynowy})
        zapomnijOdpowiedz(klucz);
}

} // namespace jx::podstawy
