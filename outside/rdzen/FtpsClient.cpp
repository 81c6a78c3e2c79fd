#include "FtpsClient.h"

#include "Opcje.h"

#include "IniFile.h"
#include "Ustawienia.h"

#include <curl/curl.h>

#include <QString>

#include <sys/socket.h>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>

namespace jx {

namespace {

void inicjujCurl()
{
    static std::once_flag raz;
    std::call_once(raz, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string opisPrzyczyny(CURLcode wynik)
{
    switch (wynik) {
    case CURLE_OPERATION_TIMEDOUT:
        return "serwer FTP nie odpowiedział w wyznaczonym czasie";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return "brak połączenia z serwerem FTP";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED:
        return "nie można potwierdzić tożsamości serwera FTP lub nawiązać szyfrowanego połączenia";
    case CURLE_LOGIN_DENIED:
        return "serwer FTP nie przyjął użytkownika lub hasła";
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return "nie ma takiego pliku na serwerze FTP";
    default:
        return "połączenie z serwerem FTP zostało przerwane";
    }
}

bool zaczynaSie(const std::string& t, const char* poczatek)
{
    return QString::fromStdString(t).startsWith(QString::fromLatin1(poczatek), Qt::CaseInsensitive);
}

// A name goes into FTP commands: a line break would start a command of its own, a "/" would
// leave the folder.
bool nazwaDozwolona(const std::string& nazwa)
{
    return !nazwa.empty() && nazwa != "." && nazwa != ".." && nazwa.find_first_of("\r\n/\\") == std::string::npos;
}

using Uchwyt = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using Lista = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

long czasSekund()
{
    const std::string t =
        Ustawienia::ini("Ustawienia", false)->get(FtpsClient::SEKCJA_USTAWIEN, FtpsClient::KLUCZ_CZASU);
    return static_cast<long>(liczbaUstawienia(
        t, std::string(FtpsClient::SEKCJA_USTAWIEN) + "/" + FtpsClient::KLUCZ_CZASU, 30, "Ustawienia.ini"));
}

// Why the program's settings file, which names the authorities the server's certificate is
// checked against, cannot be read; empty when it can. A connection is then never made: with the
// file's certificate unknown, the system's authorities would be a guess.
std::string odmowaUstawien()
{
    const std::string odmowa = Ustawienia::ini("Ustawienia", false)->odmowa();
    return odmowa.empty() ? std::string()
                          : "nie połączono z serwerem FTP, bo nie wiadomo, którym certyfikatom ufać. " + odmowa;
}

// What a request without a body receives (the size and the headers the library makes up for
// it) goes nowhere, not to the program's standard output.
std::size_t pomin(char*, std::size_t rozmiar, std::size_t ile, void*)
{
    return rozmiar * ile;
}

Uchwyt przygotuj(const std::string& adres)
{
    inicjujCurl();
    Uchwyt c(curl_easy_init(), &curl_easy_cleanup);
    if (!c) return c;
    const bool niejawne = zaczynaSie(adres, "ftps://");
    curl_easy_setopt(c.get(), CURLOPT_URL, adres.c_str());
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, niejawne ? "ftps" : "ftp");
    curl_easy_setopt(c.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string ca = Ustawienia::ini("Ustawienia", false)->get(FtpsClient::SEKCJA_USTAWIEN, FtpsClient::KLUCZ_CA);
    if (!ca.empty()) curl_easy_setopt(c.get(), CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    const long czas = czasSekund();
    // An archive may be large: the whole transfer has no limit, a stalled one ends.
    curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT, czas);
    curl_easy_setopt(c.get(), CURLOPT_SERVER_RESPONSE_TIMEOUT, czas);
    curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_TIME, czas);
    curl_easy_setopt(c.get(), CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, &pomin);
    return c;
}

std::string zakodowana(CURL* c, const std::string& nazwa)
{
    char* z = curl_easy_escape(c, nazwa.c_str(), static_cast<int>(nazwa.size()));
    std::string wynik = z != nullptr ? z : "";
    curl_free(z);
    return wynik;
}

std::size_t doPliku(char* dane, std::size_t rozmiar, std::size_t ile, void* cel)
{
    return std::fwrite(dane, rozmiar, ile, static_cast<std::FILE*>(cel)) * rozmiar;
}

std::size_t zPliku(char* dane, std::size_t rozmiar, std::size_t ile, void* zrodlo)
{
    auto* f = static_cast<std::FILE*>(zrodlo);
    const std::size_t n = std::fread(dane, rozmiar, ile, f);
    if (n == 0 && std::ferror(f)) return CURL_READFUNC_ABORT;
    return n * rozmiar;
}

// The sockets of one upload: the first opened is the control connection, the later ones carry
// data.
struct GniazdaWysylania {
    std::chrono::seconds czas;
    int otwarte = 0;
    std::set<curl_socket_t> danych{};
};

int poOtwarciuGniazda(void* gniazda, curl_socket_t s, curlsocktype)
{
    auto* g = static_cast<GniazdaWysylania*>(gniazda);
    if (g->otwarte++ > 0) g->danych.insert(s);
    return CURL_SOCKOPT_OK;
}

// An upload's data connection is closed only once the server has closed its end. The server
// may have sent on it what the client never reads there (a TLS 1.3 session ticket); closing a
// socket with unread data resets the connection, the server loses the part of the upload it
// had not read yet, and it still reports the cut-off file as transferred whole.
int zamknijGniazdo(void* gniazda, curl_socket_t s)
{
    auto* g = static_cast<GniazdaWysylania*>(gniazda);
    if (g->danych.erase(s) > 0 && ::shutdown(s, SHUT_WR) == 0) {
        const auto koniec = std::chrono::steady_clock::now() + g->czas;
        char bufor[4096];
        for (;;) {
            const auto zostalo =
                std::chrono::duration_cast<std::chrono::milliseconds>(koniec - std::chrono::steady_clock::now());
            if (zostalo.count() <= 0) break;
            pollfd p{s, POLLIN, 0};
            const int gotowe = ::poll(&p, 1, static_cast<int>(zostalo.count()));
            if (gotowe < 0 && errno == EINTR) continue;
            if (gotowe <= 0) break;
            const ssize_t n = ::recv(s, bufor, sizeof bufor, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (n <= 0) break; // the server closed its end, or the connection broke
        }
    }
    return ::close(s);
}

struct ZamykaniePliku {
    void operator()(std::FILE* f) const
    {
        if (f != nullptr) std::fclose(f);
    }
};
using Plik = std::unique_ptr<std::FILE, ZamykaniePliku>;

} // namespace

bool ISFTP(const std::string& zrodlo)
{
    return zaczynaSie(zrodlo, "ftp://") || zaczynaSie(zrodlo, "ftps://");
}

std::string folderFtp(const std::string& lokalizacja)
{
    const auto poz = lokalizacja.rfind('/');
    return poz == std::string::npos ? std::string() : lokalizacja.substr(0, poz + 1);
}

std::string nazwaPlikuFtp(const std::string& lokalizacja)
{
    const auto poz = lokalizacja.rfind('/');
    return poz == std::string::npos ? lokalizacja : lokalizacja.substr(poz + 1);
}

FtpsClient::FtpsClient(std::string folder) : folder_(std::move(folder))
{
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

bool FtpsClient::download(const std::string& nazwa, const std::string& plikLokalny)
{
    blad_.clear();
    brakPliku_ = false;
    if (!ISFTP(folder_) || !nazwaDozwolona(nazwa)) {
        blad_ = "nieprawidłowa lokalizacja na serwerze FTP";
        return false;
    }
    if (!ustawieniaCzytelne()) return false;
    Uchwyt c = przygotuj(folder_);
    Plik f(std::fopen(plikLokalny.c_str(), "wb"));
    if (!c || !f) {
        blad_ = "nie można przygotować pobierania";
        return false;
    }
    curl_easy_setopt(c.get(), CURLOPT_URL, (folder_ + zakodowana(c.get(), nazwa)).c_str());
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, &doPliku);
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, f.get());
    const CURLcode wynik = curl_easy_perform(c.get());
    const bool zapisany = std::fflush(f.get()) == 0 && !std::ferror(f.get());
    f.reset();
    if (wynik != CURLE_OK || !zapisany) {
        if (wynik != CURLE_OK)
            ustawBlad(wynik);
        else
            blad_ = "nie można zapisać pobranego pliku";
        std::error_code e;
        std::filesystem::remove(plikLokalny, e);
        return false;
    }
    return true;
}

bool FtpsClient::upload(const std::string& nazwa, const std::string& plikLokalny)
{
    return wyslij(nazwa, plikLokalny, false);
}

bool FtpsClient::dopisz(const std::string& nazwa, const std::string& plikLokalny)
{
    return wyslij(nazwa, plikLokalny, true);
}

bool FtpsClient::wyslij(const std::string& nazwa, const std::string& plikLokalny, bool dopisac)
{
    blad_.clear();
    brakPliku_ = false;
    if (!ISFTP(folder_) || !nazwaDozwolona(nazwa)) {
        blad_ = "nieprawidłowa lokalizacja na serwerze FTP";
        return false;
    }
    if (!ustawieniaCzytelne()) return false;
    Plik f(std::fopen(plikLokalny.c_str(), "rb"));
    Uchwyt c = przygotuj(folder_);
    if (!c || !f) {
        blad_ = "nie można odczytać pliku do wysłania";
        return false;
    }
    std::error_code e;
    const auto rozmiar = std::filesystem::file_size(plikLokalny, e);
    // An append goes straight to the file: its text is small, and a whole file is never replaced.
    const std::string tymczasowa = dopisac ? nazwa : "." + nazwa + ".czesc";
    curl_easy_setopt(c.get(), CURLOPT_URL, (folder_ + zakodowana(c.get(), tymczasowa)).c_str());
    curl_easy_setopt(c.get(), CURLOPT_UPLOAD, 1L);
    if (dopisac) curl_easy_setopt(c.get(), CURLOPT_APPEND, 1L);
    curl_easy_setopt(c.get(), CURLOPT_READFUNCTION, &zPliku);
    curl_easy_setopt(c.get(), CURLOPT_READDATA, f.get());
    if (!e) curl_easy_setopt(c.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(rozmiar));
    GniazdaWysylania gniazda{std::chrono::seconds(czasSekund())};
    curl_easy_setopt(c.get(), CURLOPT_SOCKOPTFUNCTION, &poOtwarciuGniazda);
    curl_easy_setopt(c.get(), CURLOPT_SOCKOPTDATA, &gniazda);
    curl_easy_setopt(c.get(), CURLOPT_CLOSESOCKETFUNCTION, &zamknijGniazdo);
    curl_easy_setopt(c.get(), CURLOPT_CLOSESOCKETDATA, &gniazda);
    CURLcode wynik = curl_easy_perform(c.get());
    f.reset();
    c.reset();
    if (dopisac) {
        if (wynik != CURLE_OK) ustawBlad(wynik);
        return wynik == CURLE_OK;
    }
    if (wynik == CURLE_OK) {
        // Only a file that arrived whole takes the name: its size on the server is checked
        // before the rename.
        Uchwyt s = przygotuj(folder_);
        if (!s) return false;
        curl_easy_setopt(s.get(), CURLOPT_URL, (folder_ + zakodowana(s.get(), tymczasowa)).c_str());
        curl_easy_setopt(s.get(), CURLOPT_NOBODY, 1L);
        wynik = curl_easy_perform(s.get());
        curl_off_t naSerwerze = -1;
        if (wynik == CURLE_OK) curl_easy_getinfo(s.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &naSerwerze);
        if (wynik == CURLE_OK && (e || naSerwerze != static_cast<curl_off_t>(rozmiar))) wynik = CURLE_PARTIAL_FILE;
    }
    if (wynik == CURLE_OK) {
        Uchwyt r = przygotuj(folder_);
        if (!r) return false;
        Lista po(curl_slist_append(nullptr, ("RNFR " + tymczasowa).c_str()), &curl_slist_free_all);
        curl_slist_append(po.get(), ("RNTO " + nazwa).c_str());
        curl_easy_setopt(r.get(), CURLOPT_URL, (folder_ + zakodowana(r.get(), tymczasowa)).c_str());
        curl_easy_setopt(r.get(), CURLOPT_NOBODY, 1L);
        curl_easy_setopt(r.get(), CURLOPT_POSTQUOTE, po.get());
        wynik = curl_easy_perform(r.get());
    }
    if (wynik != CURLE_OK) {
        remove(tymczasowa); // the part that arrived, when the connection still allows it
        ustawBlad(wynik);
        return false;
    }
    return true;
}

bool FtpsClient::remove(const std::string& nazwa)
{
    blad_.clear();
    brakPliku_ = false;
    if (!ISFTP(folder_) || !nazwaDozwolona(nazwa)) {
        blad_ = "nieprawidłowa lokalizacja na serwerze FTP";
        return false;
    }
    if (!ustawieniaCzytelne()) return false;
    Uchwyt c = przygotuj(folder_);
    if (!c) {
        blad_ = "nie można przygotować połączenia";
        return false;
    }
    // Sent once the session stands in the folder.
    Lista polecenia(curl_slist_append(nullptr, ("DELE " + nazwa).c_str()), &curl_slist_free_all);
    curl_easy_setopt(c.get(), CURLOPT_URL, (folder_ + zakodowana(c.get(), nazwa)).c_str());
    curl_easy_setopt(c.get(), CURLOPT_POSTQUOTE, polecenia.get());
    curl_easy_setopt(c.get(), CURLOPT_NOBODY, 1L);
    const CURLcode wynik = curl_easy_perform(c.get());
    if (wynik != CURLE_OK) ustawBlad(wynik);
    return wynik == CURLE_OK;
}

bool FtpsClient::exists(const std::string& nazwa)
{
    blad_.clear();
    brakPliku_ = false;
    if (!ISFTP(folder_) || !nazwaDozwolona(nazwa) || !ustawieniaCzytelne()) return false;
    Uchwyt c = przygotuj(folder_);
    if (!c) return false;
    curl_easy_setopt(c.get(), CURLOPT_URL, (folder_ + zakodowana(c.get(), nazwa)).c_str());
    curl_easy_setopt(c.get(), CURLOPT_NOBODY, 1L);
    const CURLcode wynik = curl_easy_perform(c.get());
    if (wynik != CURLE_OK) ustawBlad(wynik);
    return wynik == CURLE_OK;
}

bool FtpsClient::zmienNazwe(const std::string& z, const std::string& na)
{
    blad_.clear();
    brakPliku_ = false;
    if (!ISFTP(folder_) || !nazwaDozwolona(z) || !nazwaDozwolona(na)) {
        blad_ = "nieprawidłowa lokalizacja na serwerze FTP";
        return false;
    }
    if (!ustawieniaCzytelne()) return false;
    Uchwyt r = przygotuj(folder_);
    if (!r) {
        blad_ = "nie można przygotować połączenia";
        return false;
    }
    Lista po(curl_slist_append(nullptr, ("RNFR " + z).c_str()), &curl_slist_free_all);
    curl_slist_append(po.get(), ("RNTO " + na).c_str());
    curl_easy_setopt(r.get(), CURLOPT_URL, (folder_ + zakodowana(r.get(), z)).c_str());
    curl_easy_setopt(r.get(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(r.get(), CURLOPT_POSTQUOTE, po.get());
    const CURLcode wynik = curl_easy_perform(r.get());
    if (wynik != CURLE_OK) ustawBlad(wynik);
    return wynik == CURLE_OK;
}

bool FtpsClient::ustawieniaCzytelne()
{
    blad_ = odmowaUstawien();
    return blad_.empty();
}

void FtpsClient::ustawBlad(int wynik)
{
    blad_ = opisPrzyczyny(static_cast<CURLcode>(wynik));
    brakPliku_ = wynik == CURLE_REMOTE_FILE_NOT_FOUND;
}

} // namespace jx
