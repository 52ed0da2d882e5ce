// Direct-debit batch benchmark: 10,000 members with a recurrent mandate, one instalment each,
// collected by one run: the file built, the batch posted and committed in one transaction.
// A second benchmark writes 10,000 then 100,000 transactions and reports how much the process
// grew, to show that the writer streams.
//
//   qm_sepa_bench [--benchmark_*]
//   QM_BENCH_TARGET=<empty folder | postgresql://… of an empty database> runs there instead of a
//   temporary SQLite folder. QM_BENCH_MEMBERS changes the volume.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "core/money.h"
#include "core/services/clock.h"
#include "core/services/scripted_message_service.h"
#include "data/connection.h"
#include "data/schema/create_database.h"
#include "payments/batches/sepa_runs.h"
#include "payments/sepa/direct_debit_writer.h"
#include "rules/bank_details.h"

using namespace qm;
using core::Money;

namespace {

std::unique_ptr<data::Connection> gConn;
data::DataTarget gTarget;
QList<qint64> gRegistrations;
int gCount = 10000;
QTemporaryDir gTemp;

QString ibanFor(int n) {
    const QString bban =
        QStringLiteral("3000600001%1").arg(n, 11, 10, QChar(u'0')) + QStringLiteral("00");
    const int check = 98 - rules::mod97(bban + QStringLiteral("FR00"));
    return QStringLiteral("FR%1").arg(check, 2, 10, QChar(u'0')) + bban;
}

void fill() {
    QElapsedTimer timer;
    timer.start();
    data::Connection& c = *gConn;
    data::Transaction t = c.transaction();
    c.exec(QStringLiteral("INSERT INTO compta.DOSSIERS (DOSSIER_exercice, DOSSIER_date_debut, "
                          "DOSSIER_date_fin, DOSSIER_chevauchement, DOSSIER_transfert, "
                          "DOSSIER_cloture) VALUES (?, ?, ?, 2, 1, 0)"),
           {QStringLiteral("2024"), QDate(2024, 1, 1), QDate(2024, 12, 31)});
    c.exec(
        QStringLiteral("UPDATE LICENCE SET COMPTA_dossier = '2024', QMR_sans_compta = 0, "
                       "COMPTA_type_ecriture = 0, COMPTA_detail = 0, "
                       "COMPTA_encaissement_decaissement = 0"));
    c.exec(QStringLiteral("INSERT INTO MODES_reglement (MODE_id, MODE_virement, MODE_compte2, "
                          "MODE_intitule2, MODE_journal2, MODE_virement_nom, "
                          "MODE_virement_emetteur, MODE_virement_banque, MODE_virement_guichet, "
                          "MODE_virement_compte, MODE_virement_iban, MODE_virement_bic, MODE_ics) "
                          "VALUES ('BQS', 1, '512100', 'Banque', 'BS', 'CSE', '123456', '30006', "
                          "'00001', '00000000001', ?, 'BNPAFRPP', 'FR72ZZZ123456')"),
           {ibanFor(1)});
    const qint64 product =
        c.scalar(QStringLiteral("INSERT INTO REMBTS (REMBT_etablissement, REMBT_charge_compte, "
                                "REMBT_charge_intitule) VALUES ('Sport', '706000', 'Produits') "
                                "RETURNING Enr"))
            .toLongLong();
    for (int i = 0; i < gCount; ++i) {
        const QString number = QStringLiteral("%1").arg(10000 + i);
        c.exec(QStringLiteral("INSERT INTO OD (OD_matricule, OD_nom, OD_prenoms, "
                              "OD_rib_beneficiaire, OD_iban_code, OD_iban_bic, "
                              "OD_prelevement_autorisation, OD_rum, OD_rum_date, OD_rum_seqtp) "
                              "VALUES (?, 'DURAND', 'Alex', 'DURAND Alex', ?, 'AGRIFRPP', 1, ?, ?, "
                              "0)"),
               {number, ibanFor(100 + i), QStringLiteral("M-%1").arg(number), QDate(2023, 1, 1)});
        gRegistrations << c.scalar(QStringLiteral("INSERT INTO ACTIVITES (ACTIVITE_table, "
                                                  "ACTIVITE_matricule, ACTIVITE_id, ACCORD_etat, "
                                                  "TOTAL_famille, TOTAL_ce) VALUES ('REMBT', ?, ?, "
                                                  "1, ?, 0) RETURNING Enr"),
                                   {number, product,
                                    QVariant::fromValue(Money::fromCents(2000 + i % 500))})
                              .toLongLong();
    }
    t.commit();
    if (gTarget.isPostgres())
        c.exec(QStringLiteral("ANALYZE"));
    std::printf("Remplissage : %d adhérents à prélever en %.1f s\n", gCount,
                timer.elapsed() / 1000.0);
}

void BM_DirectDebitRun(benchmark::State& state) {
    for (auto _ : state) {
        core::ScriptedMessageService messages;
        messages.answer(core::MsgAnswer::Yes).answer(core::MsgAnswer::Yes);
        core::FixedClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        payments::SepaRunContext context{*gConn, messages, clock, nullptr};
        const payments::SepaRunInput input{QStringLiteral("20/03/2024"), QStringLiteral("BQS"),
                                           QStringLiteral("PRL-BENCH"), QStringLiteral("Mars"),
                                           gTemp.filePath(QStringLiteral("prl.xml"))};
        QElapsedTimer timer;
        timer.start();
        const payments::SepaRunOutcome out =
            payments::WriteSepaDirectDebit(context, input, gRegistrations);
        const double seconds = timer.elapsed() / 1000.0;
        if (out.status != payments::SepaRunOutcome::Status::Committed)
            state.SkipWithError(out.message.toUtf8().constData());
        state.counters["transactions"] = out.transactions;
        state.counters["seconds"] = seconds;
    }
}
BENCHMARK(BM_DirectDebitRun)->Iterations(1)->Unit(benchmark::kSecond);

long residentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Writes `count` transactions to a file; the growth of the process while doing so.
long writerGrowthKb(int count) {
    QFile out(gTemp.filePath(QStringLiteral("w.xml")));
    out.open(QIODevice::WriteOnly);
    const long before = residentKb();
    payments::sepa::SepaDirectDebitWriter w(out);
    const payments::sepa::SepaHeader header{
        QStringLiteral("REF"),
        QStringLiteral("Mars"),
        QDateTime(QDate(2024, 3, 15), QTime(10, 0)),
        QDate(2024, 3, 20),
        {QStringLiteral("CSE"), ibanFor(1), QStringLiteral("BNPAFRPP")}};
    w.begin(header, QStringLiteral("FR72ZZZ123456"), {count, Money::fromCents(1000) * count}, {});
    const QString iban = ibanFor(7);
    for (int i = 0; i < count; ++i) {
        w.add({QStringLiteral("DURAND"),
               {QStringLiteral("DURAND"), iban, QStringLiteral("AGRIFRPP")},
               Money::fromCents(1000),
               QStringLiteral("M-1"),
               QDate(2023, 1, 1),
               payments::sepa::SequenceType::Recurrent});
    }
    w.finish();
    return residentKb() - before;
}

void BM_WriterMemory(benchmark::State& state) {
    for (auto _ : state) {
        state.counters["growth_kb_10000"] = double(writerGrowthKb(10000));
        state.counters["growth_kb_100000"] = double(writerGrowthKb(100000));
    }
}
BENCHMARK(BM_WriterMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    gTarget = data::DataTarget::from(qEnvironmentVariable("QM_BENCH_TARGET", gTemp.path()));
    if (qEnvironmentVariableIsSet("QM_BENCH_MEMBERS"))
        gCount = qEnvironmentVariableIntValue("QM_BENCH_MEMBERS");
    data::CreateOptions options;
    options.adminPassword = QStringLiteral("bench");
    gConn = data::createDatabase(gTarget, options);
    std::printf("Moteur : %s\n", gTarget.isPostgres() ? "PostgreSQL" : "SQLite");
    fill();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gConn.reset();
    return 0;
}
