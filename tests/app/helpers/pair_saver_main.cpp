// Another program saving while the maintenance runs: opens the databases <base> of <folder>, makes
// <count> saves, each writing one row to Gestion (VBA) and one to Compta (LOCKED) named
// "<prefix>-<n>" in one transaction. Prints "SAVED <n>" once each save is acknowledged.
#include <QCoreApplication>
#include <cstdio>

#include "data/connection.h"
#include "data/db_error.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: %s <folder> <base> <prefix> <count>\n", argv[0]);
        return 2;
    }
    try {
        qm::data::Connection::Options options;
        options.identity = {QStringLiteral("SAISIE"), QStringLiteral("POSTE2")};
        options.busyTimeoutMs = 30000;
        auto connection =
            qm::data::Connection::open(qm::data::DataTarget::from(args[1], args[2]), options);
        const int count = args[4].toInt();
        for (int n = 1; n <= count; ++n) {
            const QString name = args[3] + QLatin1Char('-') + QString::number(n);
            qm::data::Transaction save = connection->writeTransaction();
            connection->exec(QStringLiteral("INSERT INTO VBA (VBA_table) VALUES (?)"), {name});
            connection->exec(QStringLiteral("INSERT INTO compta.LOCKED (MODULE) VALUES (?)"),
                             {name});
            save.commit();
            std::printf("SAVED %d\n", n);
            std::fflush(stdout);
        }
        return 0;
    } catch (const qm::data::DbError& e) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(e.message()), qPrintable(e.detail()));
        return 3;
    }
}
