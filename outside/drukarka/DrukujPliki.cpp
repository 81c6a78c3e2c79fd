/*
 * Joins the pages of several PDFs, in the order given, into one built in memory. The result is
 * written beside the first input, protected with the password and then shown. A failure before the
 * showing is reported and returns an empty path.
 */
#include "DrukujPliki.h"

#include "Dokumenty.h"
#include "Komunikaty.h"
#include "WydrukPdf.h"
#include "ZabezpieczeniePdf.h"

#include "Pliki.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <memory>

namespace jx {

std::string DRUKUJPLIKI(const std::vector<std::pair<std::string, int>>& pliki, const std::string& tytul,
                        const std::string& haslo)
{
    // An empty list returns quietly; front() below needs one entry.
    if (pliki.empty()) return {};
    // Beside the files it joins (the period's own folder, readable by the user alone), never
    // under a name anyone can foresee in the shared temporary folder.
    const std::string cel = QFileInfo(QString::fromStdString(pliki.front().first))
                                .dir()
                                .filePath(QString::fromStdString(tytul) + ".pdf")
                                .toStdString();
    // biezacy names the input being read, so the catch can report it; once cleared, a failure
    // belongs to the joined file.
    std::string biezacy, polaczone;
    try {
        QPDF wynik;
        wynik.emptyPDF();
        QPDFPageDocumentHelper strony(wynik);
        // Added pages still draw their streams from the source documents, so these must live until
        // write() is done.
        std::vector<std::unique_ptr<QPDF>> zrodla;
        for (const auto& [plik, orientacja] : pliki) {
            (void)orientacja;
            biezacy = plik;
            auto z = std::make_unique<QPDF>();
            z->setSuppressWarnings(true);
            z->processFile(plik.c_str(), haslo.empty() ? nullptr : haslo.c_str());
            for (QPDFPageObjectHelper& s : QPDFPageDocumentHelper(*z).getAllPages())
                strony.addPage(s, false);
            zrodla.push_back(std::move(z));
        }
        biezacy.clear();
        QPDFWriter w(wynik);
        w.setOutputMemory();
        w.write();
        const std::shared_ptr<Buffer> bufor = w.getBufferSharedPointer();
        polaczone.assign(reinterpret_cast<const char*>(bufor->getBuffer()), bufor->getSize());
    } catch (const std::exception&) {
        NIEPOWODZENIE(TEKST_BLEDU_DRUKU_PLIKOW + (biezacy.empty() ? cel : biezacy));
        return {};
    }
    // Written whole, or not at all: a disk that refuses it says why.
    std::string powod = zapiszPlikCalyZPowodem(cel, polaczone, TRYB_WYDRUKU);
    if (powod.empty())
        if (const WynikZabezpieczenia z = zabezpieczPdfHaslem(cel, haslo); !z) powod = z.powod();
    // Also after a failed protection, when cel already holds the written pages.
    if (!powod.empty()) {
        QFile::remove(QString::fromStdString(cel));
        NIEPOWODZENIE(TEKST_BLEDU_DRUKU_PLIKOW + cel + " (" + powod + ")");
        return {};
    }
    // The path is returned even if no viewer opens.
    pokazWydruk(cel);
    return cel;
}

} // namespace jx
