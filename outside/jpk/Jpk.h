#pragma once
// Stands in for the audit-file module (JPK): what the period closing asks of it. The table
// JPK holds one generated audit file per row, its XML in the memo JPK; this layer loads that
// XML (the Polish standard audit-file layout, namespaces ignored) into an audit-file object.
//
// - VAT files with a declaration layout ("JPK_V7M", "JPK_V7K" in KodFormularza's
//   kodSystemowy) know whether they carry the declaration part, print their summary and give
//   the amount credited to future tax liabilities;
// - the older VAT files ("JPK_VAT") have none of the three;
// - every file gives the taxpayer's full name and NIP and whether it needs a VAT-UE
//   declaration (intra-community supplies, acquisitions or services in its sales records).

#include "Data.h"
#include "Wartosc.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jx {

class XmlDocument;

class PlikJpk {
public:
    // JPK():wczytaj(memo): the audit file of the stored text; null when the text is no audit file.
    static std::shared_ptr<PlikJpk> wczytaj(const std::string& xml);

    // Absent on a file whose layout has no declaration part at all.
    std::optional<bool> posiadaCzescDeklaracyjna;
    bool wymagaVATUE = false;
    // The amounts of the file that were no decimal amount, named by their place: read as none.
    std::vector<std::string> odrzucone;
    std::string nazwaPelna;
    std::string nip;
    std::string kodSystemowy;

    // The optional operations: present on files with a declaration layout only.
    bool maDrukuj() const { return deklaracyjny_; }
    bool maKwoteNaPoczet() const { return deklaracyjny_; }
    // Prints the summary of the file standing in the work area's current JPK row (its period,
    // taxpayer, settlement amounts and record counts) through the print layer. The full name
    // of the PDF written; empty when none was.
    std::string drukuj(int obszar) const;
    // The amount of the surplus credited to future tax liabilities (P_60 when P_59 is 1), 0
    // when the document has none.
    // A P_60 that is no decimal amount is 0, and its refusal is added to odrzucone when given.
    static double kwotaNaPoczetPrzyszlychZobowiazanPodatkowych(const XmlDocument& dokument,
                                                               std::vector<std::string>* odrzucone = nullptr);

    // JPK():formatujZakres(from, to, short): "03.2025" for one whole month, "01.2025 - 03.2025"
    // for whole months; other periods as dates "dd.mm.yyyy - dd.mm.yyyy". The long form says
    // "za okres " first.
    static std::string formatujZakres(const Data& od, const Data& do_, bool krotko);

private:
    bool deklaracyjny_ = false;
    int wierszeSprzedazy_ = 0;
    int wierszeZakupu_ = 0;
};

// ZESTAWIENIEJPK():CelZlozeniaKorekta(purpose, system code): files with a declaration layout
// are corrections with the purpose 2; older files with any purpose above 0.
bool CelZlozeniaKorekta(const Wartosc& cel, const std::string& kodSystemowy);

} // namespace jx
