#pragma once
// Stands in for the web portal library: the least that the program's start-up and shutdown
// call. It records each call so that the order of the start can be checked.

#include <memory>
#include <string>

namespace jx {

// The portal's service behind the cloud archive calls. No portal connection is built into this
// program yet: the default service is not logged in, so the cloud mode ends at its check-out.
// Tests install a local fake.
class UslugaPortalu {
public:
    virtual ~UslugaPortalu() = default;
    virtual bool jestZalogowany() = 0;
    // The company's archive written to the zip path; false with the reason in odpowiedz.
    virtual bool companyArchiveCheckout(const std::string& plikZip, std::string& odpowiedz) = 0;
    // A reference to the uploaded file, "" when the upload failed.
    virtual std::string postBinaryData(const std::string& plik) = 0;
    virtual bool companyArchiveCheckin(const std::string& referencja, bool ostateczne) = 0;
    // The web address of the cloud archive's site, quoted when the archive is locked.
    virtual std::string adresStronyArchiwum() = 0;
};

// nullptr restores the default service.
void ustawUslugePortalu(std::shared_ptr<UslugaPortalu> usluga);
UslugaPortalu& uslugaPortalu();

// PortalLogowanie():jestZalogowany()
struct PortalLogowanie {
    static bool jestZalogowany();
};

// oPortalApi: the cloud archive calls.
struct PortalApi {
    static bool companyArchiveCheckout(const std::string& plikZip, std::string& odpowiedz);
    static std::string postBinaryData(const std::string& plik);
    static bool companyArchiveCheckin(const std::string& referencja, bool ostateczne);
};

// PlikHash():zamienPlikNaPlikHash(path): the file goes to the portal first (postBinaryData) and
// only then is replaced by its stub "<file>.hash" (lines "sha256=", "rozmiar=", "nazwa=",
// "referencja="), so the content is never lost on this computer before the portal holds it.
struct PlikHash {
    static constexpr const char* ROZSZERZENIE = ".hash";
    static bool zamienPlikNaPlikHash(const std::string& sciezka);
};

class Portal {
public:
    // Sets up the portal's variables at start-up.
    static void inicjalizujZmienne();
    static int ileInicjalizujZmienne();

    // The backup notice of the portal API: a new daily archive told to the portal with the
    // contact address and telephone. No portal connection exists yet, so restart() answers
    // false and the notice is not sent; the calls are counted.
    static bool restart();
    static bool LoginWithLicence();
    static void AddBackupArchive(const std::string& sciezka, const std::string& email, const std::string& telefon);
    static void Logout();
    static int ileRestart();
    static int ileAddBackupArchive();
    static void resetuj(); // for tests
};

} // namespace jx
