/*
 * Fetches a counterparty's data by NIP from public registers over HTTP and hands it back as an
 * entry of named text members. The common path checks the number, lets the register ask its
 * service and fill the entry, then screens the result before a caller sees it. Each register
 * supplies its query and its reading of the answer; the REGON one can also ask the BIR service.
 * Failures travel in two ways: a returned cause means a technical failure, while a text in the
 * member "Blad" means a refusal already told to the user.
 */
#include "Kartoteki.h"

#include "Opcje.h"

#include "Data.h"
#include "KlientHttp.h"
#include "Komunikaty.h"
#include "Mail.h"
#include "RejestrKlas.h"
#include "Tekst.h"
#include "UslugaBIR.h"
#include "Ustawienia.h"

#include <QChar>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <regex>
#include <set>
#include <vector>

namespace jx {

namespace {

using json = nlohmann::json;

std::string tekstJson(const json& j, const char* klucz)
{
    // A missing key, a null and a number all come back as empty text, so callers need one test for
    // "not given".
    const auto it = j.find(klucz);
    if (it == j.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

json czytajJson(const std::string& tresc)
{
    // With exceptions switched off, bad text gives a discarded value, which is no object and so
    // fails the is_object tests of the readers.
    return json::parse(tresc, nullptr, false);
}

// The first key an object of the text gives twice (the parser would keep only one of the two
// values, and which is the register's is not known); nothing when none is, or the text is no JSON.
std::optional<std::string> powtorzonyKluczJson(const std::string& tresc)
{
    // One set of keys for each object still open. {"x":{"a":1},"a":2} has no repeat, because the
    // two "a" belong to different objects, while {"a":1,"a":2} reports "a".
    std::vector<std::set<std::string>> obiekty;
    std::optional<std::string> powtorzony;
    const json::parser_callback_t sprawdz = [&](int, json::parse_event_t zdarzenie, json& wartosc) {
        switch (zdarzenie) {
        case json::parse_event_t::object_start:
            obiekty.emplace_back();
            break;
        case json::parse_event_t::object_end:
            if (!obiekty.empty()) obiekty.pop_back();
            break;
        case json::parse_event_t::key:
            // The insertion runs before the test of powtorzony, and the first repeat found is the
            // one kept.
            if (!obiekty.empty() && wartosc.is_string() && !obiekty.back().insert(wartosc.get<std::string>()).second &&
                !powtorzony)
                powtorzony = wartosc.get<std::string>();
            break;
        default:
            break;
        }
        return true;
    };
    // Unreadable text is not reported as a repeat; it is left for the register's own reading to
    // turn down.
    if (json::parse(tresc, sprawdz, false).is_discarded()) return std::nullopt;
    return powtorzony;
}

std::chrono::milliseconds czasOczekiwania()
{
    const std::string t = ALLTRIM(
        Ustawienia::ini("Ustawienia", false)->get(RejestrKartoteki::SEKCJA_USTAWIEN, RejestrKartoteki::KLUCZ_CZASU));
    // By the one reading (seconds, a fraction too): a damaged or 400-digit value keeps the
    // default, named; none above five minutes or below nothing.
    const double sekundy = liczbaUstawienia(t, std::string(RejestrKartoteki::SEKCJA_USTAWIEN) + "/" +
                                                   RejestrKartoteki::KLUCZ_CZASU,
                                            static_cast<double>(RejestrKartoteki::kCzasDomyslny.count()), "Ustawienia.ini");
    // 2.5 seconds becomes 2500 ms; 0, a negative value or 301 falls back to the default instead of
    // being cut to the nearest limit.
    if (sekundy <= 0 || sekundy > 300) return RejestrKartoteki::kCzasDomyslny;
    return std::chrono::milliseconds(static_cast<long long>(sekundy * 1000));
}

// The white list of VAT taxpayers answers {"result":{"subject":{...} or null}} for a NIP
// and {"code":..., "message":...} for a query it refuses.
const json* podmiotWykazu(const json& j, bool& rozpoznana)
{
    // The flag separates two kinds of null: with false the answer has not the list's form, with
    // true the list answered that it has no such taxpayer. The pointer leads into the caller's
    // document, which must outlive it.
    rozpoznana = false;
    if (!j.is_object()) return nullptr;
    const auto wynik = j.find("result");
    if (wynik == j.end() || !wynik->is_object()) return nullptr;
    const auto podmiot = wynik->find("subject");
    if (podmiot == wynik->end()) return nullptr;
    rozpoznana = true;
    return podmiot->is_object() ? &*podmiot : nullptr;
}

std::string ustawienie(const char* klucz)
{
    return ALLTRIM(Ustawienia::ini("Ustawienia", false)->get(RejestrKartoteki::SEKCJA_USTAWIEN, klucz));
}

// "2015-03-02" (a time after it dropped); anything else is no date.
std::string dataIso(const std::string& t)
{
    static const std::regex wzor(R"(^\d{4}-\d{2}-\d{2}([T ].*)?$)");
    return std::regex_match(t, wzor) ? t.substr(0, 10) : std::string();
}

std::string kodPocztowy(const std::string& t)
{
    static const std::regex piecCyfr(R"(^\d{5}$)");
    // "00950" becomes "00-950"; a code already written with its dash, or any other text, is passed
    // on unchanged.
    return std::regex_match(t, piecCyfr) ? t.substr(0, 2) + "-" + t.substr(2) : t;
}

// Street, house number and "/" premises in one text, as the editor splits it. A place
// without streets is addressed by its name and the house number.
std::string adresBIR(const std::string& ulica, const std::string& dom, const std::string& lokal,
                     const std::string& miejscowosc)
{
    // "Długa", "5", "3" gives "Długa 5/3". With no street, a place "Zalesie" and house "7" give
    // "Zalesie 7"; without a house number the place is not used at all.
    std::string a = ulica.empty() && !dom.empty() ? miejscowosc : ulica;
    if (!dom.empty()) a += (a.empty() ? "" : " ") + dom;
    if (!lokal.empty()) a += "/" + lokal;
    return a;
}

void wypelnijZBIR(const PodmiotBIR& p, WpisKartoteki& w)
{
    // Both lookups give empty text for a missing key, so the members below can be set without
    // testing the service's answer field by field.
    auto d = [&p](const char* n) {
        const auto it = p.dane.find(n);
        return it == p.dane.end() ? std::string() : it->second;
    };
    auto r = [&p](const char* n) {
        const auto it = p.raport.find(n);
        return it == p.raport.end() ? std::string() : it->second;
    };
    const std::string nazwa = d("Nazwa");
    w.ustawCzlonek("nazwa", nazwa);
    // The short name comes from the report; when the report has none, the full name takes its
    // place.
    w.ustawCzlonek("nazwaSkrocona", r("nazwaSkrocona").empty() ? nazwa : r("nazwaSkrocona"));
    w.ustawCzlonek("NIP", d("Nip"));
    w.ustawCzlonek("Regon", d("Regon"));
    w.ustawCzlonek("Adres", adresBIR(d("Ulica"), d("NrNieruchomosci"), d("NrLokalu"), d("Miejscowosc")));
    w.ustawCzlonek("KodPocztowy", kodPocztowy(d("KodPocztowy")));
    w.ustawCzlonek("Miejscowosc", d("Miejscowosc"));
    w.ustawCzlonek("Kraj", "Polska");
    w.ustawCzlonek("Wojewodztwo", d("Wojewodztwo"));
    w.ustawCzlonek("Powiat", d("Powiat"));
    w.ustawCzlonek("Gmina", d("Gmina"));
    w.ustawCzlonek("DataRozpoczeciaDzialalnosci", dataIso(r("dataRozpoczeciaDzialalnosci")));
    // A natural person's names, from the person's report.
    if (!r("nazwisko").empty()) w.ustawCzlonek("Nazwisko", r("nazwisko"));
    if (!r("imie1").empty()) w.ustawCzlonek("Imie", r("imie1"));
    w.ustawCzlonek("Email", r("adresEmail"));
    w.ustawCzlonek("Telefon", r("numerTelefonu"));
    const std::string typ = d("Typ");
    // A type other than "F" and "LF", a missing one included, is entered as "P".
    w.ustawCzlonek("formaPrawna", typ == "F" || typ == "LF" ? "F" : "P");
}

// The data of an entry as a message names them.
std::string opisDanej(const std::string& czlonek)
{
    static const std::map<std::string, std::string, std::less<>> opisy = {
        {"nazwa", "nazwa"},
        {"nazwaSkrocona", "nazwa skrócona"},
        {"NIP", "NIP"},
        {"Regon", "REGON"},
        {"Adres", "adres"},
        {"KodPocztowy", "kod pocztowy"},
        {"Miejscowosc", "miejscowość"},
        {"Kraj", "kraj"},
        {"Wojewodztwo", "województwo"},
        {"Powiat", "powiat"},
        {"Gmina", "gmina"},
        {"DataRozpoczeciaDzialalnosci", "data rozpoczęcia działalności"},
        {"Nazwisko", "nazwisko"},
        {"Imie", "imię"},
        {"Email", "e-mail"},
        {"Telefon", "telefon"},
        {"formaPrawna", "forma prawna"},
        {"VatCzynny", "status VAT"},
    };
    const auto it = opisy.find(czlonek);
    return it == opisy.end() ? czlonek : it->second;
}

// Why a register's datum cannot fill a field, as the rest of a sentence about it ("sterujący" for
// a control character); "" when it can. The same rules as a value the user types.
std::string powodDanejRejestru(const std::string& nazwa, const std::string& wartosc)
{
    // Tested first, because the checks after it break the text into characters.
    if (!poprawnyUtf8(wartosc)) return "bajty, które nie są tekstem";
    // This one word is a marker and not a finished phrase: bladOdpowiedzi compares against it to
    // choose the separate sentence for control characters. Changing it here means changing it
    // there.
    if (maZnakSterujacy(wartosc)) return "sterujący";
    if (maZnakFormatu(wartosc))
        return "niewidoczny znak formatowania lub zmiany kierunku tekstu, którego nie można zapisać";
    // The limit counts characters, not bytes, so Polish letters do not shorten what fits.
    if (naZnaki(wartosc).size() > NAJDLUZSZA_DANA_REJESTRU)
        return "tekst dłuższy niż " + std::to_string(NAJDLUZSZA_DANA_REJESTRU) + " znaków, którego nie można zapisać";
    if (nazwa == "Email" && !ALLTRIM(wartosc).empty() && !poprawnyAdresEmail(ALLTRIM(wartosc)))
        return "tekst, który nie jest jednym adresem e-mail";
    return {};
}

// Why an answer cannot be taken: a datum no field may hold (see powodDanejRejestru), or a record
// of another NIP than the one asked; "" when it can.
std::string bladOdpowiedzi(const std::string& opisRejestru, const std::string& nip, const WpisKartoteki& w)
{
    // The first bad datum ends the check, and its message names the field in the user's words,
    // never quoting the bad value.
    for (const auto& [nazwa, wartosc] : w.czlonkowie())
        if (const std::string powod = powodDanejRejestru(nazwa, wartosc); !powod.empty())
            return powod == "sterujący" ? tekstZnakuSterujacego(opisRejestru, opisDanej(nazwa))
                                        : tekstZlejDanej(opisRejestru, opisDanej(nazwa), powod);
    // An entry without the member passes, as when the VAT list does not know the number. A member
    // that is present but empty or malformed becomes empty digits, differs from the number asked
    // and is refused.
    if (w.maCzlonka("NIP")) {
        const std::string podany = RejestrKartoteki::cyfryNIP(w.czlonek("NIP"));
        if (podany != nip) return tekstInnegoPodatnika(opisRejestru, "NIP", nip, podany);
    }
    return {};
}

} // namespace

// ---- WpisKartoteki ----

Wartosc WpisKartoteki::wyslij(std::string_view metoda, Argumenty argumenty)
{
    // Stored members are looked up before the method name, by exact spelling. An unknown name
    // gives an empty value, not an error.
    const auto it = czlonkowie_.find(metoda);
    if (it != czlonkowie_.end()) return Wartosc(it->second);
    if (metoda == "maCzlonka") return Wartosc(maCzlonka(argument(argumenty, 0).jakoTekst()));
    return Wartosc();
}

bool WpisKartoteki::maCzlonka(std::string_view nazwa) const
{
    return czlonkowie_.find(nazwa) != czlonkowie_.end();
}

std::string WpisKartoteki::czlonek(std::string_view nazwa) const
{
    const auto it = czlonkowie_.find(nazwa);
    // A missing member and an empty one look alike here; maCzlonka is the way to tell them apart.
    return it == czlonkowie_.end() ? std::string() : it->second;
}

void WpisKartoteki::ustawCzlonek(std::string_view nazwa, std::string wartosc)
{
    czlonkowie_[std::string(nazwa)] = std::move(wartosc);
}

// ---- RejestrKartoteki ----

std::string tekstBrakuPolaczenia(const std::string& opisRejestru, const std::string& przyczyna)
{
    return "Nie udało się pobrać danych z " + opisRejestru + " (" + przyczyna +
           "). Sprawdź połączenie z internetem albo wprowadź dane ręcznie.";
}

std::string tekstNieznalezionego(const std::string& wRejestrze, const std::string& nip)
{
    return "Nie znaleziono w " + wRejestrze + " podmiotu o numerze NIP " + nip + ".";
}

std::string tekstInnegoPodatnika(const std::string& opisRejestru, const std::string& rodzaj, const std::string& pytany,
                                 const std::string& podany)
{
    const std::string poczatek = "Odpowiedź " + opisRejestru;
    // No number in the answer gets its own wording, since it does not prove another taxpayer, only
    // leaves the question open.
    if (podany.empty())
        return poczatek + " nie podaje numeru " + rodzaj + ", więc nie wiadomo, czy dotyczy podatnika, o którego " +
               "pytano (" + rodzaj + " " + pytany + "). Nie wypełniono żadnego pola.";
    return poczatek + " dotyczy innego podatnika (" + rodzaj + " " + podany + ") niż ten, o którego pytano (" + rodzaj +
           " " + pytany + "). Nie wypełniono żadnego pola.";
}

std::string tekstZnakuSterujacego(const std::string& opisRejestru, const std::string& dana)
{
    return "Odpowiedź " + opisRejestru + " zawiera w danych \"" + dana +
           "\" znak sterujący, którego nie można zapisać. Nie wypełniono żadnego pola.";
}

std::string tekstZlejDanej(const std::string& opisRejestru, const std::string& dana, const std::string& powod)
{
    return "Odpowiedź " + opisRejestru + " zawiera w danych \"" + dana + "\" " + powod +
           ". Nie wypełniono żadnego pola.";
}

// The Unicode category of format characters holds every one of them, the bidirectional marks,
// embeddings, overrides and isolates too.
bool znakFormatu(char32_t z)
{
    return QChar::category(z) == QChar::Other_Format;
}

bool maZnakFormatu(std::string_view tekst)
{
    for (const char32_t z : naZnaki(std::string(tekst)))
        if (znakFormatu(z)) return true;
    return false;
}

std::string nazwaKlucza(const std::string& klucz)
{
    // The key comes from the service's answer, so it is quoted to the user only when it is up to
    // 40 plain letters, digits or underscores. "nip" gives "pole nip"; a key with a space or a
    // quote gives "jedno pole".
    const bool zwykla = !klucz.empty() && klucz.size() <= 40 && std::all_of(klucz.begin(), klucz.end(), [](char z) {
        return (z >= 'A' && z <= 'Z') || (z >= 'a' && z <= 'z') || (z >= '0' && z <= '9') || z == '_';
    });
    return zwykla ? "pole " + klucz : std::string("jedno pole");
}

bool maZnakSterujacy(std::string_view tekst, bool wieleWierszy)
{
    for (const char32_t z : naZnaki(std::string(tekst))) {
        // Multi-line text may hold line breaks, but a tab is still refused, being below 0x20.
        if (wieleWierszy && (z == U'\r' || z == U'\n')) continue;
        // Besides the two control ranges, this catches the Unicode line and paragraph separators,
        // U+2028 and U+2029.
        if (z < 0x20 || (z >= 0x7f && z <= 0x9f) || z == 0x2028 || z == 0x2029) return true;
    }
    return false;
}

std::string RejestrKartoteki::cyfryNIP(const std::string& nip)
{
    // "pl 123-456-78-90" becomes "1234567890". Another letter, such as the prefix "DE", or a count
    // other than ten digits gives empty text, which callers take as no NIP.
    std::string t = UPPER(ALLTRIM(nip));
    if (t.rfind("PL", 0) == 0) t = t.substr(2);
    std::string cyfry;
    for (char c : t) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            cyfry += c;
        else if (c != ' ' && c != '-')
            return {};
    }
    return cyfry.size() == 10 ? cyfry : std::string();
}

std::string RejestrKartoteki::adres() const
{
    std::string a = ALLTRIM(Ustawienia::ini("Ustawienia", false)->get(SEKCJA_USTAWIEN, kluczAdresu()));
    if (a.empty()) a = adresPubliczny();
    // The queries begin with "/", so a slash left at the end of a configured address would be
    // doubled.
    while (!a.empty() && a.back() == '/')
        a.pop_back();
    return a;
}

std::shared_ptr<WpisKartoteki> RejestrKartoteki::pobierz(const std::string& rodzaj, const std::string& wartosc,
                                                         const std::string& kraj)
{
    auto wpis = std::make_shared<WpisKartoteki>();
    // Set before anything can fail, so "Blad" exists on the entry whatever happens next, and empty
    // means no error.
    wpis->ustawCzlonek("Blad", "");
    // NIP is the one kind of number handled; another kind leaves this empty and ends in the same
    // refusal as a malformed NIP.
    const std::string nip = UPPER(ALLTRIM(rodzaj)) == "NIP" ? cyfryNIP(wartosc) : std::string();
    if (nip.empty()) {
        wpis->ustawCzlonek("Blad", TEKST_ZLEGO_NIP);
        NIEPOWODZENIE(TEKST_ZLEGO_NIP);
        return wpis;
    }
    const std::string panstwo = ALLTRIM(kraj).empty() ? std::string("PL") : UPPER(ALLTRIM(kraj));
    const std::string przyczyna = zapytaj(nip, panstwo, *wpis);
    if (!przyczyna.empty()) {
        const std::string tekst = tekstBrakuPolaczenia(opis(), przyczyna);
        wpis->ustawCzlonek("Blad", tekst);
        // Silence covers this technical failure alone, and the text is still left in "Blad" for
        // the caller. Refusals elsewhere are told regardless of the setting.
        if (!ciche_) NIEPOWODZENIE(tekst);
        return wpis;
    }
    // The register has already told the user, so telling again here would show the same message
    // twice.
    if (!wpis->czlonek("Blad").empty()) return wpis;
    if (const std::string tekst = bladOdpowiedzi(opis(), nip, *wpis); !tekst.empty()) {
        // Nothing of the answer goes on, so no caller can fill a form from it.
        auto odrzucony = std::make_shared<WpisKartoteki>();
        odrzucony->ustawCzlonek("Blad", tekst);
        NIEPOWODZENIE(tekst);
        return odrzucony;
    }
    return wpis;
}

std::string RejestrKartoteki::zapytaj(const std::string& nip, const std::string& kraj, WpisKartoteki& wpis)
{
    return zapytajPod(adres(), nip, kraj, wpis);
}

std::string RejestrKartoteki::zapytajPod(const std::string& adresUslugi, const std::string& nip,
                                         const std::string& kraj, WpisKartoteki& wpis) const
{
    // The address is passed in and not taken from adres(), which lets RejestrRegon send its query
    // to the VAT list while the reading stays its own.
    const OdpowiedzHttp o = pobierzHttp(adresUslugi + zapytanie(nip, kraj), czasOczekiwania());
    if (!o.odebrana()) return o.blad;
    // An answer giving a field twice names no one value of it: nothing of it is taken.
    if (const auto klucz = powtorzonyKluczJson(o.tresc))
        return "usługa podała kilka razy " + nazwaKlucza(*klucz) + " w jednej odpowiedzi";
    // True means the answer was understood, even if it was a refusal placed in "Blad". False turns
    // code 503 into "błąd usługi 503" and code 200 into an unreadable answer.
    if (odczytaj(o.kod, o.tresc, nip, wpis)) return {};
    return o.kod >= 400 ? "błąd usługi " + std::to_string(o.kod) : std::string("nieczytelna odpowiedź usługi");
}

Wartosc RejestrKartoteki::wyslij(std::string_view metoda, Argumenty argumenty)
{
    // Names are compared in capitals, so their case does not matter here, unlike the member names
    // of WpisKartoteki.
    const std::string m = UPPER(std::string(metoda));
    if (m == "POBIERZ")
        return Wartosc(std::static_pointer_cast<Obiekt>(pobierz(argument(argumenty, 0).jakoTekst(),
                                                                argument(argumenty, 1).jakoTekst(),
                                                                argument(argumenty, 2).jakoTekst())));
    if (m == "CICHEFAILETECHNICZNE") {
        cicheFaileTechniczne(argument(argumenty, 0).jakoLogiczna());
        // Gives back the register itself, so that a fetch can be chained to the call.
        return Wartosc(shared_from_this());
    }
    return Obiekt::wyslij(metoda, argumenty);
}

// ---- the registers ----

AdresRejestru podzielAdresRejestru(const std::string& tekst)
{
    // The first group is greedy and keeps earlier commas: "Rynek 1, lok. 2, 30-001 Kraków" splits
    // into "Rynek 1, lok. 2", "30-001" and "Kraków".
    static const std::regex wzor(R"(^(.*),\s*(\d{2}-\d{3})\s+(.+)$)");
    std::smatch m;
    // Kept in a variable because the match results point into this text and are read after the
    // matching.
    const std::string t = ALLTRIM(tekst);
    if (std::regex_match(t, m, wzor)) return {ALLTRIM(m[1].str()), m[2].str(), ALLTRIM(m[3].str())};
    // Text without a comma and postal code is not lost: all of it goes into the address, with code
    // and place empty.
    return {t, "", ""};
}

std::string RejestrRegon::zapytaj(const std::string& nip, const std::string& kraj, WpisKartoteki& wpis)
{
    const std::string klucz = ustawienie(KLUCZ_UZYTKOWNIKA);
    // Without a user key the VAT list answers instead, at the address set for that register.
    // zapytanie and odczytaj of this class serve that path; with a key neither is used.
    if (klucz.empty()) return zapytajPod(RejestrStatusuVAT().adres(), nip, kraj, wpis);

    const PodmiotBIR p = szukajWBIR(adres(), klucz, nip, czasOczekiwania());
    // The cases that return empty text have either filled the entry or set "Blad"; a failure of
    // the service leaves the switch and reports its cause below.
    switch (p.wynik) {
    case PodmiotBIR::Wynik::Znaleziony:
        wypelnijZBIR(p, wpis);
        return {};
    case PodmiotBIR::Wynik::Nieznany: {
        const std::string t = tekstNieznalezionego("rejestrze REGON", nip);
        wpis.ustawCzlonek("Blad", t);
        NIEPOWODZENIE(t);
        return {};
    }
    case PodmiotBIR::Wynik::InnyPodmiot: {
        const std::string t = tekstInnegoPodatnika(opis(), "REGON", p.regonPytany, p.regonPodany);
        wpis.ustawCzlonek("Blad", t);
        NIEPOWODZENIE(t);
        return {};
    }
    case PodmiotBIR::Wynik::KluczOdrzucony:
        // The user's setting is wrong, not the connection: told even when failures are silent.
        wpis.ustawCzlonek("Blad", TEKST_ODRZUCONEGO_KLUCZA);
        NIEPOWODZENIE(TEKST_ODRZUCONEGO_KLUCZA);
        return {};
    case PodmiotBIR::Wynik::Awaria:
        break;
    }
    return p.przyczyna.empty() ? std::string("nieczytelna odpowiedź usługi") : p.przyczyna;
}

std::string RejestrRegon::zapytanie(const std::string& nip, const std::string&) const
{
    return "/api/search/nip/" + nip + "?date=" + Data::dzis().iso();
}

bool RejestrRegon::odczytaj(long kodHttp, const std::string& tresc, const std::string& nip, WpisKartoteki& wpis) const
{
    const json j = czytajJson(tresc);
    bool rozpoznana = false;
    // The pointer leads into j, so j has to stay alive until the last field is read. Any code
    // other than 200 leaves the answer unrecognised.
    const json* p = kodHttp == 200 ? podmiotWykazu(j, rozpoznana) : nullptr;
    if (!rozpoznana) {
        // The list refuses a NIP it takes for wrong with its own message.
        if (kodHttp == 400 && j.is_object() && j.contains("message")) {
            wpis.ustawCzlonek("Blad", tekstJson(j, "message"));
            NIEPOWODZENIE(tekstJson(j, "message"));
            return true;
        }
        return false;
    }
    if (p == nullptr) {
        const std::string t = tekstNieznalezionego("rejestrze REGON", nip);
        wpis.ustawCzlonek("Blad", t);
        NIEPOWODZENIE(t);
        return true;
    }
    const std::string nazwa = ALLTRIM(tekstJson(*p, "name"));
    wpis.ustawCzlonek("nazwa", nazwa);
    // The list gives one name, so it serves as the short name too.
    wpis.ustawCzlonek("nazwaSkrocona", nazwa);
    wpis.ustawCzlonek("NIP", tekstJson(*p, "nip"));
    wpis.ustawCzlonek("Regon", tekstJson(*p, "regon"));
    // A company of the court register has its seat as the residence address; a natural
    // person only the address where the business is carried on.
    const std::string siedziba = tekstJson(*p, "residenceAddress");
    const AdresRejestru a = podzielAdresRejestru(siedziba.empty() ? tekstJson(*p, "workingAddress") : siedziba);
    wpis.ustawCzlonek("Adres", a.adres);
    wpis.ustawCzlonek("KodPocztowy", a.kod);
    wpis.ustawCzlonek("Miejscowosc", a.miejscowosc);
    wpis.ustawCzlonek("Kraj", a.adres.empty() ? "" : "Polska");
    // A court register number or a residence address marks a legal person; an entry with neither
    // is taken for a natural one.
    const bool osobaPrawna = !ALLTRIM(tekstJson(*p, "krs")).empty() || !siedziba.empty();
    wpis.ustawCzlonek("formaPrawna", osobaPrawna ? "P" : "F");
    return true;
}

std::string RejestrStatusuVAT::zapytanie(const std::string& nip, const std::string&) const
{
    return "/api/search/nip/" + nip + "?date=" + Data::dzis().iso();
}

bool RejestrStatusuVAT::odczytaj(long kodHttp, const std::string& tresc, const std::string&, WpisKartoteki& wpis) const
{
    const json j = czytajJson(tresc);
    bool rozpoznana = false;
    const json* p = kodHttp == 200 ? podmiotWykazu(j, rozpoznana) : nullptr;
    // Unlike in RejestrRegon, a code 400 with a message is not shown as a refusal but counts as a
    // technical failure.
    if (!rozpoznana) return false;
    // A NIP missing from the list is not a VAT payer: an answer, not a failure.
    wpis.ustawCzlonek("VatCzynny", p != nullptr && tekstJson(*p, "statusVat") == "Czynny" ? "T" : "");
    // For an unknown number no "NIP" is set, so the later comparison with the number asked is
    // skipped and the empty status reaches the caller.
    if (p != nullptr) {
        wpis.ustawCzlonek("nazwa", ALLTRIM(tekstJson(*p, "name")));
        wpis.ustawCzlonek("NIP", tekstJson(*p, "nip"));
    }
    return true;
}

std::string RejestrVIES::zapytanie(const std::string& nip, const std::string& kraj) const
{
    std::string k;
    // Only letters go into the path, and at most two of them: "PL" and NIP 1234567890 give
    // "/rest-api/ms/PL/vat/1234567890".
    for (char c : kraj)
        if (std::isalpha(static_cast<unsigned char>(c))) k += c;
    return "/rest-api/ms/" + k.substr(0, 2) + "/vat/" + nip;
}

bool RejestrVIES::odczytaj(long kodHttp, const std::string& tresc, const std::string&, WpisKartoteki& wpis) const
{
    const json j = czytajJson(tresc);
    // The key is tested before it is read, because operator[] on a const object must not be used
    // with a missing key.
    if (kodHttp != 200 || !j.is_object() || !j.contains("isValid") || !j["isValid"].is_boolean()) return false;
    // A member state that cannot answer now gives isValid false with its reason.
    const std::string powod = tekstJson(j, "userError");
    // Returning false makes this a technical failure, so a country that is out of reach is not
    // recorded as an inactive taxpayer.
    if (!powod.empty() && powod != "VALID" && powod != "INVALID") return false;
    const bool wazny = j["isValid"].get<bool>();
    wpis.ustawCzlonek("VatCzynny", wazny ? "T" : "");
    // The number the answer is about, where the service says it.
    if (j.contains("vatNumber")) wpis.ustawCzlonek("NIP", tekstJson(j, "vatNumber"));
    if (wazny) wpis.ustawCzlonek("nazwa", ALLTRIM(tekstJson(j, "name")));
    return true;
}

} // namespace jx
