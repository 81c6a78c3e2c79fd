// FunkcjeKsiegowe():metoda(...) by name: adapters from the runtime's values to the typed
// methods. A left-out or NIL argument takes the method's default; the context argument of
// the date methods is an object whose member Rok holds the year.

#include "accounting/FunkcjeKsiegowe.h"

#include "FunkcjeWyrazen.h"
#include "RejestrKlas.h"

namespace jx::podstawy {

namespace {

// One spelling of the name serves the registration of the class, the binding of its methods and
// the lookup in initClass; the three must agree.
constexpr const char* klasa = "FunkcjeKsiegowe";

// A value that is no object, or whose Rok is no number, counts as no context at all, so the typed
// method decides for itself. A fractional year is cut to its whole part.
FunkcjeKsiegowe::Kontekst kontekst(const Wartosc& w)
{
    if (!w.jestObiektem()) return std::nullopt;
    const Wartosc rok = w.obiekt()->wyslij("Rok", {});
    if (!rok.jestLiczba()) return std::nullopt;
    return static_cast<int>(rok.liczba());
}

// Keeps "not given" apart from 0, which the document numbers depend on: a month of 0 means a
// number counted over the whole year ("7/2024"), while a missing month is read from the row's
// MIESIAC.
std::optional<double> liczba(const Wartosc& w)
{
    if (!w.jestLiczba()) return std::nullopt;
    return w.liczba();
}

// A missing date is answered as NIL, which callers can tell from an empty date, a value that
// methods returning a plain Data may give.
Wartosc dataLubNil(const std::optional<Data>& d)
{
    return d ? Wartosc(*d) : Wartosc();
}

// The single way from here into the class's method table. The adapter is moved into the registry
// and outlives the function that registers it, so adapters capture what they need by value.
void metoda(std::string_view nazwa, MetodaKlasy m)
{
    RejestrKlas::instancja().metodaKlasy(klasa, nazwa, std::move(m));
}

// The date methods that take the context argument.
void metodaDaty(std::string_view nazwa, Data (*f)(FunkcjeKsiegowe::Kontekst))
{
    // A default argument is not part of a function pointer's type, so the context is passed
    // explicitly on every call, as nothing when the caller left it out.
    metoda(nazwa, [f](Argumenty a) { return Wartosc(f(kontekst(argument(a, 0)))); });
}

// The same adapter for methods that answer a day, month or year as int; the pointer type differs,
// so it needs its own function.
void metodaLiczby(std::string_view nazwa, int (*f)(FunkcjeKsiegowe::Kontekst))
{
    metoda(nazwa, [f](Argumenty a) { return Wartosc(f(kontekst(argument(a, 0)))); });
}

// Deleting and editing: a NIL or left-out table is "DZIENNIK", a year RokKsiegowy; the code
// blocks are evaluated as the typed methods run their functions.
std::string tabelaUsuwania(const Wartosc& w)
{
    // An empty text and a value of another type fall back to the journal too, so the typed method
    // gets a non-empty table name.
    return w.jestTekstem() && !w.tekst().empty() ? w.tekst() : "DZIENNIK";
}

// A 0 passed by the caller stays the year 0; only a value that is no number leaves the choice of
// year to the typed method.
std::optional<int> rokLubNic(const Wartosc& w)
{
    if (!w.jestLiczba()) return std::nullopt;
    return static_cast<int>(w.liczba());
}

// The lambda holds its own copy of the value, so the block can still be evaluated after the
// argument list is gone; its result is dropped. Anything but a block gives an empty std::function,
// and calling that would throw, so the receiver has to test it first.
std::function<void()> blokLubNic(const Wartosc& w)
{
    if (!w.jestBlokiem()) return {};
    return [w] { EVAL(w); };
}

void zarejestrujUsuwanie()
{
    using F = FunkcjeKsiegowe;
    // The second argument is on unless a logical .F. is passed, and the third is off unless a
    // logical .T. is passed. A number is not taken for a logical here: 1 in the third place still
    // means off.
    metoda("usunDokumentKsiegowy", [](Argumenty a) {
        return Wartosc(F::usunDokumentKsiegowy(tabelaUsuwania(argument(a, 0)),
                                               argument(a, 1).jestLogiczna() ? argument(a, 1).logiczna() : true,
                                               argument(a, 2).jestLogiczna() && argument(a, 2).logiczna()));
    });
    // Deleting and editing by UID share one argument order: table, year, UID, code block. The
    // typed methods return nothing, so both answer NIL.
    metoda("usunDokumentKsiegowyWgUID", [](Argumenty a) {
        F::usunDokumentKsiegowyWgUID(tabelaUsuwania(argument(a, 0)), rokLubNic(argument(a, 1)),
                                     argument(a, 2).jakoTekst(), blokLubNic(argument(a, 3)));
        return Wartosc();
    });
    metoda("edytujDokumentKsiegowyWgUID", [](Argumenty a) {
        F::edytujDokumentKsiegowyWgUID(tabelaUsuwania(argument(a, 0)), rokLubNic(argument(a, 1)),
                                       argument(a, 2).jakoTekst(), blokLubNic(argument(a, 3)));
        return Wartosc();
    });
    metoda("wyczyscPytaniaUsuwaniaWieluDokumentowKsiegowych", [](Argumenty) {
        F::wyczyscPytaniaUsuwaniaWieluDokumentowKsiegowych();
        return Wartosc();
    });
}

void zarejestrujRekord()
{
    using F = FunkcjeKsiegowe;
    metoda("KluczDokumentu", [](Argumenty a) { return Wartosc(F::KluczDokumentu(argument(a, 0).jakoTekst())); });
    metoda("newUID", [](Argumenty) { return Wartosc(F::newUID()); });
    metoda("uzupelnijUIDJesliBrakuje", [](Argumenty) {
        F::uzupelnijUIDJesliBrakuje();
        return Wartosc();
    });
    metoda("istniejeUID", [](Argumenty a) { return Wartosc(F::istniejeUID(argument(a, 0).jakoTekst())); });
    // The typed method works on a vector of texts, so the caller's array is copied in, and what
    // was added is copied back afterwards. Items that are no text are left out of the copy but
    // stay in the caller's array.
    metoda("istniejeKsef", [](Argumenty a) {
        const Wartosc& tablica = argument(a, 1);
        std::vector<std::string> miejsca;
        if (tablica.jestTablica())
            for (const Wartosc& w : *tablica.tablica())
                if (w.jestTekstem()) miejsca.push_back(w.tekst());
        // The size before the call marks where the new entries begin. From {"A", 5, "B"} the copy
        // is {"A", "B"} and bylo is 2; if "C" is added, only index 2 is pushed back, giving {"A",
        // 5, "B", "C"}. This relies on the typed method adding at the end only.
        const std::size_t bylo = miejsca.size();
        // Without an array the typed method gets nullptr, and the caller receives just the yes or
        // no.
        const bool jest = F::istniejeKsef(argument(a, 0).jakoTekst(), tablica.jestTablica() ? &miejsca : nullptr);
        // The caller's array receives what was added (AADDUNIQUE).
        for (std::size_t i = bylo; i < miejsca.size(); ++i)
            tablica.tablica()->push_back(Wartosc(miejsca[i]));
        return Wartosc(jest);
    });
    metoda("warunekFP", [](Argumenty) { return Wartosc(F::warunekFP()); });
    metoda("uwzgledniajWEwidencjiVATSprzedazy",
           [](Argumenty) { return Wartosc(F::uwzgledniajWEwidencjiVATSprzedazy()); });
    // Both numbers may be missing, and a missing one reaches the typed method as nothing rather
    // than as 0.
    metoda("krajOpodatkowaniaPozaPolska", [](Argumenty a) {
        return Wartosc(F::krajOpodatkowaniaPozaPolska(liczba(argument(a, 0)), liczba(argument(a, 1))));
    });
}

void zarejestrujDaty()
{
    using F = FunkcjeKsiegowe;
    metodaDaty("dataKsiegowania", &F::dataKsiegowania);
    metodaLiczby("dzienKsiegowania", &F::dzienKsiegowania);
    metodaLiczby("miesiacKsiegowania", &F::miesiacKsiegowania);
    metodaLiczby("rokKsiegowania", &F::rokKsiegowania);
    metodaDaty("dataKsiegowaniaWprowadzona", &F::dataKsiegowaniaWprowadzona);
    metodaDaty("dataZdarzeniaGospodarczego", &F::dataZdarzeniaGospodarczego);
    metodaDaty("dataUzyskaniaPrzychodu", &F::dataUzyskaniaPrzychodu);
    metoda("dataSprzedazy", [](Argumenty) { return Wartosc(F::dataSprzedazy()); });
    // This method may have no date to give, hence the optional result and NIL;
    // dataSprzedazyDlaIndeksowania below takes the same kind of flag but its date is wrapped
    // directly.
    metoda("dataSprzedazyDlaEwidencjiSprzedazyVAT", [](Argumenty a) {
        return dataLubNil(F::dataSprzedazyDlaEwidencjiSprzedazyVAT(argument(a, 0).jakoLogiczna()));
    });
    metoda("dataSprzedazyDlaIndeksowania",
           [](Argumenty a) { return Wartosc(F::dataSprzedazyDlaIndeksowania(argument(a, 0).jakoLogiczna())); });
    metoda("dataObowiazkuPodatkowego", [](Argumenty) { return Wartosc(F::dataObowiazkuPodatkowego()); });
    metoda("dataOtrzymania", [](Argumenty) { return Wartosc(F::dataOtrzymania()); });
    metoda("dataWplywu", [](Argumenty) { return Wartosc(F::dataWplywu()); });
    metoda("dataOtrzymaniaDlaEwidencjiSprzedazyVAT",
           [](Argumenty) { return dataLubNil(F::dataOtrzymaniaDlaEwidencjiSprzedazyVAT()); });
    // Only a value that is no text is replaced by the journal; unlike in tabelaUsuwania, an empty
    // text is handed on as it is.
    metoda("zmianaWDokumentachKsiegowych", [](Argumenty a) {
        const Wartosc& t = argument(a, 0);
        F::zmianaWDokumentachKsiegowych(t.jestTekstem() ? t.tekst() : "DZIENNIK");
        return Wartosc();
    });
    metoda("dataOstatniejModyfikacji", [](Argumenty) { return Wartosc(F::dataOstatniejModyfikacji()); });
    metoda("migracjaWpisu", [](Argumenty) {
        F::migracjaWpisu();
        return Wartosc();
    });
}

void zarejestrujNumery()
{
    using F = FunkcjeKsiegowe;
    // A missing month or number counts as 0, so the key keeps its fixed layout. Month 7 and number
    // 3 give two characters for the month and five for the number, both right-aligned, which makes
    // keys sort by month and then by number.
    metoda("KluczDowoduWewnetrznego", [](Argumenty a) {
        return Wartosc(F::KluczDowoduWewnetrznego(argument(a, 0).liczbaLubZero(), argument(a, 1).liczbaLubZero()));
    });
    metoda("KluczNotyKsiegowej", [](Argumenty a) {
        return Wartosc(F::KluczNotyKsiegowej(argument(a, 0).liczbaLubZero(), argument(a, 1).liczbaLubZero()));
    });
    // The order is year, month, number, prefix flag. 2024, 3, 7 and .T. give "DW 7/03/2024", or
    // the long wording when DW_PREFIKS is 1; a missing year, month or number is taken from the
    // current row or accounting year.
    metoda("pelenNumerDowoduWewnetrznego", [](Argumenty a) {
        return Wartosc(F::pelenNumerDowoduWewnetrznego(liczba(argument(a, 0)), liczba(argument(a, 1)),
                                                       liczba(argument(a, 2)), argument(a, 3).jakoLogiczna()));
    });
    metoda("pelenNumerNotyKsiegowej", [](Argumenty a) {
        return Wartosc(
            F::pelenNumerNotyKsiegowej(liczba(argument(a, 0)), liczba(argument(a, 1)), liczba(argument(a, 2))));
    });
}

void zarejestrujKolumny()
{
    using F = FunkcjeKsiegowe;
    using Tlumaczenie = int (*)(double, const Wartosc&, const Wartosc&);
    // The four column translations share one signature, so one adapter serves them. The first
    // argument is converted to a number; the other two go on as runtime values, because the typed
    // methods take them in that form and judge their type themselves.
    const auto tlumaczenie = [](std::string_view nazwa, Tlumaczenie f) {
        metoda(nazwa, [f](Argumenty a) {
            return Wartosc(f(argument(a, 0).jakoLiczba(), argument(a, 1), argument(a, 2)));
        });
    };
    tlumaczenie("kolumnaKsiazki", &F::kolumnaKsiazki);
    tlumaczenie("kolumnaKsiazkiDoBd", &F::kolumnaKsiazkiDoBd);
    tlumaczenie("kolumnaKsiazkiBd2Pole", &F::kolumnaKsiazkiBd2Pole);
    tlumaczenie("kolumnaKsiazkiPole2Bd", &F::kolumnaKsiazkiPole2Bd);
    metoda("kolumnaKsiazkiDlaDokumentuFormatuj",
           [](Argumenty) { return Wartosc(F::kolumnaKsiazkiDlaDokumentuFormatuj()); });
}

void zarejestrujRok()
{
    using F = FunkcjeKsiegowe;
    // Both flags default to .T.; only a logical passed changes one.
    const auto flaga = [](const Wartosc& w) { return w.jestLogiczna() ? w.logiczna() : true; };
    // The helper flaga is local, so it is captured by value for calls made long after this
    // function has returned. A missing year becomes 0 and is checked against the years with data
    // like any other.
    metoda("przychodRoku", [flaga](Argumenty a) {
        const std::optional<double> przychod = F::przychodRoku(static_cast<int>(argument(a, 0).liczbaLubZero()),
                                                               flaga(argument(a, 1)), flaga(argument(a, 2)));
        // NIL says that no revenue could be worked out, which a caller must not mistake for a
        // revenue of 0.
        return przychod ? Wartosc(*przychod) : Wartosc();
    });
    metoda("DataPowrotuNaPKPiR", [](Argumenty) { return Wartosc(F::DataPowrotuNaPKPiR()); });
}

void zarejestrujRodzaj()
{
    using F = FunkcjeKsiegowe;
    // Adapter for yes-or-no questions without arguments. The function pointer is copied into the
    // inner lambda, as the parameter f is gone once the registration returns.
    const auto logiczna = [](std::string_view nazwa, bool (*f)()) {
        metoda(nazwa, [f](Argumenty) { return Wartosc(f()); });
    };
    logiczna("ryczalt", &F::ryczalt);
    logiczna("ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego", &F::ewidencjaPrzychoduNaPotrzebyNajmuPrywatnego);
    logiczna("MoznaZastosowacKasowyPIT", &F::MoznaZastosowacKasowyPIT);
    logiczna("dokumentSprzedazowy", &F::dokumentSprzedazowy);
    logiczna("dokumentZakupowy", &F::dokumentZakupowy);
    // A date argument that is no date counts as none (the row's own flag).
    metoda("MetodaKasowa", [](Argumenty a) {
        const Wartosc& d = argument(a, 0);
        return Wartosc(F::MetodaKasowa(d.jestData() ? d.data() : Data()));
    });
    metoda("MetodaKasowaNaPodstawieRozrachunkow", [](Argumenty a) {
        const Wartosc& d = argument(a, 0);
        return Wartosc(F::MetodaKasowaNaPodstawieRozrachunkow(d.jestData() ? d.data() : Data()));
    });
    metoda("typDokumentu", [](Argumenty) { return Wartosc(F::typDokumentu()); });
}

// Column (NIL or 0: the whole document), the three leave-out flags and bez16 (default .T.).
struct ArgumentyWartosci {
    double kolumna;
    FunkcjeKsiegowe::Pominiecia pominiecia;
    bool bez16;
};

// One reading of the arguments for both wartoscKsiegowaCalkowita and wartoscKsiegowa, so their
// positions cannot drift apart. 7, .F., .T., .F. gives column 7 with only niepodlegajace set, and
// bez16 true because the fifth argument is missing.
ArgumentyWartosci argumentyWartosci(Argumenty a)
{
    ArgumentyWartosci w{};
    w.kolumna = argument(a, 0).liczbaLubZero();
    w.pominiecia.nieodliczone = argument(a, 1).jakoLogiczna();
    w.pominiecia.niepodlegajace = argument(a, 2).jakoLogiczna();
    w.pominiecia.zwolnione = argument(a, 3).jakoLogiczna();
    w.bez16 = argument(a, 4).jestLogiczna() ? argument(a, 4).logiczna() : true;
    return w;
}

void zarejestrujWartosci()
{
    using F = FunkcjeKsiegowe;
    // There is no column argument here, so the three flags start at position 0, one place earlier
    // than in argumentyWartosci.
    metoda("bazaWartosciKolumnCala", [](Argumenty a) {
        F::Pominiecia p;
        p.nieodliczone = argument(a, 0).jakoLogiczna();
        p.niepodlegajace = argument(a, 1).jakoLogiczna();
        p.zwolnione = argument(a, 2).jakoLogiczna();
        // The amount is a decimal until the method has returned and turns into a plain number only
        // for the caller.
        return Wartosc(F::bazaWartosciKolumnCala(p).liczba());
    });
    metoda("wartoscKsiegowaCalkowita", [](Argumenty a) {
        const ArgumentyWartosci w = argumentyWartosci(a);
        return Wartosc(F::wartoscKsiegowaCalkowita(w.kolumna, w.pominiecia, w.bez16).liczba());
    });
    metoda("wartoscKsiegowa", [](Argumenty a) {
        const ArgumentyWartosci w = argumentyWartosci(a);
        return Wartosc(F::wartoscKsiegowa(w.kolumna, w.pominiecia, w.bez16).liczba());
    });
    // A second argument that is no text is passed as an empty letter instead of being converted.
    metoda("WartoscKsiegowaKgw", [](Argumenty a) {
        const Wartosc& litera = argument(a, 1);
        return Wartosc(
            F::WartoscKsiegowaKgw(argument(a, 0).jakoLiczba(), litera.jestTekstem() ? litera.tekst() : "").liczba());
    });
    // The rates array is handed on by value: the caller's array is not filled.
    metoda("stawkaRyczaltuDlaDokumentuFormatuj", [](Argumenty a) {
        std::vector<double> stawki;
        // Each element is converted and none is skipped, so the rates keep their positions.
        // Without an array the typed method gets an empty list.
        if (argument(a, 0).jestTablica())
            for (const Wartosc& s : *argument(a, 0).tablica())
                stawki.push_back(s.jakoLiczba());
        return Wartosc(F::stawkaRyczaltuDlaDokumentuFormatuj(std::move(stawki)));
    });
}

void zarejestrujKorekty()
{
    using F = FunkcjeKsiegowe;
    metoda("ov", [](Argumenty) { return Wartosc(F::ov()); });
    metoda("korektaVIIDO", [](Argumenty) { return Wartosc(F::korektaVIIDO()); });
    metoda("korektaVIIDOrok", [](Argumenty) { return Wartosc(F::korektaVIIDOrok()); });
    metoda("korektaVIIDOmiesiac", [](Argumenty) { return Wartosc(F::korektaVIIDOmiesiac()); });
    metoda("korektaVIUDO", [](Argumenty) { return Wartosc(F::korektaVIUDO()); });
    metoda("korektaVIUDOrok", [](Argumenty) { return Wartosc(F::korektaVIUDOrok()); });
    metoda("korektaVIUDOkwartal", [](Argumenty) { return Wartosc(F::korektaVIUDOkwartal()); });
    metoda("ulgaNaZleDlugi", [](Argumenty) { return Wartosc(F::ulgaNaZleDlugi()); });
    metoda("ulgaNaZleDlugiWRyczalcie", [](Argumenty) { return Wartosc(F::ulgaNaZleDlugiWRyczalcie()); });
    using Kwota = Dziesietna (*)();
    // Adapter for the four totals below, which take no arguments and return a decimal; the alias
    // Kwota lets only functions of that shape be registered through it.
    const auto kwota = [](std::string_view nazwa, Kwota f) {
        metoda(nazwa, [f](Argumenty) { return Wartosc(f().liczba()); });
    };
    kwota("wartoscZobowiazanIWierzytelnosciZmniejszajacychPodstawe",
          &F::wartoscZobowiazanIWierzytelnosciZmniejszajacychPodstawe);
    kwota("wartoscZobowiazanIWierzytelnosciZwiekszajacychPodstawe",
          &F::wartoscZobowiazanIWierzytelnosciZwiekszajacychPodstawe);
    kwota("wartoscZobowiazanIWierzytelnosciZmniejszajacychPrzychod",
          &F::wartoscZobowiazanIWierzytelnosciZmniejszajacychPrzychod);
    kwota("wartoscZobowiazanIWierzytelnosciZwiekszajacychPrzychod",
          &F::wartoscZobowiazanIWierzytelnosciZwiekszajacychPrzychod);
}

// An empty text counts as given and stays ""; only a value of another type becomes nothing.
std::optional<std::string> tekstLubNic(const Wartosc& w)
{
    if (!w.jestTekstem()) return std::nullopt;
    return w.tekst();
}

// The same fallback as tabelaUsuwania, used by the text methods.
std::string tabelaLubDziennik(const Wartosc& w)
{
    return w.jestTekstem() && !w.tekst().empty() ? w.tekst() : "DZIENNIK";
}

void zarejestrujTeksty()
{
    using F = FunkcjeKsiegowe;
    // The order is text, currency, rate, rate table, date of that table, record table. A rate or
    // date of the wrong type is not converted: the field keeps the value ArgumentyUwag starts
    // with, so the typed method can tell it was not given.
    metoda("UWAGI", [](Argumenty a) {
        ArgumentyUwag u;
        u.tekst = tekstLubNic(argument(a, 0));
        u.waluta = tekstLubNic(argument(a, 1));
        if (argument(a, 2).jestLiczba()) u.kurs = Dziesietna::zLiczby(argument(a, 2).liczba());
        u.tabelaKursu = tekstLubNic(argument(a, 3));
        if (argument(a, 4).jestData()) u.dataTabeli = argument(a, 4).data();
        u.tabela = tabelaLubDziennik(argument(a, 5));
        return Wartosc(F::UWAGI(u));
    });
    metoda("NOTATKI", [](Argumenty a) {
        return Wartosc(F::NOTATKI(tekstLubNic(argument(a, 0)), tabelaLubDziennik(argument(a, 1))));
    });
    metoda("OPIS_KDBR", [](Argumenty a) {
        return Wartosc(F::OPIS_KDBR(tekstLubNic(argument(a, 0)), tabelaLubDziennik(argument(a, 1))));
    });
}

// The argument is turned into a decimal for the calculation and the result back into a number,
// since the runtime calls it with plain values.
Wartosc kwotaPrzychoduWgStawki(Argumenty a)
{
    return Wartosc(KWOTAPRZYCHODUOPODATKOWAWGSTAWKI(Dziesietna::zLiczby(argument(a, 0).jakoLiczba())).liczba());
}

// The order is a number, two texts and a date, each converted to the type the function expects.
Wartosc xqlDokumentKsiegowy(Argumenty a)
{
    return Wartosc(XQLDOKUMENTKSIEGOWY(argument(a, 0).jakoLiczba(), argument(a, 1).jakoTekst(),
                                       argument(a, 2).jakoTekst(), argument(a, 3).jakoData()));
}

} // namespace

// Puts the class and all its adapters into the registry. The class name is entered before the
// first method is bound to it; the helper functions after that only group the methods by subject.
void FunkcjeKsiegowe::zarejestrujKlase()
{
    auto& r = RejestrKlas::instancja();
    r.zarejestruj(klasa);
    metoda("initClass", [](Argumenty) { return RejestrKlas::instancja().klasa(klasa); });
    zarejestrujRekord();
    zarejestrujDaty();
    zarejestrujNumery();
    zarejestrujKolumny();
    zarejestrujRok();
    zarejestrujWarunekPrzeniesienia();
    metoda("ikona", [](Argumenty) { return FunkcjeKsiegowe::ikona(); });
    // A missing second or third argument is passed as 0, and a fraction is cut off.
    metoda("terminPodatku", [](Argumenty a) {
        return Wartosc(FunkcjeKsiegowe::terminPodatku(argument(a, 0).jakoTekst(),
                                                      static_cast<int>(argument(a, 1).liczbaLubZero()),
                                                      static_cast<int>(argument(a, 2).liczbaLubZero())));
    });
    zarejestrujRodzaj();
    zarejestrujWartosci();
    zarejestrujKorekty();
    zarejestrujTeksty();
    // Both answer NIL by name, as their callers expect; a failure has been told.
    metoda("copyRecord", [](Argumenty a) {
        copyRecord(argument(a, 0).jakoTekst(), argument(a, 1).jakoTekst(),
                   argument(a, 2).jestLogiczna() ? argument(a, 2).logiczna() : true);
        return Wartosc();
    });
    // The list: an array of pairs {table name, record number}.
    metoda("oznaczDokumentMagazynowyJakoNiezaksiegowany", [](Argumenty a) {
        // An element that is no array or has fewer than two items is skipped, and items past the
        // second are ignored: {{"A", 5}, {"B"}, 7} gives one document, "A" with record 5. The
        // third member is left empty, as callers by name have nothing to put there. With no usable
        // pair the method is still called, with an empty list.
        std::vector<DokumentMagazynowy> dokumenty;
        if (argument(a, 0).jestTablica())
            for (const Wartosc& para : *argument(a, 0).tablica())
                if (para.jestTablica() && para.tablica()->size() >= 2)
                    dokumenty.push_back({(*para.tablica())[0].jakoTekst(), (*para.tablica())[1].jakoLiczba(), std::string()});
        oznaczDokumentMagazynowyJakoNiezaksiegowany(dokumenty, argument(a, 1).jakoLogiczna());
        return Wartosc();
    });
    metoda("moveRecord", [](Argumenty a) {
        moveRecord(argument(a, 0).jakoTekst(), argument(a, 1).jakoTekst());
        return Wartosc();
    });
    zarejestrujUsuwanie();
    metoda("dotyczyOkresuZamknietego", [](Argumenty) { return Wartosc(dotyczyOkresuZamknietego()); });
    metoda("dotyczyOkresuZawieszonego", [](Argumenty) { return Wartosc(dotyczyOkresuZawieszonego()); });
    // These two are entered as plain functions, so expressions call them by name alone, without
    // FunkcjeKsiegowe() in front.
    zarejestrujFunkcje("XQLDOKUMENTKSIEGOWY", &xqlDokumentKsiegowy);
    zarejestrujFunkcje("KWOTAPRZYCHODUOPODATKOWAWGSTAWKI", &kwotaPrzychoduWgStawki);
}

} // namespace jx::podstawy
