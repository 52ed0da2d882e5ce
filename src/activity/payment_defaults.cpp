#include "activity/payment_defaults.h"

#include <cmath>

#include "activity/payment_balance.h"
#include "activity/sql_names.h"
#include "core/text.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

namespace {

const QString kRefundAmount = QStringLiteral("REMBOURSEMENT_montant");
const QString kPaymentAmount = QStringLiteral("REGLEMENT_montant");
const QString kRefundPiece = QStringLiteral("REMBOURSEMENT_piece");

// The row's number after `prefix`: "" for the first refund, "2" to "9"; none when the key is
// not one of these rows.
std::optional<QString> rowSuffix(const QString& key, const QString& prefix, bool plainFirst) {
    if (!key.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    const QString rest = key.mid(prefix.size());
    if (rest.isEmpty())
        return plainFirst ? std::optional<QString>(QString()) : std::nullopt;
    if (rest.size() == 1 && rest[0] >= u'1' && rest[0] <= u'9' && (rest[0] != u'1' || !plainFirst))
        return rest;
    return std::nullopt;
}

}  // namespace

bool FillPaymentDefaults(const SheetPanels& sheet, const QString& amountKey, const QDate& date,
                         core::Money base) {
    ui::Panel* p = sheet.payments;
    if (!p || !p->exists(amountKey))
        return false;
    QString prefix;
    std::optional<QString> suffix = rowSuffix(amountKey, kRefundAmount, true);
    if (suffix)
        prefix = QStringLiteral("REMBOURSEMENT_");
    else if ((suffix = rowSuffix(amountKey, kPaymentAmount, false)))
        prefix = QStringLiteral("REGLEMENT_");
    else
        return false;
    const bool redraw = p->redraw();
    p->setRedraw(false);
    p->setValue(prefix + QStringLiteral("date") + *suffix,
                date.toString(QStringLiteral("dd/MM/yy")));
    p->setValue(prefix + QStringLiteral("mode") + *suffix, QStringLiteral("CHQ"));
    p->setValue(amountKey, currencyText(PaymentBalance(sheet, amountKey, base)));
    p->setRedraw(redraw);
    return true;
}

QString ProposeRefundPiece(data::Connection& conn, const QString& pieceKey, qint64 enr) {
    const std::optional<QString> suffix = rowSuffix(pieceKey, kRefundPiece, true);
    if (!suffix)
        return {};
    const QString type = QStringLiteral("RB") + *suffix;
    const QString lines = QStringLiteral("ACTIVITES_reglements");
    const SqlNames n(conn.dialect());
    const QString piece = n.col(lines, QStringLiteral("REGLEMENT_piece"));
    // The registration's own lines point to it by REGLEMENT_id; they are about to be rewritten
    // and do not count. The leading number is read here, the same on every engine.
    data::Query q =
        conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 <> ? AND %1 IS NOT NULL")
                       .arg(piece, n.table(lines), n.col(lines, QStringLiteral("REGLEMENT_type")),
                            n.col(lines, QStringLiteral("REGLEMENT_id"))),
                   {type, enr});
    std::optional<qint64> highest;
    while (q.next()) {
        const QString text = q.value(0).toString();
        if (text.trimmed().isEmpty())
            continue;
        const qint64 number = qint64(std::floor(core::leadingNumber(text)));
        highest = highest ? std::max(*highest, number) : number;
    }
    return highest ? QString::number(*highest + 1) : QString();
}

}  // namespace qm::activity
