#include "Rozpakowanie.h"

#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace jx {

namespace fs = std::filesystem;

namespace {

struct ZamknijArchiwum {
    void operator()(archive* a) const { archive_read_free(a); }
};
using Archiwum = std::unique_ptr<archive, ZamknijArchiwum>;

Archiwum otworz(const std::string& sciezka)
{
    Archiwum a(archive_read_new());
    if (!a) return nullptr;
    archive_read_support_format_zip(a.get());
    if (archive_read_open_filename(a.get(), sciezka.c_str(), 64 * 1024) != ARCHIVE_OK) return nullptr;
    return a;
}

// A name that stays inside the folder: relative, no "..", no root or drive.
bool bezpiecznaNazwa(const char* nazwa)
{
    if (!nazwa || !*nazwa) return false;
    std::string n(nazwa);
    for (char& z : n)
        if (z == '\\') z = '/';
    const fs::path p(n);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory() || n.front() == '/') return false;
    if (n.size() >= 2 && n[1] == ':') return false;
    for (const auto& czesc : p)
        if (czesc == "..") return false;
    return true;
}

fs::path sciezkaWpisu(const fs::path& folder, const char* nazwa)
{
    std::string n(nazwa);
    for (char& z : n)
        if (z == '\\') z = '/';
    return folder / fs::path(n).relative_path();
}

// Every entry checked before anything is written, so a refused archive leaves no trace.
bool sprawdzNazwy(const std::string& sciezka)
{
    Archiwum a = otworz(sciezka);
    if (!a) return false;
    archive_entry* wpis = nullptr;
    int wynik;
    while ((wynik = archive_read_next_header(a.get(), &wpis)) == ARCHIVE_OK) {
        if (!bezpiecznaNazwa(archive_entry_pathname(wpis))) return false;
        const auto typ = archive_entry_filetype(wpis);
        if (typ != AE_IFREG && typ != AE_IFDIR) return false; // links could point outside
        archive_read_data_skip(a.get());
    }
    return wynik == ARCHIVE_EOF;
}

bool zapiszWpis(archive* a, const fs::path& cel)
{
    std::error_code blad;
    fs::create_directories(cel.parent_path(), blad);
    const fs::path tymczasowy = cel.parent_path() / (cel.filename().string() + ".rozpakowywany");
    {
        std::ofstream plik(tymczasowy, std::ios::binary | std::ios::trunc);
        if (!plik) return false;
        std::vector<char> bufor(64 * 1024);
        la_ssize_t ile;
        while ((ile = archive_read_data(a, bufor.data(), bufor.size())) > 0)
            plik.write(bufor.data(), static_cast<std::streamsize>(ile));
        plik.close();
        if (ile < 0 || !plik) {
            fs::remove(tymczasowy, blad);
            return false;
        }
    }
    fs::rename(tymczasowy, cel, blad);
    if (blad) fs::remove(tymczasowy, blad);
    return !blad;
}

} // namespace

bool UNZIP(const std::string& archiwum, const std::string& folder)
{
    if (!sprawdzNazwy(archiwum)) return false;
    Archiwum a = otworz(archiwum);
    if (!a) return false;
    const fs::path cel(folder);
    std::error_code blad;
    fs::create_directories(cel, blad);
    archive_entry* wpis = nullptr;
    int wynik;
    while ((wynik = archive_read_next_header(a.get(), &wpis)) == ARCHIVE_OK) {
        const fs::path sciezka = sciezkaWpisu(cel, archive_entry_pathname(wpis));
        if (archive_entry_filetype(wpis) == AE_IFDIR) {
            fs::create_directories(sciezka, blad);
            if (blad) return false;
        } else if (!zapiszWpis(a.get(), sciezka)) {
            return false;
        }
    }
    return wynik == ARCHIVE_EOF;
}

} // namespace jx
