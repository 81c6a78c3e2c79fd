/*
 * Sends one mail message over SMTP with libcurl and decides which texts count as a mail address.
 * The account comes either from a process-wide slot that a caller may fill or, while that slot is
 * null, from the program options read anew on each request. A send first checks account, sender,
 * recipients, attachments and encryption mode in that order, so a bad input ends it before a
 * connection is opened. Only then are the envelope, headers and MIME parts built on one libcurl
 * handle and sent in a blocking call, whose result code becomes a message for the user.
 */
#include "Mail.h"

#include "Opcje.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace jx {

namespace {

// Returned by reference, so the setter assigns straight into the static pointer. Null is a real
// state here: it means that no account was set and the options are in force.
std::shared_ptr<SendMailUstawienia>& biezace()
{
    static std::shared_ptr<SendMailUstawienia> u;
    return u;
}

// An option that does not exist gives empty text, the same as one left blank.
std::string opcja(const Opcje& o, const char* nazwa)
{
    return o.ma(nazwa) ? o.wartosc(nazwa).jakoTekst() : std::string();
}

// A header word in UTF-8 that no line break can split into another header.
std::string slowoNaglowka(const std::string& tekst)
{
    // Base64 output holds only letters, digits, "+", "/" and "=", so a CR or LF in the text cannot
    // reach the header raw. "Hi" becomes "=?UTF-8?B?SGk=?=".
    return "=?UTF-8?B?" + QByteArray::fromStdString(tekst).toBase64().toStdString() + "?=";
}

std::vector<std::string> adresy(const std::string& tekst)
{
    std::vector<std::string> wynik;
    for (const QString& a : QString::fromStdString(tekst).split(QRegularExpression("[,;]"), Qt::SkipEmptyParts)) {
        const QString t = a.trimmed();
        if (!t.isEmpty()) wynik.push_back(t.toStdString());
    }
    return wynik;
}

// Owns everything libcurl needs for one send, so each early return frees it. The lists and the
// MIME tree must live until the transfer ends, because libcurl keeps the pointers it is given and
// does not copy them.
struct Curl {
    CURL* c = curl_easy_init();
    curl_slist* naglowki = nullptr;
    curl_slist* odbiorcy = nullptr;
    curl_mime* mime = nullptr;
    ~Curl()
    {
        if (mime) curl_mime_free(mime);
        curl_slist_free_all(naglowki);
        curl_slist_free_all(odbiorcy);
        if (c) curl_easy_cleanup(c);
    }
};

} // namespace

namespace {

// The characters of an atom of a mail address's local part (RFC 5322 atext).
bool znakAtomu(char z)
{
    return (z >= 'a' && z <= 'z') || (z >= 'A' && z <= 'Z') || (z >= '0' && z <= '9') ||
           std::string_view("!#$%&'*+-/=?^_`{|}~").find(z) != std::string_view::npos;
}

// Atoms joined by single dots, none empty: no dot first, last or twice in a row.
bool kropkoweAtomy(std::string_view t)
{
    if (t.empty() || t.front() == '.' || t.back() == '.') return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '.') {
            // Reading one past i stays in range: the last character was already found not to be a
            // dot.
            if (t[i + 1] == '.') return false;
        } else if (!znakAtomu(t[i])) {
            return false;
        }
    }
    return true;
}

// A host name of labels joined by dots, at least two: each label ASCII letters and digits with
// hyphens inside, at most 63 characters; the last one letters, or an encoded international name
// ("xn--..."). An address's domain is ASCII (RFC 5322): an international name goes in its encoded
// form, and a letter of another alphabet that looks like a Latin one never passes for it.
bool domenaAdresu(std::string_view d)
{
    const auto znakEtykiety = [](char z) {
        return (z >= 'a' && z <= 'z') || (z >= 'A' && z <= 'Z') || (z >= '0' && z <= '9') || z == '-';
    };
    std::string_view ostatnia;
    std::size_t etykiety = 0;
    for (std::size_t od = 0;;) {
        const std::size_t kropka = d.find('.', od);
        const std::string_view e =
            d.substr(od, kropka == std::string_view::npos ? std::string_view::npos : kropka - od);
        // An empty label covers an empty domain, a leading or doubled dot and a trailing one:
        // "x.pl." fails on the empty piece after its last dot.
        if (e.empty() || e.size() > 63 || e.front() == '-' || e.back() == '-' ||
            !std::all_of(e.begin(), e.end(), znakEtykiety))
            return false;
        ++etykiety;
        ostatnia = e;
        if (kropka == std::string_view::npos) break;
        od = kropka + 1;
    }
    if (etykiety < 2) return false;
    // OR with 0x20 lowers ASCII letters, so "XN--" matches too. A length above 4 keeps the indexes
    // in range and demands something after the prefix.
    if (ostatnia.size() > 4 && (ostatnia[0] | 0x20) == 'x' && (ostatnia[1] | 0x20) == 'n' &&
        ostatnia.substr(2, 2) == "--")
        return true;
    return ostatnia.size() >= 2 &&
           std::all_of(ostatnia.begin(), ostatnia.end(), [](char z) { return (z | 0x20) >= 'a' && (z | 0x20) <= 'z'; });
}

} // namespace

bool poprawnyAdresEmail(const std::string& adres)
{
    // The address form of RFC 5322 without comments, quoted local parts or literal domains: a dot-atom,
    // "@", a host name with a dot. Nothing that could end the address early in a header, take
    // another recipient or hide a character.
    const auto malpa = adres.find('@');
    if (malpa == std::string::npos || adres.find('@', malpa + 1) != std::string::npos) return false;
    // The index of "@" equals the length of the local part, so this limits that part to 64
    // characters and the whole address to 254.
    if (adres.size() > 254 || malpa > 64) return false;
    if (!kropkoweAtomy(std::string_view(adres).substr(0, malpa))) return false;
    return domenaAdresu(std::string_view(adres).substr(malpa + 1));
}

std::shared_ptr<SendMailUstawienia> SendMailUstawienia::zOpcji()
{
    // Starts from the class defaults, which are also the result when there are no options. A blank
    // encryption option keeps "STARTTLS"; a port option that reads as zero is replaced later, when
    // the URL is built.
    auto u = std::make_shared<SendMailUstawienia>();
    const auto o = opcje();
    if (!o) return u;
    u->cSerwer = opcja(*o, "cPocztaSerwer");
    if (o->ma("nPocztaPort")) u->nPort = static_cast<int>(o->wartosc("nPocztaPort").liczbaLubZero());
    const std::string szyfrowanie = opcja(*o, "cPocztaSzyfrowanie");
    if (!szyfrowanie.empty()) u->cSzyfrowanie = szyfrowanie;
    u->cUzytkownik = opcja(*o, "cPocztaUzytkownik");
    u->cHaslo = opcja(*o, "cPocztaHaslo");
    u->cNadawca = opcja(*o, "cPocztaNadawca");
    u->cPodpis = opcja(*o, "cPocztaPodpis");
    u->cCertyfikat = opcja(*o, "cPocztaCertyfikat");
    return u;
}

std::shared_ptr<SendMailUstawienia> SendMailUstawienia::wczytajZBiura()
{
    return nullptr;
}

bool SendMailUstawienia::skonfigurowane() const
{
    return !cSerwer.empty() && !cNadawca.empty();
}

std::shared_ptr<SendMailUstawienia> SendMail::oUstawienia()
{
    return biezace() ? biezace() : SendMailUstawienia::zOpcji();
}

std::shared_ptr<SendMailUstawienia> SendMail::ustawione()
{
    return biezace();
}

void SendMail::ustawUstawienia(std::shared_ptr<SendMailUstawienia> ustawienia)
{
    // Passing null goes back to the options' account.
    biezace() = std::move(ustawienia);
}

SendMailRezultatWysylki Mail::Wyslij(std::string& blad) const
{
    blad.clear();
    // The shared pointer held here keeps this account alive for the whole send, even if another
    // one is set meanwhile. An unconfigured account is reported by the result alone, with blad
    // left empty.
    const auto u = SendMail::oUstawienia();
    if (!u || !u->skonfigurowane()) return SendMailRezultatWysylki::NieskonfigurowaneKontoPocztowe;
    if (!poprawnyAdresEmail(u->cNadawca)) {
        blad = "Nieprawidłowy adres nadawcy: " + u->cNadawca;
        return SendMailRezultatWysylki::Blad;
    }
    const std::vector<std::string> do_ = adresy(cAdresDo);
    if (do_.empty()) {
        blad = "Brak adresu odbiorcy";
        return SendMailRezultatWysylki::Blad;
    }
    // One bad recipient stops the whole send, so a message never goes out to only the valid part
    // of the list.
    for (const std::string& a : do_)
        if (!poprawnyAdresEmail(a)) {
            blad = "Nieprawidłowy adres odbiorcy: " + a;
            return SendMailRezultatWysylki::Blad;
        }
    for (const std::string& z : zalaczniki_)
        if (!QFileInfo(QString::fromStdString(z)).isFile()) {
            blad = "Brak pliku załącznika: " + z;
            return SendMailRezultatWysylki::Blad;
        }
    // The comparison is exact, so "ssl" in small letters is an unknown mode. An unknown mode ends
    // the send; it does not fall back to an unencrypted one.
    const bool ssl = u->cSzyfrowanie == "SSL";
    if (!ssl && u->cSzyfrowanie != "STARTTLS") {
        blad = "Nieznany sposób szyfrowania poczty: " + u->cSzyfrowanie;
        return SendMailRezultatWysylki::Blad;
    }

    Curl k;
    if (!k.c) {
        blad = "Nie można przygotować wysyłki";
        return SendMailRezultatWysylki::Blad;
    }
    char bufor[CURL_ERROR_SIZE] = {};
    // "smtps" starts TLS at once, while "smtp" begins in plain text and upgrades. A port of zero
    // or below becomes 587 in both modes.
    const std::string url =
        std::string(ssl ? "smtps://" : "smtp://") + u->cSerwer + ":" + std::to_string(u->nPort > 0 ? u->nPort : 587);
    curl_easy_setopt(k.c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(k.c, CURLOPT_ERRORBUFFER, bufor);
    // Makes the upgrade compulsory: with a weaker level libcurl could carry on in plain text,
    // login included, when the server offers no STARTTLS.
    curl_easy_setopt(k.c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(k.c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to name the host connected to, in addition to the chain
    // check above.
    curl_easy_setopt(k.c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!u->cCertyfikat.empty()) curl_easy_setopt(k.c, CURLOPT_CAINFO, u->cCertyfikat.c_str());
    // Without a user name no credentials are given to libcurl.
    if (!u->cUzytkownik.empty()) {
        curl_easy_setopt(k.c, CURLOPT_USERNAME, u->cUzytkownik.c_str());
        curl_easy_setopt(k.c, CURLOPT_PASSWORD, u->cHaslo.c_str());
    }
    curl_easy_setopt(k.c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(k.c, CURLOPT_TIMEOUT, 600L);
    // Keeps libcurl from using signals for its timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(k.c, CURLOPT_NOSIGNAL, 1L);
    const std::string od = "<" + u->cNadawca + ">";
    curl_easy_setopt(k.c, CURLOPT_MAIL_FROM, od.c_str());
    for (const std::string& a : do_)
        k.odbiorcy = curl_slist_append(k.odbiorcy, ("<" + a + ">").c_str());
    curl_easy_setopt(k.c, CURLOPT_MAIL_RCPT, k.odbiorcy);

    std::string doKogo;
    for (const std::string& a : do_)
        doKogo += (doKogo.empty() ? "" : ", ") +
                  (cAdresDoOpis.empty() || do_.size() > 1 ? a : slowoNaglowka(cAdresDoOpis) + " <" + a + ">");
    const std::string naglowki[] = {"Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toStdString(),
                                    "From: <" + u->cNadawca + ">", "To: " + doKogo, "Subject: " + slowoNaglowka(cTemat),
                                    "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() +
                                        "@jx>"};
    for (const std::string& n : naglowki)
        k.naglowki = curl_slist_append(k.naglowki, n.c_str());
    curl_easy_setopt(k.c, CURLOPT_HTTPHEADER, k.naglowki);

    k.mime = curl_mime_init(k.c);
    curl_mimepart* tresc = curl_mime_addpart(k.mime);
    curl_mime_data(tresc, cTresc.c_str(), cTresc.size());
    curl_mime_type(tresc, "text/plain; charset=UTF-8");
    // Base64 turns UTF-8 text and long lines into short ASCII lines that any mail server accepts.
    curl_mime_encoder(tresc, "base64");
    for (const std::string& z : zalaczniki_) {
        curl_mimepart* p = curl_mime_addpart(k.mime);
        // Only the path is stored now; the file is read during the transfer, so it must stay in
        // place until then.
        curl_mime_filedata(p, z.c_str());
        const std::string nazwa = QFileInfo(QString::fromStdString(z)).fileName().toStdString();
        curl_mime_filename(p, nazwa.c_str());
        curl_mime_type(p, QString::fromStdString(nazwa).endsWith(".pdf", Qt::CaseInsensitive)
                              ? "application/pdf"
                              : "application/octet-stream");
        curl_mime_encoder(p, "base64");
    }
    curl_easy_setopt(k.c, CURLOPT_MIMEPOST, k.mime);
    curl_easy_setopt(k.c, CURLOPT_UPLOAD, 0L);

    const CURLcode r = curl_easy_perform(k.c);
    if (r == CURLE_OK) return SendMailRezultatWysylki::Wyslany;
    if (r == CURLE_ABORTED_BY_CALLBACK) return SendMailRezultatWysylki::Przerwany;
    // The reason in the user's words first; the library's own words, when it gave any, after.
    const std::string szczegoly = bufor[0] ? bufor : curl_easy_strerror(r);
    switch (r) {
    case CURLE_LOGIN_DENIED:
        blad = "Serwer poczty odrzucił logowanie (sprawdź użytkownika i hasło konta pocztowego).";
        break;
    case CURLE_USE_SSL_FAILED:
        blad = "Serwer poczty nie pozwolił na szyfrowane połączenie.";
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        blad = "Nie można potwierdzić certyfikatu serwera poczty.";
        break;
    // A typical cause is a mode that does not suit the port, such as "SSL" against a port that
    // expects STARTTLS, hence the hint.
    case CURLE_SSL_CONNECT_ERROR:
        blad = "Nie udało się nawiązać szyfrowanego połączenia z serwerem poczty " + u->cSerwer +
               " (sprawdź port i sposób szyfrowania: SSL albo STARTTLS).";
        break;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_OPERATION_TIMEDOUT:
        blad = "Nie można połączyć się z serwerem poczty " + u->cSerwer + ".";
        break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        blad = "Połączenie z serwerem poczty zostało przerwane.";
        break;
    case CURLE_READ_ERROR:
        blad = "Nie można odczytać pliku załącznika.";
        break;
    case CURLE_SEND_FAIL_REWIND:
    case CURLE_WEIRD_SERVER_REPLY:
        blad = "Serwer poczty odpowiedział w nieoczekiwany sposób.";
        break;
    case CURLE_FILESIZE_EXCEEDED:
        blad = "Wiadomość jest zbyt duża dla serwera poczty.";
        break;
    default:
        blad = "Błąd wysyłania poczty.";
    }
    blad += "\r\nSzczegóły: " + szczegoly;
    return SendMailRezultatWysylki::Blad;
}

} // namespace jx
