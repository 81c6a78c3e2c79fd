/*
 * Builds service answers as text, together with the message or rate expected from reading them.
 * Small builders compose one well-formed answer per format (JSON, XML, table file, SDMX); the case
 * lists then alter it, mostly by literal search and replace, and pair it with the expected reason.
 * The edits therefore depend on the exact wording of the builders. The functions keep no state and
 * return fresh values. The last list is the opposite of the others: its unusual answers must be
 * accepted.
 */
#pragma once
// Answers of the national bank's API to a request for the euro's rate of 15 March 2024 that are
// about another day or another currency, or give a field twice, in JSON and in XML: each is
// refused with its reason and the rate saved for that day stays.

#include <functional>
#include <string>
#include <vector>

namespace jx::testy {

struct OdpowiedzKursu {
    const char* opis;
    std::string tekst;
    std::string powod;
};

// dodatek goes into the rate object just before its own effectiveDate, so it has to bring its
// trailing comma. Left empty, it leaves a plain answer.
inline std::string jsonKursu(const std::string& kod, const std::string& dzien, const std::string& dodatek = "")
{
    return R"({"table":"A","currency":"euro","code":")" + kod + R"(","rates":[{"no":"052/A/NBP/2024",)" + dodatek +
           R"("effectiveDate":")" + dzien + R"(","mid":4.3001}]})";
}

// dodatek stands between No and EffectiveDate as whole elements, so a repeated field put there
// comes before the genuine one.
inline std::string xmlKursu(const std::string& kod, const std::string& dzien, const std::string& dodatek = "")
{
    return R"(<?xml version="1.0" encoding="utf-8"?><ExchangeRatesSeries><Table>A</Table><Currency>euro</Currency>)"
           "<Code>" +
           kod + "</Code><Rates><Rate><No>052/A/NBP/2024</No>" + dodatek + "<EffectiveDate>" + dzien +
           "</EffectiveDate><Mid>4.3001</Mid></Rate></Rates></ExchangeRatesSeries>";
}

inline std::vector<OdpowiedzKursu> obceOdpowiedziKursu()
{
    const std::string nieczytelna = "Odpowiedź serwisu kursów NBP jest nieczytelna ";
    const std::string innyDzien = "Serwis kursów NBP podał kurs z dnia 2024-03-14 zamiast z dnia 2024-03-15.";
    const std::string innaWaluta = "Serwis kursów NBP podał kurs waluty USD zamiast waluty EUR.";
    std::string jsonDwaKody = jsonKursu("EUR", "2024-03-15");
    // Position 1 is just past the opening brace: USD comes first and the right EUR later, so a
    // reader that lets the last value win would accept the answer.
    jsonDwaKody.insert(1, R"("code":"USD",)");
    std::string xmlDwaKody = xmlKursu("EUR", "2024-03-15");
    // Here the stray code follows the right one, the opposite order to the JSON case.
    xmlDwaKody.insert(xmlDwaKody.find("<Rates>"), "<Code>USD</Code>");
    std::string xmlDwieTabele = xmlKursu("EUR", "2024-03-15");
    xmlDwieTabele.insert(xmlDwieTabele.find("<Currency>"), "<Table>B</Table>");
    // The next step binds the default namespace and the prefix a to the same URI, which makes
    // a:Mid and Mid one and the same field: the answer then holds two rates, 3.9115 and 4.3001.
    std::string xmlZPrzestrzenia = xmlKursu("EUR", "2024-03-15", "<a:Mid>3.9115</a:Mid>");
    xmlZPrzestrzenia.replace(xmlZPrzestrzenia.find("<ExchangeRatesSeries>"), 21,
                             R"(<ExchangeRatesSeries xmlns="urn:kursy" xmlns:a="urn:kursy">)");
    std::string xmlZElementemWKursie = xmlKursu("EUR", "2024-03-15");
    // The 17 characters of the Mid element give way to text followed by a child element; joining
    // all the text inside would read 3.91141.
    xmlZElementemWKursie.replace(xmlZElementemWKursie.find("<Mid>4.3001</Mid>"), 17,
                                 "<Mid>3.9114<Extra>1</Extra></Mid>");
    std::string jsonBezDaty = jsonKursu("EUR", "2024-03-15");
    // The 29 characters are the quoted name (15), the colon, the quoted date (12) and the comma.
    // Leaving the comma behind would make the JSON itself invalid and test something else.
    jsonBezDaty.replace(jsonBezDaty.find(R"("effectiveDate")"), 29, "");
    std::string jsonInnaTabela = jsonKursu("EUR", "2024-03-15");
    jsonInnaTabela.replace(jsonInnaTabela.find(R"("table":"A")"), 11, R"("table":"B")");
    std::string xmlInnaTabela = xmlKursu("EUR", "2024-03-15");
    xmlInnaTabela.replace(xmlInnaTabela.find("<Table>A</Table>"), 16, "<Table>B</Table>");
    std::string jsonBezTabeli = jsonKursu("EUR", "2024-03-15");
    jsonBezTabeli.replace(jsonBezTabeli.find(R"("table":"A",)"), 12, "");
    const std::string innaTabela = "Serwis kursów NBP podał kurs z tabeli B zamiast z tabeli A.";
    // The reason names a field as its own format spells it: code and effectiveDate in JSON, Code
    // and EffectiveDate in XML.
    return {
        {"JSON z innej tabeli", jsonInnaTabela, innaTabela},
        {"JSON bez tabeli", jsonBezTabeli, nieczytelna + "(brak tabeli kursów)."},
        {"XML z innej tabeli", xmlInnaTabela, innaTabela},
        {"JSON z innego dnia", jsonKursu("EUR", "2024-03-14"), innyDzien},
        {"JSON innej waluty", jsonKursu("USD", "2024-03-15"), innaWaluta},
        {"JSON z datą dwa razy", jsonKursu("EUR", "2024-03-15", R"("effectiveDate":"2024-03-14",)"),
         nieczytelna + "(pole effectiveDate powtórzone)."},
        {"JSON z kodem dwa razy", jsonDwaKody, nieczytelna + "(pole code powtórzone)."},
        {"JSON bez daty", jsonBezDaty, nieczytelna + "(brak daty kursu)."},
        {"XML z innego dnia", xmlKursu("EUR", "2024-03-14"), innyDzien},
        {"XML innej waluty", xmlKursu("USD", "2024-03-15"), innaWaluta},
        {"XML z datą dwa razy", xmlKursu("EUR", "2024-03-15", "<EffectiveDate>2024-03-14</EffectiveDate>"),
         nieczytelna + "(pole EffectiveDate powtórzone)."},
        {"XML z kodem dwa razy", xmlDwaKody, nieczytelna + "(pole Code powtórzone)."},
        {"XML z tabelą dwa razy", xmlDwieTabele, nieczytelna + "(pole Table powtórzone)."},
        {"XML z kursem dwa razy pod prefiksem domyślnej przestrzeni nazw", xmlZPrzestrzenia,
         nieczytelna + "(pole Mid powtórzone)."},
        {"XML z elementem w kursie", xmlZElementemWKursie,
         nieczytelna + "(pole Mid zawiera element zamiast samego tekstu)."},
    };
}

// The bank's table file of 15 March 2024 quoting the euro, with `zmiana` applied.
inline std::string plikTabeliEuro(const std::function<void(std::string&)>& zmiana = {})
{
    // Unlike the answers above, the rate has a decimal comma, and przelicznik says for how many
    // units it is quoted. The text is plain ASCII, so its bytes agree with the declared
    // ISO-8859-2.
    std::string t = "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\r\n<tabela_kursow typ=\"A\" uid=\"24a053\">"
                    "<numer_tabeli>053/A/NBP/2024</numer_tabeli><data_publikacji>2024-03-15</data_publikacji>"
                    "<pozycja><nazwa_waluty>euro</nazwa_waluty><przelicznik>1</przelicznik>"
                    "<kod_waluty>EUR</kod_waluty><kurs_sredni>4,3001</kurs_sredni></pozycja></tabela_kursow>";
    // An empty std::function converts to false; calling one would throw.
    if (zmiana) zmiana(t);
    return t;
}

// Replaces the first occurrence only. When co is absent, find returns npos and replace throws
// std::out_of_range, so a case whose target has vanished from the builder cannot go on unaltered.
inline void zamien(std::string& t, const std::string& co, const std::string& na)
{
    t.replace(t.find(co), co.size(), na);
}

// Table files asked for the euro's rate of 15 March 2024 that give a field twice (also under a
// prefix bound to the default namespace), or are about another day or table: each is refused
// with its reason and the rate saved for that day stays.
inline std::vector<OdpowiedzKursu> obcePlikiTabeli()
{
    const std::string nieczytelna = "Odpowiedź serwisu kursów NBP jest nieczytelna ";
    // Binds the default namespace and the prefix a to one URI, so that elements written with a:
    // count as the file's own. The blank after the tag name is kept to part it from the typ
    // attribute.
    const auto zPrzestrzenia = [](std::string& t) {
        zamien(t, "<tabela_kursow ", R"(<tabela_kursow xmlns="urn:kursy" xmlns:a="urn:kursy" )");
    };
    // plikTabeliEuro runs each change before it returns, so capturing zPrzestrzenia by reference
    // holds. A doubled typ attribute is not well-formed XML, yet the reason expected for it still
    // names the repeated field.
    return {
        {"plik z euro dwa razy, drugi raz pod prefiksem domyślnej przestrzeni nazw", plikTabeliEuro([&](std::string& t) {
             zPrzestrzenia(t);
             zamien(t, "</tabela_kursow>",
                    "<a:pozycja><a:przelicznik>1</a:przelicznik><a:kod_waluty>EUR</a:kod_waluty>"
                    "<a:kurs_sredni>3,9203</a:kurs_sredni></a:pozycja></tabela_kursow>");
         }),
         nieczytelna + "(waluta EUR powtórzona)."},
        {"plik z kursem dwa razy pod prefiksem", plikTabeliEuro([&](std::string& t) {
             zPrzestrzenia(t);
             // Here the position is single and the rate inside it is doubled, so the reason names
             // the field, not the currency.
             zamien(t, "</kurs_sredni>", "</kurs_sredni><a:kurs_sredni>3,9204</a:kurs_sredni>");
         }),
         nieczytelna + "(pole kurs_sredni powtórzone)."},
        {"plik z przelicznikiem 100 i 1", plikTabeliEuro([&](std::string& t) {
             zPrzestrzenia(t);
             // The two multipliers would make 4,3001 the rate of either 100 units or one, a
             // hundredfold difference.
             zamien(t, "<przelicznik>1</przelicznik>", "<przelicznik>100</przelicznik><a:przelicznik>1</a:przelicznik>");
         }),
         nieczytelna + "(pole przelicznik powtórzone)."},
        {"plik z innego dnia",
         plikTabeliEuro([](std::string& t) { zamien(t, "<data_publikacji>2024-03-15", "<data_publikacji>2025-03-03"); }),
         "Serwis kursów NBP podał kurs z dnia 2025-03-03 zamiast z dnia 2024-03-15."},
        {"plik bez daty",
         plikTabeliEuro([](std::string& t) { zamien(t, "<data_publikacji>2024-03-15</data_publikacji>", ""); }),
         nieczytelna + "(brak daty kursu)."},
        {"plik z datą dwa razy", plikTabeliEuro([](std::string& t) {
             zamien(t, "<pozycja>", "<data_publikacji>2024-03-14</data_publikacji><pozycja>");
         }),
         nieczytelna + "(pole data_publikacji powtórzone)."},
        {"plik innej tabeli", plikTabeliEuro([](std::string& t) { zamien(t, R"(typ="A")", R"(typ="B")"); }),
         "Serwis kursów NBP podał kurs z tabeli B zamiast z tabeli A."},
        {"plik z typem tabeli dwa razy", plikTabeliEuro([](std::string& t) { zamien(t, R"(typ="A")", R"(typ="A" typ="B")"); }),
         nieczytelna + "(pole typ powtórzone)."},
        {"plik z kursem w obcej przestrzeni nazw", plikTabeliEuro([](std::string& t) {
             // Only the local name matches: with its prefix bound to a foreign URI the element
             // does not count, and the rate is missing.
             zamien(t, "<kurs_sredni>4,3001</kurs_sredni>", R"(<x:kurs_sredni xmlns:x="urn:obca">4,3001</x:kurs_sredni>)");
         }),
         nieczytelna + "(brak kursu średniego)."},
    };
}

// The European central bank's answer for the series asked (D.<kod>.EUR.SP00.A) with the
// observations given, in the service's SDMX format; `zmiana` applied.
inline std::string sdmxSerii(const std::string& kod, const std::vector<std::pair<std::string, std::string>>& obserwacje,
                             const std::function<void(std::string&)>& zmiana = {})
{
    // The values of SeriesKey, joined with dots in the order written, give the series name used in
    // the messages: for USD, D.USD.EUR.SP00.A.
    std::string t = R"(<?xml version="1.0" encoding="UTF-8"?><message:GenericData )"
                    R"(xmlns:message="http://www.sdmx.org/resources/sdmxml/schemas/v2_1/message" )"
                    R"(xmlns:generic="http://www.sdmx.org/resources/sdmxml/schemas/v2_1/data/generic">)"
                    R"(<message:Header><message:ID>x</message:ID><message:Sender id="ECB"/></message:Header>)"
                    R"(<message:DataSet><generic:Series><generic:SeriesKey>)"
                    R"(<generic:Value id="FREQ" value="D"/><generic:Value id="CURRENCY" value=")" +
                    kod +
                    R"("/>)"
                    R"(<generic:Value id="CURRENCY_DENOM" value="EUR"/><generic:Value id="EXR_TYPE" value="SP00"/>)"
                    R"(<generic:Value id="EXR_SUFFIX" value="A"/></generic:SeriesKey>)"
                    R"(<generic:Attributes><generic:Value id="DECIMALS" value="4"/></generic:Attributes>)";
    for (const auto& [dzien, wartosc] : obserwacje)
        t += R"(<generic:Obs><generic:ObsDimension value=")" + dzien + R"("/><generic:ObsValue value=")" + wartosc +
             R"("/><generic:Attributes><generic:Value id="OBS_STATUS" value="A"/></generic:Attributes></generic:Obs>)";
    t += "</generic:Series></message:DataSet></message:GenericData>";
    // Applied after the closing tags, so a change sees the whole document.
    if (zmiana) zmiana(t);
    return t;
}

// European answers asked for the dollar of 15 March 2024 that are about another series, give
// an attribute twice or a field only in a foreign namespace: each is refused with its reason.
inline std::vector<OdpowiedzKursu> obceOdpowiedziEbc()
{
    const std::string nieczytelna = "Odpowiedź serwisu kursów EBC jest nieczytelna ";
    const std::vector<std::pair<std::string, std::string>> piatek = {{"2024-03-15", "1.1403"}};
    return {
        {"seria innej waluty", sdmxSerii("GBP", {{"2024-03-15", "0.8402"}}),
         "Serwis kursów EBC podał kurs serii D.GBP.EUR.SP00.A zamiast serii D.USD.EUR.SP00.A."},
        {"seria bez klucza", sdmxSerii("USD", piatek, [](std::string& t) {
             // Cuts from SeriesKey up to the first Attributes, which is that of the series; those
             // inside the observations come later.
             t.erase(t.find("<generic:SeriesKey>"), t.find("<generic:Attributes>") - t.find("<generic:SeriesKey>"));
         }),
         nieczytelna + "(brak klucza serii)."},
        {"waluta serii dwa razy", sdmxSerii("USD", piatek, [](std::string& t) {
             zamien(t, R"(<generic:Value id="FREQ")", R"(<generic:Value id="CURRENCY" value="GBP"/><generic:Value id="FREQ")");
         }),
         nieczytelna + "(pole CURRENCY powtórzone)."},
        {"wartość dwa razy w jednej obserwacji",
         sdmxSerii("USD", piatek, [](std::string& t) { zamien(t, R"(value="1.1403")", R"(value="1.1403" value="9.9403")"); }),
         nieczytelna + "(pole value powtórzone)."},
        {"dzień dwa razy w jednej obserwacji", sdmxSerii("USD", piatek, [](std::string& t) {
             zamien(t, R"(value="2024-03-15")", R"(value="2024-03-15" value="2024-03-14")");
         }),
         nieczytelna + "(pole value powtórzone)."},
        {"wartość w obcej przestrzeni nazw", sdmxSerii("USD", piatek, [](std::string& t) {
             // The element is swapped for one of the same local name in a foreign namespace, so
             // the day remains but has no value.
             zamien(t, R"(<generic:ObsValue value="1.1403"/>)", R"(<x:ObsValue xmlns:x="urn:obca" value="9.9403"/>)");
         }),
         nieczytelna + "(brak wartości obserwacji z dnia 2024-03-15)."},
        {"wartość dwa razy, raz pod innym prefiksem tej samej przestrzeni", sdmxSerii("USD", piatek, [](std::string& t) {
             // Unlike the case above, g is bound to the very URI of generic, so both elements are
             // ObsValue and the field is repeated.
             zamien(t, R"(<generic:ObsValue value="1.1403"/>)",
                    R"(<generic:ObsValue value="1.1403"/><g:ObsValue xmlns:g="http://www.sdmx.org/resources/sdmxml/schemas/v2_1/data/generic" value="9.9403"/>)");
         }),
         nieczytelna + "(pole ObsValue powtórzone)."},
    };
}

// Answers whose rate element is split by a comment or CDATA, or which begin with a byte-order
// mark: each is read whole, as the rate it holds.
struct OdpowiedzCzytanaCalo {
    const char* opis;
    std::string tekst;
    const char* kurs;
};

inline std::vector<OdpowiedzCzytanaCalo> odpowiedziCzytaneCalo()
{
    // mid is pasted in raw, so it may hold comments or CDATA sections.
    const auto zKursem = [](const std::string& mid) {
        std::string t = xmlKursu("EUR", "2024-03-15");
        t.replace(t.find("<Mid>4.3001</Mid>"), 17, "<Mid>" + mid + "</Mid>");
        return t;
    };
    // The UTF-8 byte-order mark; it stands before the opening brace or the XML declaration and is
    // not part of the content.
    const std::string bom = "\xEF\xBB\xBF";
    // A reader taking only the first text node would get "3." from the comment case and "3" from
    // the partly CDATA one.
    return {
        {"XML z komentarzem w kursie", zKursem("3.<!-- c -->9107"), "3.9107"},
        {"XML z kursem częściowo w CDATA", zKursem("3<![CDATA[.9108]]>"), "3.9108"},
        {"XML z kursem całym w CDATA", zKursem("<![CDATA[3.9109]]>"), "3.9109"},
        {"JSON ze znacznikiem kolejności bajtów", bom + jsonKursu("EUR", "2024-03-15"), "4.3001"},
        {"XML ze znacznikiem kolejności bajtów", bom + zKursem("3.9110"), "3.9110"},
    };
}

} // namespace jx::testy
