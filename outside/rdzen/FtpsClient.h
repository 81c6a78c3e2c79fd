#pragma once
// The framework's FTPS client over libcurl: one client per folder of an FTP location
// ("ftp://user:password@host:port/folder/"). The control and the data connections are
// always encrypted ("ftp://" asks the server for TLS and refuses to go on without it,
// "ftps://" is TLS from the first byte); the server's certificate and host name are verified,
// against the system's authorities or the file in "[FTPS] CertyfikatyCA" of the "Ustawienia"
// file (when that file cannot be read, no connection is made at all). An upload goes to a
// temporary name in the folder and is renamed to its own name only once it has arrived whole,
// so a transfer cut off midway never replaces the file on the server.

#include <string>

namespace jx {

class FtpsClient {
public:
    static constexpr const char* SEKCJA_USTAWIEN = "FTPS";
    static constexpr const char* KLUCZ_CA = "CertyfikatyCA";
    static constexpr const char* KLUCZ_CZASU = "CzasOczekiwania"; // seconds, 30 by default

    // FtpsClient():new(folder): the folder part of an FTP location, with or without the
    // closing "/".
    explicit FtpsClient(std::string folder);

    // download(name, local file): true when the file arrived whole; a partial local file is removed.
    bool download(const std::string& nazwa, const std::string& plikLokalny);
    // upload(name, local file): true when the file is on the server under its name.
    bool upload(const std::string& nazwa, const std::string& plikLokalny);
    // Deletes a file of the folder; true when the server confirmed it.
    bool remove(const std::string& nazwa);
    // Whether the folder holds a file of this name (its size could be read).
    bool exists(const std::string& nazwa);
    // Appends the local file to the file of that name (made when missing, APPE): the server
    // writes one small append whole, so of two runs appending at once each text stands whole,
    // one after the other. True when the server confirmed it.
    bool dopisz(const std::string& nazwa, const std::string& plikLokalny);
    // Renames a file of the folder (RNFR, RNTO): of two runs renaming one file away, only one
    // finds it. True when the server confirmed it.
    bool zmienNazwe(const std::string& z, const std::string& na);

    // The last failure was the file's absence on the server.
    bool brakPliku() const { return brakPliku_; }

    // The reason of the last failure in Polish ("" after a success).
    const std::string& blad() const { return blad_; }

private:
    bool wyslij(const std::string& nazwa, const std::string& plikLokalny, bool dopisac);
    void ustawBlad(int wynik);
    // False, with why in blad_, when the settings file that names the trusted certificates
    // cannot be read: nothing is then sent to the server.
    bool ustawieniaCzytelne();

    std::string folder_;
    std::string blad_;
    bool brakPliku_ = false;
};

// ISFTP: whether a company source names an FTP location ("ftp://" or "ftps://", any case).
bool ISFTP(const std::string& zrodlo);
// The folder part of an FTP location (through the last "/") and its file-name part.
std::string folderFtp(const std::string& lokalizacja);
std::string nazwaPlikuFtp(const std::string& lokalizacja);

} // namespace jx
