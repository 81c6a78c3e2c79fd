/*
 * Runs the registration routines of the accounting classes and of the ksef and settlements classes
 * in one pass. It enters no names itself, so a new class needs its own routine, its header
 * included here and one call in the function below.
 */
#include "accounting/KlasyKsiegowe.h"

#include "accounting/Ewidencje.h"
#include "accounting/FunkcjeKsiegowe.h"
#include "accounting/FunkcjeZalacznikowDokumentowKsiegowych.h"
#include "accounting/KolumnyRyczaltu.h"
#include "accounting/KontoKsiegowe.h"
#include "accounting/KsiegowanieAutomatyczne.h"
#include "accounting/NumerDokumentu.h"
#include "accounting/RozliczenieKwartalne.h"
#include "accounting/SprawdzDuplikat.h"
#include "ksef/FunkcjeKSeF.h"
#include "settlements/BlokPolaR.h"
#include "settlements/FunkcjeRozliczenia.h"

namespace jx::podstawy {

void zarejestrujKlasyKsiegowe()
{
    // One line per class.
    Ewidencje::zarejestrujKlase();
    FunkcjeKsiegowe::zarejestrujKlase();
    FunkcjeZalacznikowDokumentowKsiegowych::zarejestrujKlase();
    KontoKsiegowe::zarejestrujKlase();
    KsiegowanieAutomatyczne::zarejestrujKlase();
    NumerDokumentu::zarejestrujKlase();
    RozliczenieKwartalne::zarejestrujKlase();
    SprawdzDuplikat::zarejestrujKlase();
    // A free function, because it registers plain functions under their own names, not a class
    // with methods.
    zarejestrujFunkcjeRyczaltu();
    // The payments of a deleted document are removed through the settlements' class.
    FunkcjeRozliczenia::zarejestrujKlase();
    FunkcjeKSeF::zarejestrujKlase();
    zarejestrujBlokPolaR();
}

} // namespace jx::podstawy
