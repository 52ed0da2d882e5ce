// A workstation saving rows of COMMISSIONS through the record edit session, as a window does:
// opens <location> as <user> on <workstation> and makes <count> saves, each a new row ("new") or
// a modification of row <enr> ("edit"). Any question (a row held, a save lock not had in time)
// is given up, which fails the save. Prints "SAVED <count>" and answers 0 when every save
// worked, else prints why the first one that did not failed and answers 1.
#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>

#include "core/services/message_service.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/edit_session.h"

namespace {

using qm::core::MsgAnswer;

// Gives up at once, keeping what it was told.
class GiveUp : public qm::core::MessageService {
public:
    qm::core::MsgResult ask(const qm::core::MsgRequest& request) override {
        last = request.text;
        return {request.kind == qm::core::MsgKind::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel, false};
    }
    QString last;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7 || (args[2] != "new" && args[2] != "edit")) {
        std::fprintf(stderr, "usage: %s <location> new|edit <count> <enr> <user> <workstation>\n",
                     argv[0]);
        return 2;
    }
    const bool editing = args[2] == "edit";
    const int count = args[3].toInt();
    const qint64 enr = args[4].toLongLong();
    try {
        qm::data::Connection::Options options;
        options.identity = {args[5], args[6]};
        auto connection = qm::data::Connection::open(qm::data::DataTarget::from(args[1]), options);
        const qm::data::TableDef& table =
            *qm::data::Catalogue::instance().table(QStringLiteral("COMMISSIONS"));
        GiveUp messages;
        for (int n = 1; n <= count; ++n) {
            qm::data::RecordEditSession edit;
            const QDateTime start = QDateTime::currentDateTime();
            if (!editing)
                edit.beginNew(table, start);
            else if (!edit.beginModify(*connection, messages, table, enr, start,
                                       QStringLiteral("Modification")))
                return std::printf("REFUSED %d %s\n", n, qPrintable(messages.last)), 1;
            const QString label = QStringLiteral("%1 %2").arg(args[5]).arg(n);
            qm::data::RecordEditSession::SaveSteps steps;
            steps.fill = [&](qm::data::Record& row) {
                row.setValue(QStringLiteral("COMMISSION_libelle"), label);
            };
            const auto outcome = edit.save(*connection, messages, QDateTime::currentDateTime(),
                                           QStringLiteral("Commissions"), steps);
            if (!outcome.saved())
                return std::printf("FAILED %d %s\n", n, qPrintable(messages.last)), 1;
        }
        std::printf("SAVED %d\n", count);
        return 0;
    } catch (const qm::data::DbError& e) {
        std::printf("ERROR %s\n%s\n", qPrintable(e.message()), qPrintable(e.detail()));
        return 3;
    }
}
