// Data-layer benchmark: a realistic volume (20,000 members, 200,000 registrations with their
// participants and payment lines) written through the data layer, then the activity list of one
// year and a balance aggregate, each also run by the raw engine on the same file.
//
//   qm_data_layer_bench [--benchmark_*]
//   QM_BENCH_TARGET=<empty folder | postgresql://… of an empty database> runs there instead of a
//   temporary SQLite folder; the raw engine is then SQLite's C API or libpq.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "core/money.h"
#include "data/connection.h"
#include "data/schema/create_database.h"
#include "data/statement.h"

using namespace qm::data;
using qm::core::Money;

namespace {

constexpr int kMembers = 20000;
constexpr int kRegistrations = 200000;
const char* const kActivities[] = {"Billetterie", "Cinéma",     "ANCV", "VF",    "SE",
                                   "Voyages",     "Abonnement", "CD",   "REMBT", "Facturation"};

std::unique_ptr<Connection> gConn;
DataTarget gTarget;
double gFillSeconds = 0;

// The registration list of one activity and year, joined to the members by number. `join` is the
// dialect's key comparison, or the columns' own case-insensitive one for comparison.
QString listSql(const QString& join) {
    return QStringLiteral(
               "SELECT a.Enr, a.ACTIVITE_matricule, o.OD_nom, o.OD_prenoms, "
               "a.ACTIVITE_inscription, a.TOTAL_famille, a.TOTAL_ce, a.TOTAL_total, "
               "COALESCE((SELECT SUM(r.REGLEMENT_montant) FROM ACTIVITES_reglements r "
               "WHERE r.REGLEMENT_id = a.Enr), 0) AS paye "
               "FROM ACTIVITES a LEFT JOIN OD o ON %1 "
               "WHERE a.ACTIVITE_table = ? AND a.ACTIVITE_inscription >= ? AND "
               "a.ACTIVITE_inscription < ? ORDER BY o.OD_nom, o.OD_prenoms")
        .arg(join);
}
QString gListSql;
QString gListNoCaseSql;

// What the families of one activity still owe: their shares less what they paid.
const QString kBalanceSql = QStringLiteral(
    "SELECT COALESCE(SUM(a.TOTAL_famille), 0) - COALESCE((SELECT SUM(r.REGLEMENT_montant) "
    "FROM ACTIVITES_reglements r JOIN ACTIVITES b ON b.Enr = r.REGLEMENT_id "
    "WHERE b.ACTIVITE_table = ?), 0) FROM ACTIVITES a WHERE a.ACTIVITE_table = ?");

void fill() {
    QElapsedTimer timer;
    timer.start();
    auto* rng = QRandomGenerator::global();
    Transaction tx = gConn->transaction();
    Statement member(
        *gConn,
        QStringLiteral("INSERT INTO OD (OD_matricule, OD_nom, OD_prenoms) VALUES (?, ?, ?)"));
    Statement registration(
        *gConn,
        QStringLiteral("INSERT INTO ACTIVITES (ACTIVITE_table, ACTIVITE_matricule, "
                       "ACTIVITE_inscription, ACCORD_etat, TOTAL_total, TOTAL_ce, TOTAL_famille) "
                       "VALUES (?, ?, ?, 1, ?, ?, ?) RETURNING Enr"));
    Statement participant(*gConn,
                          QStringLiteral("INSERT INTO ACTIVITES_participants (PARTICIPANT_id, "
                                         "PARTICIPANT_ligne, PARTICIPANT_nom) VALUES (?, 1, ?)"));
    Statement payment(
        *gConn, QStringLiteral("INSERT INTO ACTIVITES_reglements (REGLEMENT_id, REGLEMENT_type, "
                               "REGLEMENT_montant) VALUES (?, 'R1', ?)"));
    for (int m = 0; m < kMembers; ++m) {
        member.exec({QStringLiteral("M%1").arg(m, 6, 10, QLatin1Char('0')),
                     QStringLiteral("Nom%1").arg(rng->bounded(5000)),
                     QStringLiteral("Prénom%1").arg(m % 300)});
    }
    const QDate start(2020, 1, 1);
    for (int r = 0; r < kRegistrations; ++r) {
        const Money total = Money::fromCents(1000 + rng->bounded(50000));
        const Money ce = Money::fromCents(rng->bounded(int(total.raw() / 100)));
        const qint64 id = registration.insert(
            {QString::fromUtf8(kActivities[r % 10]),
             QStringLiteral("M%1").arg(rng->bounded(kMembers), 6, 10, QLatin1Char('0')),
             start.addDays(rng->bounded(6 * 365)), QVariant::fromValue(total),
             QVariant::fromValue(ce), QVariant::fromValue(total - ce)});
        participant.exec({id, QStringLiteral("Participant")});
        payment.exec({id, QVariant::fromValue(Money::fromRaw((total - ce).raw() / 2))});
    }
    tx.commit();
    gFillSeconds = timer.elapsed() / 1000.0;
    // The server plans from statistics, which its background worker would gather a little later.
    if (gTarget.isPostgres())
        gConn->exec(
            QStringLiteral("ANALYZE OD, ACTIVITES, ACTIVITES_participants, ACTIVITES_reglements"));
}

void listOneActivityYear(benchmark::State& state, const QString& sql) {
    for (auto _ : state) {
        Query q = gConn->query(
            sql, {QStringLiteral("Billetterie"), QDate(2024, 1, 1), QDate(2025, 1, 1)});
        int rows = 0;
        Money sum;
        while (q.next()) {
            sum += q.money(QStringLiteral("TOTAL_famille"));
            benchmark::DoNotOptimize(q.text(QStringLiteral("OD_nom")));
            ++rows;
        }
        state.counters["rows"] = rows;
    }
}

void BM_ListOneActivityYear_DataLayer(benchmark::State& state) {
    listOneActivityYear(state, gListSql);
}

// The same list joined through the columns' case-insensitive comparison, as it was written before
// member numbers were stored in capitals.
void BM_ListOneActivityYear_NoCaseJoin(benchmark::State& state) {
    listOneActivityYear(state, gListNoCaseSql);
}

// The same SQL run by the engine's own client library, values as text.
class RawEngine {
public:
    virtual ~RawEngine() = default;
    // Runs the statement and reads every row: the sum of column `sumColumn`, the rows count.
    virtual int run(const QByteArray& sql, const QList<QByteArray>& params, int sumColumn) = 0;
};

class RawSqlite : public RawEngine {
public:
    RawSqlite() {
        sqlite3_open_v2(gTarget.gestionPath().toUtf8().constData(), &db_, SQLITE_OPEN_READONLY,
                        nullptr);
        // The same page cache as the data layer's connection, so only the layer's cost differs.
        sqlite3_exec(db_, "PRAGMA cache_size = -65536; PRAGMA mmap_size = 268435456", nullptr,
                     nullptr, nullptr);
    }
    ~RawSqlite() override { sqlite3_close(db_); }
    int run(const QByteArray& sql, const QList<QByteArray>& params, int sumColumn) override {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr);
        for (int i = 0; i < params.size(); ++i)
            sqlite3_bind_text(st, i + 1, params[i].constData(), -1, SQLITE_STATIC);
        int rows = 0;
        qint64 sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += sqlite3_column_int64(st, sumColumn);
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            ++rows;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

class RawPostgres : public RawEngine {
public:
    RawPostgres() {
        pg_ = PQconnectdb(gTarget.postgresUri.toUtf8().constData());
        PQclear(PQexec(pg_, "SET search_path = gestion"));
    }
    ~RawPostgres() override { PQfinish(pg_); }
    int run(const QByteArray& sql, const QList<QByteArray>& params, int sumColumn) override {
        // libpq numbers its placeholders.
        QByteArray numbered;
        int n = 0;
        for (char c : sql)
            numbered += c == '?' ? QByteArray("$") + QByteArray::number(++n) : QByteArray(1, c);
        std::vector<const char*> values;
        for (const QByteArray& p : params) values.push_back(p.constData());
        PGresult* r = PQexecParams(pg_, numbered.constData(), int(values.size()), nullptr,
                                   values.data(), nullptr, nullptr, 0);
        const int rows = PQntuples(r);
        qint64 sum = 0;
        for (int i = 0; i < rows; ++i) {
            sum += std::atoll(PQgetvalue(r, i, sumColumn));
            benchmark::DoNotOptimize(PQgetvalue(r, i, 0));
        }
        PQclear(r);
        benchmark::DoNotOptimize(sum);
        return rows;
    }

private:
    PGconn* pg_ = nullptr;
};

std::unique_ptr<RawEngine> rawEngine() {
    if (gTarget.isPostgres())
        return std::make_unique<RawPostgres>();
    return std::make_unique<RawSqlite>();
}

void BM_ListOneActivityYear_RawEngine(benchmark::State& state) {
    auto raw = rawEngine();
    const QByteArray sql = gListSql.toUtf8();
    for (auto _ : state)
        state.counters["rows"] = raw->run(sql, {"Billetterie", "2024-01-01", "2025-01-01"}, 5);
}

void BM_BalanceAggregate_DataLayer(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(gConn->scalar(
            kBalanceSql, {QStringLiteral("Billetterie"), QStringLiteral("Billetterie")}));
}

void BM_BalanceAggregate_RawEngine(benchmark::State& state) {
    auto raw = rawEngine();
    const QByteArray sql = kBalanceSql.toUtf8();
    for (auto _ : state) raw->run(sql, {"Billetterie", "Billetterie"}, 0);
}

BENCHMARK(BM_ListOneActivityYear_DataLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOneActivityYear_NoCaseJoin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOneActivityYear_RawEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalanceAggregate_DataLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalanceAggregate_RawEngine)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    gTarget = DataTarget::from(qEnvironmentVariable("QM_BENCH_TARGET", temp.path()));
    CreateOptions options;
    options.adminPassword = QStringLiteral("bench");
    gConn = createDatabase(gTarget, options);
    gListSql = listSql(gConn->dialect().sameKey(QStringLiteral("o.OD_matricule"),
                                                QStringLiteral("a.ACTIVITE_matricule")));
    gListNoCaseSql = listSql(QStringLiteral("o.OD_matricule = a.ACTIVITE_matricule"));
    fill();
    std::printf("Moteur : %s\n", gTarget.isPostgres() ? "PostgreSQL" : "SQLite");
    std::printf(
        "Remplissage : %d adhérents, %d inscriptions (avec participants et règlements) en %.1f s\n",
        kMembers, kRegistrations, gFillSeconds);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gConn.reset();
    return 0;
}
