#pragma once
// The payments of ZAPLATK kept for one schedule run. A schedule as of a date asks, for every
// accounting record it reads, what had been paid for its document by that date; asking
// ZAPLATK once per record makes the run grow with the square of the year's documents. While
// an object of this class lives, FunkcjeRozliczenia::zaplacono with a cut-off date answers
// from the payments of the year, read once (the same query with the year alone) and keyed as
// the per-record query compares them; outside such a run it asks ZAPLATK as before.

#include "Data.h"

#include <memory>

namespace jx::podstawy {

class FunkcjeRozliczenia;

class PamiecZaplat {
public:
    PamiecZaplat();
    ~PamiecZaplat();
    PamiecZaplat(const PamiecZaplat&) = delete;
    PamiecZaplat& operator=(const PamiecZaplat&) = delete;

    struct Lata;

private:
    friend class FunkcjeRozliczenia;
    std::unique_ptr<Lata> lata_;
    PamiecZaplat* poprzednia_;
};

} // namespace jx::podstawy
