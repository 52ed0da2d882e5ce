// A workstation that takes and lets go of one row's edit lock over and over, for the tests of the
// refusals met meanwhile: opens <location> as <user> on <workstation>, takes the lock of <table>
// row <enr>, prints "LOCKED", then lets go and takes it again in a loop until killed.
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>

#include "data/connection.h"
#include "data/db_error.h"
#include "data/lock_backend.h"
#include "data/locks.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: %s <location> <table> <enr> <user> <workstation>\n", argv[0]);
        return 2;
    }
    try {
        qm::data::Connection::Options options;
        options.identity = {args[4], args[5]};
        auto connection = qm::data::Connection::open(qm::data::DataTarget::from(args[1]), options);
        std::unique_ptr<qm::data::LockBackend> lock = qm::data::createLockBackend(*connection);
        const QString key = qm::data::recordLockKey(args[2], args[3].toLongLong());
        bool announced = false;
        for (;;) {
            const qm::data::LockAttempt attempt = lock->tryAcquire(key);
            if (attempt.status == qm::data::LockStatus::Failed) {
                std::fprintf(stderr, "%s\n", qPrintable(attempt.error));
                return 1;
            }
            if (attempt.status == qm::data::LockStatus::Acquired && !announced) {
                std::puts("LOCKED");
                std::fflush(stdout);
                announced = true;
            }
            ::usleep(200);
            lock->release();
        }
    } catch (const qm::data::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 3;
    }
}
