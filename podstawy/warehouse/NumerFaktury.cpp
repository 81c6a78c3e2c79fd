// Number formats of invoices and warehouse documents: the year's settings from FIRMA, the
// build and the reading back of a number, the index and search key, the checks.

#include "warehouse/NumerFaktury.h"

#include "warehouse/FunkcjeMagazynu.h"
#include "warehouse/WspolneMagazynu.h"

#include "BladWykonania.h"
#include "Katalog.h"
#include "Komunikaty.h"
#include "Liczby.h"
#include "ObszarRoboczy.h"
#include "OknoEdycjiOpcji.h"
#include "RejestrKlas.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

namespace jx::podstawy {

namespace {

// ---- the settings of each year ----

struct Ustawienia {
    std::string format;
    // Taken from the same FIRMA row as the format, so the two belong together; a year that has no
    // row gets 0 with the yearly default.
    double preferencja = 0;
};

// The settings of the years, each under the data root it was read from. The year made
// current last is served from the class variables until another year is asked for.
class PamiecUstawien {
public:
    explicit PamiecUstawien(std::function<Ustawienia(double rok)> odczytaj) : odczytaj_(std::move(odczytaj)) {}

    // Answers for the year given or, without one, for RokKsiegowy. The year asked for is first
    // made current, from a remembered entry when year and root both match, and the table is read
    // only when that leaves the format blank.
    Ustawienia ustal(std::optional<double> rok)
    {
        const double r = rok ? *rok : ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero();
        const std::string korzen = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
        std::lock_guard<std::mutex> l(blokada_);
        if (!biezacyRok_ || *biezacyRok_ != r || biezacyKorzen_ != korzen) {
            // Cleared before the search, so that a year with no entry reaches the blank-format
            // test below instead of being answered with the previous year's settings.
            biezace_ = {};
            biezacyRok_ = r;
            biezacyKorzen_ = korzen;
            for (const Wpis& w : wpisy_)
                if (w.rok == r && w.korzen == korzen) {
                    biezace_ = w.ustawienia;
                    break;
                }
        }
        // An empty format is read again on every request.
        if (ALLTRIM(biezace_.format).empty()) {
            // The reader runs while blokada_ is held, and std::mutex is not recursive, so the
            // reader must not ask this same object for settings, directly or through format or
            // preferowanaNumeracja.
            biezace_ = odczytaj_(r);
            wpisy_.push_back({korzen, r, biezace_});
        }
        // The copy is made before the lock is released, so the caller's settings stay whole even
        // if another thread makes a different year current.
        return biezace_;
    }

    void odswiez()
    {
        std::lock_guard<std::mutex> l(blokada_);
        wpisy_.clear();
        // A missing year fails the comparison in ustal whatever the root is, so biezacyKorzen_ may
        // keep its old text.
        biezacyRok_.reset();
        biezace_ = {};
    }

private:
    struct Wpis {
        std::string korzen;
        double rok;
        Ustawienia ustawienia;
    };
    std::function<Ustawienia(double)> odczytaj_;
    // Guards the current year's fields and the remembered entries; odczytaj_ is set in the
    // constructor and not changed afterwards.
    std::mutex blokada_;
    std::optional<double> biezacyRok_;
    std::string biezacyKorzen_;
    Ustawienia biezace_;
    std::vector<Wpis> wpisy_;
};

// The year's folder under the data root holds the company table's file.
bool jestTabelaFirmyRoku(double rok)
{
    // Root and year are joined with nothing between them, so KatalogKorzenia has to end with a
    // separator for the year's folder to lie inside it.
    const std::filesystem::path folder = ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst() + STRTRIM(rok);
    // With an error code these calls report an unreadable path as absent instead of throwing.
    std::error_code e;
    if (!std::filesystem::is_directory(folder, e)) return false;
    // Both spellings are tried because a case-sensitive file system treats them as different
    // files.
    for (const char* plik : {"FIRMA.dbf", "FIRMA.DBF"})
        if (std::filesystem::exists(folder / plik, e)) return true;
    return false;
}

// The year's FIRMA row: its format and the preference of the column given, the default of
// the preference while the format is empty (a preference other than 0 or 1 keeps it empty).
Ustawienia odczytajFirme(double rok, const char* kolumnaFormatu, const char* kolumnaPreferencji,
                         const char* kolumnaPreferencjiBezFormatu, const char* roczny, const char* miesieczny)
{
    // Returned unchanged when the year has no company table or no row. These defaults are not
    // blank, so the cache keeps them, and a row added later is seen only after odswiez.
    Ustawienia u{roczny, 0};
    if (!jestTabelaFirmyRoku(rok)) return u;
    if (!XQL("FROM FIRMA WHERE ROK={1}", rok)) return u;
    u.format = magazyn::tekst(kolumnaFormatu);
    u.preferencja = magazyn::liczba(kolumnaPreferencji);
    if (ALLTRIM(u.format).empty()) {
        u.preferencja = magazyn::liczba(kolumnaPreferencjiBezFormatu);
        // For a blank FORMAT_DM, TYP_NUMER 0 gives "nnnnn/RRRR" and 1 gives "nnnnn/MM/RRRR". A
        // value such as 2 leaves the format blank, which makes ustal read the row again at the
        // next request.
        u.format = u.preferencja == 0 ? roczny : u.preferencja == 1 ? miesieczny : u.format;
    }
    XQLCLOSE();
    return u;
}

// Created on first use; C++ initialises a local static once even when several threads arrive
// together. Both preference columns are TYP_NUMER here, so a blank format does not change which
// column decides.
PamiecUstawien& faktury()
{
    static PamiecUstawien p([](double rok) {
        return odczytajFirme(rok, "FORMAT_FA", "TYP_NUMER", "TYP_NUMER", NumerFaktury::kDomyslnyRoczny,
                             NumerFaktury::kDomyslnyMiesieczny);
    });
    return p;
}

// Kept apart from the invoice settings, so forgetting one numbering leaves the other's years in
// place. A filled FORMAT_DM goes with TYP_NUM_DM, a blank one with TYP_NUMER.
PamiecUstawien& dokumentyMagazynowe()
{
    static PamiecUstawien p([](double rok) {
        return odczytajFirme(rok, "FORMAT_DM", "TYP_NUM_DM", "TYP_NUMER", NumerDokumentuMagazynowego::kDomyslnyRoczny,
                             NumerDokumentuMagazynowego::kDomyslnyMiesieczny);
    });
    return p;
}

// Looks for the same two pairs that zrob replaces; a single "M" or the mixed "Mm" does not count
// as a month.
bool zawieraMiesiac(const std::string& format)
{
    return format.find("MM") != std::string::npos || format.find("mm") != std::string::npos;
}

// ---- build ----

// The whole number zero-padded to the width (a wider number is written whole).
std::string zZerami(double n, std::size_t szerokosc)
{
    std::string t = STRTRIM(std::trunc(n));
    // The sign is set aside so that the zeros go between it and the digits: -7 at width 3 becomes
    // "-007". The fraction is already cut off, so 12.9 at width 5 becomes "00012".
    const bool ujemna = !t.empty() && t[0] == '-';
    if (ujemna) t.erase(0, 1);
    if (t.size() < szerokosc) t.insert(0, szerokosc - t.size(), '0');
    return ujemna ? "-" + t : t;
}

std::string bezZer(double n)
{
    return STRTRIM(std::trunc(n));
}

// ---- reading back ----

// The start (from 1) of the token of the element in the upper-cased format; 0 when none.
std::size_t poczatekTokenu(const std::string& format, char element)
{
    // Upper-casing lets "nnnnn" and "mm" be found like their capital forms. In "NNNNN/MM/RRRR" the
    // month starts at 7 and the year at 10.
    const std::string f = UPPER(format);
    // Longer runs are tried first, so a short run of the same letter standing earlier in the
    // format does not win over the full token.
    auto pierwszy = [&f](std::initializer_list<std::size_t> dlugosci, char litera) -> std::size_t {
        for (std::size_t d : dlugosci) {
            const auto p = f.find(std::string(d, litera));
            if (p != std::string::npos) return p + 1;
        }
        return 0;
    };
    switch (element) {
    case 'Y':
        return pierwszy({4, 2}, 'Y');
    case 'R':
        return pierwszy({4, 2}, 'R');
    case 'C':
        // Only the start is needed, so a run of four "C" is found through its first three.
        return pierwszy({9, 8, 7, 6, 5, 3}, 'C');
    case 'M':
        return pierwszy({2}, 'M');
    default:
        return pierwszy({5, 4, 3, 2}, 'N');
    }
}

bool separator(char32_t c)
{
    return c == U'/' || c == U'-';
}

// The characters of the number that stand where the element's token stands in the format.
std::string wyodrebnij(std::optional<std::string> tekst, char element, std::optional<std::string> format)
{
    // Set only when the text is missing or empty. A text that is given without a format is
    // therefore read with the format of RokKsiegowy, whatever the current row's ROK is.
    std::optional<double> rokWiersza;
    const std::string podany = tekst ? *tekst : std::string();
    if (podany.empty())
        if (const auto rok = magazyn::kolumna("ROK")) rokWiersza = rok->liczbaLubZero();
    std::string numer = podany;
    // A text passed in as empty stays empty and yields nothing; only a missing one is replaced by
    // the row's FAKTURA.
    if (podany.empty() && !tekst)
        if (const auto faktura = magazyn::kolumna("FAKTURA")) numer = faktura->jakoTekst();
    // The default formats begin with blanks while zrob trims the finished number, so both sides
    // are trimmed here to make their positions line up.
    const std::string f = ALLTRIM(format ? *format : NumerFaktury::format(rokWiersza));
    const std::u32string fmt = naZnaki(f);
    const std::u32string nr = naZnaki(ALLTRIM(numer));
    // With "RYYYY" the year stands under the "Y" letters and the "R" is a plain character, so a
    // request for the year has to follow "Y".
    if (element == 'R' && f.find("YY") != std::string::npos) element = 'Y';
    // The position where the next wanted character must stand. It advances with each character
    // taken, so one unbroken token is collected and the same letter elsewhere in the format is
    // passed over.
    std::size_t oczekiwana = poczatekTokenu(f, element);
    const std::u32string fmtWielkie = naZnaki(UPPER(f));

    std::u32string zebrane;
    std::size_t pozycja = 1;
    // Number and format are walked together, realigned at each separator. For the month of
    // "12/3/2024" under "nnnnn/MM/RRRR", the first "/" comes at position 3, the position moves to
    // the format's "/" at 6 and then to 7, and "3" is collected there.
    for (char32_t c : nr) {
        // An empty format reads nothing.
        if (pozycja > fmt.size()) break;
        // A digit where the format has its separator: a number outgrew its token, so no part
        // read from here on is the one the format means.
        if (element != 'C' && c >= U'0' && c <= U'9' && separator(fmt[pozycja - 1])) return {};
        if (separator(c)) {
            // A field written without leading zeros is shorter than its token, so the rest of the
            // token is skipped up to the format's next separator.
            while (pozycja <= fmt.size() && !separator(fmt[pozycja - 1]))
                ++pozycja;
            // The third member ends at the first separator after some of it was read:
            // "00012/2024/AB/1" under "NNNNN/RRRR/CCCCCCCCC" gives "AB".
            if (element == 'C' && !ALLTRIM(zZnakow(zebrane)).empty()) break;
        } else if (pozycja <= fmt.size() && fmtWielkie[pozycja - 1] == static_cast<char32_t>(element)) {
            if (pozycja == oczekiwana) {
                zebrane += c;
                // Moves in step with the position, so the next character is taken only if it
                // directly follows this one.
                ++oczekiwana;
            } else if (oczekiwana == 0) {
                // Reached when the format has no run long enough to be a token, for example "CC";
                // the characters under each such letter are then collected.
                zebrane += c;
            }
        }
        ++pozycja;
        if (pozycja > fmt.size()) break;
    }
    return zZnakow(zebrane);
}

// The number at the start of the collected text; 0 when it begins with no digit or holds more
// digits than any document number has (a damaged number, never read as a part of itself).
double wartoscNaPoczatku(const std::string& t)
{
    return liczbaNaPoczatku(t, 9).value_or(0);
}

double rokZTekstu(const std::string& t)
{
    // "24" becomes 2024 and "99" becomes 2099. A text with no readable year gives 0 first and so
    // ends as 2000, which means a caller cannot recognise a failed reading by a zero.
    const double r = wartoscNaPoczatku(t);
    return r >= 0 && r <= 99 ? r + 2000 : r;
}

// ---- the change offer ----

std::atomic<bool>& moznaZapytac()
{
    // Atomic, so that of several callers arriving together just one can take the right to ask.
    static std::atomic<bool> flaga{true};
    return flaga;
}

const char* const kStronaOpcji = "Numeracja faktur oraz dokumentów magazynowych";

} // namespace

// ---- NumerFaktury ----

std::string NumerFaktury::format(std::optional<double> rok)
{
    return faktury().ustal(rok).format;
}

double NumerFaktury::preferowanaNumeracja(std::optional<double> rok)
{
    // Comes from the same cached entry as the format, so asking for both costs one read of FIRMA.
    return faktury().ustal(rok).preferencja;
}

bool NumerFaktury::formatZawieraMiesiac(std::optional<double> rok)
{
    return zawieraMiesiac(format(rok));
}

std::string NumerFaktury::zrob(double rok, double miesiac, double numer, const std::string& trzeciCzlon,
                               const std::optional<std::string>& format)
{
    // The replacements run on a copy, step by step. For 2024, month 3, number 12 and no third
    // member, " NNNNN/MM/RRRR/CCCCCCCCC" ends as "00012/03/2024".
    std::string t = format ? *format : NumerFaktury::format(rok);
    // Longest run first, in this order, so that "RRRRR" is the year followed by "R".
    t = STRTRAN(t, "NNNNN", zZerami(numer, 5));
    t = STRTRAN(t, "nnnnn", bezZer(numer));
    t = STRTRAN(t, "NNNN", zZerami(numer, 4));
    t = STRTRAN(t, "nnnn", bezZer(numer));
    t = STRTRAN(t, "NNN", zZerami(numer, 3));
    t = STRTRAN(t, "nnn", bezZer(numer));
    t = STRTRAN(t, "NN", zZerami(numer, 2));
    t = STRTRAN(t, "nn", bezZer(numer));
    t = STRTRAN(t, "MM", zZerami(miesiac, 2));
    t = STRTRAN(t, "mm", bezZer(miesiac));
    t = STRTRAN(t, "RRRR", zZerami(rok, 4));
    t = STRTRAN(t, "YYYY", zZerami(rok, 4));
    // The remainder by 100 keeps the last two digits, padded so that 2005 gives "05" and not "5".
    t = STRTRAN(t, "RR", zZerami(std::fmod(std::trunc(rok), 100), 2));
    t = STRTRAN(t, "YY", zZerami(std::fmod(std::trunc(rok), 100), 2));
    // The third member goes in after the number, month and year, so letters such as "NN" or "MM"
    // inside it are not taken for tokens.
    const std::string czlon = ALLTRIM(trzeciCzlon);
    for (int n = 9; n >= 3; --n)
        t = STRTRAN(t, std::string(static_cast<std::size_t>(n), 'C'), czlon);
    t = ALLTRIM(t);
    // An empty third member leaves its separator behind, as in "00012/2024/"; the loop also
    // removes several in a row.
    while (!t.empty() && t.back() == '/')
        t.pop_back();
    return t;
}

double NumerFaktury::numer(const std::optional<std::string>& tekst, const std::optional<std::string>& format)
{
    // Gives 0 when the field cannot be read, for example for "123456/2024" under "NNNNN/RRRR",
    // where the sixth digit stands on the format's separator.
    return wartoscNaPoczatku(wyodrebnij(tekst, 'N', format));
}

double NumerFaktury::miesiac(const std::optional<std::string>& tekst, const std::optional<std::string>& format)
{
    return wartoscNaPoczatku(wyodrebnij(tekst, 'M', format));
}

double NumerFaktury::rok(const std::optional<std::string>& tekst, const std::optional<std::string>& format)
{
    return rokZTekstu(wyodrebnij(tekst, 'R', format));
}

std::string NumerFaktury::trzeciCzlon(const std::optional<std::string>& tekst, const std::optional<std::string>& format)
{
    // Returned as text, since this member may hold letters; the collected characters are not
    // trimmed.
    return wyodrebnij(tekst, 'C', format);
}

std::string NumerFaktury::indeks(std::optional<double> rok, std::optional<double> miesiac, std::optional<double> numer)
{
    double r = 0, m = 0, n = 0;
    // Without a year everything comes from the current row, and a month or number passed in is
    // ignored.
    if (!rok) {
        const std::string tekst = magazyn::tekst("FAKTURA");
        const auto rokWiersza = magazyn::kolumna("ROK");
        if (ALLTRIM(tekst).empty() || !rokWiersza || rokWiersza->pusta()) return "00000000000";
        const double rokDokumentu = rokWiersza->liczbaLubZero();
        // The format of the document's own year is passed on explicitly, because a non-empty text
        // would otherwise be read with that of RokKsiegowy.
        const std::string f = format(rokDokumentu);
        r = NumerFaktury::rok(tekst, f);
        // Under yearly numbering the month is left at zero even if the format prints one, so the
        // numbers of a year sort in a single run.
        m = preferowanaNumeracja(rokDokumentu) == 0 ? 0 : NumerFaktury::miesiac(tekst, f);
        n = NumerFaktury::numer(tekst, f);
    } else {
        r = *rok;
        m = miesiac.value_or(0);
        if (preferowanaNumeracja(r) == 0) m = 0;
        // Six digits, such as "202403", which are the beginning of the full index of each document
        // of that year and month.
        if (!numer) return zZerami(r, 4) + zZerami(m, 2);
        n = *numer;
    }
    // Fixed widths make text order equal to numeric order while the number has at most five
    // digits. Number 12 of March 2024 gives "20240300012" under monthly numbering and
    // "20240000012" under yearly.
    return zZerami(r, 4) + zZerami(m, 2) + zZerami(n, 5);
}

std::string NumerFaktury::doWyszukiwania(const std::string& tekst)
{
    return PADR(ALLTRIM(tekst), 45);
}

void NumerFaktury::odswiez()
{
    // Forgets the invoice settings alone; odswiezNumeracje covers both numberings.
    faktury().odswiez();
}

void NumerFaktury::resetuj()
{
    moznaZapytac() = true;
    faktury().odswiez();
    dokumentyMagazynowe().odswiez();
}

bool NumerFaktury::walidujFormat(const std::string& format, double preferowanaNumeracja)
{
    // The rules live in bladFormatu, so the check while typing and the check with a message cannot
    // drift apart.
    const std::string blad = bladFormatu(format, preferowanaNumeracja);
    if (blad.empty()) return true;
    NIEPOWODZENIE(blad);
    return false;
}

std::string NumerFaktury::bladFormatu(const std::string& format, double preferowanaNumeracja)
{
    auto jest = [&format](std::initializer_list<const char*> teksty) {
        for (const char* t : teksty)
            if (format.find(t) != std::string::npos) return true;
        return false;
    };
    // The month has to touch the year, with "RRMM" and "MMRR" the only pairs without a separator.
    // "NNNNN/MM/RRRR" passes through "MM/RRRR", while "MM/NNNNN/RRRR" matches no pair.
    static const std::initializer_list<const char*> pary = {
        "MM/RRRR", "MM-RRRR", "mm/RRRR", "mm-RRRR", "RRRR/MM", "RRRR-MM", "RRRR/mm", "RRRR-mm", "MM/RR",
        "MM-RR",   "mm/RR",   "mm-RR",   "RR/MM",   "RR-MM",   "RR/mm",   "RR-mm",   "RRMM",    "MMRR",
        "MM/YYYY", "MM-YYYY", "mm/YYYY", "mm-YYYY", "YYYY/MM", "YYYY-MM", "YYYY/mm", "YYYY-mm", "MM/YY",
        "MM-YY",   "mm/YY",   "mm-YY",   "YY/MM",   "YY-MM",   "YY/mm",   "YY-mm"};
    const char* blad = nullptr;
    // The tests are a chain, so one message is given at a time and the order decides which.
    // "RRRRR" satisfies the search for a year and therefore needs its own test after it.
    if (!jest({"NNNNN", "NNNN", "NNN", "NN", "nnnnn", "nnnn", "nnn", "nn"}))
        blad = "Pole formatu numeru faktury musi zawierać numer faktury (od 2 do 5 znaków \"N\" lub \"n\" pod rząd).";
    else if (!jest({"RRRR", "RR", "YYYY", "YY"}))
        blad = "Pole formatu numeru faktury musi zawierać przynajmniej rok w formacie \"RR\" lub \"RRRR\".";
    else if (jest({"RRRRR"}))
        blad = "Pole formatu numeru faktury nie może zawierać \"RRRRR\", jeżeli chcesz użyć litery \"R\" w numerze "
               "faktury przy roku użyj liter \"YYYY\" aby wskazać w których miejscach ma być umieszczony rok np. "
               "\"RYYYY\" lub \"YYYYR\".";
    else if (preferowanaNumeracja == 1 && !jest(pary))
        blad = "Ponieważ wybrana została preferowana numeracja faktur odrębna dla każdego miesiąca to pole formatu "
               "numeru faktury musi zawierać miesiąc \"MM\" lub \"mm\" przed rokiem lub po roku i być rozdzielony "
               "znakiem \"/\" lub \"-\" np. \"mm/RRRR\" lub \"RR/MM\".";
    else if (jest({"MM", "mm"}) && !jest(pary))
        blad = "Jeżeli użyty jest miesiąc \"MM\" lub \"mm\" musi on występować przed rokiem lub po roku i być "
               "rozdzielony znakiem \"/\" lub \"-\" np. \"mm/RRRR\" lub \"RR/MM\".";
    // A std::string must not be built from a null pointer, so a format that broke no rule is
    // turned into an empty text here.
    return blad != nullptr ? blad : std::string();
}

bool NumerFaktury::sprawdzCzyMoznaZmienic()
{
    // The right to ask is used up before anything is checked, so a year that has documents or a
    // refusal by the user also ends the offer until resetuj.
    if (!moznaZapytac().exchange(false)) return false;
    const double rokKsiegowy = ZmiennePubliczne::pobierz("RokKsiegowy").liczbaLubZero();
    double dokumenty = 0;
    {
        // The block ends the life of this object before the question or the options window
        // appears.
        ZachowanieObszaru obszar;
        // The SQL table is filtered by ROK, whereas the file opened in the other branch is counted
        // whole. If that file does not open, the count stays 0, as for a year without documents.
        if (XDLISSQLTABLE("OBROTYD")) {
            const Wartosc r[] = {Wartosc(rokKsiegowy)};
            dokumenty = XQLLICZBA("@SELECT COUNT(*) FROM OBROTYD WHERE ROK={1}", r);
        } else if (OTWORZZBIOR("OBROTYD", Wartosc(), false) > 0) {
            // Any row of the year's table is a document.
            dokumenty = biezacyObszar().liczbaZywychRekordow() > 0 ? 1 : 0;
            ZAMKNIJZBIOR();
        }
    }
    if (dokumenty != 0) return false;

    const std::string formatRoku = format(rokKsiegowy);
    // Month 3 and number 12 show the effect of leading zeros: "NNNNN/MM/RRRR" gives "00012/03/"
    // and the year, "nnnnn/mm/RRRR" gives "12/3/" and the year.
    const std::string przyklad = zrob(rokKsiegowy, 3, 12, "", formatRoku);
    const std::string pytanie = "Obecna numeracja faktur ustawiona jest jako:\r\n" + ALLTRIM(formatRoku) +
                                "\r\n"
                                "\r\n" +
                                OPIS_FORMATU +
                                "\r\n"
                                "\r\n"
                                "Przykład:\r\n" +
                                przyklad +
                                "\r\n"
                                "\r\n"
                                "Ponieważ w tym roku nie wystawiono jeszcze żadnych faktur możesz zmienić numerację "
                                "faktur.\r\n"
                                "Dopóki nie wystawisz dokumentu będziesz mógł zmienić numerację faktur w danych "
                                "firmy.\r\n"
                                "\r\n"
                                "Czy chcesz teraz zmienić numerację?";
    if (!PYTANIE(pytanie)) return false;
    OknoEdycjiOpcji::Stworz(kStronaOpcji);
    return true;
}

bool NumerFaktury::sprawdzCzyZachowanaCiaglosc(const std::optional<std::string>& numerTekst,
                                               std::optional<bool> fakturaBezSymbolu,
                                               const std::optional<std::string>& symbolDokumentu,
                                               std::optional<bool> paragon)
{
    const std::string tekst = numerTekst ? *numerTekst : magazyn::tekst("FAKTURA");
    const bool bezSymbolu = fakturaBezSymbolu ? *fakturaBezSymbolu : magazyn::logiczna("FAKTURA_DN");
    const std::string symbol = symbolDokumentu ? *symbolDokumentu : magazyn::tekst("SYMBOL");
    const bool jestParagonem = paragon ? *paragon : magazyn::logiczna("LPARA");
    if (bezSymbolu) return true;
    // Symbols are compared in their three-character, blank-padded form; any symbol outside this
    // list is accepted without looking at its number.
    if (!FunkcjeMagazynu::wZbiorze(symbol, "RR |KRR|WZ |WZ+|KWZ|FA |KFA|PA |KPA|RA |KRA")) return true;

    const double r = rok(tekst), m = miesiac(tekst), n = numer(tekst);
    const std::string czlon = trzeciCzlon(tekst);
    const char* seria = nullptr;
    const char* poczatek = nullptr;
    // The order decides the series: RR and KRR keep their own even when the receipt flag is set,
    // while the flag moves every other listed symbol, RA included, to the receipts.
    if (FunkcjeMagazynu::wZbiorze(symbol, "RR |KRR")) {
        seria = "NumeracjaFakturRR";
        poczatek = "Pominięto fakturę ";
    } else if (FunkcjeMagazynu::wZbiorze(symbol, "PA |KPA") || jestParagonem) {
        seria = "NumeracjaParagonow";
        poczatek = "Pominięto paragon ";
    } else if (FunkcjeMagazynu::wZbiorze(symbol, "RA |KRA")) {
        seria = "NumeracjaRachunkow";
        poczatek = "Pominięto rachunek ";
    } else {
        seria = "NumeracjaFaktur";
        poczatek = "Pominięto fakturę ";
    }
    // A series the warehouse module has not registered cannot tell a free number.
    const RejestrKlas& rejestr = RejestrKlas::instancja();
    if (!rejestr.maMetodeKlasy(seria, "wolny")) return true;
    // Goes down from the document's own number, never below 1: number 12 tests 12, 11, 10 and 9,
    // number 2 tests 2 and 1. An unreadable number is 0, so the loop does not run and no warning
    // appears.
    for (double kandydat = n; kandydat >= std::max(n - 3, 1.0); --kandydat) {
        // The order is fixed by the registered method: year, symbol, month, number, third member.
        const Wartosc a[] = {Wartosc(r), Wartosc(symbol), Wartosc(m), Wartosc(kandydat), Wartosc(czlon)};
        if (!rejestr.wywolaj(seria, "wolny", a).jakoLogiczna()) continue;
        // The first free number found, which is the nearest to the document's own, is reported and
        // ends the search, so one call gives at most one warning.
        NIEPOWODZENIE(std::string(poczatek) + zrob(r, m, kandydat, czlon) +
                          ". Proszę sprawdzić wprowadzaną numerację.\r\n"
                          "\r\n"
                          "Ostrzeżenie to można wyłączyć w opcjach programu dotyczących numeracji faktur.",
                      "Ostrzeżenie");
        return false;
    }
    return true;
}

void odswiezNumeracje()
{
    // Both are cleared because the two numberings are read from the same FIRMA row, and a blank
    // warehouse format also depends on TYP_NUMER.
    NumerFaktury::odswiez();
    NumerDokumentuMagazynowego::odswiez();
}

// ---- NumerDokumentuMagazynowego ----

std::string NumerDokumentuMagazynowego::format(std::optional<double> rok)
{
    return dokumentyMagazynowe().ustal(rok).format;
}

double NumerDokumentuMagazynowego::preferowanaNumeracja(std::optional<double> rok)
{
    return dokumentyMagazynowe().ustal(rok).preferencja;
}

bool NumerDokumentuMagazynowego::formatZawieraMiesiac(const std::string& format)
{
    return zawieraMiesiac(format);
}

bool NumerDokumentuMagazynowego::formatZawieraMiesiacRoku(std::optional<double> rok)
{
    // Takes the text from the warehouse cache, so a month in the invoice format has no effect on
    // the answer.
    return zawieraMiesiac(format(rok));
}

void NumerDokumentuMagazynowego::odswiez()
{
    dokumentyMagazynowe().odswiez();
}

} // namespace jx::podstawy
