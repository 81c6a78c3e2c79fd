#pragma once
// Registers the classes of the accounting documents and registers in the class registry
// (FunkcjeKsiegowe, KontoKsiegowe, Ewidencje, RozliczenieKwartalne) and the functions
// XQLDOKUMENTKSIEGOWY and the lump-sum rate family (POBIERZSTAWKI ...),
// so that stored expressions and other modules reach them by name. Called once at start-up
// (and by tests); calling it again changes nothing.

namespace jx::podstawy {

void zarejestrujKlasyKsiegowe();

} // namespace jx::podstawy
