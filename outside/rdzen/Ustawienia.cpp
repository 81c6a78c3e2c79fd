#include "Ustawienia.h"

#include "BladWykonania.h"
#include "Tekst.h"

#include <filesystem>
#include <map>
#include <mutex>

namespace jx {

namespace {

struct Stan {
    std::mutex blokada;
    std::string katalog;
    std::map<std::string, std::shared_ptr<IniFile>> pliki;
};

Stan& stan()
{
    static Stan s;
    return s;
}

} // namespace

void Ustawienia::ustawKatalog(const std::string& katalog)
{
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    s.katalog = katalog;
    s.pliki.clear();
}

const std::string& Ustawienia::katalog()
{
    return stan().katalog;
}

std::string Ustawienia::plik(const std::string& nazwa, bool utworzKatalog)
{
    // A settings name that named another folder would let a caller write anywhere.
    if (nazwa.empty() || nazwa.find_first_of("/\\") != std::string::npos || nazwa == "." || nazwa == "..")
        throw BladWykonania("Nieprawidłowa nazwa pliku ustawień: " + nazwa);
    namespace fs = std::filesystem;
    const fs::path katalog(stan().katalog);
    if (utworzKatalog && !katalog.empty()) {
        std::error_code blad;
        fs::create_directories(katalog, blad);
    }
    return (katalog / (nazwa + ".ini")).string();
}

std::shared_ptr<IniFile> Ustawienia::ini(const std::string& nazwa, bool utworzKatalog)
{
    const std::string sciezka = plik(nazwa, utworzKatalog);
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    auto& wpis = s.pliki[UPPER(nazwa)];
    // A file refused when read is read again at the next use: once mended, its values count.
    if (!wpis || !wpis->odmowa().empty()) {
        if (!wpis) wpis = std::make_shared<IniFile>(sciezka);
        wpis->load(sciezka);
    }
    return wpis;
}

void Ustawienia::zapomnij()
{
    auto& s = stan();
    std::lock_guard lock(s.blokada);
    s.pliki.clear();
}

} // namespace jx
