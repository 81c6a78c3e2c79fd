/*
 * Maps an owner's kind and key to one folder of the data directory and lists the regular files
 * directly inside it, sorted by path; subfolders are not entered.
 */
#include "OknoZZalacznikami.h"

#include "Sciezki.h"
#include "ZmiennePubliczne.h"

#include <algorithm>
#include <filesystem>

namespace jx {

namespace {

std::string bezSeparatorow(std::string t)
{
    for (char& c : t)
        if (c == '/' || c == '\\' || c == ':') c = '_';
    // These two contain no separator, yet as a folder name they would mean the kind's folder
    // itself or its parent.
    if (t == "." || t == "..") t = "_";
    return t;
}

} // namespace

std::string OknoZZalacznikami::katalog(const std::string& obiekt, const std::string& klucz)
{
    return ZmiennePubliczne::pobierz("KatalogDanych").jakoTekst() + "Zalaczniki/" + bezSeparatorow(obiekt) + "/" +
           bezSeparatorow(klucz);
}

std::vector<std::string> OknoZZalacznikami::pobierzIstniejaceZalaczniki(const std::string& obiekt, bool,
                                                                        const std::string& klucz, bool)
{
    std::vector<std::string> pliki;
    if (klucz.empty()) return pliki;
    std::error_code blad;
    const std::filesystem::path folder = sciezkaZ(katalog(obiekt, klucz));
    // The error_code overloads do not throw: a folder that does not exist sets blad, the loop ends
    // at once and the list stays empty.
    for (std::filesystem::directory_iterator it(folder, blad), koniec; !blad && it != koniec; it.increment(blad))
        if (it->is_regular_file(blad)) pliki.push_back(it->path().string());
    std::sort(pliki.begin(), pliki.end());
    return pliki;
}

} // namespace jx
