#pragma once
// The key of an index tag: its expression compiled once for one table, giving the key
// bytes of a record (in the file's code page, as the NTX file keeps them) and the key
// bytes of a searched value.
//
// Keys joined from fields ("ROK_KS", "STR(ROK,4)+SYMBOL+STR(MIESIAC,2)+DTOS(DATA)") are
// read straight from the record bytes and are known field by field, so that a query that
// fixes the leading fields can seek them. Any other expression is evaluated by the
// expression compiler over the record.

#include "TabelaDbf.h"
#include "Wartosc.h"

#include <memory>
#include <string>
#include <vector>

namespace jx {

class Wyrazenie;

class KluczIndeksu {
public:
    // One field of a key joined from fields.
    struct Skladnik {
        int pole = 0;
        char rodzaj = 'C'; // C text, D date (DTOS), S STR(number, n, d), N the whole key is a number, L logical
        int dlugosc = 0;   // bytes in the key
        int dziesietne = 0;
    };

    // Raises BladWykonania naming the expression when it does not compile or does not give
    // a text, number, date or logical value for the table.
    KluczIndeksu(const std::string& wyrazenie, TabelaDbf& tabela);
    ~KluczIndeksu();
    KluczIndeksu(KluczIndeksu&&) noexcept;
    KluczIndeksu& operator=(KluczIndeksu&&) noexcept;

    const std::string& wyrazenie() const { return wyrazenie_; }
    char typ() const { return typ_; } // C N D L
    int dlugosc() const { return dlugosc_; }
    int dziesietne() const { return dziesietne_; }

    // The key bytes of record bytes (deleted flag first), always dlugosc() long.
    std::string zRekordu(const char* rekord) const;
    // The same appended to a buffer (a whole table's keys one after another).
    void dopiszZRekordu(const char* rekord, std::string& cel) const;
    // The key bytes a SEEK of this value looks for; a text may be shorter than the key (a
    // partial key). A value of another type than the key raises BladWykonania.
    std::string zWartosci(const Wartosc& wartosc) const;

    // The fields of a key joined from fields; empty for any other expression.
    const std::vector<Skladnik>& skladniki() const { return skladniki_; }
    // The bytes of one field of the key holding this value (of the field's type).
    std::string skladnikZWartosci(std::size_t i, const Wartosc& wartosc) const;
    // The key of a record one of whose number fields holds a damaged stored number: the whole
    // key of bytes no number's key holds, so the row never sorts as 0 (nor as any number) and
    // the rows of damaged numbers lie together, where one look finds them all (a question
    // that fixes fields of the key reads them and refuses). Empty for a key with no number field.
    std::string kluczUszkodzony() const;
    static constexpr char kBajtUszkodzonej = '\x01';
    // A field of a record's key whose stored number is damaged: where its bytes lie in the key.
    struct UszkodzonePole {
        std::size_t od = 0;
        std::size_t dlugosc = 0;
        int pole = 0;
    };
    // The key of a record as its fields give it, each damaged number's bytes kBajtUszkodzonej,
    // with those fields listed (none: the record holds no damaged number of the key). What
    // tells whether a row kept apart under kluczUszkodzony may belong to a seek by its sound
    // fields. A key that is no join of fields gives the key of zRekordu and no list.
    std::string zRekorduZUszkodzeniami(const char* rekord, std::vector<UszkodzonePole>& uszkodzone) const;

private:
    std::string zWyrazenia(const char* rekord) const;
    // Appends the bytes of one field of the key; true when its stored number is damaged (the
    // bytes then are those of the number read in spite of the damage).
    bool dopiszSkladnik(const Skladnik& s, const char* rekord, std::string& klucz) const;
    std::string zakoduj(const Wartosc& w, bool czesciowy) const;

    TabelaDbf* tabela_;
    std::string wyrazenie_;
    std::vector<Skladnik> skladniki_;
    std::shared_ptr<const Wyrazenie> skompilowane_;
    char typ_ = 'C';
    int dlugosc_ = 0;
    int dziesietne_ = 0;
};

} // namespace jx
