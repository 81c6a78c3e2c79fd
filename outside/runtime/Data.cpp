/*
 * Converts between calendar dates, Julian day numbers and text. The constructor is the gate for
 * year, month and day: it checks them and turns them into numer_, and the text readers and month
 * or year helpers end in it, so an impossible date comes out empty. Reading goes the other way,
 * with rok, miesiac and dzien each decoding numer_ again. Two settings are shared by the whole
 * program: the fixed day that dzis prefers to the clock, and the separator that DTOC writes.
 */
#include "Data.h"

#include "UstalonyDzien.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace jx {

namespace {

// Day numbers are Julian day numbers, so 0 never names a real date and can mean "empty".
constexpr std::int32_t kPrzesuniecie = 2440588; // JDN of 1970-01-01

std::atomic<std::int32_t> ustalonyDzien{0}; // the day number dzis() gives (ustalDzis); 0: the clock's

// Days from 1970-01-01, negative before it. Years are counted from March, so the leap day falls at
// the end of a year, and are grouped in eras of 400 years, or 146097 days. For 1970-01-01, y
// becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 gives 0.
std::int32_t dniOdEpoki(int y, unsigned m, unsigned d)
{
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first to round down; yoe then
    // stays within 0..399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int>(doe) - 719468;
}

// The inverse of dniOdEpoki. For z = 0 it finds era 4, doe 135080, yoe 369, doy 306 and mp 10,
// which is January, and so returns 1970-01-01.
void cywilna(std::int32_t z, int& y, int& m, int& d)
{
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365; without this the last days of a cycle would
    // fall into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the previous March-based year, so they get one year back.
    y = static_cast<int>(yoe) + era * 400 + (m <= 2);
}

// A local static is built on first use, so the separator is ready even for a caller that runs
// during static initialisation.
std::string& separator()
{
    static std::string s = "-";
    return s;
}

std::string dwieCyfry(int n)
{
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

} // namespace

Data::Data(int rok, int miesiac, int dzien)
{
    // Leaving early keeps numer_ at 0, the empty date. 2023-02-29 ends here because that month has
    // 28 days.
    if (rok < 1 || rok > 9999 || miesiac < 1 || miesiac > 12 || dzien < 1 || dzien > dniWMiesiacu(rok, miesiac))
        return;
    numer_ = dniOdEpoki(rok, static_cast<unsigned>(miesiac), static_cast<unsigned>(dzien)) + kPrzesuniecie;
}

Data Data::dzis()
{
    // Loaded once, so the value tested is also the value used if another thread changes it
    // meanwhile.
    if (const std::int32_t ustalony = ustalonyDzien.load(); ustalony != 0) return zNumeruDnia(ustalony);
    const std::time_t t = std::time(nullptr);
    std::tm lokalny{};
    localtime_r(&t, &lokalny);
    return Data(lokalny.tm_year + 1900, lokalny.tm_mon + 1, lokalny.tm_mday);
}

// An empty date has number 0, so passing one returns dzis() to the clock.
void ustalDzis(Data dzien)
{
    ustalonyDzien.store(dzien.numerDnia());
}

Data Data::zNumeruDnia(std::int32_t numer)
{
    Data d;
    // Arithmetic that lands at or below day 0 gives an empty date, never a negative number.
    d.numer_ = numer > 0 ? numer : 0;
    return d;
}

int Data::rok() const
{
    if (pusta()) return 0;
    int y, m, d;
    cywilna(numer_ - kPrzesuniecie, y, m, d);
    return y;
}

int Data::miesiac() const
{
    if (pusta()) return 0;
    int y, m, d;
    cywilna(numer_ - kPrzesuniecie, y, m, d);
    return m;
}

int Data::dzien() const
{
    if (pusta()) return 0;
    int y, m, d;
    cywilna(numer_ - kPrzesuniecie, y, m, d);
    return d;
}

// For 1970-01-01, (2440588 + 1) % 7 is 4, and adding 1 gives 5, a Thursday.
int Data::dzienTygodnia() const
{
    if (pusta()) return 0;
    // JDN 0 was a Monday; the runtime counts Sunday as 1.
    return static_cast<int>((numer_ + 1) % 7) + 1;
}

Data Data::operator+(int dni) const
{
    if (pusta()) return {};
    return zNumeruDnia(numer_ + dni);
}

int Data::operator-(const Data& inna) const
{
    return numer_ - inna.numer_;
}

std::string Data::dtos() const
{
    if (pusta()) return std::string(8, ' ');
    char b[16];
    std::snprintf(b, sizeof b, "%04d%02d%02d", rok(), miesiac(), dzien());
    return b;
}

Data Data::stod(const std::string& tekst)
{
    // Only the first eight characters are read; whatever follows them is ignored.
    if (tekst.size() < 8) return {};
    int wartosci[3] = {0, 0, 0};
    const int dlugosci[3] = {4, 2, 2};
    std::size_t poz = 0;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < dlugosci[i]; ++k, ++poz) {
            const char c = tekst[poz];
            if (c < '0' || c > '9') return {};
            wartosci[i] = wartosci[i] * 10 + (c - '0');
        }
    return Data(wartosci[0], wartosci[1], wartosci[2]);
}

std::string Data::iso() const
{
    if (pusta()) return {};
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", rok(), miesiac(), dzien());
    return b;
}

Data Data::zIso(const std::string& tekst)
{
    if (tekst.size() != 10 || tekst[4] != '-' || tekst[7] != '-') return {};
    return stod(tekst.substr(0, 4) + tekst.substr(5, 2) + tekst.substr(8, 2));
}

bool Data::przestepny(int rok)
{
    return (rok % 4 == 0 && rok % 100 != 0) || rok % 400 == 0;
}

int Data::dniWMiesiacu(int rok, int miesiac)
{
    static constexpr int dni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The 0 for a bad month matters to OSTATNIDZIENMIESIACA, where day 0 then makes the date
    // empty.
    if (miesiac < 1 || miesiac > 12) return 0;
    return miesiac == 2 && przestepny(rok) ? 29 : dni[miesiac - 1];
}

void ustawSeparatorDaty(const std::string& s)
{
    separator() = s.empty() ? std::string("-") : s;
}

const std::string& separatorDaty()
{
    return separator();
}

std::string DTOC(const Data& data)
{
    const std::string& s = separator();
    // The blanks keep the empty pattern as wide as a filled date.
    if (data.pusta()) return "  " + s + "  " + s + "    ";
    char rok[8];
    std::snprintf(rok, sizeof rok, "%04d", data.rok());
    return dwieCyfry(data.dzien()) + s + dwieCyfry(data.miesiac()) + s + rok;
}

Data CTOD(const std::string& tekst)
{
    // Day, month and year as runs of digits; any non-digit between them separates,
    // so a text written with an earlier separator still reads.
    std::vector<int> liczby;
    // -1 means no run of digits is open, which keeps it apart from a run whose value is 0.
    int biezaca = -1;
    for (const char c : tekst) {
        if (c >= '0' && c <= '9') {
            biezaca = (biezaca < 0 ? 0 : biezaca * 10) + (c - '0');
            // Stops long before the next multiplication by ten could overflow an int.
            if (biezaca > 99999) return {};
        } else if (biezaca >= 0) {
            liczby.push_back(biezaca);
            biezaca = -1;
        }
    }
    if (biezaca >= 0) liczby.push_back(biezaca);
    // "1.02.2024" gives 1, 2 and 2024 and is read; a blank pattern gives no numbers and becomes an
    // empty date.
    if (liczby.size() != 3) return {};
    return Data(liczby[2], liczby[1], liczby[0]);
}

std::string DTOS(const Data& data) { return data.dtos(); }
Data STOD(const std::string& tekst) { return Data::stod(tekst); }
int DOW(const Data& data) { return data.dzienTygodnia(); }

Data GOTOWADATA(int rok, int miesiac, int dzien) { return Data(rok, miesiac, dzien); }
Data PIERWSZYDZIENMIESIACA(const Data& d) { return d.pusta() ? Data() : Data(d.rok(), d.miesiac(), 1); }
Data PIERWSZYDZIENMIESIACA(int rok, int miesiac) { return Data(rok, miesiac, 1); }
Data OSTATNIDZIENMIESIACA(const Data& d)
{
    return d.pusta() ? Data() : OSTATNIDZIENMIESIACA(d.rok(), d.miesiac());
}
Data OSTATNIDZIENMIESIACA(int rok, int miesiac) { return Data(rok, miesiac, Data::dniWMiesiacu(rok, miesiac)); }
Data PIERWSZYDZIENROKU(int rok) { return Data(rok, 1, 1); }
Data PIERWSZYDZIENROKU(const Data& d) { return d.pusta() ? Data() : Data(d.rok(), 1, 1); }
Data OSTATNIDZIENROKU(int rok) { return Data(rok, 12, 31); }
Data OSTATNIDZIENROKU(const Data& d) { return d.pusta() ? Data() : Data(d.rok(), 12, 31); }

} // namespace jx
