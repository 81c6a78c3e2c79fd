#include "OknoEdycjiOpcji.h"

#include "Komunikaty.h"

namespace jx {

namespace {
int otwarcia = 0;
std::string strona_;
} // namespace

void OknoEdycjiOpcji::Stworz(const std::string& strona)
{
    ++otwarcia;
    strona_ = strona;
    // Every button that leads here (the menu, the start-up hints and notices) gets an answer.
    POWIADOMIENIE(TEKST_NIEDOSTEPNOSCI);
}

int OknoEdycjiOpcji::ileOtwarc()
{
    return otwarcia;
}
std::string OknoEdycjiOpcji::ostatniaStrona()
{
    return strona_;
}

void OknoEdycjiOpcji::resetuj()
{
    otwarcia = 0;
    strona_.clear();
}

} // namespace jx
