/*
 * Keeps, for the whole process, one installable rename function and a growing list of address
 * entries, both in function-local statics that are created at first use.
 */
#include "EdycjaKlienta.h"

namespace jx {

namespace {

EdycjaKlienta::ZmianaNazwy& zmianaNazwy()
{
    static EdycjaKlienta::ZmianaNazwy z;
    return z;
}

std::vector<EdycjaKlienta::DaneAdresowe>& daneAdresowe()
{
    static std::vector<EdycjaKlienta::DaneAdresowe> d;
    return d;
}

} // namespace

bool EdycjaKlienta::zmianaNazwySkroconejWZaleznychTabelach(const std::string& nowa, const std::string& stara)
{
    // Until ustawZmianeNazwy has installed a function, the answer is false, the same as for a
    // rename that did not finish.
    return zmianaNazwy() ? zmianaNazwy()(nowa, stara) : false;
}

void EdycjaKlienta::ustawZmianeNazwy(ZmianaNazwy zmiana)
{
    zmianaNazwy() = std::move(zmiana);
}

void EdycjaKlienta::zmianaDanychAdresowych(const DaneAdresowe& dane)
{
    daneAdresowe().push_back(dane);
}

const std::vector<EdycjaKlienta::DaneAdresowe>& EdycjaKlienta::zapisaneDaneAdresowe()
{
    return daneAdresowe();
}

void EdycjaKlienta::wyczyscDaneAdresowe()
{
    daneAdresowe().clear();
}

} // namespace jx
