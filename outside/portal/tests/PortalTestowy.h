#pragma once
// A local fake of the web portal for tests: it keeps the company's cloud archive as a file in a
// temporary folder, hands it out at check-out, keeps what is uploaded and takes it as the new
// archive at check-in. Installs itself for its lifetime.

#include "Portal.h"
#include "Zip.h"

#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <vector>

namespace jx::testy {

class PortalTestowy : public UslugaPortalu, public std::enable_shared_from_this<PortalTestowy> {
public:
    bool zalogowany = true;
    std::string odmowa = "notFound";       // the answer when it holds no archive
    bool przyjmuj = true;                  // companyArchiveCheckin accepts
    bool przyjmujPliki = true;             // postBinaryData accepts
    std::vector<bool> zwroty;              // the final flags of the check-ins accepted
    std::vector<std::string> wyslanePliki; // the names of the files uploaded, in order
    int pobrania = 0;

    static std::shared_ptr<PortalTestowy> zainstaluj()
    {
        auto p = std::make_shared<PortalTestowy>();
        ustawUslugePortalu(p);
        return p;
    }
    ~PortalTestowy() override = default;

    std::filesystem::path archiwum() const { return katalog() / "archiwum.zip"; }
    bool maArchiwum() const { return std::filesystem::exists(archiwum()); }
    // The portal's archive made from a folder.
    void wgraj(const std::filesystem::path& folder) { ZIP(archiwum(), folder, FormatArchiwum::Zip); }
    // The portal's archive unpacked into a folder that does not exist yet.
    void rozpakuj(const std::filesystem::path& folder) const { UNZIP(archiwum(), folder); }

    bool jestZalogowany() override { return zalogowany; }
    bool companyArchiveCheckout(const std::string& plikZip, std::string& odpowiedz) override
    {
        if (!maArchiwum()) {
            odpowiedz = odmowa;
            return false;
        }
        ++pobrania;
        std::filesystem::copy_file(archiwum(), plikZip, std::filesystem::copy_options::overwrite_existing);
        return true;
    }
    std::string postBinaryData(const std::string& plik) override
    {
        if (!przyjmujPliki) return "";
        wyslanePliki.push_back(std::filesystem::path(plik).filename().string());
        const std::string ref = "plik" + std::to_string(wyslanePliki.size());
        std::filesystem::copy_file(plik, katalog() / ref, std::filesystem::copy_options::overwrite_existing);
        return ref;
    }
    bool companyArchiveCheckin(const std::string& referencja, bool ostateczne) override
    {
        if (!przyjmuj || !std::filesystem::exists(katalog() / referencja)) return false;
        std::filesystem::copy_file(katalog() / referencja, archiwum(),
                                   std::filesystem::copy_options::overwrite_existing);
        zwroty.push_back(ostateczne);
        return true;
    }
    std::string adresStronyArchiwum() override { return "https://portal.test"; }

private:
    std::filesystem::path katalog() const { return tmp_.path().toStdString(); }
    QTemporaryDir tmp_;
};

// Restores the portal without a connection when the test ends.
struct PrzywrocPortal {
    ~PrzywrocPortal() { ustawUslugePortalu(nullptr); }
};

} // namespace jx::testy
