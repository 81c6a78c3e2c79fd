#pragma once
// A calendar date of the runtime that can be empty. Kept as a day number so that
// date + days and date - date are plain integer arithmetic.

#include <compare>
#include <cstdint>
#include <string>

namespace jx {

class Data {
public:
    Data() = default; // empty date
    Data(int rok, int miesiac, int dzien); // an impossible date gives an empty one

    static Data dzis();
    static Data zNumeruDnia(std::int32_t numer);

    bool pusta() const { return numer_ == 0; }
    std::int32_t numerDnia() const { return numer_; }

    int rok() const;
    int miesiac() const;
    int dzien() const;
    // DOW of the runtime: 1 = Sunday .. 7 = Saturday; 0 for an empty date.
    int dzienTygodnia() const;

    Data operator+(int dni) const;
    Data operator-(int dni) const { return *this + (-dni); }
    int operator-(const Data& inna) const; // days between; empty dates count as 0
    Data& operator+=(int dni) { return *this = *this + dni; }

    auto operator<=>(const Data&) const = default;
    bool operator==(const Data&) const = default;

    // DTOS: "YYYYMMDD", eight blanks for an empty date.
    std::string dtos() const;
    // STOD: "YYYYMMDD" (blank or invalid gives an empty date).
    static Data stod(const std::string& tekst);
    // "YYYY-MM-DD", the fixed form used in files that must survive option changes.
    std::string iso() const;
    static Data zIso(const std::string& tekst);

    static bool przestepny(int rok);
    static int dniWMiesiacu(int rok, int miesiac);

private:
    std::int32_t numer_ = 0;
};

// The program's date format: "dd" sep "mm" sep "yyyy". Set once at start-up.
void ustawSeparatorDaty(const std::string& separator);
const std::string& separatorDaty();

// DTOC / CTOD in the program's date format. An empty date is the pattern with blanks.
std::string DTOC(const Data& data);
Data CTOD(const std::string& tekst);

std::string DTOS(const Data& data);
Data STOD(const std::string& tekst);
int DOW(const Data& data);

// GOTOWADATA: a date from year, month and day.
Data GOTOWADATA(int rok, int miesiac, int dzien);
Data PIERWSZYDZIENMIESIACA(const Data& data);
Data PIERWSZYDZIENMIESIACA(int rok, int miesiac);
Data OSTATNIDZIENMIESIACA(const Data& data);
Data OSTATNIDZIENMIESIACA(int rok, int miesiac);
Data PIERWSZYDZIENROKU(int rok);
Data PIERWSZYDZIENROKU(const Data& data);
Data OSTATNIDZIENROKU(int rok);
Data OSTATNIDZIENROKU(const Data& data);

} // namespace jx
