#pragma once
// The queries of the program's flows over DBF tables: XQL and its companions.
//
// A query finds its rows when it runs (through an index whose leading fields the condition
// fixes, else by reading the table), then opens them as a work area of its own on the table,
// so a row is read by name, locked and written through to the table like any record. The
// values of "{n}" are bound: they are compared as values and never become query text.
// Queries nest; closing one selects again the area that was selected when it ran.

#include "Wartosc.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace jx {

class ObszarRoboczy;
class SilnikTabeli;

// XQL(text, values): true when a row matches; its rows are then the selected work area,
// standing on the first. False leaves nothing open and the selection as it was. A "@"
// text answers whether it counts any row (XQLLICZBA gives the count); a "!" text keeps
// the first row only. A "#" text (native SQL) runs on the SQL server; a text joining tables
// runs there when the server keeps every table it names. Without a server either raises
// BladWykonania naming the text, as does a text the grammar does not know.
bool XQL(std::string_view tekst, Argumenty wartosci);

// XQLNEXT: true while the open query has a row; the first call after XQL gives the first.
bool XQLNEXT();
// XQLCLOSE: closes the open query (the selected one, else the latest) and selects the area
// that was selected when it ran. After a false XQL it does nothing.
void XQLCLOSE();
// XQLEXISTS: whether a row matches; nothing is opened, the selection stays.
bool XQLEXISTS(std::string_view tekst, Argumenty wartosci);
// The count of the rows of a "@" text (or of any text).
double XQLLICZBA(std::string_view tekst, Argumenty wartosci);
// XQLRECNO: the record number of the selected area's current row; 0 when none.
double XQLRECNO();
// XQLDBGOTO: goes to the record in the selected area; false when there is no such record.
bool XQLDBGOTO(double numer);
// XQLDELETERECORD: deletes the current row of the open query (locking it unless it is
// locked already). False, with the message of the table calls, when another holds its lock.
bool XQLDELETERECORD(const std::string& tabela = {});
// XQLISKNOWN: whether the query layer can serve the text: on the tables of files, or on the
// SQL server (a translatable "#" text while a server is configured, a join of server tables).
bool XQLISKNOWN(std::string_view tekst);

// The record numbers of a query's rows in the table an area has open (the file is the
// area's, whatever year the text names), in the query's order.
std::vector<std::uint32_t> wierszeZapytania(std::string_view tekst, ObszarRoboczy& obszar, Argumenty wartosci = {});

// The rows of a query of one table (no ORDER BY), for a pass over the whole table that takes
// few of its rows: on the files the table is read in record order, with no index, and each live
// record goes first to wstepny (with the table, for its layout), which may read only the
// record's fields named in pola (the other bytes may be anything); a row it keeps is read whole
// and checked against the condition, and one that passes is made the current row of the
// query's work area (selected meanwhile) and handed to f, which reads it and leaves the area
// where it stands. wstepny may say false only for a row the condition and f would pass over
// without a word (a number it cannot read plainly is f's to read and refuse). A table kept on
// the server, and any other text, give their rows as XQL does, each shown to wstepny whole
// too. The selection is as it was afterwards.
void przejdzZapytanie(std::string_view tekst, Argumenty wartosci, const std::vector<std::string>& pola,
                      const std::function<bool(const SilnikTabeli&, const char*)>& wstepny,
                      const std::function<void(ObszarRoboczy&)>& f);

// The rows of a query of one table (no ORDER BY) among the records ktore names: the table is
// opened as above and shown to ktore, which gives the numbers of the records to look at
// (ascending; others are passed over unread); each is read whole and checked against the
// condition, and one that passes is made the current row of the query's work area and handed to
// f. A table kept on the server, and any other text, give every row of the query, as XQL does.
// The selection is as it was afterwards.
void przejdzRekordyZapytania(std::string_view tekst, Argumenty wartosci,
                             const std::function<std::vector<std::uint32_t>(SilnikTabeli&)>& ktore,
                             const std::function<void(ObszarRoboczy&)>& f);

// Once at start-up: the query engine, then the table catalogue (a broken catalogue file
// raises BladWykonania here rather than at some later query).
void XQLENGINE();
void XDLENGINE();

// The same calls with the values written out: XQL("FROM ROK WHERE ROK_KS={1}", 2024).
template <class... T>
requires((std::is_constructible_v<Wartosc, const T&> &&
          !std::is_convertible_v<const T&, Argumenty>)&&...) bool XQL(std::string_view tekst, const T&... wartosci)
{
    const Wartosc w[] = {Wartosc(), Wartosc(wartosci)...};
    return XQL(tekst, Argumenty(w + 1, sizeof...(T)));
}

template <class... T>
requires((std::is_constructible_v<Wartosc, const T&> &&
          !std::is_convertible_v<const T&, Argumenty>)&&...) bool XQLEXISTS(std::string_view tekst,
                                                                            const T&... wartosci)
{
    const Wartosc w[] = {Wartosc(), Wartosc(wartosci)...};
    return XQLEXISTS(tekst, Argumenty(w + 1, sizeof...(T)));
}

} // namespace jx
