#include "rules/family.h"

#include "core/dates.h"
#include "core/services/clock.h"
#include "core/services/macro_runner.h"
#include "data/connection.h"
#include "rules/db_support.h"

namespace qm::rules {

namespace {

QDate dateOrToday(const core::Clock& clock, const QString& text) {
    const QDate d = core::readDate(text);
    return d.isValid() ? d : clock.today();
}

QString labelOf(data::Connection& conn, const QString& code, const char* sql) {
    if (code.isEmpty() || !holdsNumber(code))
        return {};
    return conn.scalar(QString::fromUtf8(sql), {numberOf(code)}).toString();
}

}  // namespace

QString referenceYearForDate(data::Connection& conn, const core::Clock& clock, const QString& date,
                             bool startYear) {
    const QDate d = dateOrToday(clock, date);
    data::Query q =
        conn.query(QStringLiteral("SELECT REFERENCE_annee, REFERENCE_date_debut FROM REFERENCES_ir "
                                  "WHERE REFERENCE_date_debut <= ? "
                                  "AND (REFERENCE_date_fin >= ? OR REFERENCE_date_fin IS NULL) "
                                  // Overlapping periods: the one that starts last decides.
                                  "ORDER BY REFERENCE_date_debut DESC, Enr DESC"),
                   {d, d});
    if (!q.next() || q.isNull(QStringLiteral("REFERENCE_annee")))
        return {};
    if (startYear)
        return QString::number(q.date(QStringLiteral("REFERENCE_date_debut")).year());
    return QString::number(q.integer(QStringLiteral("REFERENCE_annee")));
}

QString referenceYearOf(data::Connection& conn, const core::Clock& clock, const QString& date) {
    return referenceYearForDate(conn, clock, date, false);
}

QString referenceYearByStart(data::Connection& conn, const core::Clock& clock,
                             const QString& date) {
    const QDate d = dateOrToday(clock, date);
    data::Query q = conn.query(
        QStringLiteral("SELECT REFERENCE_annee FROM REFERENCES_ir "
                       "WHERE REFERENCE_IR_date_debut <= ? "
                       "AND (REFERENCE_IR_date_fin >= ? OR REFERENCE_IR_date_fin IS NULL) "
                       "ORDER BY REFERENCE_IR_date_debut DESC, Enr DESC"),
        {d, d});
    if (q.next())
        return q.value(0).isNull() ? QString() : QString::number(q.value(0).toLongLong());
    return referenceYearForDate(conn, clock, core::formatFrenchDate(d), false);
}

QString incomeBracket(data::Connection& conn, const core::Clock& clock, const QString& member,
                      const QString& date) {
    if (member.isEmpty())
        return {};
    const QString year = referenceYearOf(conn, clock, date);
    if (year.isEmpty())
        return {};
    return conn
        .scalar(QStringLiteral("SELECT REVENU_tranche FROM REVENUS "
                               "WHERE REVENU_matricule = ? AND REVENU_annee = ?"),
                {member, numberOf(year)})
        .toString();
}

bool incomeAdultNotDependant(data::Connection& conn, const QString& member, const QString& year) {
    if (!holdsNumber(year))
        return false;
    return conn.scalar(QStringLiteral("SELECT REVENU_ad_non_a_charge FROM REVENUS "
                                      "WHERE REVENU_matricule = ? AND REVENU_annee = ?"),
                       {member, numberOf(year)})
               .toLongLong() != 0;
}

int childAgeAt(data::Connection& conn, const QString& childEnr, const QString& date) {
    if (date.isEmpty() || !holdsNumber(childEnr))
        return -1;
    const QDate birth = data::dateFromStorage(
        conn.scalar(QStringLiteral("SELECT ENFANT_date_naissance FROM ENFANTS WHERE Enr = ?"),
                    {numberOf(childEnr)}));
    if (!birth.isValid())
        return -1;
    const QDate at = core::readDate(date);
    return at.isValid() ? core::ageAt(birth, at) : 0;
}

QString childSituationLabel(data::Connection& conn, const QString& code) {
    return labelOf(conn, code,
                   "SELECT SITUATION_libelle FROM ENFANTS_situation WHERE SITUATION_id = ?");
}

QString dependantLabel(data::Connection& conn, const QString& code) {
    return labelOf(conn, code,
                   "SELECT A_CHARGE_libelle FROM ENFANTS_a_charge WHERE A_CHARGE_id = ?");
}

QString maritalStatusLabel(const QString& title, const QString& code) {
    static const struct {
        const char* code;
        const char* monsieur;
        const char* madame;
        const char* mademoiselle;
    } rows[] = {
        {"M", "Marié", "Mariée", ""},
        {"U", "Union Libre", "Union Libre", "Union Libre"},
        {"D", "Divorcé", "Divorcée", ""},
        {"V", "Veuf", "Veuve", ""},
        {"C", "Célibataire", "Célibataire", "Célibataire"},
        {"S", "Séparé", "Séparée", ""},
        {"P", "Pacs", "Pacs", "Pacs"},
    };
    for (const auto& r : rows) {
        if (code != QLatin1String(r.code))
            continue;
        if (title == u"Monsieur")
            return QString::fromUtf8(r.monsieur);
        if (title == u"Madame")
            return QString::fromUtf8(r.madame);
        if (title == u"Mademoiselle")
            return QString::fromUtf8(r.mademoiselle);
        return {};
    }
    return {};
}

std::optional<bool> macroFlag(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::QString: {
            const QString t = value.toString().trimmed();
            if (t.isEmpty())
                return false;
            if (t.compare(u"Vrai", Qt::CaseInsensitive) == 0 ||
                t.compare(u"True", Qt::CaseInsensitive) == 0)
                return true;
            if (t.compare(u"Faux", Qt::CaseInsensitive) == 0 ||
                t.compare(u"False", Qt::CaseInsensitive) == 0)
                return false;
            bool ok = false;
            const double n = QString(t).replace(u',', u'.').toDouble(&ok);
            if (!ok)
                return std::nullopt;
            return n != 0;
        }
        default: {
            bool ok = false;
            const double n = value.toDouble(&ok);
            if (!ok)
                return std::nullopt;
            return n != 0;
        }
    }
}

bool isFamilyMemberLeftOut(data::Connection& conn, core::MacroRunner* macros, const QString& table,
                           const QString& enr, const QString& date) {
    const bool spouse = table == u"CONJOINTS";
    if ((!spouse && table != u"ENFANTS") || !holdsNumber(enr))
        return false;
    data::Query q = conn.query(
        spouse
            ? QStringLiteral("SELECT SITUATION_affichage, SITUATION_delai_carence_vba "
                             "FROM CONJOINTS LEFT JOIN CONJOINTS_situation "
                             "ON CONJOINTS.CONJOINT_situation = CONJOINTS_situation.SITUATION_id "
                             "WHERE CONJOINTS.Enr = ?")
            : QStringLiteral("SELECT SITUATION_affichage, A_CHARGE_affichage, "
                             "SITUATION_delai_carence_vba FROM ENFANTS "
                             "LEFT JOIN ENFANTS_situation "
                             "ON ENFANTS.ENFANT_situation = ENFANTS_situation.SITUATION_id "
                             "LEFT JOIN ENFANTS_a_charge "
                             "ON ENFANTS.ENFANT_a_charge = ENFANTS_a_charge.A_CHARGE_id "
                             "WHERE ENFANTS.Enr = ?"),
        {numberOf(enr)});
    if (!q.next())
        return false;
    if (q.integer(QStringLiteral("SITUATION_affichage")) != 0)
        return true;
    if (!spouse && q.integer(QStringLiteral("A_CHARGE_affichage")) != 0)
        return true;
    const QString macro = q.text(QStringLiteral("SITUATION_delai_carence_vba"));
    if (macro.isEmpty() || !macros)
        return false;
    QVariantList args{table, enr, date};
    const core::MacroResult r = macros->run(QStringLiteral("Formules"), macro, args);
    // The user's macro decides only when it runs and answers something that reads as a flag.
    return r.ok && macroFlag(r.value).value_or(false);
}

}  // namespace qm::rules
