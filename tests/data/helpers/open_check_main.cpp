// Opens the databases of <folder> as a user without special rights would: run as root, it first
// becomes the user "nobody" (root writes anywhere, so rights could not be tried). Prints the
// refusal and exits 3, or exits 0 when the databases opened.
#include <grp.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>

#include "data/connection.h"
#include "data/db_error.h"

int main(int argc, char** argv) {
    if (geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
            std::perror("setuid");
            return 2;
        }
    }
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    try {
        qm::data::Connection::open(qm::data::DataTarget::from(app.arguments().at(1)));
        return 0;
    } catch (const qm::data::DbError& e) {
        std::printf("%s\n", qPrintable(e.message()));
        return 3;
    }
}
