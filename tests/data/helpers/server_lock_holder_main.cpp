// A second workstation holding a row's edit lock on a server: opens <uri> as <user> on
// <workstation>, takes the advisory lock of <table> row <enr>, prints "LOCKED" (or "HELD" when
// another session has it) and sleeps until killed.
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>

#include "data/connection.h"
#include "data/db_error.h"
#include "data/lock_backend_postgres.h"
#include "data/locks.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: %s <uri> <table> <enr> <user> <workstation>\n", argv[0]);
        return 2;
    }
    try {
        qm::data::Connection::Options options;
        options.identity = {args[4], args[5]};
        auto connection = qm::data::Connection::open(qm::data::DataTarget::from(args[1]), options);
        qm::data::PostgresAdvisoryLock lock(*connection);
        const qm::data::LockAttempt attempt =
            lock.tryAcquire(qm::data::recordLockKey(args[2], args[3].toLongLong()));
        if (attempt.status != qm::data::LockStatus::Acquired) {
            std::puts(attempt.status == qm::data::LockStatus::Held ? "HELD" : "FAILED");
            return 1;
        }
        std::puts("LOCKED");
        std::fflush(stdout);
        for (;;) ::pause();
    } catch (const qm::data::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 3;
    }
}
