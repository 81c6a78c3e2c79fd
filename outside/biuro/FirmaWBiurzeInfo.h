#pragma once
// Stands in for the office library's company information: what the office keeps about each
// client company, addressed by the company source. The program only triggers it; the
// information itself is the office library's, so the stand-in keeps nothing and counts the
// calls.

#include <string>

namespace jx {

class FirmaWBiurzeInfo {
public:
    // FirmaWBiurzeInfo():new(source)
    explicit FirmaWBiurzeInfo(std::string zrodlo) : zrodlo_(std::move(zrodlo)) {}
    void przeczytajZKatalogu();
    void zapisz();

    static int ileZapisow();
    static const std::string& ostatnieZrodlo();
    static void resetuj(); // for tests

private:
    std::string zrodlo_;
};

} // namespace jx
