/*
 * Passes the windows' calls for rows, fields and locks on to a work area of the shared pool, which
 * it knows by number and table generation rather than by pointer. Access to the table goes through
 * a check of both, so a closed or replaced table gives an exception instead of another table's
 * data. An object made by otworz owns its area and closes it, while one made by the constructor
 * leaves that to the caller.
 */
#include "ZbiorObszaru.h"

#include "BladWykonania.h"
#include "ObszarRoboczy.h"
#include "OtwieranieZbiorow.h"
#include "SilnikTabeli.h"
#include "Zbiory.h"

namespace jx {

// The generation is taken here, so the area must already hold its table when the object is made.
ZbiorObszaru::ZbiorObszaru(int numerObszaru)
    : numer_(numerObszaru), generacja_(PULAZBIOROW().generacja(numerObszaru))
{
}

std::shared_ptr<ZbiorObszaru> ZbiorObszaru::otworz(const std::string& tabela)
{
    ZachowanieObszaru zachowanie;
    const int numer = OTWORZZBIOR(tabela);
    if (numer <= 0) return nullptr;
    auto z = std::make_shared<ZbiorObszaru>(numer);
    // Set only after a successful open; without it the destructor leaves the area alone.
    z->wlasny_ = true;
    return z;
}

ZbiorObszaru::~ZbiorObszaru()
{
    if (!wlasny_) return;
    // The table is closed only while its area still holds it: once every table was closed
    // (before a window that needs them all closed), the number may already be another's.
    if (PULAZBIOROW().generacja(numer_) != generacja_) return;
    ZachowanieObszaru zachowanie;
    PULAZBIOROW().zamknij(numer_);
}

void ZbiorObszaru::sprawdzOtwarty() const
{
    // A table closed meanwhile (its own or the caller's) is not read or selected in the
    // table that took its number.
    if (PULAZBIOROW().obszar(numer_) == nullptr || PULAZBIOROW().generacja(numer_) != generacja_)
        throw BladWykonania("Obszar roboczy " + std::to_string(numer_) + " nie jest otwarty");
}

// The area is looked up again on each call, so keep the reference no longer than the operation at
// hand.
ObszarRoboczy& ZbiorObszaru::obszar() const
{
    sprawdzOtwarty();
    return *PULAZBIOROW().obszar(numer_);
}

std::string ZbiorObszaru::nazwa() const
{
    return obszar().alias();
}
void ZbiorObszaru::wybierz()
{
    sprawdzOtwarty();
    PULAZBIOROW().wybierz(numer_);
}

int ZbiorObszaru::wybierzNaChwile()
{
    // Read before wybierz, which would make it this area's own number.
    const int poprzedni = SELECT();
    wybierz();
    return poprzedni;
}

void ZbiorObszaru::przywrocWybor(int poprzedni)
{
    // Does not check this object's own table, so the caller's area can be selected again even if
    // that table was closed meanwhile.
    DBSELECTAREA(poprzedni);
}
long ZbiorObszaru::numerRekordu() const
{
    return obszar().eof() ? 0 : static_cast<long>(obszar().numerRekordu());
}

bool ZbiorObszaru::idzDo(long rekord)
{
    ObszarRoboczy& o = obszar();
    // Zero and negative numbers all become 0; a plain cast would turn -1 into 4294967295. On false
    // the previous row is not restored.
    o.idzDo(rekord > 0 ? static_cast<std::uint32_t>(rekord) : 0);
    return !o.eof() && !o.usuniety();
}

void ZbiorObszaru::naPoczatek()
{
    obszar().naPoczatek();
}
void ZbiorObszaru::naKoniec()
{
    obszar().naKoniec();
}
void ZbiorObszaru::przeskocz(long ile)
{
    obszar().pomin(ile);
}
bool ZbiorObszaru::eof() const
{
    return obszar().eof();
}
bool ZbiorObszaru::bof() const
{
    return obszar().bof();
}
long ZbiorObszaru::iloscRekordow() const
{
    return static_cast<long>(obszar().liczbaZywychRekordow());
}

std::vector<std::string> ZbiorObszaru::nazwyPol() const
{
    std::vector<std::string> n;
    for (const auto& p : obszar().tabela().pola())
        n.push_back(p.nazwa);
    return n;
}

bool ZbiorObszaru::maPole(const std::string& nazwa) const
{
    return obszar().maPole(nazwa);
}
Wartosc ZbiorObszaru::pole(const std::string& nazwa) const
{
    return obszar().pole(nazwa);
}
std::string ZbiorObszaru::odmowaPola(const std::string& nazwa) const
{
    return odmowaPolaLiczbowego(obszar(), nazwa);
}
void ZbiorObszaru::ustawPole(const std::string& nazwa, const Wartosc& wartosc)
{
    obszar().ustawPole(nazwa, wartosc);
}
bool ZbiorObszaru::zablokujRekord()
{
    return obszar().zablokujRekord();
}
void ZbiorObszaru::odblokujRekord()
{
    obszar().odblokujRekordy();
}
void ZbiorObszaru::porzucZmiany()
{
    obszar().porzucZmiany();
}

bool ZbiorObszaru::dopiszRekord()
{
    // Only a refused lock becomes false. The exception for a closed table, like other failures,
    // goes on to the caller.
    try {
        obszar().dopisz();
        return true;
    } catch (const BladBlokady&) {
        return false; // the header lock was refused: reported by the editor as a refused lock
    }
}

void ZbiorObszaru::usunRekord()
{
    obszar().usun();
}

void zainstalujOtwieranieTabel()
{
    // A nullptr from a failed open is handed on to the windows unchanged.
    ustawOtwieraczZbiorow(
        [](const std::string& tabela) -> std::shared_ptr<ZbiorRekordow> { return ZbiorObszaru::otworz(tabela); });
}

} // namespace jx
