#include "rules/media_loan.h"

#include "core/dates.h"
#include "core/french_format.h"
#include "core/money.h"
#include "data/connection.h"
#include "rules/db_support.h"

namespace qm::rules {

using core::Money;

namespace {

// A stored account or code that reads as the number 0 stands for none.
bool isZeroNumber(const QString& text) {
    bool ok = false;
    const double v = QString(text.trimmed()).replace(u',', u'.').toDouble(&ok);
    return ok && v == 0;
}

void setCode(QString* out, const QVariant& value) {
    if (out && !value.isNull() && !isZeroNumber(value.toString()))
        *out = value.toString();
}

}  // namespace

QString mediaLoanPrice(data::Connection& conn, const QString& mediaId, const QString& date,
                       const QString& member, bool withAccounts, QString* productAccount,
                       QString* analyticCode) {
    Q_UNUSED(member)
    const QDate day = core::readDate(date);
    if (!day.isValid())
        return {};
    if (withAccounts) {
        if (productAccount)
            productAccount->clear();
        if (analyticCode)
            analyticCode->clear();
    }
    data::Query q = conn.query(
        QStringLiteral(
            "SELECT MEDIA_parametres.MEDIA_nouveaute_jours AS jours, "
            "MEDIA_articles.MEDIA_achat_date AS achat, MEDIA_articles.MEDIA_valeur AS valeur, "
            "MEDIA_tarifs.MEDIA_nouveaute_montant AS nouveaute_montant, "
            "MEDIA_tarifs.MEDIA_nouveaute_pourcentage AS nouveaute_taux, "
            "MEDIA_tarifs.MEDIA_normal_montant AS normal_montant, "
            "MEDIA_tarifs.MEDIA_normal_pourcentage AS normal_taux, "
            "MEDIA_tarifs.MEDIA_produit_compte AS compte, "
            "MEDIA_tarifs.MEDIA_analytique AS analytique "
            "FROM MEDIA_articles INNER JOIN MEDIA_parametres "
            "ON MEDIA_articles.MEDIA_type = MEDIA_parametres.MEDIA_type "
            "AND MEDIA_articles.MEDIA_support = MEDIA_parametres.MEDIA_support "
            "INNER JOIN MEDIA_tarifs ON MEDIA_parametres.MEDIA_tarif = MEDIA_tarifs.MEDIA_tarif "
            "WHERE MEDIA_articles.MEDIA_id = ? "
            "AND MEDIA_parametres.MEDIA_date_debut <= ? "
            "AND (MEDIA_parametres.MEDIA_date_fin >= ? OR MEDIA_parametres.MEDIA_date_fin IS NULL) "
            "AND (MEDIA_parametres.MEDIA_nature IS NULL OR MEDIA_parametres.MEDIA_nature = ?) "
            "AND MEDIA_tarifs.MEDIA_date_debut <= ? "
            "AND (MEDIA_tarifs.MEDIA_date_fin >= ? OR MEDIA_tarifs.MEDIA_date_fin IS NULL)"),
        {mediaId, day, day, QString(), day, day});
    if (!q.next())
        return {};

    const int noveltyDays = int(q.integer(QStringLiteral("jours")));
    const QDate bought = q.date(QStringLiteral("achat"));
    const bool novelty =
        noveltyDays != 0 && bought.isValid() && bought <= day && bought.daysTo(day) <= noveltyDays;
    const Money value = q.money(QStringLiteral("valeur"));
    auto amount = [&q](const char* column) { return q.money(QLatin1String(column)); };
    auto rate = [&q](const char* column) { return q.real(QLatin1String(column)); };

    QString price;
    if (novelty && !amount("nouveaute_montant").isZero())
        price = core::formatGeneral(amount("nouveaute_montant"));
    else if (novelty && !value.isZero() && rate("nouveaute_taux") != 0)
        price = value.times(rate("nouveaute_taux")).toString(Money::Format::Standard);
    else if (!amount("normal_montant").isZero())
        price = core::formatGeneral(amount("normal_montant"));
    else if (!value.isZero() && rate("normal_taux") != 0)
        price = value.times(rate("normal_taux")).toString(Money::Format::Standard);

    if (withAccounts) {
        setCode(productAccount, q.value(QStringLiteral("compte")));
        setCode(analyticCode, q.value(QStringLiteral("analytique")));
    }
    return price;
}

}  // namespace qm::rules
