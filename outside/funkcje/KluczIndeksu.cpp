/*
 * Turns records and searched values into the bytes of an index key. The constructor first tries to
 * recognise the expression as a sum of plain fields, STR() and DTOS(), whose keys are assembled
 * straight from record bytes; any other expression is compiled and evaluated with field reads
 * redirected to the given record. Type, width and decimals are fixed at construction, and the
 * later methods cut or pad to them. Numbers that are damaged in the file are marked with a special
 * byte instead of passing for a real value. The key keeps a pointer to its table, which must
 * outlive it.
 */
#include "KluczIndeksu.h"

#include "BladWykonania.h"
#include "DostepDoPol.h"
#include "IndeksNtx.h"
#include "Tekst.h"
#include "Wyrazenie.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace jx {

namespace {

// A work-area number no real area gets: the record being keyed is not any area's record.
constexpr int kObszarRekordu = 1 << 30;

// Field reads of the expression compiler answered from given record bytes, so that the key
// of a record's earlier bytes can be made while the area already holds the new ones.
class DostepDoRekordu : public DostepDoPol {
public:
    // Installs itself as the current field access and puts the earlier one back when destroyed.
    // Objects must therefore end in the reverse order of their making, and live only as long as
    // the evaluation they serve.
    DostepDoRekordu(TabelaDbf& tabela, const char* rekord) : tabela_(tabela), rekord_(rekord), poprzedni_(dostepDoPol())
    {
        ustawDostepDoPol(this);
    }
    ~DostepDoRekordu() override { ustawDostepDoPol(poprzedni_); }
    // A copy would restore the earlier access a second time, at a moment of its own.
    DostepDoRekordu(const DostepDoRekordu&) = delete;
    DostepDoRekordu& operator=(const DostepDoRekordu&) = delete;

    int biezacyObszar() const override { return kObszarRekordu; }
    // Named aliases are still resolved by the earlier access, so an expression may read other
    // areas; only the current area is replaced by the record.
    int obszarAliasu(std::string_view alias) const override { return poprzedni_ ? poprzedni_->obszarAliasu(alias) : 0; }
    std::uint64_t generacja(int obszar) const override
    {
        // The table's address serves as the number, so two tables existing at once differ although
        // both are seen under kObszarRekordu.
        if (obszar == kObszarRekordu) return reinterpret_cast<std::uintptr_t>(&tabela_);
        return poprzedni_ ? poprzedni_->generacja(obszar) : 0;
    }
    int pozycjaPola(int obszar, std::string_view pole) const override
    {
        if (obszar == kObszarRekordu) return tabela_.pozycjaPola(pole);
        return poprzedni_ ? poprzedni_->pozycjaPola(obszar, pole) : -1;
    }
    Wartosc wartoscPola(int obszar, int pozycja) const override
    {
        if (obszar == kObszarRekordu) return tabela_.wartosc(rekord_, pozycja);
        return poprzedni_ ? poprzedni_->wartoscPola(obszar, pozycja) : Wartosc();
    }
    void zapiszPole(int, int, const Wartosc&) override { throw BladWykonania("Klucz indeksu nie może zmieniać pól."); }

private:
    TabelaDbf& tabela_;
    const char* rekord_;
    DostepDoPol* poprzedni_;
};

// Used only for recognising the form: "Str( rok, 4 ) + nazwa" becomes "STR(ROK,4)+NAZWA". Spaces
// inside quoted text vanish too, which is why the original expression is the one compiled.
std::string bezOdstepow(std::string_view t)
{
    std::string w;
    for (char c : t)
        if (!std::isspace(static_cast<unsigned char>(c)))
            w += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return w;
}

// Splits at plus signs outside parentheses: "STR(A+B,4)+C" gives "STR(A+B,4)" and "C". The list
// starts with one empty part, so even an empty expression gives one, which then fails as a field
// name.
std::vector<std::string> czesciSumy(const std::string& t)
{
    std::vector<std::string> czesci(1);
    int glebokosc = 0;
    for (char c : t) {
        if (c == '(') ++glebokosc;
        if (c == ')') --glebokosc;
        if (c == '+' && glebokosc == 0)
            czesci.emplace_back();
        else
            czesci.back() += c;
    }
    return czesci;
}

std::string nazwaPola(std::string t)
{
    for (std::string_view przedrostek : {"FIELD->", "_FIELD->"})
        if (t.starts_with(przedrostek)) return t.substr(przedrostek.size());
    return t;
}

bool liczbaCalkowita(const std::string& t, int& wynik)
{
    // Three digits at most keep the result within 999, so the multiplication cannot overflow. A
    // sign or an empty text is refused.
    if (t.empty() || t.size() > 3) return false;
    wynik = 0;
    for (char c : t) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        wynik = wynik * 10 + (c - '0');
    }
    return true;
}

bool liczbowe(char typ)
{
    return typ == 'N' || typ == 'F' || typ == 'I';
}

// The fields of a key joined from fields, or an empty list.
std::vector<KluczIndeksu::Skladnik> rozpoznaj(const std::string& wyrazenie, const TabelaDbf& tabela)
{
    // One part that does not fit makes the whole result empty, and the constructor then compiles
    // the expression; a partly recognised key is not used.
    const auto czesci = czesciSumy(bezOdstepow(wyrazenie));
    std::vector<KluczIndeksu::Skladnik> wynik;
    for (const auto& c : czesci) {
        KluczIndeksu::Skladnik s;
        std::string nazwa;
        if (c.starts_with("STR(") && c.ends_with(")")) {
            // Cuts off "STR(" and the closing parenthesis: for "STR(ROK,4)" the 5 characters from
            // position 4 are "ROK,4". A nested call among them fails the later field lookup.
            auto argumenty = ASPLIT(c.substr(4, c.size() - 5), ",");
            if (argumenty.empty() || argumenty.size() > 3) return {};
            nazwa = nazwaPola(argumenty[0]);
            s.rodzaj = 'S';
            // The width STR() uses when none is given.
            s.dlugosc = 10;
            if (argumenty.size() >= 2 && !liczbaCalkowita(argumenty[1], s.dlugosc)) return {};
            if (argumenty.size() == 3 && !liczbaCalkowita(argumenty[2], s.dziesietne)) return {};
            // Decimals need room for the point and one digit before it: STR(X,5,3) passes as 3 + 2
            // = 5, while STR(X,4,3) is left to the compiled expression.
            if (s.dlugosc < 1 || (s.dziesietne > 0 && s.dziesietne + 2 > s.dlugosc)) return {};
        } else if (c.starts_with("DTOS(") && c.ends_with(")")) {
            nazwa = nazwaPola(c.substr(5, c.size() - 6));
            s.rodzaj = 'D';
            s.dlugosc = 8;
        } else {
            nazwa = nazwaPola(c);
            s.rodzaj = '?';
        }
        s.pole = tabela.pozycjaPola(nazwa);
        if (s.pole < 0) return {};
        const PoleTabeli& p = tabela.pola()[static_cast<std::size_t>(s.pole)];
        if (s.rodzaj == 'S' && !liczbowe(p.typ)) return {};
        if (s.rodzaj == 'D' && p.typ != 'D') return {};
        if (s.rodzaj == '?') {
            // Inside a sum a bare field must be text. Date, numeric and logical fields are
            // accepted bare only when they are the whole key, since joining them with "+" is not
            // joining text.
            if (p.typ == 'C') {
                s.rodzaj = 'C';
                s.dlugosc = p.dlugosc;
            } else if (czesci.size() == 1 && p.typ == 'D') {
                s.rodzaj = 'D';
                s.dlugosc = 8;
            } else if (czesci.size() == 1 && liczbowe(p.typ)) {
                s.rodzaj = 'N';
                s.dlugosc = p.typ == 'I' ? 10 : p.dlugosc;
                s.dziesietne = p.typ == 'I' ? 0 : p.dziesietne;
            } else if (czesci.size() == 1 && p.typ == 'L') {
                s.rodzaj = 'L';
                s.dlugosc = 1;
            } else {
                return {};
            }
        }
        wynik.push_back(s);
    }
    return wynik;
}

// Numeric field bytes as STR() of that width writes them: right-aligned, the decimal point
// in its place. Blank fields and bytes other programs wrote differently are not.
bool jakStr(std::string_view b, int dziesietne)
{
    std::size_t i = 0;
    while (i < b.size() && b[i] == ' ')
        ++i;
    if (i < b.size() && b[i] == '-') ++i;
    if (i == b.size()) return false;
    // With 8 bytes and 2 decimals the point belongs at 8 - 2 - 1 = 5, so "   12.50" passes. "
    // .50" fails because STR writes a digit before the point, and "12.50   " because it is
    // left-aligned.
    const std::size_t kropka = dziesietne > 0 ? b.size() - static_cast<std::size_t>(dziesietne) - 1 : b.size();
    if (dziesietne > 0 && (kropka <= i || b[kropka] != '.')) return false;
    for (std::size_t j = i; j < b.size(); ++j)
        if (j != kropka && !std::isdigit(static_cast<unsigned char>(b[j]))) return false;
    return true;
}

std::string tekstLogiczny(bool l)
{
    return l ? "T" : "F";
}

// STR(n, dlugosc, 0) of a whole number that fits, written without the general formatter
// (a query fixing a year, a month and a number makes three of these); anything else is STR's.
std::string strCalkowitej(double n, int dlugosc, int dziesietne)
{
    // Fractions, infinities and not-a-number leave here as well. Below 1e15 the conversion to long
    // long is exact, and 15 digits with a sign fit the buffer.
    if (dziesietne != 0 || n != std::floor(n) || std::fabs(n) >= 1e15) return STR(n, dlugosc, dziesietne);
    char cyfry[24];
    int ile = 0;
    auto v = static_cast<long long>(std::fabs(n));
    // Digits come out last first and are copied back in reverse: -42 at width 5 is gathered as
    // "24-" and written as two spaces and "-42". The loop tests at its end so that zero still
    // gives one digit.
    do {
        cyfry[ile++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (n < 0) cyfry[ile++] = '-';
    if (ile > dlugosc) return STR(n, dlugosc, dziesietne);
    std::string t(static_cast<std::size_t>(dlugosc - ile), ' ');
    while (ile > 0)
        t += cyfry[--ile];
    return t;
}

} // namespace

KluczIndeksu::KluczIndeksu(const std::string& wyrazenie, TabelaDbf& tabela)
    : tabela_(&tabela), wyrazenie_(wyrazenie), skladniki_(rozpoznaj(wyrazenie, tabela))
{
    if (!skladniki_.empty()) {
        typ_ = 'C';
        if (skladniki_.size() == 1) {
            const char r = skladniki_.front().rodzaj;
            // A single STR() component gives a text key, because its result is text; only a bare
            // numeric field gives type N.
            typ_ = r == 'N' ? 'N' : (r == 'D' ? 'D' : (r == 'L' ? 'L' : 'C'));
        }
        // Widths add up: STR(ROK,4)+NAZWA with a 40-character NAZWA makes a key of 44 bytes.
        for (const auto& s : skladniki_)
            dlugosc_ += s.dlugosc;
        dziesietne_ = skladniki_.size() == 1 ? skladniki_.front().dziesietne : 0;
    } else {
        try {
            skompilowane_ = Wyrazenie::kompiluj(wyrazenie);
        } catch (const BladWykonania& b) {
            throw BladWykonania("Nieprawidłowe wyrażenie klucza indeksu \"" + wyrazenie + "\": " + b.tekst());
        }
        // The type and width of the key are those of its value on a blank record.
        const std::vector<char> pusty = tabela.pustyRekord();
        Wartosc w;
        try {
            // Declared inside the try block, so the earlier field access is back in place before
            // the catch block runs.
            DostepDoRekordu dostep(tabela, pusty.data());
            w = skompilowane_->oblicz();
        } catch (const BladWykonania& b) {
            throw BladWykonania("Nieprawidłowe wyrażenie klucza indeksu \"" + wyrazenie + "\": " + b.tekst());
        }
        switch (w.typ()) {
        case Wartosc::Typ::Tekst:
            typ_ = 'C';
            // Counted after conversion to the table's encoding, since a letter taking two bytes in
            // UTF-8 may take one in the file. An expression giving empty text on a blank record
            // ends in the length error below.
            dlugosc_ = static_cast<int>(tabela.kodowanie().zUtf8(w.tekst()).size());
            break;
        case Wartosc::Typ::Liczba:
            typ_ = 'N';
            // A computed number has no declared field width to follow, so a fixed one is used.
            dlugosc_ = 15;
            dziesietne_ = 4;
            break;
        case Wartosc::Typ::Data:
            typ_ = 'D';
            dlugosc_ = 8;
            break;
        case Wartosc::Typ::Logiczna:
            typ_ = 'L';
            dlugosc_ = 1;
            break;
        default:
            throw BladWykonania("Wyrażenie klucza indeksu \"" + wyrazenie +
                                "\" nie daje tekstu, liczby, daty ani wartości logicznej.");
        }
    }
    if (dlugosc_ < 1 || dlugosc_ > 256)
        throw BladWykonania("Klucz indeksu \"" + wyrazenie + "\" ma nieprawidłową długość " + std::to_string(dlugosc_) +
                            ".");
}

KluczIndeksu::~KluczIndeksu() = default;
// A moved key still points at the same table.
KluczIndeksu::KluczIndeksu(KluczIndeksu&&) noexcept = default;
KluczIndeksu& KluczIndeksu::operator=(KluczIndeksu&&) noexcept = default;

std::string KluczIndeksu::zRekordu(const char* rekord) const
{
    std::string klucz;
    klucz.reserve(static_cast<std::size_t>(dlugosc_));
    dopiszZRekordu(rekord, klucz);
    return klucz;
}

// Appends one component at its full width and returns true when its number is damaged. The bytes
// written in that case are a placeholder, which the caller has to overwrite.
inline bool KluczIndeksu::dopiszSkladnik(const Skladnik& s, const char* rekord, std::string& klucz) const
{
    const PoleTabeli& p = tabela_->pola()[static_cast<std::size_t>(s.pole)];
    const std::string_view bajty(rekord + p.przesuniecie, static_cast<std::size_t>(p.dlugosc));
    switch (s.rodzaj) {
    case 'C':
    case 'D':
        klucz.append(bajty);
        return false;
    case 'S':
        // When the field already holds what STR() would write, its bytes are copied without
        // decoding. Otherwise, as for STR(ROK,6) on a field of width 4, the value is read and
        // formatted.
        if (p.typ == 'N' && p.dlugosc == s.dlugosc && p.dziesietne == s.dziesietne && jakStr(bajty, s.dziesietne)) {
            klucz.append(bajty);
            return false;
        }
        {
            const Wartosc w = tabela_->wartosc(rekord, s.pole);
            klucz += STR(w.liczbaMimoUszkodzenia(), s.dlugosc, s.dziesietne);
            return w.jestUszkodzona();
        }
    case 'N': {
        const Wartosc w = tabela_->wartosc(rekord, s.pole);
        klucz += IndeksNtx::kluczLiczby(w.liczbaMimoUszkodzenia(), s.dlugosc, s.dziesietne);
        return w.jestUszkodzona();
    }
    case 'L':
        klucz += tekstLogiczny(tabela_->wartosc(rekord, s.pole).jakoLogiczna());
        return false;
    }
    return false;
}

void KluczIndeksu::dopiszZRekordu(const char* rekord, std::string& klucz) const
{
    if (skladniki_.empty()) {
        klucz += zWyrazenia(rekord);
        return;
    }
    // The buffer may already hold the caller's bytes; only those from here on belong to this key.
    const std::size_t poczatek = klucz.size();
    bool uszkodzony = false;
    // The call stands on the right of |=, which does not short-circuit, so components after a
    // damaged one are still appended. A single damaged number turns the whole key into the marking
    // byte.
    for (const auto& s : skladniki_)
        uszkodzony |= dopiszSkladnik(s, rekord, klucz);
    if (uszkodzony) [[unlikely]]
        klucz.replace(poczatek, std::string::npos, static_cast<std::size_t>(dlugosc_), kBajtUszkodzonej);
}

// Marks only the damaged components and reports where they lie. With STR(ROK,4)+STR(NR,6) and a
// damaged NR, the 4 bytes of ROK stay and {4, 6, position of NR} is reported, whereas
// dopiszZRekordu marks all 10 bytes. For a compiled expression the list stays empty.
std::string KluczIndeksu::zRekorduZUszkodzeniami(const char* rekord, std::vector<UszkodzonePole>& uszkodzone) const
{
    uszkodzone.clear();
    if (skladniki_.empty()) return zWyrazenia(rekord);
    std::string klucz;
    klucz.reserve(static_cast<std::size_t>(dlugosc_));
    for (const auto& s : skladniki_) {
        const std::size_t od = klucz.size();
        if (dopiszSkladnik(s, rekord, klucz)) {
            klucz.replace(od, std::string::npos, klucz.size() - od, kBajtUszkodzonej);
            uszkodzone.push_back({od, klucz.size() - od, s.pole});
        }
    }
    return klucz;
}

std::string KluczIndeksu::zWyrazenia(const char* rekord) const
{
    Wartosc w;
    {
        // The redirection ends with this block, so the value is encoded with the earlier field
        // access restored.
        DostepDoRekordu dostep(*tabela_, rekord);
        w = skompilowane_->oblicz();
    }
    std::string k = zakoduj(w, false);
    k.resize(static_cast<std::size_t>(dlugosc_), ' ');
    return k;
}

// The value must be of the key's own type; nothing is converted. Text is brought to the table's
// encoding before cutting, so the width counts file bytes. With czesciowy set, short text is not
// padded: "2024" stays 4 bytes in a 44-byte key and can match by its beginning.
std::string KluczIndeksu::zakoduj(const Wartosc& w, bool czesciowy) const
{
    const auto zly = [&] {
        return BladWykonania("Wartość " + w.opis() + " nie pasuje do klucza indeksu \"" + wyrazenie_ + "\".");
    };
    switch (typ_) {
    case 'C': {
        if (!w.jestTekstem()) throw zly();
        std::string k = tabela_->kodowanie().zUtf8(w.tekst());
        if (k.size() > static_cast<std::size_t>(dlugosc_)) k.resize(static_cast<std::size_t>(dlugosc_));
        if (!czesciowy) k.resize(static_cast<std::size_t>(dlugosc_), ' ');
        return k;
    }
    case 'N':
        if (!w.jestLiczba()) throw zly();
        return IndeksNtx::kluczLiczby(w.liczba(), dlugosc_, dziesietne_);
    case 'D':
        if (!w.jestData()) throw zly();
        return w.data().dtos();
    default:
        if (!w.jestLogiczna()) throw zly();
        return tekstLogiczny(w.logiczna());
    }
}

std::string KluczIndeksu::zWartosci(const Wartosc& wartosc) const
{
    return zakoduj(wartosc, true);
}

// Gives one component at full width, so joining the results in order makes a key comparable with
// that of a record. It works only for recognised keys: a compiled one has no components, and at()
// throws for whatever index is given.
std::string KluczIndeksu::skladnikZWartosci(std::size_t i, const Wartosc& w) const
{
    const Skladnik& s = skladniki_.at(i);
    switch (s.rodzaj) {
    case 'C': {
        std::string k = tabela_->kodowanie().zUtf8(w.jakoTekst());
        k.resize(static_cast<std::size_t>(s.dlugosc), ' ');
        return k;
    }
    case 'D':
        return w.jakoData().dtos();
    case 'S':
    case 'N':
        // A damaged value is looked for as no number, never as 0: its refusal.
        if (w.jestUszkodzona()) (void)w.liczba();
        return s.rodzaj == 'S' ? strCalkowitej(w.liczbaMimoUszkodzenia(), s.dlugosc, s.dziesietne)
                               : IndeksNtx::kluczLiczby(w.liczbaMimoUszkodzenia(), s.dlugosc, s.dziesietne);
    default:
        return tekstLogiczny(w.jakoLogiczna());
    }
}

// The same bytes dopiszZRekordu writes for a record with a damaged number, for finding such
// records. The empty result means the key has no recognised numeric component, which includes
// compiled expressions.
std::string KluczIndeksu::kluczUszkodzony() const
{
    for (const auto& s : skladniki_)
        if (s.rodzaj == 'S' || s.rodzaj == 'N') return std::string(static_cast<std::size_t>(dlugosc_), kBajtUszkodzonej);
    return {};
}

} // namespace jx
