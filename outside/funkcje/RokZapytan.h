#pragma once
// Points the query layer at another year for a while: the data folder (KatalogDanych) and the
// accounting year (RokKsiegowy). A table kept on the server gives a query the rows of one year
// only, that of the folder its engine is opened in, so each year is asked apart; the queries
// of that year then read its own files. Both come back on every way out.

#include "ZmiennePubliczne.h"

#include <string>

namespace jx {

class RokZapytan {
public:
    explicit RokZapytan(int rok)
        : folder_(ZmiennePubliczne::pobierz("KatalogDanych")), rok_(ZmiennePubliczne::pobierz("RokKsiegowy"))
    {
        ZmiennePubliczne::ustaw("KatalogDanych",
                                ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst() + std::to_string(rok) + "/");
        ZmiennePubliczne::ustaw("RokKsiegowy", Wartosc(rok));
    }
    ~RokZapytan()
    {
        ZmiennePubliczne::ustaw("RokKsiegowy", rok_);
        ZmiennePubliczne::ustaw("KatalogDanych", folder_);
    }
    RokZapytan(const RokZapytan&) = delete;
    RokZapytan& operator=(const RokZapytan&) = delete;

private:
    Wartosc folder_;
    Wartosc rok_;
};

} // namespace jx
