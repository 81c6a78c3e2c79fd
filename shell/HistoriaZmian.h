#pragma once
// The program's change history from "Poprawki.text" in the program folder: at start-up
// once per program version, showing only what is new since the version seen last, and
// from the Help menu the whole file.

#include "OknoKreatora.h"

#include <string>
#include <string_view>

namespace jx {
class PoleOpisu;
} // namespace jx

namespace jx::shell {

class HistoriaZmian : public OknoKreatora {
public:
    // HistoriaZmian():new(whole history): the shown window, or nullptr when none opened
    // (nothing new at start-up, or no change file).
    static HistoriaZmian* nowe(bool calaHistoria = false);
    // Registers HistoriaZmian():new for the menus, which reach the class by name.
    static void zarejestrujKlase();

    // KatalogProgramu + "Poprawki.text".
    static std::string plikZmian();
    // The text the window shows for the change file's bytes (Windows-1250, CR LF lines):
    // lines 3 on up to the heading "Wersja " + ostatniaWersja, without leading and
    // trailing blank lines; the no-change message when nothing is left.
    static std::string tekstZmian(std::string_view bajty, const std::string& ostatniaWersja);

    void dostosuj() override;

    PoleOpisu* oTekst = nullptr;

protected:
    void content() override;

private:
    explicit HistoriaZmian(std::string ostatniaWersja) : cOstatniaWersja(std::move(ostatniaWersja)) {}
    std::string cOstatniaWersja;
};

} // namespace jx::shell
