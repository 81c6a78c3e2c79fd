/*
 * Builds document numbers from a format of letter tokens, reads the parts back out of a finished
 * number, makes fixed-width keys from them and checks formats typed by the user. Building replaces
 * tokens in the format one kind after another; reading walks text and format side by side and
 * collects the characters that stand under the wanted letter. The key of the current row joins
 * both steps: it takes the format for the document's date, reads year and number with it and pads
 * them. The settings are one shared, locked record that is refilled before its format or numbering
 * is returned.
 */
#include "assets/NumerDokumentuSrodkaTrwalego.h"
#include "assets/WspolneAktywow.h"

#include "Komunikaty.h"
#include "Liczby.h"
#include "RejestrKlas.h"

#include <array>
#include <mutex>

namespace jx::podstawy {

namespace {

// Number 17 of 2024 becomes "17/2024". The format has no month token, so formatZawieraMiesiac is
// false while this is the format in force.
const char* const kFormat = "nnnnn/RRRR";

// The settings last read: the format, the preferred numbering and the year asked for. They
// are constants of these documents; only the year changes.
struct Ustawienia {
    // Guards the fields below. It is not recursive, so odczytajUstawienia must have returned
    // before a caller takes the lock to read a field.
    std::mutex blokada;
    std::string format = kFormat;
    int preferowanaNumeracja = 0;
    int rok = 0;
};

// Created on first use; the language makes that first initialisation safe between threads.
Ustawienia& ustawienia()
{
    static Ustawienia u;
    return u;
}

void odczytajUstawienia(std::optional<int> rok)
{
    using namespace aktywa;
    auto& u = ustawienia();
    std::lock_guard lock(u.blokada);
    u.format = kFormat;
    u.preferowanaNumeracja = 0;
    // The argument of value_or is evaluated even when a year is given, so rokKsiegowy() runs on
    // each call and under the lock; it must not come back into these settings.
    u.rok = rok.value_or(rokKsiegowy());
}

// The search resumes behind the inserted text, so a replacement is not scanned again in the same
// pass: "nn" replaced by "7" turns "nnnn" into "77". The searched text must not be empty, or the
// loop would not end.
void zamienWszystkie(std::string& t, const std::string& co, const std::string& na)
{
    for (std::size_t p = t.find(co); p != std::string::npos; p = t.find(co, p + na.size()))
        t.replace(p, co.size(), na);
}

bool zawiera(const std::string& t, const char* co)
{
    return t.find(co) != std::string::npos;
}

// The plain digits of a number, no blanks and no leading zeros.
std::string cyfry(long long n)
{
    return std::to_string(n);
}

// Only these two characters realign text and format in wyodrebnij; a dot, for example, is an
// ordinary character there.
bool separator(char c)
{
    return c == '/' || c == '-';
}

// Changes ASCII letters only, whatever the locale, and leaves other bytes as they are.
char wielka(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

std::string wielkimi(std::string t)
{
    for (char& c : t)
        c = wielka(c);
    return t;
}

// The 32 month-year pairs.
bool maParyMiesiacaIRoku(const std::string& format)
{
    static const std::array<const char*, 2> miesiace = {"MM", "mm"};
    static const std::array<const char*, 2> separatory = {"/", "-"};
    static const std::array<const char*, 4> lata = {"RRRR", "RR", "YYYY", "YY"};
    // Month and year must touch with exactly one separator between them: "nnn/MM/RRRR" has such a
    // pair, "MM/nnn/RRRR" has none.
    for (const char* r : lata)
        for (const char* m : miesiace)
            for (const char* s : separatory)
                if (zawiera(format, (std::string(m) + s + r).c_str()) ||
                    zawiera(format, (std::string(r) + s + m).c_str()))
                    return true;
    return false;
}

} // namespace

// Returns a copy made under the lock, so the caller never holds a reference into the shared
// record.
std::string NumerDokumentuSrodkaTrwalego::format(std::optional<int> rok)
{
    odczytajUstawienia(rok);
    auto& u = ustawienia();
    std::lock_guard lock(u.blokada);
    return u.format;
}

bool NumerDokumentuSrodkaTrwalego::formatZawieraMiesiac(std::optional<int> rok)
{
    const std::string f = format(rok);
    return zawiera(f, "MM") || zawiera(f, "mm");
}

int NumerDokumentuSrodkaTrwalego::preferowanaNumeracja(std::optional<int> rok)
{
    odczytajUstawienia(rok);
    auto& u = ustawienia();
    std::lock_guard lock(u.blokada);
    return u.preferowanaNumeracja;
}

std::string NumerDokumentuSrodkaTrwalego::zrob(int rok, int miesiac, long long numer, const std::string& trzeci,
                                               const std::optional<std::string>& format)
{
    using namespace aktywa;
    // The parameter hides the member function of the same name, hence the qualified call.
    std::string t = format ? *format : NumerDokumentuSrodkaTrwalego::format(rok);
    // Longest token first, so a run of five or more equal letters is taken from the left
    // and the rest stays as literal letters.
    zamienWszystkie(t, "NNNNN", zZerami(numer, 5));
    zamienWszystkie(t, "nnnnn", cyfry(numer));
    zamienWszystkie(t, "NNNN", zZerami(numer, 4));
    zamienWszystkie(t, "nnnn", cyfry(numer));
    zamienWszystkie(t, "NNN", zZerami(numer, 3));
    zamienWszystkie(t, "nnn", cyfry(numer));
    zamienWszystkie(t, "NN", zZerami(numer, 2));
    zamienWszystkie(t, "nn", cyfry(numer));
    zamienWszystkie(t, "MM", zZerami(miesiac, 2));
    zamienWszystkie(t, "mm", cyfry(miesiac));
    zamienWszystkie(t, "RRRR", zZerami(rok, 4));
    zamienWszystkie(t, "YYYY", zZerami(rok, 4));
    // The two-letter year has to follow the four-letter one; the other way round "RRRR" would
    // become "2424" for 2024.
    zamienWszystkie(t, "RR", zZerami(rok % 100, 2));
    zamienWszystkie(t, "YY", zZerami(rok % 100, 2));
    // The third part goes in last because it may contain letters: inserted earlier, an "MM" in it
    // would be replaced by the month.
    zamienWszystkie(t, "CCCCCCCCC", ALLTRIM(trzeci));
    t = ALLTRIM(t);
    // An empty third part leaves its slash behind: "nnnnn/RRRR/CCCCCCCCC" gives "17/2024/", which
    // is cut to "17/2024".
    while (!t.empty() && t.back() == '/')
        t.pop_back();
    return t;
}

// With "nnnnn/RRRR" and "17/2024", the slash in the text moves the format position from 3 to 6, so
// "2024" lines up with "RRRR" although the number filled only two of its five places.
NumerDokumentuSrodkaTrwalego::Czesc NumerDokumentuSrodkaTrwalego::wyodrebnij(const std::string& tekst, char litera,
                                                                             const std::optional<std::string>& format)
{
    const std::string F = ALLTRIM(format ? *format : std::string(kFormat));
    const std::string T = ALLTRIM(tekst);
    char L = litera;
    // When the format writes the year with Y, an R in it is a literal letter, as in "RYYYY", so
    // the year is looked for under Y.
    if (L == 'R' && zawiera(F, "YY")) L = 'Y';
    // Upper-casing keeps the length, so a position found in U is valid in F as well.
    const std::string U = wielkimi(F);
    auto pozycja = [&U](std::initializer_list<const char*> tokeny) -> std::size_t {
        for (const char* t : tokeny)
            if (const auto p = U.find(t); p != std::string::npos) return p + 1;
        return 0;
    };
    // The 1-based format position of the next character to take; 0 means the format has no such
    // token of two or more letters.
    std::size_t P = 0;
    switch (L) {
    case 'Y':
        P = pozycja({"YYYY", "YY"});
        break;
    case 'R':
        P = pozycja({"RRRR", "RR"});
        break;
    case 'C':
        P = pozycja({"CCCCCCCCC"});
        break;
    case 'M':
        P = pozycja({"MM"});
        break;
    default:
        P = pozycja({"NNNNN", "NNNN", "NNN", "NN"});
        break;
    }
    // Text and format aligned character by character (1-based positions, as the grammar
    // counts them), aligned again at every separator of the text.
    std::string W;
    std::size_t f = 1;
    if (!F.empty()) {
        for (std::size_t i = 1; i <= T.size(); ++i) {
            const char znak = T[i - 1];
            // A digit where the format has its separator: a number outgrew its token, so no
            // part read from here on is the one the format means.
            if (L != 'C' && znak >= '0' && znak <= '9' && f <= F.size() && separator(F[f - 1])) {
                // With "nnnnn/RRRR" the text "123456/2024" has its sixth digit where the slash
                // belongs, so what was collected is dropped and numer gives 0.
                W.clear();
                break;
            }
            if (separator(znak)) {
                while (f <= F.size() && !separator(F[f - 1]))
                    ++f;
                // The third part ends at the first separator after it has begun.
                if (!W.empty() && L == 'C') break;
            } else if (f <= F.size() && wielka(F[f - 1]) == L) {
                // P moves on with each character taken, so the part is one unbroken run from the
                // token's start, and the same letter elsewhere in the format is passed over.
                if (f == P) {
                    W += znak;
                    ++P;
                } else if (P == 0) {
                    // Without a token of two or more letters, a lone letter still counts: "n/RRRR"
                    // yields a one-digit number.
                    W += znak;
                }
            }
            ++f;
            // Text beyond the end of the format is ignored.
            if (f > F.size()) break;
        }
    }
    Czesc c;
    c.tekst = W;
    if (L != 'C') {
        // The digits at the start, as many as a document number has at most: a damaged part
        // is no number (0), never a part of itself nor a stopped program.
        c.liczba = liczbaNaPoczatku(W, 9).value_or(0);
        // Two-digit years belong to this century: 24 becomes 2024, while 2024 stays as it is.
        if ((L == 'R' || L == 'Y') && c.liczba >= 0 && c.liczba <= 99) c.liczba += 2000;
    }
    return c;
}

long long NumerDokumentuSrodkaTrwalego::numer(const std::string& tekst, const std::optional<std::string>& format)
{
    return static_cast<long long>(wyodrebnij(tekst, 'N', format).liczba);
}

int NumerDokumentuSrodkaTrwalego::miesiac(const std::string& tekst, const std::optional<std::string>& format)
{
    // At most nine digits are read, so the value fits an int.
    return static_cast<int>(wyodrebnij(tekst, 'M', format).liczba);
}

int NumerDokumentuSrodkaTrwalego::rok(const std::string& tekst, const std::optional<std::string>& format)
{
    return static_cast<int>(wyodrebnij(tekst, 'R', format).liczba);
}

std::string NumerDokumentuSrodkaTrwalego::trzeciCzlon(const std::string& tekst,
                                                      const std::optional<std::string>& format)
{
    // The default format has no C, so without a format of its own the result is empty.
    return wyodrebnij(tekst, 'C', format).tekst;
}

std::string NumerDokumentuSrodkaTrwalego::indeks(int rok, std::optional<long long> numer)
{
    using namespace aktywa;
    // Numbered by year: the month part of the key is always 0.
    odczytajUstawienia(rok);
    // Year 2024 gives "202400", the common beginning of that year's keys; the number adds five
    // more places.
    std::string k = zZerami(rok, 4) + "00";
    if (numer) k += zZerami(*numer, 5);
    return k;
}

std::string NumerDokumentuSrodkaTrwalego::indeks()
{
    using namespace aktywa;
    const ObszarRoboczy* o = wybranyObszar();
    const std::string tekst = o ? ALLTRIM(pole(*o, "NUMER_DOK").jakoTekst()) : std::string();
    // As wide as a full key: four places for the year, two for the month, five for the number.
    if (tekst.empty()) return "00000000000";
    const Data data = o ? pole(*o, "DATA_DOK").jakoData() : Data();
    // The format follows the year of the document's date; an empty date leaves the choice to the
    // accounting year.
    const std::string f = format(data.pusta() ? std::optional<int>() : std::optional<int>(data.rok()));
    return zZerami(rok(tekst, f), 4) + "00" + zZerami(numer(tekst, f), 5);
}

std::string NumerDokumentuSrodkaTrwalego::doWyszukiwania(const std::string& tekst)
{
    return FILL(ALLTRIM(tekst), 30);
}

// The rules run in order and the first one broken shows its message and ends the check, so the
// user sees one refusal at a time.
bool NumerDokumentuSrodkaTrwalego::walidujFormat(const std::string& f, int preferowana)
{
    auto odmowa = [](const char* tekst) {
        NIEPOWODZENIE(tekst);
        return false;
    };
    bool numer = false;
    for (const char* t : {"NNNNN", "NNNN", "NNN", "NN", "nnnnn", "nnnn", "nnn", "nn"})
        numer = numer || zawiera(f, t);
    if (!numer)
        return odmowa("Pole formatu numeru faktury musi zawierać numer faktury (od 2 do 5 znaków \"N\" lub \"n\" pod "
                      "rząd).");
    if (!zawiera(f, "RRRR") && !zawiera(f, "RR") && !zawiera(f, "YYYY") && !zawiera(f, "YY"))
        return odmowa("Pole formatu numeru faktury musi zawierać przynajmniej rok w formacie \"RR\" lub \"RRRR\".");
    // In zrob a fifth R would stay behind as a letter, giving "2024R" for 2024.
    if (zawiera(f, "RRRRR"))
        return odmowa("Pole formatu numeru faktury nie może zawierać \"RRRRR\", jeżeli chcesz użyć litery \"R\" w "
                      "numerze faktury przy roku użyj liter \"YYYY\" aby wskazać w których miejscach ma być "
                      "umieszczony rok np. \"RYYYY\" lub \"YYYYR\".");
    // Used by two rules: numbering by month (1) demands the pair, and a month token used with any
    // other numbering must still stand in one.
    const bool para = maParyMiesiacaIRoku(f);
    if (preferowana == 1 && !para)
        return odmowa("Ponieważ wybrana została preferowana numeracja faktur odrębna dla każdego miesiąca to pole "
                      "formatu numeru faktury musi zawierać miesiąc \"MM\" lub \"mm\" przed rokiem lub po roku i być "
                      "rozdzielony znakiem \"/\" lub \"-\" np. \"mm/RRRR\" lub \"RR/MM\".");
    if ((zawiera(f, "MM") || zawiera(f, "mm")) && !para)
        return odmowa("Jeżeli użyty jest miesiąc \"MM\" lub \"mm\" musi on występować przed rokiem lub po roku i być "
                      "rozdzielony znakiem \"/\" lub \"-\" np. \"mm/RRRR\" lub \"RR/MM\".");
    return true;
}

} // namespace jx::podstawy
