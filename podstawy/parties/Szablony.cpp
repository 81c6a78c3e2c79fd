/*
 * Keeps seven template texts in memory and moves them to and from one XML file. init only settles
 * the folder, load replaces all the texts from the file and zapisz writes them all back; save and
 * the SAVE message both go through zapisz and differ in how they report a failure. Access by name,
 * in load and zapisz as well as from callers, passes through tekst, which maps a name to its
 * member.
 */
#include "parties/Szablony.h"

#include "BladWykonania.h"
#include "Komunikaty.h"
#include "PlikiDanych.h"
#include "RejestrKlas.h"
#include "Sciezki.h"
#include "Tekst.h"
#include "XmlDocument.h"
#include "ZmiennePubliczne.h"

namespace jx::podstawy {

namespace {

constexpr std::string_view kPlik = "Szablony.xml";
constexpr std::string_view kKorzen = "Szablony";

} // namespace

// load and zapisz dereference tekst's answer for each of these names unchecked, so a name added
// here needs its branch in tekst too, or they would use a null pointer.
const std::array<std::string_view, 7>& Szablony::nazwyTekstow()
{
    static constexpr std::array<std::string_view, 7> nazwy{"RWTytul",    "RWNaglowek", "RWStopka", "RNTytul",
                                                           "RNNaglowek", "RNStopka",   "RPodpis"};
    return nazwy;
}

const Szablony::Tekst* Szablony::tekst(std::string_view nazwa) const
{
    // The cast only shares the lookup below; the pointer goes back as const, so a const object is
    // still not changed.
    return const_cast<Szablony*>(this)->tekst(nazwa);
}

Szablony::Tekst* Szablony::tekst(std::string_view nazwa)
{
    const std::string n = UPPER(std::string(nazwa));
    if (n == "RWTYTUL") return &RWTytul;
    if (n == "RWNAGLOWEK") return &RWNaglowek;
    if (n == "RWSTOPKA") return &RWStopka;
    if (n == "RNTYTUL") return &RNTytul;
    if (n == "RNNAGLOWEK") return &RNNaglowek;
    if (n == "RNSTOPKA") return &RNStopka;
    if (n == "RPODPIS") return &RPodpis;
    return nullptr;
}

Szablony& Szablony::init(std::optional<std::string> katalog)
{
    cKatalog = katalog ? *katalog : ZmiennePubliczne::pobierz("KatalogKorzenia").jakoTekst();
    return *this;
}

std::filesystem::path Szablony::sciezka() const
{
    // A folder named without its closing separator still holds the file.
    const bool zSeparatorem = cKatalog.empty() || cKatalog.back() == '/' || cKatalog.back() == '\\';
    // With "C:/dane/" the file name is appended directly; with "C:/dane" polaczSciezki joins the
    // two. An empty folder gives the bare file name.
    return zSeparatorem ? sciezkaZ(cKatalog + std::string(kPlik)) : polaczSciezki(cKatalog, kPlik);
}

void Szablony::load()
{
    XmlDocument dokument;
    // Clearing comes first, so after load no text is without a value and nothing from an earlier
    // load survives a missing file or element.
    for (std::string_view nazwa : nazwyTekstow())
        *tekst(nazwa) = std::string();
    std::error_code blad;
    const auto plik = sciezka();
    // This overload reports through blad and does not throw; a path that cannot be examined counts
    // as a missing file.
    if (!std::filesystem::exists(plik, blad)) return;
    // A file that cannot be read finds no element: its texts stay empty.
    dokument.load(plik.string());
    for (std::string_view nazwa : nazwyTekstow())
        if (const XmlObjectPtr wezel = dokument.selectSingleNode("/" + std::string(kKorzen) + "/" + std::string(nazwa)))
            *tekst(nazwa) = wezel->getValue();
}

bool Szablony::save() const
{
    return zapisz().empty();
}

std::string Szablony::zapisz() const
{
    XmlDocument dokument;
    const XmlObjectPtr korzen = dokument.setRootElement(XmlObject::nowy(nullptr, std::string(kKorzen)));
    // A text never set is written as an empty element.
    for (std::string_view nazwa : nazwyTekstow())
        korzen->addChild(std::string(nazwa))->setValue(ALLTRIM(tekst(nazwa)->value_or(std::string())));
    return zapiszPlikDanych(sciezka(), dokument.tekst());
}

Wartosc Szablony::wyslij(std::string_view metoda, Argumenty argumenty)
{
    // A text's name is tried before the commands. A text without a value reads as NIL, an empty
    // one as "".
    if (const Tekst* t = tekst(metoda)) return *t ? Wartosc(**t) : Wartosc();
    const std::string m = UPPER(std::string(metoda));
    if (m == "LOAD") {
        load();
        return Wartosc();
    }
    if (m == "SAVE") {
        // The user's texts that could not be written are told, with why.
        if (const std::string powod = zapisz(); !powod.empty())
            NIEPOWODZENIE("Nie udało się zapisać szablonów w pliku " + sciezka().string() + ": " + powod);
        return Wartosc();
    }
    return Obiekt::wyslij(metoda, argumenty);
}

void Szablony::ustaw(std::string_view pole, const Wartosc& wartosc)
{
    Tekst* t = tekst(pole);
    if (!t) return Obiekt::ustaw(pole, wartosc);
    if (wartosc.jestNil()) {
        // NIL takes the value away, so the text reads as NIL again until it is set or loaded.
        t->reset();
        return;
    }
    if (!wartosc.jestTekstem()) throw BladWykonania("Szablony: pole " + std::string(pole) + " przyjmuje tekst");
    *t = wartosc.tekst();
}

void Szablony::zarejestrujKlase()
{
    RejestrKlas& rejestr = RejestrKlas::instancja();
    rejestr.zarejestruj("Szablony", [](Argumenty a) -> ObiektPtr {
        auto s = std::make_shared<Szablony>();
        const Wartosc& katalog = argument(a, 0);
        if (!katalog.jestNil() && !katalog.jestTekstem())
            throw BladWykonania("Szablony: katalog szablonów nie jest tekstem");
        s->init(katalog.jestNil() ? std::nullopt : std::optional<std::string>(katalog.tekst()));
        return s;
    });
    rejestr.metodaKlasy("Szablony", "initClass", [](Argumenty) { return RejestrKlas::instancja().klasa("Szablony"); });
}

} // namespace jx::podstawy
