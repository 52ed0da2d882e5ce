#include "support/test_database.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>

#include "data/schema/create_database.h"

namespace qm::test {

namespace {

data::Engine defaultEngine() {
    return qEnvironmentVariable("QM_TEST_ENGINE")
                       .compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0
               ? data::Engine::PostgreSQL
               : data::Engine::SQLite;
}

data::Engine gCurrentEngine = defaultEngine();

QString serverBaseUri() {
    return qEnvironmentVariable("QM_TEST_PG_URI");
}

// Runs one statement on the server's maintenance database (databases are made and dropped from
// there; the test role may create databases).
void onMaintenanceDatabase(const QString& sql) {
    data::PostgresAddress address;
    if (!data::PostgresAddress::parse(serverBaseUri(), &address))
        throw std::runtime_error("QM_TEST_PG_URI is not a postgresql:// URI");
    const QString name = QStringLiteral("qm-test-admin-") + QUuid::createUuid().toString();
    bool ok = false;
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(address.hosts);
        if (!address.ports.isEmpty())
            db.setPort(address.ports.toInt());
        db.setUserName(address.user);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            error = q.lastError().text();
        } else {
            error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok)
        throw std::runtime_error(("test server: " + sql + ": " + error).toStdString());
}

}  // namespace

bool postgresTestsEnabled() {
    return qEnvironmentVariable("QM_TEST_PG") == QLatin1String("1") && !serverBaseUri().isEmpty();
}

const char* engineLabel(data::Engine engine) {
    return engine == data::Engine::PostgreSQL ? "PostgreSQL" : "SQLite";
}

data::Engine currentTestEngine() {
    return gCurrentEngine;
}

TestDatabase::TestDatabase() : TestDatabase(Options{}) {}

TestDatabase::TestDatabase(const Options& options)
    : engine_(options.engine.value_or(currentTestEngine())) {
    if (engine_ == data::Engine::PostgreSQL) {
        if (!postgresTestsEnabled())
            return;  // the test is skipped (EngineTest::SetUp)
        serverDatabase_ =
            QStringLiteral("quilmera_test_%1")
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        onMaintenanceDatabase(QStringLiteral("CREATE DATABASE %1").arg(serverDatabase_));
        target_ = data::DataTarget::from(serverBaseUri()).withPostgresDatabase(serverDatabase_);
    } else {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        target_ = data::DataTarget::from(dir_.path());
    }
    if (!options.createTables)
        return;
    data::CreateOptions create;
    create.withCompta = options.withCompta;
    create.adminPassword = QStringLiteral("admin");
    create.identity = options.identity;
    try {
        conn_ = data::createDatabase(target_, create);
    } catch (...) {
        if (!serverDatabase_.isEmpty())
            onMaintenanceDatabase(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(serverDatabase_));
        throw;
    }
}

TestDatabase::~TestDatabase() {
    conn_.reset();
    if (serverDatabase_.isEmpty())
        return;
    try {
        onMaintenanceDatabase(
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(serverDatabase_));
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
}

data::Connection& TestDatabase::conn() {
    if (!conn_)
        throw std::logic_error("no test database: made without tables, or PostgreSQL runs are off");
    return *conn_;
}

std::unique_ptr<data::Connection> TestDatabase::openAnother(const data::Identity& identity) const {
    data::Connection::Options options;
    options.identity = identity;
    return data::Connection::open(target_, options);
}

EngineTest::EngineTest() {
    gCurrentEngine = GetParam();
}

EngineTest::~EngineTest() {
    gCurrentEngine = defaultEngine();
}

void EngineTest::SetUp() {
    if (GetParam() == data::Engine::PostgreSQL && !postgresTestsEnabled())
        GTEST_SKIP() << "PostgreSQL run skipped: it needs QM_TEST_PG=1 and a test server "
                        "(QM_TEST_PG=1 scripts/test starts one).";
}

std::string engineTestName(const ::testing::TestParamInfo<data::Engine>& info) {
    return engineLabel(info.param);
}

}  // namespace qm::test
