#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "data/connection.h"

namespace qm::data {
// Test names and messages say the engine rather than its bytes.
inline void PrintTo(Engine engine, std::ostream* os) {
    *os << (engine == Engine::PostgreSQL ? "PostgreSQL" : "SQLite");
}
}  // namespace qm::data

namespace qm::test {

// The PostgreSQL runs need QM_TEST_PG=1 and QM_TEST_PG_URI, the server without a database
// (scripts/test starts a throw-away server and sets both); without them they are skipped.
bool postgresTestsEnabled();
const char* engineLabel(data::Engine engine);

// The engine a TestDatabase takes when its options name none: the running EngineTest's, else
// SQLite, or PostgreSQL when QM_TEST_ENGINE=PostgreSQL (to try a test that does not run on both
// engines yet against the server: QM_TEST_ENGINE=PostgreSQL ./qm_rules_tests).
data::Engine currentTestEngine();

// A fresh database made by the schema upgrade, removed afterwards: a database pair in a
// temporary folder (SQLite), or a new database of the test server (PostgreSQL), dropped with
// whatever sessions are still on it.
class TestDatabase {
public:
    struct Options {
        bool withCompta = true;
        data::Identity identity{QStringLiteral("TEST"), QStringLiteral("POSTE1")};
        std::optional<data::Engine> engine;  // none: currentTestEngine()
        bool createTables = true;            // false: an empty folder or server database
    };
    TestDatabase();
    explicit TestDatabase(const Options& options);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    data::Engine engine() const { return engine_; }
    // False for a PostgreSQL database while those runs are off (the test is being skipped), and
    // for one made without tables.
    bool isReady() const { return conn_ != nullptr; }
    data::Connection& conn();
    const data::DataTarget& target() const { return target_; }
    // The SQLite data folder (empty on a server).
    QString folder() const { return engine_ == data::Engine::SQLite ? dir_.path() : QString(); }
    // What a second program is given to reach the same databases: the folder or the URI.
    QString location() const { return target_.location(); }
    // A second workstation on the same databases.
    std::unique_ptr<data::Connection> openAnother(const data::Identity& identity = {
                                                      QStringLiteral("AUTRE"),
                                                      QStringLiteral("POSTE2")}) const;

private:
    data::Engine engine_ = data::Engine::SQLite;
    QTemporaryDir dir_;
    QString serverDatabase_;
    data::DataTarget target_;
    std::unique_ptr<data::Connection> conn_;
};

// Base of the database tests that run once per engine: TEST_P(Fixture, …) with
// QM_ON_EVERY_ENGINE(Fixture) runs each test as "…/SQLite" and "…/PostgreSQL", and a
// TestDatabase made during the test (as a member or in the body) takes that engine. The
// PostgreSQL variant is skipped, with the reason, while those runs are off. A fixture that
// overrides SetUp calls EngineTest::SetUp() first and returns when IsSkipped().
class EngineTest : public ::testing::TestWithParam<data::Engine> {
protected:
    EngineTest();
    ~EngineTest() override;
    void SetUp() override;
    data::Engine engine() const { return GetParam(); }
    bool onServer() const { return GetParam() == data::Engine::PostgreSQL; }
};

std::string engineTestName(const ::testing::TestParamInfo<data::Engine>& info);

}  // namespace qm::test

// Every TEST_P of an EngineTest fixture, on both engines.
#define QM_ON_EVERY_ENGINE(Fixture)                                                    \
    INSTANTIATE_TEST_SUITE_P(                                                          \
        Engines, Fixture,                                                              \
        ::testing::Values(::qm::data::Engine::SQLite, ::qm::data::Engine::PostgreSQL), \
        ::qm::test::engineTestName)

// Every TEST_P of an EngineTest fixture, on the server only: what SQLite has no counterpart of.
#define QM_ON_SERVER_ONLY(Fixture)                                                               \
    INSTANTIATE_TEST_SUITE_P(Server, Fixture, ::testing::Values(::qm::data::Engine::PostgreSQL), \
                             ::qm::test::engineTestName)
