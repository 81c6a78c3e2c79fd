// The compiler of the expression language: a lexer and a recursive-descent parser that
// build the node tree of WezlyWyrazenia.h. Names of functions are bound here, once.

#include "BladWykonania.h"
#include "Cytat.h"
#include "Liczby.h"
#include "Operatory.h"
#include "WezlyWyrazenia.h"
#include "Wyrazenie.h"

namespace jx::wyrazenia {

namespace {

// Deeper trees are refused: evaluation recurses once per level.
constexpr int kNajwiekszaGlebokosc = 200;

// Word operators such as .AND. are Symbol, while .T. and .F. are Logiczna. NIL arrives as a plain
// Nazwa and is recognised by the parser.
enum class Rodzaj { Koniec, Liczba, Tekst, Logiczna, Nazwa, Symbol };

// Which value field counts depends on rodzaj. Parser decisions use tekst; zrodlo serves error
// messages only and stays empty for the end token.
struct Token {
    Rodzaj rodzaj = Rodzaj::Koniec;
    std::string tekst;  // a symbol in its canonical form, a name, or a text literal's content
    std::string zrodlo; // as written, for messages
    double liczba = 0;
    bool logiczna = false;
    std::size_t pozycja = 0; // in characters, from 1
};

std::string wielkie(std::string_view t)
{
    std::string k(t);
    for (char& c : k)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return k;
}

// Plain ASCII ranges, free of the locale. Polish letters therefore cannot form names and are
// refused by symbol() outside a text literal.
bool litera(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool cyfra(char c)
{
    return c >= '0' && c <= '9';
}

// The end token has no source to quote, so it gets its own wording. The function never returns,
// which lets parser branches finish with it.
[[noreturn]] void bladSkladni(const Token& t, const std::string& co)
{
    if (t.rodzaj == Rodzaj::Koniec)
        throw BladSkladni("Błąd składni na końcu wyrażenia: " + co, t.pozycja, std::string());
    throw BladSkladni("Błąd składni na pozycji " + std::to_string(t.pozycja) + " przy „" + cytat(t.zrodlo) + "”: " + co,
                      t.pozycja, t.zrodlo);
}

// Keeps a reference to the text, so the text must outlive the lexer; tokens hold their own copies
// and may outlive both.
class Lekser {
public:
    explicit Lekser(const std::string& t) : t_(t) {}

    // The result always ends with exactly one Koniec token, even for empty text. The parser relies
    // on it to look at the current token without a bounds check.
    std::vector<Token> tokeny()
    {
        std::vector<Token> wynik;
        for (;;) {
            pomin();
            Token tok;
            // Set before reading, so that an error thrown by a reader already carries the
            // position.
            tok.pozycja = pozycjaZnaku(i_);
            const std::size_t start = i_;
            if (i_ >= t_.size()) {
                wynik.push_back(tok);
                return wynik;
            }
            // The previous token decides whether "[" is an index or a text. The pointer into wynik
            // is used only during this call, before push_back can move the elements.
            czytaj(tok, wynik.empty() ? nullptr : &wynik.back());
            // Reached only on success; readers that throw fill in zrodlo themselves first.
            tok.zrodlo = t_.substr(start, i_ - start);
            wynik.push_back(std::move(tok));
        }
    }

private:
    // Only these four ASCII characters separate tokens. A no-break space, for one, is reported as
    // an unexpected character.
    void pomin()
    {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\r' || t_[i_] == '\n'))
            ++i_;
    }

    // Tokens come in order, so the count goes on from the previous one: linear in the text.
    std::size_t pozycjaZnaku(std::size_t bajt)
    {
        // A request for an earlier byte restarts the count from the beginning.
        if (bajt < policzoneBajty_) {
            policzoneBajty_ = 0;
            policzoneZnaki_ = 1;
        }
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. In 'ż'+1 the plus
        // sign stands at byte offset 4, but the quote, ż and quote count as three, so its position
        // is 4 and not 5.
        for (; policzoneBajty_ < bajt && policzoneBajty_ < t_.size(); ++policzoneBajty_)
            if ((static_cast<unsigned char>(t_[policzoneBajty_]) & 0xC0) != 0x80) ++policzoneZnaki_;
        return policzoneZnaki_;
    }
    // These two move together: policzoneZnaki_ is the position of the character starting at byte
    // policzoneBajty_.
    std::size_t policzoneBajty_ = 0;
    std::size_t policzoneZnaki_ = 1;

    // "[" opens a text literal unless it follows something that can be indexed.
    static bool moznaIndeksowac(const Token* poprzedni)
    {
        // In a[1] the bracket follows a name and indexes it; in a + [x] it follows an operator and
        // opens the text x. The same holds at the start of the expression, where there is no
        // previous token.
        if (!poprzedni) return false;
        if (poprzedni->rodzaj == Rodzaj::Nazwa) return true;
        return poprzedni->rodzaj == Rodzaj::Symbol &&
               (poprzedni->tekst == ")" || poprzedni->tekst == "]" || poprzedni->tekst == "}");
    }

    // The order of the tests matters: a dot followed by a digit must be tried as a number before
    // kropkowy sees it, so .5 is a number and .T. a logical value.
    void czytaj(Token& tok, const Token* poprzedni)
    {
        const char c = t_[i_];
        if (c == '"' || c == '\'' || (c == '[' && !moznaIndeksowac(poprzedni))) return tekst(tok, c == '[' ? ']' : c);
        if (cyfra(c) || (c == '.' && i_ + 1 < t_.size() && cyfra(t_[i_ + 1]))) return liczba(tok);
        if (c == '.') return kropkowy(tok);
        if (litera(c)) {
            const std::size_t s = i_;
            while (i_ < t_.size() && (litera(t_[i_]) || cyfra(t_[i_])))
                ++i_;
            tok.rodzaj = Rodzaj::Nazwa;
            tok.tekst = t_.substr(s, i_ - s);
            return;
        }
        symbol(tok);
    }

    // There are no escapes: the text ends at the first closing character, so a text containing one
    // kind of quote has to be delimited by another. An empty literal is allowed, and line breaks
    // are kept.
    void tekst(Token& tok, char zamykajacy)
    {
        const std::size_t s = ++i_;
        const auto koniec = t_.find(zamykajacy, s);
        if (koniec == std::string::npos) {
            tok.rodzaj = Rodzaj::Tekst;
            tok.zrodlo = t_.substr(s - 1, 20);
            bladSkladni(tok, "niezakończony tekst");
        }
        tok.rodzaj = Rodzaj::Tekst;
        tok.tekst = t_.substr(s, koniec - s);
        i_ = koniec + 1;
    }

    void liczba(Token& tok)
    {
        const std::size_t s = i_;
        while (i_ < t_.size() && cyfra(t_[i_]))
            ++i_;
        // The dot is taken only when a digit follows, so 5.AND.x splits into 5, .AND. and x. A
        // literal like .5 skips the first loop and starts here. Exponents are not read: 1e5
        // becomes the number 1 and the name e5, which the parser refuses.
        if (i_ + 1 < t_.size() && t_[i_] == '.' && cyfra(t_[i_ + 1])) {
            ++i_;
            while (i_ < t_.size() && cyfra(t_[i_]))
                ++i_;
        }
        tok.rodzaj = Rodzaj::Liczba;
        // Read without the locale, which may use a decimal comma. A literal beyond the range
        // of a number is refused rather than read as 0; one too small to tell from 0 is 0.
        try {
            tok.liczba = czytajLiczbe(std::string_view(t_).substr(s, i_ - s));
        } catch (const BladWykonania&) {
            tok.zrodlo = t_.substr(s, i_ - s);
            bladSkladni(tok, "liczba jest zbyt duża");
        }
    }

    void kropkowy(Token& tok)
    {
        static const char* const slowa[] = {".T.", ".F.", ".Y.", ".N.", ".AND.", ".OR.", ".NOT."};
        for (const char* slowo : slowa) {
            const std::string_view s(slowo);
            // Matches in either case. Near the end of the text substr returns fewer characters,
            // which then simply fail to match.
            if (wielkie(std::string_view(t_).substr(i_, s.size())) == s) {
                i_ += s.size();
                // Length separates the groups: the logical values have three characters, the
                // operators at least four.
                if (s.size() == 3) {
                    tok.rodzaj = Rodzaj::Logiczna;
                    tok.logiczna = s == ".T." || s == ".Y.";
                } else {
                    tok.rodzaj = Rodzaj::Symbol;
                    tok.tekst = std::string(s);
                }
                return;
            }
        }
        tok.rodzaj = Rodzaj::Symbol;
        tok.zrodlo = ".";
        bladSkladni(tok, "nieznany operator");
    }

    void symbol(Token& tok)
    {
        static const std::pair<const char*, const char*> dwuznakowe[] = {{"**", "**"}, {"==", "=="}, {"!=", "!="},
                                                                         {"<>", "!="}, {"<=", "<="}, {">=", ">="},
                                                                         {":=", ":="}, {"->", "->"}};
        // Pairs are tried before single characters, otherwise <= would be read as < and =. Each
        // spelling maps to one canonical form, so <> reaches the parser as !=.
        for (const auto& [zapis, kanon] : dwuznakowe)
            if (t_.compare(i_, 2, zapis) == 0) {
                i_ += 2;
                tok.rodzaj = Rodzaj::Symbol;
                tok.tekst = kanon;
                return;
            }
        const char c = t_[i_];
        static const std::string_view jednoznakowe = "+-*/%^=<>#$!()[]{}|,:";
        if (jednoznakowe.find(c) == std::string_view::npos) {
            // the whole character, so that the message stays valid text
            std::size_t dl = 1;
            const auto b = static_cast<unsigned char>(c);
            // The lead byte gives the length of a UTF-8 character: 0xC5 means two bytes, 0xE2
            // three, 0xF0 four.
            if (b >= 0xC0) dl = b >= 0xF0 ? 4 : (b >= 0xE0 ? 3 : 2);
            std::string znak = t_.substr(i_, dl);
            // A continuation byte without its lead is not valid text by itself, so it is shown in
            // hexadecimal: byte 0x9C appears as \x9C.
            if (b >= 0x80 && b < 0xC0)
                znak = "\\x" + std::string(1, "0123456789ABCDEF"[b >> 4]) + "0123456789ABCDEF"[b & 15];
            tok.rodzaj = Rodzaj::Symbol;
            tok.zrodlo = znak;
            bladSkladni(tok, "nieoczekiwany znak");
        }
        ++i_;
        tok.rodzaj = Rodzaj::Symbol;
        // The single-character synonyms also become canonical, sparing the parser the
        // alternatives. A "!" that gets here is a negation, since != was taken above.
        switch (c) {
        case '^':
            tok.tekst = "**";
            break;
        case '#':
            tok.tekst = "!=";
            break;
        case '!':
            tok.tekst = ".NOT.";
            break;
        default:
            tok.tekst = std::string(1, c);
        }
    }

    const std::string& t_;
    std::size_t i_ = 0;
};

// One frame of parameter names, for the whole expression or for one block. A name's place in nazwy
// is its argument index, and przechwytuje is set once code in the block refers to a parameter of
// an enclosing frame.
struct Zakres {
    std::vector<std::string> nazwy; // upper case
    bool przechwytuje = false;
};

// Each grammar level is a method that starts at the current token, consumes what belongs to it and
// returns a node. From loosest to tightest: lista, przypisanie, alternatywa, koniunkcja, negacja,
// rownosc, porzadek, zawieranie, suma, iloczyn, poteg, unarny, przyrostkowy, podstawowy. An error
// throws and ends the parse; there is no recovery.
class Parser {
public:
    Parser(const std::string& tekst, const std::vector<std::string>& parametry) : t_(Lekser(tekst).tokeny())
    {
        Zakres z;
        for (const auto& p : parametry)
            z.nazwy.push_back(wielkie(p));
        // The outermost frame is pushed even without parameters, so it always has index 0.
        zakresy_.push_back(std::move(z));
    }

    WezelPtr calosc()
    {
        if (biezacy().rodzaj == Rodzaj::Koniec) bladSkladni(biezacy(), "puste wyrażenie");
        WezelPtr w = lista();
        // Without this check "a b" would compile as a and silently drop the rest.
        if (biezacy().rodzaj != Rodzaj::Koniec) bladSkladni(biezacy(), "oczekiwano operatora albo końca wyrażenia");
        return w;
    }

private:
    // Counts the parser's own recursion, which sprawdz cannot see because parentheses add no node.
    // przypisanie and podstawowy each hold one, so a number inside 99 pairs of parentheses reaches
    // 200 and passes, and a hundredth pair is refused.
    class Zaglebienie {
    public:
        Zaglebienie(Parser& p) : p_(p)
        {
            // When this throws, the destructor does not run and the counter stays raised; that is
            // harmless because the parse is given up.
            if (++p_.rekurencja_ > kNajwiekszaGlebokosc) bladSkladni(p_.biezacy(), "wyrażenie zbyt złożone");
        }
        ~Zaglebienie() { --p_.rekurencja_; }

    private:
        Parser& p_;
    };

    // i_ never moves past the Koniec token, since each step forward follows a check that the
    // current token is of another kind.
    const Token& biezacy() const { return t_[i_]; }
    // The index is held at the last token, so looking ahead from the end yields Koniec again.
    const Token& nastepny() const { return t_[std::min(i_ + 1, t_.size() - 1)]; }
    // The kind is tested along with the text; otherwise the literal "+" would pass for an
    // operator.
    bool jest(const char* symbol) const { return biezacy().rodzaj == Rodzaj::Symbol && biezacy().tekst == symbol; }
    bool przyjmij(const char* symbol)
    {
        if (!jest(symbol)) return false;
        ++i_;
        return true;
    }
    void oczekuj(const char* symbol)
    {
        if (!przyjmij(symbol)) bladSkladni(biezacy(), std::string("oczekiwano „") + symbol + "”");
    }

    // Arithmetic on literals only is worked out once, here; one that fails (a division by
    // zero) stays as it is, to fail with its message when evaluated.
    static WezelPtr zwiniete(WezelPtr w)
    {
        try {
            // Called only when the operands are all literals, so evaluation needs no arguments and
            // no context.
            return std::make_shared<Stala>(wykonaj(*w, 0, {}, nullptr));
        } catch (const BladWykonania&) {
            return w;
        }
    }

    // Bounds the depth of the finished tree, which grows even where the parser only loops, as in
    // a[1][2][3]. Depth 200 is still accepted.
    template <class W> WezelPtr sprawdz(std::shared_ptr<W> w, const Token& przy)
    {
        if (w->glebokosc() > kNajwiekszaGlebokosc) bladSkladni(przy, "wyrażenie zbyt złożone");
        return w;
    }

    // A single element is returned as it is, without a Lista node. Used for the whole expression,
    // for parentheses and for block bodies.
    WezelPtr lista()
    {
        std::vector<WezelPtr> elementy{przypisanie()};
        while (jest(",")) {
            // Token references like this one stay valid while i_ moves on, because t_ does not
            // change after construction.
            const Token& przecinek = biezacy();
            ++i_;
            elementy.push_back(przypisanie());
            if (elementy.size() > 1000) bladSkladni(przecinek, "wyrażenie zbyt złożone");
        }
        if (elementy.size() == 1) return elementy.front();
        return sprawdz(std::make_shared<Lista>(std::move(elementy)), biezacy());
    }

    WezelPtr przypisanie()
    {
        Zaglebienie z(*this);
        WezelPtr cel = alternatywa();
        if (!jest(":=")) return cel;
        const Token& op = biezacy();
        if (!cel->przypisywalny()) bladSkladni(op, "tej części wyrażenia nie można przypisać wartości");
        ++i_;
        // Operator levels compare this counter before and after parsing a right operand to learn
        // whether it assigns to a parameter.
        if (dynamic_cast<const Parametr*>(cel.get())) ++przypisaniaParametrow_;
        // Recursion makes assignment group to the right: a := b := 1 stores 1 in b, and the result
        // of that in a.
        WezelPtr wartosc = przypisanie();
        return sprawdz(std::make_shared<Przypisanie>(std::move(cel), std::move(wartosc)), op);
    }

    WezelPtr alternatywa() { return lancuchLogiczny(".OR.", Logiczne::Rodzaj::Lub, &Parser::koniunkcja); }
    WezelPtr koniunkcja() { return lancuchLogiczny(".AND.", Logiczne::Rodzaj::I, &Parser::negacja); }

    // a .AND. b .AND. c ...: two operands are one node, more are one flat chain, so a long
    // chain nests nothing.
    WezelPtr lancuchLogiczny(const char* symbol, Logiczne::Rodzaj rodzaj, WezelPtr (Parser::*nastepny)())
    {
        // Here nastepny is the parameter, the method of the next tighter level, and not the
        // look-ahead method of that name.
        std::vector<WezelPtr> skladniki{(this->*nastepny)()};
        const Token* pierwszyOp = nullptr;
        while (jest(symbol)) {
            if (!pierwszyOp) pierwszyOp = &biezacy();
            ++i_;
            skladniki.push_back((this->*nastepny)());
        }
        if (skladniki.size() == 1) return skladniki.front();
        if (skladniki.size() == 2)
            return sprawdz(std::make_shared<Logiczne>(rodzaj, skladniki[0], skladniki[1]), *pierwszyOp);
        return sprawdz(std::make_shared<LancuchLogiczny>(rodzaj, std::move(skladniki)), *pierwszyOp);
    }

    // At this level negation is looser than comparison: .NOT. a = b negates the whole comparison.
    // A .NOT. after an operator, as in a = .NOT. b, is read by unarny and binds tightly.
    WezelPtr negacja()
    {
        if (!jest(".NOT.")) return rownosc();
        Zaglebienie z(*this);
        const Token& op = biezacy();
        ++i_;
        return sprawdz(std::make_shared<Negacja>(negacja()), op);
    }

    // Binary operators of one level, left to right. The left value is copied first when
    // the right side assigns to a parameter, so that it keeps its value from before.
    template <class Nastepny, class Utworz>
    WezelPtr poziom(std::initializer_list<const char*> symbole, Nastepny nastepny, Utworz utworz)
    {
        // Each turn makes the tree so far the new left operand, so a < b < c becomes (a < b) < c.
        WezelPtr l = (this->*nastepny)();
        for (;;) {
            const char* znaleziony = nullptr;
            for (const char* s : symbole)
                if (jest(s)) znaleziony = s;
            if (!znaleziony) return l;
            const Token& op = biezacy();
            ++i_;
            const int przed = przypisaniaParametrow_;
            WezelPtr p = (this->*nastepny)();
            // In p = (p := 5) the counter has moved, so the node is told to copy the left p before
            // the right side changes it.
            l = sprawdz(utworz(std::string_view(znaleziony), l, p, przypisaniaParametrow_ != przed), op);
        }
    }

    static std::shared_ptr<Wezel> relacja(std::string_view s, WezelPtr l, WezelPtr p, bool kopiuj)
    {
        // The initial value serves "=", the one symbol without a branch below.
        Relacja r = Relacja::Rowne;
        if (s == "==")
            r = Relacja::Dokladnie;
        else if (s == "!=")
            r = Relacja::Rozne;
        else if (s == "<")
            r = Relacja::Mniejsze;
        else if (s == "<=")
            r = Relacja::MniejszeRowne;
        else if (s == ">")
            r = Relacja::Wieksze;
        else if (s == ">=")
            r = Relacja::WiekszeRowne;
        else if (s == "$")
            r = Relacja::Zawiera;
        return std::make_shared<Porownanie>(r, std::move(l), std::move(p), kopiuj);
    }

    static OperatorDwuargumentowy operatorDzialania(std::string_view s)
    {
        // Addition is the starting value and covers "+"; the grammar levels pass no symbol outside
        // this set.
        OperatorDwuargumentowy op = dodaj;
        if (s == "-")
            op = odejmij;
        else if (s == "*")
            op = pomnoz;
        else if (s == "/")
            op = podziel;
        else if (s == "%")
            op = reszta;
        else if (s == "**")
            op = potega;
        return op;
    }

    // Equality is looser than ordering, so a + 1 > b = .T. reads as ((a + 1) > b) = .T.
    WezelPtr rownosc() { return poziom({"=", "==", "!="}, &Parser::porzadek, relacja); }
    WezelPtr porzadek() { return poziom({"<", "<=", ">", ">="}, &Parser::zawieranie, relacja); }
    WezelPtr zawieranie() { return poziom({"$"}, &Parser::suma, relacja); }
    WezelPtr suma() { return lancuchDzialan({"+", "-"}, &Parser::iloczyn); }
    WezelPtr iloczyn() { return lancuchDzialan({"*", "/", "%"}, &Parser::poteg); }
    // Powers group to the left, so 2 ** 3 ** 2 is 8 ** 2. The sign belongs to the operand, which
    // makes -2 ** 2 the square of -2.
    WezelPtr poteg() { return lancuchDzialan({"**"}, &Parser::unarny); }

    // Arithmetic of one level, left to right: one step is one node, more are one flat chain
    // evaluated in a loop, so a sum of many terms nests nothing.
    WezelPtr lancuchDzialan(std::initializer_list<const char*> symbole, WezelPtr (Parser::*nastepny)())
    {
        WezelPtr pierwszy = (this->*nastepny)();
        std::vector<LancuchDzialan::Krok> kroki;
        const Token* pierwszyOp = nullptr;
        for (;;) {
            const char* znaleziony = nullptr;
            for (const char* s : symbole)
                if (jest(s)) znaleziony = s;
            if (!znaleziony) break;
            if (!pierwszyOp) pierwszyOp = &biezacy();
            ++i_;
            // Noted for each step separately, since only a right operand that assigns to a
            // parameter calls for a copy of the value so far.
            const int przed = przypisaniaParametrow_;
            WezelPtr p = (this->*nastepny)();
            kroki.push_back({operatorDzialania(znaleziony), std::move(p), przypisaniaParametrow_ != przed});
        }
        if (kroki.empty()) return pierwszy;
        // Has to be settled before the operands are moved into the node. One non-literal operand
        // turns folding off for this level only: in x + 2 * 3 the product is folded to 6 by
        // iloczyn, while in x + 1 + 2 nothing is folded.
        bool stale = pierwszy->jestStala();
        for (const auto& k : kroki)
            stale = stale && k.prawy->jestStala();
        WezelPtr w;
        if (kroki.size() == 1)
            w = sprawdz(std::make_shared<Dzialanie>(kroki[0].op, std::move(pierwszy), std::move(kroki[0].prawy),
                                                    kroki[0].kopiujLewy),
                        *pierwszyOp);
        else
            w = sprawdz(std::make_shared<LancuchDzialan>(std::move(pierwszy), std::move(kroki)), *pierwszyOp);
        return stale ? zwiniete(std::move(w)) : w;
    }

    WezelPtr unarny()
    {
        if (!jest("-") && !jest("+") && !jest(".NOT.")) return przyrostkowy();
        Zaglebienie z(*this);
        const Token& op = biezacy();
        ++i_;
        WezelPtr w = unarny();
        if (op.tekst == ".NOT.") return sprawdz(std::make_shared<Negacja>(std::move(w)), op);
        // -5 is a literal, not a negation evaluated each time
        if (op.tekst == "-" && w->jestStala()) {
            // The cast relies on jestStala() being true only for Stala. A literal that is not a
            // number keeps its sign node.
            const Wartosc& s = static_cast<const Stala&>(*w).wartosc();
            if (s.jestLiczba()) return std::make_shared<Stala>(Wartosc(-s.liczba()));
        }
        return sprawdz(std::make_shared<ZnakJednoargumentowy>(op.tekst == "-", std::move(w)), op);
    }

    WezelPtr przyrostkowy()
    {
        WezelPtr w = podstawowy();
        for (;;) {
            const Token& op = biezacy();
            if (przyjmij("[")) {
                do {
                    // Each index wraps the node built so far, so a[1, 2] gives the same tree as
                    // a[1][2].
                    w = sprawdz(std::make_shared<Indeks>(w, przypisanie()), op);
                } while (przyjmij(","));
                oczekuj("]");
            } else if (przyjmij(":")) {
                if (biezacy().rodzaj != Rodzaj::Nazwa) bladSkladni(biezacy(), "oczekiwano nazwy metody");
                std::string nazwa = biezacy().tekst;
                ++i_;
                // Records whether parentheses were written, because obj:x and obj:x() both have an
                // empty argument list.
                const bool wywolanie = jest("(");
                std::vector<WezelPtr> argumenty;
                if (wywolanie) argumenty = argumentyWywolania();
                w = sprawdz(std::make_shared<Komunikat>(w, std::move(nazwa), std::move(argumenty), wywolanie), op);
            } else {
                return w;
            }
        }
    }

    // ( [a] {, [a]} ): an empty argument is NIL.
    std::vector<WezelPtr> argumentyWywolania() { return elementy("(", ")"); }

    // Shared by calls and array literals. f() has no arguments, f(,) has two NILs, and f(a,) has a
    // and a NIL, as a gap before the closing symbol counts too.
    std::vector<WezelPtr> elementy(const char* otwierajacy, const char* zamykajacy)
    {
        oczekuj(otwierajacy);
        std::vector<WezelPtr> wynik;
        if (przyjmij(zamykajacy)) return wynik;
        for (;;) {
            if (jest(",") || jest(zamykajacy))
                wynik.push_back(std::make_shared<Stala>(Wartosc()));
            else
                wynik.push_back(przypisanie());
            if (wynik.size() > 1000) bladSkladni(biezacy(), "zbyt wiele argumentów");
            if (przyjmij(zamykajacy)) return wynik;
            if (!przyjmij(",")) bladSkladni(biezacy(), std::string("oczekiwano „,” albo „") + zamykajacy + "”");
        }
    }

    WezelPtr podstawowy()
    {
        Zaglebienie z(*this);
        const Token& t = biezacy();
        switch (t.rodzaj) {
        case Rodzaj::Liczba:
            ++i_;
            return std::make_shared<Stala>(Wartosc(t.liczba));
        case Rodzaj::Tekst:
            ++i_;
            return std::make_shared<Stala>(Wartosc(t.tekst));
        case Rodzaj::Logiczna:
            ++i_;
            return std::make_shared<Stala>(Wartosc(t.logiczna));
        case Rodzaj::Nazwa:
            return nazwa();
        case Rodzaj::Koniec:
            bladSkladni(t, "oczekiwano wyrażenia");
        case Rodzaj::Symbol:
            break;
        }
        // Parentheses leave no node of their own; they may hold a comma list.
        if (przyjmij("(")) {
            WezelPtr w = lista();
            oczekuj(")");
            return w;
        }
        // The check works on tokens, so blanks between "{" and "|" make no difference.
        if (jest("{")) return nastepny().rodzaj == Rodzaj::Symbol && nastepny().tekst == "|" ? blok() : tablica();
        bladSkladni(t, "oczekiwano wyrażenia");
    }

    WezelPtr tablica()
    {
        const Token& t = biezacy();
        return sprawdz(std::make_shared<TablicaLiteral>(elementy("{", "}")), t);
    }

    WezelPtr blok()
    {
        const Token& t = biezacy();
        oczekuj("{");
        oczekuj("|");
        Zakres zakres;
        if (!jest("|")) {
            for (;;) {
                if (biezacy().rodzaj != Rodzaj::Nazwa) bladSkladni(biezacy(), "oczekiwano nazwy parametru");
                zakres.nazwy.push_back(wielkie(biezacy().tekst));
                ++i_;
                if (!przyjmij(",")) break;
            }
        }
        oczekuj("|");
        const std::size_t liczba = zakres.nazwy.size();
        // The frame must be in place before the body is parsed, so that its names resolve to the
        // block's parameters, and must be removed afterwards so that they are not visible outside.
        zakresy_.push_back(std::move(zakres));
        const int przypisaniaPrzed = przypisaniaParametrow_;
        WezelPtr cialo = lista();
        // assignments inside the block change the block's own frame, not the enclosing one
        przypisaniaParametrow_ = przypisaniaPrzed;
        // Read only after the body is complete, when references to outer parameters have been
        // marked, and before the frame is dropped.
        const bool przechwytuje = zakresy_.back().przechwytuje;
        zakresy_.pop_back();
        oczekuj("}");
        return sprawdz(std::make_shared<BlokLiteral>(std::move(cialo), liczba, przechwytuje), t);
    }

    // Meanings are tried in a fixed order: call, alias before "->", NIL, parameter, and last a
    // field or variable. A parameter thus hides a field of the same name, but not a function
    // called with parentheses.
    WezelPtr nazwa()
    {
        const Token& t = biezacy();
        ++i_;
        const std::string duze = wielkie(t.tekst);
        if (jest("(")) return wywolanie(t, duze);
        if (jest("->")) {
            ++i_;
            if (biezacy().rodzaj != Rodzaj::Nazwa) bladSkladni(biezacy(), "oczekiwano nazwy pola albo zmiennej");
            std::string pole = biezacy().tekst;
            ++i_;
            if (duze == "M" || duze == "MEMVAR") return std::make_shared<ZmiennaPamieci>(std::move(pole));
            // These two aliases name no particular area, which the node receives as an empty area
            // name.
            if (duze == "FIELD" || duze == "_FIELD")
                return std::make_shared<PoleObszaru>(std::string(), std::move(pole));
            return std::make_shared<PoleObszaru>(t.tekst, std::move(pole));
        }
        if (duze == "NIL") return std::make_shared<Stala>(Wartosc());
        // Searching from the innermost frame outwards lets a block parameter hide an outer one of
        // the same name.
        for (std::size_t z = zakresy_.size(); z-- > 0;) {
            const auto& nazwy = zakresy_[z].nazwy;
            for (std::size_t k = 0; k < nazwy.size(); ++k)
                if (nazwy[k] == duze) {
                    // Every frame inside the one that owns the name is marked, since each block in
                    // between has to pass the outer parameter on.
                    for (std::size_t w = z + 1; w < zakresy_.size(); ++w)
                        zakresy_[w].przechwytuje = true;
                    // The first number is the distance in frames, 0 for the current one. In {|x|
                    // {|y| x + y}} the inner body sees three frames: y is at distance 0, x at
                    // distance 1, and only the inner block is marked.
                    return std::make_shared<Parametr>(static_cast<int>(zakresy_.size() - 1 - z), k);
                }
        }
        return std::make_shared<PoleLubZmienna>(t.tekst);
    }

    WezelPtr wywolanie(const Token& t, const std::string& duze)
    {
        const int przypisaniaPrzed = przypisaniaParametrow_;
        std::vector<WezelPtr> argumenty = argumentyWywolania();
        // Tested before the registry, so a function registered as IF or IIF is not reached by a
        // call. Empty arguments count, which makes IIF(a, b,) valid with NIL as the third.
        if (duze == "IIF" || duze == "IF") {
            if (argumenty.size() != 3) bladSkladni(t, duze + " wymaga trzech argumentów");
            return sprawdz(std::make_shared<Iif>(argumenty[0], argumenty[1], argumenty[2]), t);
        }
        if (const FunkcjaWyrazenia f = znajdzFunkcje(duze)) {
            const FunkcjaTekstowa r = funkcjaTekstowa(f);
            // This node is skipped when an argument assigns to a parameter; the call then falls
            // through to the nodes below.
            if (CzescTekstu::pasuje(r, argumenty.size()) && przypisaniaParametrow_ == przypisaniaPrzed)
                return sprawdz(std::make_shared<CzescTekstu>(r, f, std::move(argumenty)), t);
            if (FunkcjaTekstu::pasuje(r, argumenty.size()))
                return sprawdz(std::make_shared<FunkcjaTekstu>(r, f, std::move(argumenty[0])), t);
            return sprawdz(std::make_shared<Wywolanie>(f, std::move(argumenty)), t);
        }
        // An unknown function is no syntax error. The node keeps the name as written, and a
        // function registered later does not rebind a tree already built.
        return sprawdz(std::make_shared<WywolanieNazwy>(t.tekst, std::move(argumenty)), t);
    }

    std::vector<Token> t_;
    std::size_t i_ = 0;
    // The last element is the innermost frame.
    std::vector<Zakres> zakresy_;
    int rekurencja_ = 0;
    // Only differences between two readings matter. blok() sets it back after its body.
    int przypisaniaParametrow_ = 0;
};

} // namespace

// The whole text is split into tokens before parsing starts, so an unreadable character near the
// end is reported ahead of a grammar error near the beginning. The order of parametry fixes the
// argument index of each name, and names match in either case.
WezelPtr kompilujTekst(const std::string& tekst, const std::vector<std::string>& parametry)
{
    return Parser(tekst, parametry).calosc();
}

} // namespace jx::wyrazenia
