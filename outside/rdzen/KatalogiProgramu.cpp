/*
 * Builds archive folder paths from the public variables KatalogProgramu, gFirma and gFirmaZrodlo,
 * read anew on each call. With a company set, folderFirmy joins its cleaned name to a hash of its
 * normalised source path, and archiwum appends that to the folder of the kind. Nothing here
 * creates a folder or checks that one exists.
 */
#include "KatalogiProgramu.h"

#include "ZmiennePubliczne.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <filesystem>

namespace jx {

namespace {

// The office company's name as one folder name: a separator or a control character cannot
// lead out of the archive folder.
std::string nazwaFolderuFirmy(std::string firma)
{
    // The cast matters for UTF-8: where char is signed, bytes from 0x80 up would be negative and
    // count as control characters. "A/B" becomes "A_B".
    std::replace_if(
        firma.begin(), firma.end(),
        [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, '_');
    if (firma == "." || firma == "..") firma = "_";
    return firma;
}

std::string katalogRodzaju(const std::string& rodzaj)
{
    std::string program = ZmiennePubliczne::pobierz("KatalogProgramu").jakoTekst();
    while (!program.empty() && (program.back() == '/' || program.back() == '\\'))
        program.pop_back();
    return program + "/Archiwum/" + rodzaj;
}

} // namespace

std::string KatalogiProgramu::folderFirmy()
{
    const std::string firma = ZmiennePubliczne::pobierz("gFirma").jakoTekst();
    if (firma.empty()) return {};
    const std::string zrodlo = ZmiennePubliczne::pobierz("gFirmaZrodlo").jakoTekst();
    // Without a source there is nothing to hash, so the name stands alone and archiwumWedlugNazwy
    // then answers "".
    if (zrodlo.empty()) return nazwaFolderuFirmy(firma);
    return nazwaFolderuFirmy(firma) + "-" + skrotZrodla(pelnaSciezkaZrodla(zrodlo));
}

std::string KatalogiProgramu::archiwum(const std::string& rodzaj)
{
    const std::string firma = folderFirmy();
    return firma.empty() ? katalogRodzaju(rodzaj) : katalogRodzaju(rodzaj) + "/" + firma;
}

std::string KatalogiProgramu::archiwumWedlugNazwy(const std::string& rodzaj)
{
    const std::string firma = ZmiennePubliczne::pobierz("gFirma").jakoTekst();
    if (firma.empty()) return {};
    const std::string stary = katalogRodzaju(rodzaj) + "/" + nazwaFolderuFirmy(firma);
    return stary == archiwum(rodzaj) ? std::string() : stary;
}

std::string KatalogiProgramu::pelnaSciezkaZrodla(const std::string& zrodlo)
{
    const auto schemat = zrodlo.find("://");
    if (schemat != std::string::npos) {
        const auto host = schemat + 3;
        const auto koniecHosta = zrodlo.find('/', host);
        const auto malpa = zrodlo.rfind('@', koniecHosta == std::string::npos ? std::string::npos : koniecHosta);
        if (malpa != std::string::npos && malpa >= host) return zrodlo.substr(0, host) + zrodlo.substr(malpa + 1);
        return zrodlo;
    }
    // One archive reached through a linked folder is the same archive: links are resolved as far
    // as the path exists (an archive not made yet keeps its own name).
    const std::string bezwzgledna =
        QDir::cleanPath(QFileInfo(QString::fromStdString(zrodlo)).absoluteFilePath()).toStdString();
    // With ec a failure is reported instead of thrown, and the unresolved absolute path serves.
    std::error_code ec;
    const std::filesystem::path rozwiazana = std::filesystem::weakly_canonical(bezwzgledna, ec);
    if (ec || rozwiazana.empty()) return bezwzgledna;
    return QDir::cleanPath(QString::fromStdString(rozwiazana.string())).toStdString();
}

std::string KatalogiProgramu::skrotZrodla(const std::string& pelnaSciezka)
{
    // Ten hex digits are kept. Changing this length, or the form pelnaSciezkaZrodla gives a path,
    // would change the folder names and so lose sight of archives already made.
    return QCryptographicHash::hash(QByteArray::fromStdString(pelnaSciezka), QCryptographicHash::Sha256)
        .toHex()
        .left(10)
        .toStdString();
}

} // namespace jx
