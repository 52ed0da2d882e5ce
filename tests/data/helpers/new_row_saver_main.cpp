// A second workstation saving a new row: opens the databases at <location> (folder or URI) as
// <user>, prints "READY <ms since epoch>", begins the save's write transaction, prints "SAVING
// <ms>", keeps it <hold ms>, writes one VBA row named after the user, prints "COMMITTING <ms>",
// commits and prints "SAVED <ms>".
#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <cstdio>

#include "data/connection.h"
#include "data/db_error.h"

namespace {

void say(const char* what) {
    std::printf("%s %lld\n", what, static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: %s <location> <user> <workstation> <hold ms>\n", argv[0]);
        return 2;
    }
    try {
        qm::data::Connection::Options options;
        options.identity = {args[2], args[3]};
        options.busyTimeoutMs = 20000;
        auto connection = qm::data::Connection::open(qm::data::DataTarget::from(args[1]), options);
        say("READY");
        qm::data::Transaction save = connection->writeTransaction();
        say("SAVING");
        QThread::msleep(args[4].toULong());
        connection->exec(QStringLiteral("INSERT INTO VBA (VBA_table) VALUES (?)"), {args[2]});
        say("COMMITTING");
        save.commit();
        say("SAVED");
        return 0;
    } catch (const qm::data::DbError& e) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(e.message()), qPrintable(e.detail()));
        return 3;
    }
}
