// A second workstation for the lock tests: opens the databases of <folder>, takes the edit lock
// of <table> row <enr> as <user> on <workstation>, prints "LOCKED" and sleeps until killed.
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>

#include "core/services/message_service.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/locks.h"

namespace {

// Gives up at once: a refusal is reported on stdout.
class GiveUp : public qm::core::MessageService {
public:
    qm::core::MsgResult ask(const qm::core::MsgRequest&) override {
        return {qm::core::MsgAnswer::Cancel, false};
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: %s <folder> <table> <enr> <user> <workstation>\n", argv[0]);
        return 2;
    }
    try {
        qm::data::Connection::Options options;
        options.identity = {args[4], args[5]};
        auto connection = qm::data::Connection::open(qm::data::DataTarget::from(args[1]), options);
        GiveUp messages;
        qm::data::Lock lock;
        if (!qm::data::lockRecord(*connection, messages, lock, args[2], args[3].toLongLong(),
                                  QStringLiteral("Verrou"))) {
            std::puts("REFUSED");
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
