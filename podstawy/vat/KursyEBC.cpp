/*
 * Looks up a currency's rate against the euro by downloading an SDMX XML answer and taking the
 * newest observation on or up to seven days before the asked day. Pobierz first searches a
 * process-wide list of rates already found, and otherwise has pobierzHTML of the base class run
 * Url in a worker thread. The text that comes back is parsed, its series are checked against the
 * key that was requested, and the chosen rate joins the list. An empty text means that there is no
 * rate, while a failed download or an unreadable answer is returned as a refusal with its reason.
 */
#include "vat/KursyEBC.h"

#include "vat/CzytanieKursu.h"

#include "Diagnostyka.h"
#include "KlientHttp.h"
#include "Tekst.h"

#include <map>
#include <mutex>
#include <optional>
#include <variant>

namespace jx::podstawy {

namespace {

// The day here is the one asked for, not the one observed: a Sunday's entry may hold Friday's
// rate.
struct Wpis {
    std::string kod;
    Data data;
    Dziesietna kurs;
};

// The mutex guards the vector, so hold it for every read or change of the entries. Entries stay
// until wyczyscCache empties the list.
struct PamiecEBC {
    std::mutex blokada;
    std::vector<Wpis> wpisy;
};

// A function-local static is built on first use, and C++ makes that construction safe between
// threads.
PamiecEBC& pamiec()
{
    static PamiecEBC p;
    return p;
}

const std::string kSerwisEbc = "EBC";
// Element names are compared as the namespace in braces followed by the local name, so the
// prefixes used in an answer do not matter.
const std::string kKomunikat = "{http://www.sdmx.org/resources/sdmxml/schemas/v2_1/message}";
const std::string kDane = "{http://www.sdmx.org/resources/sdmxml/schemas/v2_1/data/generic}";

// The dimensions of a series key in the order the request names them (D.USD.EUR.SP00.A).
const char* const kWymiary[] = {"FREQ", "CURRENCY", "CURRENCY_DENOM", "EXR_TYPE", "EXR_SUFFIX"};

OdpowiedzZrodla nieczytelnaEbc(const std::string& szczegol)
{
    return odpowiedzNieczytelna(kSerwisEbc, szczegol);
}

// The series' key as the request writes it, or why it cannot be read: every dimension given
// once, with its value.
std::variant<std::string, OdpowiedzZrodla> kluczSerii(const OdpowiedzXml& x, const pugi::xml_node& seria)
{
    const pugi::xml_node klucz = x.dziecko(seria, kDane + "SeriesKey");
    if (!klucz) return nieczytelnaEbc("brak klucza serii");
    // Values are gathered by dimension name first, so their order in the answer is irrelevant; the
    // loop over kWymiary then joins them in the request's order. Dimensions not listed there are
    // ignored, and a missing one is refused.
    std::map<std::string, std::string> wartosci;
    for (const pugi::xml_node v : x.dzieci(klucz, kDane + "Value")) {
        const auto id = OdpowiedzXml::atrybut(v, "id");
        const auto wartosc = OdpowiedzXml::atrybut(v, "value");
        if (!id || !wartosc) return nieczytelnaEbc("brak klucza serii");
        if (!wartosci.emplace(*id, *wartosc).second) return polePowtorzone(kSerwisEbc, *id);
    }
    std::string wynik;
    for (const char* wymiar : kWymiary) {
        const auto w = wartosci.find(wymiar);
        if (w == wartosci.end()) return nieczytelnaEbc("brak klucza serii");
        wynik += (wynik.empty() ? "" : ".") + w->second;
    }
    return wynik;
}

} // namespace

KursyEBC::KursyEBC()
{
    cNazwa = "EBC";
}

std::string KursyEBC::adres()
{
    std::string a = adresSzyfrowany(ustawienieKursow("AdresEBC", "https://data-api.ecb.europa.eu/service/"));
    // The path from zapytanie has no leading slash, so the address has to end with one.
    if (a.empty() || a.back() != '/') a += '/';
    return a;
}

std::string KursyEBC::kluczZapytania(const std::string& kod)
{
    return "D." + kod + ".EUR.SP00.A";
}

std::string KursyEBC::zapytanie(const std::string& kod, const Data& data)
{
    const Data poczatek(data.rok(), data.miesiac(), 1);
    // The period runs past the asked day but never past today: 2024-03-15 asked on 2024-03-18
    // gives 2024-03-01 to 2024-03-18. Pobierz ignores the later observations. As the period starts
    // on the first of the month, a lookup for the 3rd can step back only to the 1st.
    const Data koniec = std::min(data + 7, Data::dzis());
    return "data/EXR/" + kluczZapytania(kod) + "?startPeriod=" + poczatek.iso() + "&endPeriod=" + koniec.iso();
}

void KursyEBC::wyczyscCache()
{
    std::lock_guard lock(pamiec().blokada);
    pamiec().wpisy.clear();
}

TekstPobrany KursyEBC::Url(const std::string& kod, const Data& data, const std::string&)
{
    const std::string a = adres() + zapytanie(kod, data);
    if (Diagnostyka::wlaczona()) Diagnostyka::trace(a);
    const OdpowiedzHttp o = pobierzHttp(a, czasPobieraniaKursow());
    if (!o.odebrana()) {
        if (Diagnostyka::wlaczona()) Diagnostyka::trace("Nie można pobrać " + a);
        return TekstPobrany::blad("Serwis kursów walut nie odpowiada: " + o.blad + ".");
    }
    // The service answers a period without observations with 404 "No results found".
    if (o.kod == 404 && o.tresc.find("No results found") != std::string::npos) return TekstPobrany::zTekstem("");
    if (o.kod != 200)
        return TekstPobrany::blad("Serwis kursów walut odpowiedział kodem " + std::to_string(o.kod) + ".");
    // An empty text tells Pobierz that there is no rate, so an empty body with code 200 has to be
    // reported as a failure instead.
    if (o.tresc.empty()) return TekstPobrany::blad("Serwis kursów walut przysłał pustą odpowiedź.");
    return TekstPobrany::zTekstem(o.tresc);
}

OdpowiedzZrodla KursyEBC::Pobierz(const std::string& kodPodany, const Data& data, OknoOczekiwania* okno)
{
    // Upper case lets "usd" and "USD" share one entry and makes the code match the series key.
    const std::string kod = UPPER(kodPodany);
    {
        // The lock ends with this block, so it is not held during the download.
        std::lock_guard lock(pamiec().blokada);
        for (const auto& w : pamiec().wpisy)
            if (w.kod == kod && w.data == data) {
                if (Diagnostyka::wlaczona()) Diagnostyka::trace("FROM CACHE");
                return OdpowiedzZrodla::zKursem(w.kurs, "");
            }
    }
    // The base class's text cache is turned off, since found rates are kept here.
    const TekstPobrany t = pobierzHTML(kod, data, okno, "", false);
    if (t.rodzaj == TekstPobrany::Rodzaj::Blad) return OdpowiedzZrodla::blad(t.powod);
    if (t.rodzaj == TekstPobrany::Rodzaj::Anulowano || t.tekst.empty()) return OdpowiedzZrodla::brakKursu();

    // The series and their rows (observations, the key's and attributes' values) are what may
    // repeat; the header is not read.
    const OdpowiedzXml x(kSerwisEbc, t.tekst, {"DataSet", "Series", "Obs", "Value"}, {"Header"});
    if (x.odmowa()) return *x.odmowa();
    if (x.nazwa(x.korzen()) != kKomunikat + "GenericData") return nieczytelnaEbc("brak danych serii");
    const std::string zapytany = kluczZapytania(kod);
    // Observations of all matching series are pooled, so a day repeated in two series is caught as
    // well as one repeated within a series.
    std::vector<pugi::xml_node> obserwacje;
    for (const auto& zbior : x.dzieci(x.korzen(), kKomunikat + "DataSet"))
        for (const auto& seria : x.dzieci(zbior, kDane + "Series")) {
            // A series of another currency (or another kind of rate) is no answer to the one asked.
            const auto klucz = kluczSerii(x, seria);
            if (const auto* odmowa = std::get_if<OdpowiedzZrodla>(&klucz)) return *odmowa;
            if (std::get<std::string>(klucz) != zapytany)
                return OdpowiedzZrodla::blad("Serwis kursów EBC podał kurs serii " + std::get<std::string>(klucz) +
                                             " zamiast serii " + zapytany + ".");
            for (const auto& obs : x.dzieci(seria, kDane + "Obs"))
                obserwacje.push_back(obs);
        }

    // A day observed twice could be read either way: the answer is refused rather than one of
    // them taken. A field within an observation given twice was refused with the reading.
    for (int dni = 0; dni <= 7; ++dni) {
        // Days are tried from the asked one backwards: for Sunday 2024-03-17 with no weekend
        // observations, the 17th and 16th are passed over and the 15th is taken.
        const std::string dzien = (data - dni).iso();
        pugi::xml_node znaleziona;
        for (const auto& obs : obserwacje) {
            const pugi::xml_node wymiar = x.dziecko(obs, kDane + "ObsDimension");
            if (!wymiar || OdpowiedzXml::atrybut(wymiar, "value") != dzien) continue;
            if (znaleziona) return nieczytelnaEbc("obserwacja z dnia " + dzien + " powtórzona");
            znaleziona = obs;
        }
        if (!znaleziona) continue;
        const auto wartosc = OdpowiedzXml::atrybut(x.dziecko(znaleziona, kDane + "ObsValue"), "value");
        // A day that is present but has no value ends the lookup, rather than letting an older
        // rate stand in for it.
        if (!wartosc) return nieczytelnaEbc("brak wartości obserwacji z dnia " + dzien);
        const KursZTekstu k = kursZTekstu(kSerwisEbc, *wartosc, Dziesietna(1));
        if (k.odmowa) return *k.odmowa;
        {
            std::lock_guard lock(pamiec().blokada);
            // Only a rate that was found is stored, so a day without one is downloaded again when
            // next asked.
            pamiec().wpisy.push_back({kod, data, k.kurs});
        }
        if (Diagnostyka::wlaczona()) Diagnostyka::trace("TO CACHE");
        return OdpowiedzZrodla::zKursem(k.kurs, "");
    }
    return OdpowiedzZrodla::brakKursu();
}

} // namespace jx::podstawy
