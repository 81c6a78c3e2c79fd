// Linked into every test program: each test sees one today, taken when it starts, so a test
// that compares the program's today with its own passes when it runs across midnight.

#include "UstalonyDzien.h"

#include <gtest/gtest.h>

namespace jx::testy {

namespace {

class JedenDzienTestu : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        ustalDzis(Data());
        ustalDzis(Data::dzis());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { ustalDzis(Data()); }
};

const bool jedenDzienTestuZarejestrowany = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new JedenDzienTestu);
    return true;
}();

} // namespace

} // namespace jx::testy
