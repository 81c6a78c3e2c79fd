#pragma once
// The user manual object oInstrukcja that the start-up creates and the Help menu opens: a short
// manual in Polish shipped beside the program ("Instrukcja/Instrukcja.txt" in the program
// folder), one page for each window of the program, shown in a window of its own.

#include "Wartosc.h"

#include <string>
#include <vector>

namespace jx {

// A page of the manual: its title (the title of the window it describes), the other topics
// that open it (a window's title that differs, a topic path) and its text.
struct StronaInstrukcji {
    std::string tytul;
    std::vector<std::string> tematy;
    std::string tekst;
};

class Instrukcja : public Obiekt {
public:
    Instrukcja();
    // Instrukcja():new(topic): opens the manual at the topic (a window's title or a page path
    // such as "sprzedaz/dokumenty/ksef.html").
    explicit Instrukcja(std::string temat);
    std::string nazwaKlasy() const override { return "Instrukcja"; }
    // open() and show() open the manual at the page of the window in front (the first page
    // when none is) and return at once.
    Wartosc wyslij(std::string_view metoda, Argumenty argumenty) override;

    // Opens the manual's window (or brings it to the front) at the topic's page; an empty or
    // unknown topic shows the first page. The manual's file that cannot be read is said.
    static void otworz(const std::string& temat = {});

    // The file of the manual: KatalogProgramu/Instrukcja/Instrukcja.txt.
    static std::string plik();
    // The pages of the manual's text: a line "== title" begins a page, lines "@ topic" after it
    // name its other topics, the lines up to the next page are its text.
    static std::vector<StronaInstrukcji> strony(const std::string& tekst);
    // The page of the topic: the page of that title or topic, else the page whose title begins the
    // topic (a window's title with the company's name after it); -1 when none.
    static int stronaTematu(const std::vector<StronaInstrukcji>& strony, const std::string& temat);

    // The topic of the window in front of the main window ("" when none is); installed by the shell.
    using TematOkna = std::string (*)();
    static void ustawTematOkna(TematOkna temat);

    static int ileUtworzonych();
    static void resetuj(); // for tests
    // The topic of the last manual opened at a topic; empty when none was.
    static std::string ostatniTemat();
    // The title of the page the manual's window shows; empty when it is not open.
    static std::string pokazanaStrona();
};

} // namespace jx
