/*
 * Stores one runtime value as tagged text behind a signature line and reads it back, and gives the
 * runtime two classes it can drive by name. Writing goes from zapiszPlikWymiany through
 * zapiszWartoscWymiany to the recursive dopisz; reading goes from czytajPlikWymiany through
 * czytajWartoscWymiany to Czytnik, whose methods share one position in the text. The two
 * directions mirror each other, so tags, member names, the signature and the depth limit have to
 * change on both sides together. They fail differently: the reader answers with an empty optional,
 * while the encoder raises an error. YQBinEksport then walks an array value by value, and
 * YQZestawFormularzy is the one object type the encoding carries.
 */
#include "assets/PlikWymianyRozliczenia.h"

#include "BladWykonania.h"
#include "FunkcjeWyrazen.h"
#include "Liczby.h"
#include "RejestrKlas.h"
#include "Sciezki.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

namespace jx::podstawy {

namespace {

// Reader and writer share this constant, newline included. Changing a byte of it makes files
// written before unreadable.
constexpr std::string_view SYGNATURA = "JXWARTOSC 1\n";
// Deeper nesting is no file of ours; the limit keeps the reader's recursion small.
constexpr int NAJWIEKSZA_GLEBOKOSC = 32;
// The digits a finite double needs in plain form: 309 before the point, and after it the 324
// zeros and digits of the smallest one.
constexpr int NAJWIECEJ_CYFR = 309;
constexpr int NAJWIECEJ_MIEJSC = 400;

// Names coming from the runtime match regardless of letter case. The member names inside a file do
// not go through here: rekord compares them exactly.
bool rowneNazwy(std::string_view a, std::string_view b)
{
    return wielkieLitery(a) == wielkieLitery(b);
}

// The strict reader: every method answers false at the first byte that breaks the layout.
class Czytnik {
public:
    explicit Czytnik(std::string_view t) : t_(t) {}

    // Entry point of the reader. A text shorter than the signature simply compares unequal,
    // because substr from 0 cuts at the end instead of throwing.
    std::optional<Wartosc> calosc()
    {
        if (t_.substr(0, SYGNATURA.size()) != SYGNATURA) return std::nullopt;
        p_ = SYGNATURA.size();
        Wartosc w;
        // The outermost value has depth 0 and must end on the last byte; a second value or a stray
        // newline after it makes the whole text invalid.
        if (!wartosc(w, 0) || p_ != t_.size()) return std::nullopt;
        return w;
    }

private:
    // Consumes the byte only when it matches. The methods built on it do not step back after a
    // failure, so a false answer has to end the whole read.
    bool znak(char c)
    {
        if (p_ >= t_.size() || t_[p_] != c) return false;
        ++p_;
        return true;
    }

    // A count: decimal digits without a leading zero (except "0" itself), at most 9 of them.
    bool liczbaCalkowita(std::size_t& n)
    {
        const std::size_t od = p_;
        // Scanning stops after ten digits, enough to tell that a count is too long without walking
        // through an endless run. Nine digits fit std::size_t even when it has 32 bits.
        while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9' && p_ - od < 10)
            ++p_;
        const std::size_t dl = p_ - od;
        if (dl == 0 || dl > 9 || (dl > 1 && t_[od] == '0')) return false;
        n = 0;
        for (std::size_t i = od; i < p_; ++i)
            n = n * 10 + static_cast<std::size_t>(t_[i] - '0');
        return true;
    }

    // Takes n raw bytes, not characters; the text may therefore hold newlines and colons without
    // any escaping.
    bool bajty(std::size_t n, std::string& wynik)
    {
        // Compared with what is left rather than as p_ + n, so a huge count cannot overflow the
        // sum. It relies on p_ never passing the end of the text.
        if (n > t_.size() - p_) return false;
        wynik.assign(t_.substr(p_, n));
        p_ += n;
        return poprawnyUtf8(wynik);
    }

    // C<bytes>:<text>\n
    bool tekst(std::string& wynik)
    {
        std::size_t n = 0;
        return liczbaCalkowita(n) && znak(':') && bajty(n, wynik) && znak('\n');
    }

    // N<numeral>\n: [-]digits[.digits], finite, read by the one reading of a stored number.
    // Earlier versions wrote the shortest numeral, which has an exponent ("1e+05", "1.5e-05"):
    // [(e|E)[+|-]digits] is still taken, its digits moved past the point into plain ones, so
    // that the files users have read as before and every number passes the same reading.
    bool liczba(double& wynik)
    {
        // Takes the run of digits at the position, possibly an empty one; the callers decide
        // whether empty is allowed. The views point into t_, so nothing is copied yet.
        auto cyfry = [this] {
            const std::size_t s = p_;
            while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9')
                ++p_;
            return t_.substr(s, p_ - s);
        };
        const bool minus = p_ < t_.size() && t_[p_] == '-';
        if (minus) ++p_;
        const std::string_view calkowite = cyfry();
        // Digits are required on both sides of a point: ".5" stops here and "5." at the check of
        // the fraction.
        if (calkowite.empty()) return false;
        std::string_view ulamek;
        if (p_ < t_.size() && t_[p_] == '.') {
            ++p_;
            ulamek = cyfry();
            if (ulamek.empty()) return false;
        }
        long wykladnik = 0;
        if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
            ++p_;
            const bool ujemny = p_ < t_.size() && t_[p_] == '-';
            if (p_ < t_.size() && (t_[p_] == '+' || t_[p_] == '-')) ++p_;
            const std::string_view w = cyfry();
            // A double's exponent has three digits at most; more is no file of ours.
            if (w.empty() || w.size() > 4) return false;
            for (const char c : w)
                wykladnik = wykladnik * 10 + (c - '0');
            if (ujemny) wykladnik = -wykladnik;
        }
        if (!znak('\n')) return false;
        // The sign is left out while the point moves and put back afterwards, since zwyklaLiczba
        // counts digits only.
        std::string dziesietna = zwyklaLiczba(calkowite, ulamek, wykladnik);
        if (minus) dziesietna.insert(0, 1, '-');
        const WartoscZapisana w = czytajZapisana(dziesietna, NAJWIECEJ_CYFR, NAJWIECEJ_MIEJSC, {});
        if (!w.liczba) return false;
        // Keeps the sign of a written "-0", which dopisz produces for a negative zero, so that
        // value survives a round trip.
        wynik = minus && *w.liczba == 0 ? -0.0 : *w.liczba;
        return true;
    }

    // The digits with the point moved by wykladnik places: plain digits, one point.
    static std::string zwyklaLiczba(std::string_view calkowite, std::string_view ulamek, long wykladnik)
    {
        // Three cases by where the point lands. "1.5e-05" gives digits "15" and kropka 1 - 5 = -4,
        // so "0.000015"; "1e+05" gives kropka 6 and "1" filled with five zeros, "100000"; "1.25e1"
        // gives kropka 2 and "12.5".
        const std::string cyfry = std::string(calkowite) + std::string(ulamek);
        const long kropka = static_cast<long>(calkowite.size()) + wykladnik; // digits before the point
        if (kropka <= 0) return "0." + std::string(static_cast<std::size_t>(-kropka), '0') + cyfry;
        if (kropka >= static_cast<long>(cyfry.size()))
            return cyfry + std::string(static_cast<std::size_t>(kropka) - cyfry.size(), '0');
        return cyfry.substr(0, static_cast<std::size_t>(kropka)) + "." + cyfry.substr(static_cast<std::size_t>(kropka));
    }

    // Reads the tag, then the body that belongs to it. Each branch also consumes its closing
    // newline, so after success p_ stands on the first byte behind the value and the next element
    // can start there.
    bool wartosc(Wartosc& wynik, int glebokosc)
    {
        // Depth 32 is the last one accepted, the same bound dopisz applies when writing.
        if (glebokosc > NAJWIEKSZA_GLEBOKOSC || p_ >= t_.size()) return false;
        const char tag = t_[p_++];
        switch (tag) {
        case 'C': {
            std::string t;
            if (!tekst(t)) return false;
            wynik = Wartosc(std::move(t));
            return true;
        }
        case 'N': {
            double n = 0;
            if (!liczba(n)) return false;
            wynik = Wartosc(n);
            return true;
        }
        case 'L': {
            if (p_ >= t_.size()) return false;
            const char l = t_[p_++];
            if (l != 'T' && l != 'F') return false;
            wynik = Wartosc(l == 'T');
            return znak('\n');
        }
        case 'A': {
            std::size_t n = 0;
            if (!liczbaCalkowita(n) || !znak('\n')) return false;
            // Every value takes at least three bytes: a count beyond that is a damaged file.
            if (n > (t_.size() - p_) / 3) return false;
            Tablica elementy;
            // Reserving is reasonable only after the check above. For "A2\nLT\nLF\n" six bytes
            // follow the header, 6 / 3 = 2, and the count of 2 passes; a count of 3 would be
            // refused before any memory is taken.
            elementy.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                Wartosc w;
                if (!wartosc(w, glebokosc + 1)) return false;
                elementy.push_back(std::move(w));
            }
            wynik = Wartosc(std::move(elementy));
            return true;
        }
        case 'R':
            return rekord(wynik);
        default:
            return false;
        }
    }

    // R<bytes>:<class name> <members>\n, then per member its name (a C value) and its value.
    // Only YQZestawFormularzy is known; each of its members at most once and of its type.
    bool rekord(Wartosc& wynik)
    {
        std::size_t n = 0;
        std::string klasa;
        if (!liczbaCalkowita(n) || !znak(':') || !bajty(n, klasa) || !znak(' ')) return false;
        if (klasa != YQZestawFormularzy::NAZWA_KLASY) return false;
        std::size_t czlonkow = 0;
        if (!liczbaCalkowita(czlonkow) || !znak('\n') || czlonkow > 6) return false;
        // The record starts with the defaults of its class, so a member the file leaves out keeps
        // its default, for example NAZWA_DOMYSLNA in Nazwa. Members may come in any order.
        auto r = std::make_shared<YQZestawFormularzy>();
        // Holds one mark for each member already read; meeting a mark again refuses the file
        // instead of letting the later value win.
        std::string widziane;
        for (std::size_t i = 0; i < czlonkow; ++i) {
            std::string nazwa;
            if (!znak('C') || !tekst(nazwa)) return false;
            Wartosc w;
            if (!wartosc(w, NAJWIEKSZA_GLEBOKOSC)) return false; // a member holds a single value
            std::string* pole = nullptr;
            char znacznik = 0;
            if (nazwa == "Nazwa") {
                pole = &r->Nazwa, znacznik = '1';
            } else if (nazwa == "Plik") {
                pole = &r->Plik, znacznik = '2';
            } else if (nazwa == "dataModyfikacji") {
                pole = &r->dataModyfikacji, znacznik = '3';
            } else if (nazwa == "dataUtworzenia") {
                pole = &r->dataUtworzenia, znacznik = '4';
            } else if (nazwa == "dataDrukowania") {
                pole = &r->dataDrukowania, znacznik = '5';
            } else if (nazwa == "lAutomatycznyZapisJX") {
                znacznik = '6';
            } else {
                return false;
            }
            if (widziane.find(znacznik) != std::string::npos) return false;
            widziane.push_back(znacznik);
            if (pole != nullptr) {
                // The type must match as it stands. No conversion is tried here, unlike in ustaw,
                // which converts what it is given.
                if (!w.jestTekstem()) return false;
                *pole = w.tekst();
            } else {
                if (!w.jestLogiczna()) return false;
                r->lAutomatycznyZapisJX = w.logiczna();
            }
        }
        wynik = Wartosc(ObiektPtr(r));
        return true;
    }

    // Only a view: the text given to the constructor must outlive the reader. The values it builds
    // own their copies.
    std::string_view t_;
    // The next unread byte, shared by every method and moved forward only.
    std::size_t p_ = 0;
};

// Writes the length in bytes, as bajty expects: "abc" becomes "C3:abc\n". It does not check UTF-8
// itself; dopisz does that before calling it, and the other callers pass fixed ASCII names.
void dopiszTekst(std::string& wynik, const std::string& t)
{
    wynik += 'C';
    wynik += std::to_string(t.size());
    wynik += ':';
    wynik += t;
    wynik += '\n';
}

// Appends one value, calling itself for array elements and record texts. An error raised midway
// leaves wynik half filled, so the text is of use only after a normal return.
void dopisz(std::string& wynik, const Wartosc& w, int glebokosc)
{
    if (glebokosc > NAJWIEKSZA_GLEBOKOSC) RAISEERROR("Zbyt głęboko zagnieżdżona wartość pliku wymiany.");
    switch (w.typ()) {
    case Wartosc::Typ::Tekst:
        if (!poprawnyUtf8(w.tekst())) RAISEERROR("Tekst pliku wymiany nie jest poprawnym tekstem UTF-8.");
        dopiszTekst(wynik, w.tekst());
        return;
    case Wartosc::Typ::Liczba: {
        if (!std::isfinite(w.liczba())) RAISEERROR("Liczba pliku wymiany musi być skończona.");
        // The shortest plain decimal that reads back to the same double: never an exponent.
        char bufor[512];
        // Without a precision, to_chars picks the shortest digits that restore the double:
        // 100000.0 is written as "N100000\n". The longest plain forms take some 330 characters, so
        // 512 are enough.
        const auto [koniec, blad] = std::to_chars(bufor, bufor + sizeof bufor, w.liczba(), std::chars_format::fixed);
        if (blad != std::errc()) RAISEERROR("Liczby pliku wymiany nie można zapisać.");
        wynik += 'N';
        wynik.append(bufor, koniec);
        wynik += '\n';
        return;
    }
    case Wartosc::Typ::Logiczna:
        wynik += w.logiczna() ? "LT\n" : "LF\n";
        return;
    case Wartosc::Typ::Tablica:
        wynik += 'A' + std::to_string(w.tablica()->size()) + '\n';
        for (const Wartosc& e : *w.tablica())
            dopisz(wynik, e, glebokosc + 1);
        return;
    case Wartosc::Typ::Obiekt:
        // An object of another class gives a null pointer here and ends at the error below the
        // switch.
        if (const auto* r = dynamic_cast<const YQZestawFormularzy*>(w.obiekt().get())) {
            const std::string klasa = YQZestawFormularzy::NAZWA_KLASY;
            // The 6 is the number of members written below, five texts and one logical. Adding a
            // member means raising it here, raising the limit in rekord and teaching rekord the
            // name.
            wynik += 'R' + std::to_string(klasa.size()) + ':' + klasa + " 6\n";
            const std::pair<const char*, const std::string*> teksty[] = {{"Nazwa", &r->Nazwa},
                                                                         {"Plik", &r->Plik},
                                                                         {"dataModyfikacji", &r->dataModyfikacji},
                                                                         {"dataUtworzenia", &r->dataUtworzenia},
                                                                         {"dataDrukowania", &r->dataDrukowania}};
            for (const auto& [nazwa, t] : teksty) {
                dopiszTekst(wynik, nazwa);
                // Goes through dopisz rather than dopiszTekst so that the content of the field
                // gets the UTF-8 check.
                dopisz(wynik, Wartosc(*t), glebokosc + 1);
            }
            dopiszTekst(wynik, "lAutomatycznyZapisJX");
            wynik += r->lAutomatycznyZapisJX ? "LT\n" : "LF\n";
            return;
        }
        break;
    default:
        break;
    }
    RAISEERROR("Wartości typu " + std::string(1, w.valtype()) + " nie można zapisać w pliku wymiany.");
}

} // namespace

std::string YQZestawFormularzy::Ciag() const
{
    return Nazwa + dataModyfikacji + dataUtworzenia + dataDrukowania;
}

// Answers fields and methods alike by name; whatever is not recognised goes to the base class.
Wartosc YQZestawFormularzy::wyslij(std::string_view metoda, Argumenty argumenty)
{
    if (rowneNazwy(metoda, "Nazwa")) return Wartosc(Nazwa);
    if (rowneNazwy(metoda, "Plik")) return Wartosc(Plik);
    if (rowneNazwy(metoda, "dataModyfikacji")) return Wartosc(dataModyfikacji);
    if (rowneNazwy(metoda, "dataUtworzenia")) return Wartosc(dataUtworzenia);
    if (rowneNazwy(metoda, "dataDrukowania")) return Wartosc(dataDrukowania);
    if (rowneNazwy(metoda, "lAutomatycznyZapisJX")) return Wartosc(lAutomatycznyZapisJX);
    if (rowneNazwy(metoda, "Ciag")) return Wartosc(Ciag());
    if (rowneNazwy(metoda, "init")) {
        *this = YQZestawFormularzy();
        // shared_from_this needs an object held by a shared_ptr, which is why the registered
        // factories use make_shared.
        return Wartosc(shared_from_this());
    }
    return Obiekt::wyslij(metoda, argumenty);
}

// At most one name matches, so the chain only picks the target and the conversion to text stands
// in one place.
void YQZestawFormularzy::ustaw(std::string_view pole, const Wartosc& w)
{
    std::string* t = nullptr;
    if (rowneNazwy(pole, "Nazwa")) t = &Nazwa;
    if (rowneNazwy(pole, "Plik")) t = &Plik;
    if (rowneNazwy(pole, "dataModyfikacji")) t = &dataModyfikacji;
    if (rowneNazwy(pole, "dataUtworzenia")) t = &dataUtworzenia;
    if (rowneNazwy(pole, "dataDrukowania")) t = &dataDrukowania;
    if (t != nullptr) {
        *t = w.jakoTekst();
        return;
    }
    if (rowneNazwy(pole, "lAutomatycznyZapisJX")) {
        lAutomatycznyZapisJX = w.jakoLogiczna();
        return;
    }
    // Ciag is computed: it cannot be assigned.
    Obiekt::ustaw(pole, w);
}

// The cursor starts over an empty array of its own, so aDane_ can be dereferenced even when no
// data was given.
YQBinEksport::YQBinEksport(const Wartosc& dane) : aDane_(std::make_shared<Tablica>())
{
    if (!dane.pusta()) Dane(dane);
}

void YQBinEksport::Dane(const Wartosc& dane)
{
    if (!dane.jestTablica()) return;
    // The array is taken over, not copied: a later Zapisz appends to the array the caller holds
    // too.
    aDane_ = dane.tablica();
    nKursor_ = 0;
}

// Appending leaves the cursor alone, so values can be written and then read from the front without
// a rewind.
void YQBinEksport::Zapisz(const Wartosc& wartosc)
{
    aDane_->push_back(wartosc);
}

Wartosc YQBinEksport::Czytaj()
{
    // The cursor counts reads, hence the index one lower. With two values, three calls give the
    // first, the second and NIL, and leave the cursor at 3.
    ++nKursor_;
    return nKursor_ <= aDane_->size() ? (*aDane_)[nKursor_ - 1] : Wartosc();
}

std::string YQBinEksport::CzytajC()
{
    const Wartosc w = Czytaj();
    return w.jestTekstem() ? w.tekst() : std::string();
}

double YQBinEksport::CzytajN()
{
    return Czytaj().liczbaLubZero();
}

// False stands for a stored false, for a value of another type and for the end of the data; a
// caller that must tell them apart uses Czytaj or CzyCosDoCzytania.
bool YQBinEksport::CzytajL()
{
    const Wartosc w = Czytaj();
    return w.jestLogiczna() && w.logiczna();
}

Wartosc YQBinEksport::wyslij(std::string_view metoda, Argumenty a)
{
    if (rowneNazwy(metoda, "Zapisz")) {
        Zapisz(argument(a, 0));
        return Wartosc();
    }
    if (rowneNazwy(metoda, "Czytaj")) return Czytaj();
    if (rowneNazwy(metoda, "CzytajC")) return Wartosc(CzytajC());
    if (rowneNazwy(metoda, "CzytajN")) return Wartosc(CzytajN());
    if (rowneNazwy(metoda, "CzytajL")) return Wartosc(CzytajL());
    if (rowneNazwy(metoda, "CzyCosDoCzytania")) return Wartosc(CzyCosDoCzytania());
    if (rowneNazwy(metoda, "Dane")) return Dane();
    if (rowneNazwy(metoda, "Init")) {
        // A new array instead of clearing the old one: the old one may be shared with a caller,
        // who keeps its contents.
        aDane_ = std::make_shared<Tablica>();
        nKursor_ = 0;
        if (!argument(a, 0).pusta()) Dane(argument(a, 0));
        return Wartosc(shared_from_this());
    }
    return Obiekt::wyslij(metoda, a);
}

void YQBinEksport::ustaw(std::string_view pole, const Wartosc& w)
{
    if (rowneNazwy(pole, "Dane")) {
        Dane(w);
        return;
    }
    Obiekt::ustaw(pole, w);
}

// The tests have only upper bounds, so their order decides and the first that holds wins: 6 gives
// 3, 8 gives 4, 12 fails the test for 11 and gives 6, and 30 passes them all by and gives 15.
int YQWERSJANADUZA(double w)
{
    if (w <= 3) return 0;
    if (w == 4) return 1;
    if (w == 5) return 2;
    if (w == 6) return 3;
    if (w <= 10) return 4;
    if (w <= 11) return 5;
    if (w <= 14) return 6;
    if (w <= 15) return 7;
    if (w <= 18) return 8;
    if (w <= 19) return 9;
    if (w <= 20) return 10;
    if (w <= 21) return 11;
    if (w <= 22) return 12;
    if (w <= 24) return 13;
    if (w <= 25) return 14;
    return 15;
}

std::optional<Wartosc> czytajWartoscWymiany(std::string_view tresc)
{
    return Czytnik(tresc).calosc();
}

std::string zapiszWartoscWymiany(const Wartosc& wartosc)
{
    std::string wynik(SYGNATURA);
    // The value starts at depth 0, as in Czytnik::calosc, so both sides count nesting alike.
    dopisz(wynik, wartosc, 0);
    return wynik;
}

std::optional<Wartosc> czytajPlikWymiany(const std::filesystem::path& plik)
{
    std::error_code e;
    if (!std::filesystem::is_regular_file(plik, e)) return std::nullopt;
    const auto rozmiar = std::filesystem::file_size(plik, e);
    // The size is checked before the buffer is allocated, and e covers a file that vanished since
    // the test above.
    if (e || rozmiar > NAJWIEKSZY_PLIK_WYMIANY) return std::nullopt;
    std::ifstream we(plik, std::ios::binary);
    if (!we) return std::nullopt;
    std::string tresc(static_cast<std::size_t>(rozmiar), '\0');
    // Exactly the measured number of bytes must be there, with nothing behind them; a file that
    // shrank or grew meanwhile is refused rather than read in part. An empty file gets past this
    // and fails on the signature.
    if (!we.read(tresc.data(), static_cast<std::streamsize>(tresc.size())) || we.peek() != EOF) return std::nullopt;
    return czytajWartoscWymiany(tresc);
}

bool zapiszPlikWymiany(const std::filesystem::path& plik, const Wartosc& wartosc)
{
    // Encoded before any file is opened: a value that cannot be written raises here, with the
    // target still untouched.
    const std::string tresc = zapiszWartoscWymiany(wartosc);
    const std::filesystem::path tymczasowy = plik.string() + ".zapis.tmp";
    {
        // The enclosing block closes the stream before the rename, which Windows would otherwise
        // refuse for an open file.
        std::ofstream wy(tymczasowy, std::ios::binary | std::ios::trunc);
        if (!wy || !wy.write(tresc.data(), static_cast<std::streamsize>(tresc.size())) || !wy.flush()) {
            // A separate error code, because the outcome of this cleanup does not matter: the
            // answer is false either way.
            std::error_code e;
            std::filesystem::remove(tymczasowy, e);
            return false;
        }
    }
    std::error_code e;
    std::filesystem::rename(tymczasowy, plik, e);
    if (e) std::filesystem::remove(tymczasowy, e);
    return !e;
}

void zarejestrujKlasyWymiany()
{
    auto& r = RejestrKlas::instancja();
    // The first argument becomes the initial data of the cursor; the factory of YQZestawFormularzy
    // below ignores its arguments.
    r.zarejestruj("YQBinEksport",
                  [](Argumenty a) -> ObiektPtr { return std::make_shared<YQBinEksport>(argument(a, 0)); });
    r.zarejestruj("YQZestawFormularzy", [](Argumenty) -> ObiektPtr { return std::make_shared<YQZestawFormularzy>(); });
    zarejestrujFunkcje("YQWERSJANADUZA",
                       [](Argumenty a) { return Wartosc(YQWERSJANADUZA(argument(a, 0).liczbaLubZero())); });
}

} // namespace jx::podstawy
