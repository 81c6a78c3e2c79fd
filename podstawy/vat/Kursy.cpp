#include "vat/Kursy.h"

#include "vat/KursyEBC.h"
#include "vat/KursyNBP.h"
#include "vat/Waluta.h"

#include "BladWykonania.h"
#include "Diagnostyka.h"
#include "Komunikaty.h"
#include "OknoOczekiwania.h"
#include "SilnikXql.h"
#include "Tekst.h"
#include "Ustawienia.h"
#include "Zbiory.h"
#include "ZmiennePubliczne.h"
#include "ZnajdzLubDopisz.h"

#include <QApplication>
#include <QThread>

#include <algorithm>
#include <mutex>

namespace jx::podstawy {

namespace {

constexpr std::int64_t kMilion = Dziesietna::kSkala;

// The wait window a lookup shows while a source downloads: only on the thread of the
// windows of a running program (a lookup elsewhere goes without one).
OknoOczekiwania* noweOknoOczekiwania()
{
    auto* aplikacja = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!aplikacja || QThread::currentThread() != aplikacja->thread()) return nullptr;
    auto* okno = new OknoOczekiwania("");
    okno->show();
    return okno;
}

// Restores the selected work area when it goes.
struct PowrotObszaru {
    int obszar = SELECT();
    ~PowrotObszaru() { DBSELECTAREA(obszar); }
};

// Closes the open query when it goes, also when a write failed.
struct ZamkniecieZapytania {
    ~ZamkniecieZapytania() { XQLCLOSE(); }
};

struct Zapisany {
    Dziesietna kurs;
    std::string tabela;
};

Zapisany zapisanyKurs(const std::string& kod, const Data& dzien)
{
    Zapisany z;
    if (XQL("FROM KURS WHERE WALUTA={1} AND DATA={2}", kod, dzien)) {
        ZamkniecieZapytania zamkniecie;
        auto& o = biezacyObszar();
        z.kurs = Dziesietna::zLiczby(o.pole("KURS").jakoLiczba());
        z.tabela = ALLTRIM(o.pole("TABELA").jakoTekst());
    }
    return z;
}

// The rate a download gives, as KURS keeps it: exactly, so the rate used now is the rate a
// later look-up reads back. Empty with the reason when the column cannot hold it (too many
// digits before the point, or more decimals than it has: never rounded to fit); the answer is
// then refused and nothing is written. Without the table there is nothing to fit.
struct KursDoZapisu {
    Dziesietna kurs;
    std::string blad;
};

KursDoZapisu dopasujDoKolumny(Dziesietna kurs)
{
    KontekstZbioru tabelaKursow;
    if (!tabelaKursow.otworz("KURS")) return {kurs, {}};
    const auto& tabela = biezacyObszar().tabela();
    const int pozycja = tabela.pozycjaPola("KURS");
    if (pozycja < 0) return {kurs, {}};
    const PoleTabeli pole = tabela.pola().at(static_cast<std::size_t>(pozycja));
    tabelaKursow.zamknij();
    if (pole.typ != 'N' && pole.typ != 'F') return {kurs, {}};
    const int miejsca = std::clamp(pole.dziesietne, 0, Dziesietna::kMiejsca);
    const Dziesietna zaokraglony = kurs.zaokraglona(miejsca);
    // The column's text: digits, the point and the decimals, as the table writes it.
    const std::string calkowite = std::to_string(zaokraglony.milionowe() / kMilion);
    const std::size_t dlugosc = calkowite.size() + (miejsca > 0 ? 1 + static_cast<std::size_t>(miejsca) : 0);
    if (dlugosc > static_cast<std::size_t>(pole.dlugosc))
        return {{},
                "Kurs " + kurs.tekst() + " podany przez serwis nie mieści się w polu KURS (N " +
                    std::to_string(pole.dlugosc) + "," + std::to_string(pole.dziesietne) + ") tabeli kursów."};
    if (zaokraglony != kurs)
        return {{},
                "Kurs " + kurs.tekst() +
                    " podany przez serwis ma więcej miejsc po przecinku, niż mieści pole KURS (N " +
                    std::to_string(pole.dlugosc) + "," + std::to_string(pole.dziesietne) +
                    ") tabeli kursów; nie zaokrąglono go."};
    return {zaokraglony, {}};
}

// The rate as the currency's dictionary row keeps it: a source that says its unit has the row
// made from it when there is none, and a rate for another unit is converted exactly (refused
// when it cannot be). A source that does not say its unit quotes the row's.
KursDoZapisu wJednostceSlownika(const std::string& kod, const OdpowiedzZrodla& odp)
{
    if (!odp.jednostka) return {odp.kurs, {}};
    const int zrodla = *odp.jednostka;
    const std::optional<int> slownik = Waluta::jednostkaDlaKursu(kod, zrodla);
    const std::string kursZrodla = "Kursu " + odp.kurs.tekst() + " za " + std::to_string(zrodla) + " " + kod;
    if (!slownik || *slownik == 0)
        return {{},
                "Nie wiadomo, za ile jednostek waluty " + kod +
                    " jest kurs: słownik walut nie ma poprawnego przelicznika tej waluty i nie można go uzupełnić. " +
                    kursZrodla + " nie zapisano."};
    if (*slownik == zrodla) return {odp.kurs, {}};
    const __int128 licznik = static_cast<__int128>(odp.kurs.milionowe()) * *slownik;
    if (licznik % zrodla != 0)
        return {{},
                kursZrodla + " nie da się zapisać dokładnie jako kursu za " + std::to_string(*slownik) + " " + kod +
                    " (przelicznik w słowniku walut); nie zapisano go."};
    return {Dziesietna::zUlamka(licznik, static_cast<__int128>(zrodla) * kMilion, Dziesietna::kMiejsca), {}};
}

// The downloaded rate into KURS, already fitted to its column: the day's row when there is
// one (under its record lock; a row locked elsewhere keeps its values), else a new row. The
// rate is written first, so a new row whose rate were refused would be taken back whole.
void zapiszKurs(const std::string& kod, const Data& dzien, Dziesietna kurs, const std::string& tabela)
{
    const auto zmienIstniejacy = [&] {
        if (!XQL("FROM KURS WHERE WALUTA={1} AND DATA={2}", kod, dzien)) return false;
        ZamkniecieZapytania zamkniecie;
        if (!RECLOCK()) return true;
        auto& o = biezacyObszar();
        o.ustawPole("KURS", Wartosc(kurs.liczba()));
        o.ustawPole("TABELA", Wartosc(tabela));
        RECUNLOCK();
        return true;
    };
    const auto dopisz = [&] {
        KontekstZbioru tabelaKursow;
        if (!tabelaKursow.otworz("KURS") || !RECAPPEND()) return false;
        auto& o = biezacyObszar();
        o.ustawPole("KURS", Wartosc(kurs.liczba()));
        o.ustawPole("WALUTA", Wartosc(kod));
        o.ustawPole("DATA", Wartosc(dzien));
        o.ustawPole("TABELA", Wartosc(tabela));
        tabelaKursow.zamknij();
        return true;
    };
    znajdzLubDopisz("KURS " + kod + " " + DTOS(dzien), zmienIstniejacy, dopisz);
}

bool pustyLubBrak(Dziesietna kurs)
{
    return kurs.zero() || kurs == Dziesietna(-1);
}

// One step of the lookup: the day tried, and the day first asked for.
KursWDniu krok(std::string kod, const Data& proba, const Data& pierwsza, OknoOczekiwania* okno, int budzet,
               const std::shared_ptr<Kursy>& zrodlo)
{
    const bool nbp = dynamic_cast<KursyNBP*>(zrodlo.get()) != nullptr;
    const bool ebc = dynamic_cast<KursyEBC*>(zrodlo.get()) != nullptr;
    const bool tabelaKURS = !ebc; // the European rates are neither read from nor written to KURS

    if (budzet <= 0) return {0, "", proba};
    if (nbp) {
        if (ALLTRIM(kod).empty() || proba.pusta()) return {0, "", proba};
        if (Waluta::krajowa(kod)) return {1, "", proba};
    }
    if (ebc) {
        if (proba.pusta()) return {0, "", proba};
        if (kod == "EUR") return {1, "", proba};
        if (Waluta::krajowa(kod)) kod = "PLN";
    }
    if (pierwsza - proba > 7) return {0, "", proba};

    Zapisany zapisany;
    KursWDniu wynik{0, "", proba};
    OknoOczekiwania* wlasneOkno = nullptr;
    {
        PowrotObszaru powrot;
        if (tabelaKURS) zapisany = zapisanyKurs(kod, proba);
        // A stored rate comes with the number of the table it was taken from.
        wynik.kurs = zapisany.kurs;
        wynik.tabela = zapisany.tabela;

        if (proba <= Data::dzis()) {
            if (Kursy::AktualizujZInternetu()) {
                if (!okno) okno = wlasneOkno = noweOknoOczekiwania();
                OdpowiedzZrodla odp = zrodlo->Pobierz(kod, proba, okno);
                // A rate that is none is refused with why, never taken as no rate that day
                // (which would let the stored one stand without a word).
                if (odp.rodzaj == OdpowiedzZrodla::Rodzaj::Kurs && odp.kurs <= Dziesietna())
                    odp = OdpowiedzZrodla::blad("Kurs " + odp.kurs.tekst() + " podany przez serwis nie jest dodatni.");
                if (tabelaKURS && odp.rodzaj == OdpowiedzZrodla::Rodzaj::Kurs && !pustyLubBrak(odp.kurs)) {
                    KursDoZapisu dopasowany = wJednostceSlownika(kod, odp);
                    if (dopasowany.blad.empty()) dopasowany = dopasujDoKolumny(dopasowany.kurs);
                    if (dopasowany.blad.empty())
                        odp.kurs = dopasowany.kurs;
                    else
                        odp = OdpowiedzZrodla::blad(dopasowany.blad);
                }
                if (odp.rodzaj == OdpowiedzZrodla::Rodzaj::Blad) {
                    if (wlasneOkno) wlasneOkno->destroy();
                    NIEPOWODZENIE("Nie można pobrać kursu walut " + ALLTRIM(kod) + " z dnia " + DTOC(proba) +
                                  (odp.powod.empty() ? "" : "\n" + odp.powod));
                    return {0, "", proba};
                }
                if (odp.rodzaj == OdpowiedzZrodla::Rodzaj::Kurs) {
                    wynik.kurs = odp.kurs;
                    wynik.tabela = odp.tabela.value_or("");
                } else {
                    wynik.kurs = -1;
                    wynik.tabela.clear();
                }
                if (tabelaKURS) {
                    if (!pustyLubBrak(wynik.kurs)) {
                        zapiszKurs(kod, proba, wynik.kurs, wynik.tabela);
                    } else if (!zapisany.kurs.zero()) {
                        wynik.kurs = zapisany.kurs;
                        wynik.tabela = zapisany.tabela;
                    }
                }
            }
        } else if (Diagnostyka::wlaczona()) {
            Diagnostyka::trace("Nie można pobrać kursu z przyszłości " + DTOC(proba));
        }
    }
    if (pustyLubBrak(wynik.kurs)) {
        try {
            wynik = krok(kod, proba - 1, pierwsza, okno, budzet - 1, zrodlo);
        } catch (...) {
            if (wlasneOkno) wlasneOkno->destroy();
            throw;
        }
    }
    if (wlasneOkno) wlasneOkno->destroy();
    return wynik;
}

// x * y / z, exactly, rounded to the places (6: as precise as a decimal holds).
Dziesietna iloczynIloraz(Dziesietna x, Dziesietna y, Dziesietna z, int miejsca)
{
    return Dziesietna::zUlamka(static_cast<__int128>(x.milionowe()) * y.milionowe(),
                               static_cast<__int128>(z.milionowe()) * kMilion, miejsca);
}

} // namespace

std::shared_ptr<Kursy> Kursy::oKursy()
{
    static std::once_flag raz;
    static std::shared_ptr<Kursy> zrodlo;
    std::call_once(raz, [] { zrodlo = std::make_shared<KursyNBP>(); });
    return zrodlo;
}

KursWDniu Kursy::pobierz(const std::string& kod, const Data& data, OknoOczekiwania* okno, int budzet,
                         std::shared_ptr<Kursy> zrodlo)
{
    const Data dzien = data.pusta() ? Data::dzis() : data;
    if (!zrodlo) zrodlo = oKursy();
    return krok(kod, dzien, dzien, okno, budzet, zrodlo);
}

bool Kursy::AktualizujZInternetu()
{
    // The runtime's comparison that is not exact: a value beginning with "Nie" counts.
    const std::string wartosc = Ustawienia::ini("Ustawienia", true)->get("Aktualizacja", "Kursy");
    return wartosc.rfind("Nie", 0) != 0;
}

Dziesietna Kursy::przeliczBezZaokraglenia(Dziesietna kwota, Dziesietna kurs, const std::string& kod)
{
    if (Waluta::krajowa(kod)) return kwota;
    return iloczynIloraz(kwota, kurs, Waluta::przelicznik(kod), Dziesietna::kMiejsca);
}

Dziesietna Kursy::przelicz(Dziesietna kwota, Dziesietna kurs, const std::string& kod)
{
    if (Waluta::krajowa(kod)) return kwota.zaokraglona(2);
    return iloczynIloraz(kwota, kurs, Waluta::przelicznik(kod), 2);
}

Dziesietna Kursy::przeliczCene(Dziesietna cena, Dziesietna kurs, const std::string& kod)
{
    if (Waluta::krajowa(kod)) return cena.zaokraglona(miejscaCeny());
    return iloczynIloraz(cena, kurs, Waluta::przelicznik(kod), miejscaCeny());
}

Dziesietna Kursy::przeliczOdwrotnieBezZaokraglenia(Dziesietna kwota, Dziesietna kurs, const std::string& kod)
{
    if (kurs.zero()) return kwota;
    return iloczynIloraz(kwota, Waluta::przelicznik(kod), kurs, Dziesietna::kMiejsca);
}

Dziesietna Kursy::przeliczOdwrotnie(Dziesietna kwota, Dziesietna kurs, const std::string& kod)
{
    if (kurs.zero()) return kwota.zaokraglona(2);
    return iloczynIloraz(kwota, Waluta::przelicznik(kod), kurs, 2);
}

Dziesietna Kursy::przeliczOdwrotnieCene(Dziesietna cena, Dziesietna kurs, const std::string& kod)
{
    if (kurs.zero()) return cena.zaokraglona(miejscaCeny());
    return iloczynIloraz(cena, Waluta::przelicznik(kod), kurs, miejscaCeny());
}

int Kursy::miejscaCeny()
{
    Wartosc w = ZmiennePubliczne::pobierz("MagazynIMPP");
    if (!w.jestLiczba()) {
        // Not set by a repair run yet: the company's price setting plus 2, as that run sets it.
        const Wartosc firma = ZmiennePubliczne::pobierz("oFirma");
        double cenaImpp = 0;
        if (firma.jestObiektem() && firma.obiekt()) {
            try {
                const Wartosc c = firma.obiekt()->wyslij("CENA_IMPP", {});
                if (c.jestLiczba()) cenaImpp = c.liczba();
            } catch (const BladWykonania&) {
                // no company row read yet: no further decimals
            }
        }
        w = Wartosc(cenaImpp + 2);
    }
    return std::clamp(static_cast<int>(w.liczba()), 0, Dziesietna::kMiejsca);
}

std::string Kursy::zastosowanoKurs(Dziesietna kurs, const std::string& kod, const std::string& tabela,
                                   const Data& dataTabeli)
{
    std::string tekst = "Zastosowano kurs " + Waluta::przelicznik(kod).tekst() + " " + ALLTRIM(kod) + " = " +
                        STRTRIM(kurs.zaokraglona(4).liczba(), std::nullopt, 4) + " PLN";
    if (!ALLTRIM(tabela).empty()) tekst += " (Tabela " + ALLTRIM(tabela) + " z dnia " + DTOC(dataTabeli) + ")";
    return tekst;
}

} // namespace jx::podstawy
