#include "rules/mandates.h"

#include <QRandomGenerator>
#include <stdexcept>

#include "core/services/clock.h"
#include "data/connection.h"

namespace qm::rules {

QString newMandateReference(const core::Clock& clock, const MandateDigits& digits) {
    const int n = digits ? digits() : int(QRandomGenerator::global()->bounded(10000));
    return QStringLiteral("++") + clock.now().toString(QStringLiteral("yyyyMMddHHmmss")) +
           QStringLiteral("%1").arg(n % 10000, 4, 10, QLatin1Char('0'));
}

bool isMandateReferenceFree(data::Connection& conn, const QString& reference) {
    return !conn.scalar(QStringLiteral("SELECT Enr FROM OD WHERE OD_rum = ?"), {reference})
                .isValid();
}

QString assignNewMandateReference(data::Connection& conn, const core::Clock& clock,
                                  const QString& member, const MandateDigits& digits) {
    data::Transaction tx = conn.writeTransaction();
    QString reference;
    int draws = 0;
    do {
        // Ten thousand draws in one second all taken: the clock is not moving.
        if (++draws > 10000)
            throw std::runtime_error("no free mandate reference");
        reference = newMandateReference(clock, digits);
    } while (!isMandateReferenceFree(conn, reference));
    const int rows = conn.exec(
        QStringLiteral("UPDATE OD SET OD_rum = ?, OD_rum_seqtp = 1 WHERE OD_matricule = ?"),
        {reference, member});
    if (rows == 0)
        return {};
    tx.commit();
    return reference;
}

}  // namespace qm::rules
