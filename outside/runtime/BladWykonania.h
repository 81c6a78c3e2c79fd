#pragma once
// The one runtime error: RAISEERROR, unknown names, wrong types, bad table files.
// It carries the text the user or the trace file is shown.

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace jx {

class BladWykonania : public std::runtime_error {
public:
    explicit BladWykonania(const std::string& tekst) : std::runtime_error(tekst) {}
    std::string tekst() const { return what(); }
};

// A lock that another holder keeps (another workstation, another work area): the same
// operation may succeed later, unlike a write the system refuses.
class BladBlokady : public BladWykonania {
public:
    using BladWykonania::BladWykonania;
};

// A value a table's column cannot take: a character its code page lacks, a number wider than
// the column. The text names the column (for the trace); a window that wrote the value from one
// of its fields tells the user by that field's label and powod().
class BladWartosciPola : public BladWykonania {
public:
    BladWartosciPola(const std::string& tekst, std::string kolumna, std::string powod, std::string znak,
                     std::optional<double> liczba)
        : BladWykonania(tekst), kolumna_(std::move(kolumna)), powod_(std::move(powod)), znak_(std::move(znak)),
          liczba_(liczba)
    {
    }
    const std::string& kolumna() const { return kolumna_; }
    // The rest of a sentence about the field: "zawiera znak „Ф”, którego nie można zapisać".
    const std::string& powod() const { return powod_; }
    // The refused character (UTF-8); "" for a number.
    const std::string& znak() const { return znak_; }
    // The number that does not fit; none for a text.
    std::optional<double> liczba() const { return liczba_; }

private:
    std::string kolumna_;
    std::string powod_;
    std::string znak_;
    std::optional<double> liczba_;
};

// RAISEERROR of the runtime.
[[noreturn]] inline void RAISEERROR(const std::string& tekst) { throw BladWykonania(tekst); }

} // namespace jx
