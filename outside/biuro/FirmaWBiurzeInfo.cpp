/*
 * Each zapisz call, on whatever instance, updates one shared counter and last source, read through
 * static getters.
 */
#include "FirmaWBiurzeInfo.h"

namespace jx {

namespace {
int zapisy = 0;
std::string& ostatnie()
{
    static std::string z;
    return z;
}
} // namespace

void FirmaWBiurzeInfo::przeczytajZKatalogu() {}

void FirmaWBiurzeInfo::zapisz()
{
    ++zapisy;
    ostatnie() = zrodlo_;
}

int FirmaWBiurzeInfo::ileZapisow()
{
    return zapisy;
}
// The text behind the returned reference changes with later zapisz or resetuj calls.
const std::string& FirmaWBiurzeInfo::ostatnieZrodlo()
{
    return ostatnie();
}

void FirmaWBiurzeInfo::resetuj()
{
    zapisy = 0;
    ostatnie().clear();
}

} // namespace jx
