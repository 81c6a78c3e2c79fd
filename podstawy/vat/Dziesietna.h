#pragma once
// An exact decimal number for amounts, percents and multipliers: a 64-bit count of
// millionths. VAT arithmetic rounds and compares these, never binary fractions, so that
// 0.1 + 0.2 is 0.3 and a grosz is never lost to the representation of a double.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jx::podstawy {

class Dziesietna {
public:
    static constexpr int kMiejsca = 6;
    static constexpr std::int64_t kSkala = 1'000'000;

    constexpr Dziesietna() = default;
    // A whole number (23 for 23 %).
    constexpr Dziesietna(int calkowita) : m_(static_cast<std::int64_t>(calkowita) * kSkala) {}

    // The decimal a runtime number stands for, by the runtime's one rule (Liczby.h): its
    // value at 15 significant digits (so 2.675 is 2.675, not the binary value just below
    // it), rounded half away from zero to six places. Raises the runtime error for a value
    // that is not finite or too large.
    static Dziesietna zLiczby(double liczba);
    // "12.50", "-3", "4,8"; nullopt for anything else.
    static std::optional<Dziesietna> zTekstu(std::string_view tekst);
    static constexpr Dziesietna zMilionowych(std::int64_t milionowe)
    {
        Dziesietna d;
        d.m_ = milionowe;
        return d;
    }
    // licznik / mianownik (both in whole units) rounded half away from zero to `miejsca`
    // places (0 to 6). The quotient is exact before it is rounded; one beyond the range
    // raises the range error.
    static Dziesietna zUlamka(__int128 licznik, __int128 mianownik, int miejsca);
    // Millionths worked out in a wider type: the range error when they lie beyond the range
    // (a thousand billion either way), so an amount never wraps round in silence.
    static Dziesietna zMilionowychWZakresie(__int128 milionowe);

    std::int64_t milionowe() const { return m_; }
    // The double nearest to the decimal (what the runtime receives).
    double liczba() const;
    // The shortest exact text: "23", "5.5", "-657.63".
    std::string tekst() const;

    Dziesietna zaokraglona(int miejsca) const;
    bool zero() const { return m_ == 0; }
    Dziesietna bezwzgledna() const { return zMilionowych(m_ < 0 ? -m_ : m_); }

    // Sums and differences beyond the range raise the range error.
    friend Dziesietna operator+(Dziesietna a, Dziesietna b)
    {
        return zMilionowychWZakresie(static_cast<__int128>(a.m_) + b.m_);
    }
    friend Dziesietna operator-(Dziesietna a, Dziesietna b)
    {
        return zMilionowychWZakresie(static_cast<__int128>(a.m_) - b.m_);
    }
    Dziesietna operator-() const { return zMilionowych(-m_); }
    friend auto operator<=>(Dziesietna, Dziesietna) = default;
    friend bool operator==(Dziesietna, Dziesietna) = default;

private:
    std::int64_t m_ = 0;
};

// Integer quotient rounded half away from zero (the rounding of ZAOKRAGLIJ).
__int128 zaokraglijIloraz(__int128 licznik, __int128 mianownik);

} // namespace jx::podstawy
