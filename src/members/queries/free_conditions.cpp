#include "members/queries/free_conditions.h"

#include <QRegularExpression>

#include "core/dates.h"
#include "core/money.h"
#include "data/catalogue/catalogue.h"

namespace qm::members::queries {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

const char* const kOperators[] = {" = ",  " <> ", " < ",      " > ",
                                  " <= ", " >= ", " IS NULL", " IS NOT NULL"};

// The column's definition in the four tables the query joins.
const data::ColumnDef* columnDef(const QString& name) {
    static const char* const tables[] = {"OD", "CONJOINTS", "ENFANTS", "REVENUS"};
    for (const char* t : tables)
        if (const data::ColumnDef* c = data::Catalogue::instance().column(u(t), name))
            return c;
    return nullptr;
}

bool readNumber(const QString& text, double& out) {
    static const QRegularExpression shape(u("^\\s*[+-]?\\d+(?:[.,]\\d+)?\\s*$"));
    if (!shape.match(text).hasMatch())
        return false;
    QString t = text.trimmed();
    t.replace(QChar(','), QChar('.'));
    out = t.toDouble();
    return true;
}

}  // namespace

const QStringList& conditionFields() {
    static const QStringList fields =
        u("OD_nom,OD_prenoms,OD_matricule,OD_genre,OD_agence,OD_service,OD_secteur,OD_date_entree,"
          "OD_sortie_date,OD_sortie_motif,OD_categorie,OD_type_contrat,OD_contact_telephone,"
          "OD_contact_portable,OD_contact_fax,OD_contact_email,OD_residence_adresse,"
          "OD_residence_code_postal,OD_residence_commune,OD_residence_pays,OD_date_naissance,"
          "OD_nationalite,OD_situation_famille,OD_mutuelle_code,OD_mutuelle_tarif,"
          "OD_mutuelle_nombre,OD_mutuelle_date_affiliation,OD_mutuelle_date_resiliation,"
          "OD_mutuelle_date_derniere_cotisation,OD_mutuelle_autorisation_prelevement,"
          "OD_mutuelle_numero,OD_rib_ets,OD_rib_guichet,OD_rib_compte,OD_rib_cle,OD_rib_organisme,"
          "OD_rib_lieu,OD_rib_beneficiaire,OD_date_entree_societe,CONJOINT_genre,CONJOINT_nom,"
          "CONJOINT_prenoms,CONJOINT_date_naissance,CONJOINT_nationalite,"
          "CONJOINT_bureau_telephone,CONJOINT_bureau_email,CONJOINT_matricule2,CONJOINT_ce,"
          "CONJOINT_situation,CONJOINT_situation_date,ENFANT_nom,ENFANT_prenoms,"
          "ENFANT_date_naissance,ENFANT_genre,ENFANT_nationalite,ENFANT_a_charge,ENFANT_situation,"
          "ENFANT_non_actif,REVENU_imposable,REVENU_conjoint,REVENU_concubin,REVENU_enfant1,"
          "REVENU_enfant2,REVENU_enfant3,REVENU_enfants_mineurs,REVENU_enfants_majeurs,"
          "REVENU_parts_fiscales,REVENU_tranche,REVENU_allocation_exercice_precedent,"
          "REVENU_mobilier,REVENU_immobilier,REVENU_garde_enfant,REVENU_pension_alimentaire")
            .split(QChar(','));
    return fields;
}

const QStringList& conditionComparisons() {
    static const QStringList list = {
        u("est égal à"),      u("est différent de"),        u("est inférieur à"),
        u("est supérieur à"), u("est inférieur ou égal à"), u("est supérieur ou égal à"),
        u("est vide"),        u("n'est pas vide")};
    return list;
}

FreeConditionsModel::FreeConditionsModel() {
    rows_[0].enabled = true;
}

QStringList FreeConditionsModel::listEntries(const QString& key) const {
    if (key.compare(u("conjonction"), Qt::CaseInsensitive) == 0)
        return {u("Et"), u("Ou")};
    if (key.compare(u("champ"), Qt::CaseInsensitive) == 0)
        return QStringList{kNone} + conditionFields();
    if (key.compare(u("comparaison"), Qt::CaseInsensitive) == 0)
        return conditionComparisons();
    return {};
}

void FreeConditionsModel::applyFieldChoice(int n, const QString& value) {
    if (value.isEmpty())
        return;
    row(n).field = value;
    if (value != kNone) {
        row(n).comparison = conditionComparisons().first();
        if (n < kRows) {
            row(n + 1).enabled = true;
            row(n + 1).conjunction = u("Et");
        }
        return;
    }
    int last = kRows;
    while (last > 1 && !row(last).enabled) --last;
    Row& l = row(last);
    if (last > 1) {
        l.enabled = false;
        l.conjunction.clear();
    }
    l.field.clear();
    l.comparison.clear();
    l.value.clear();
    if (last > 1) {
        Row& before = row(last - 1);
        before.field.clear();
        before.comparison.clear();
        before.value.clear();
    }
}

void FreeConditionsModel::clearAll() {
    for (int n = 1; n <= kRows; ++n) {
        Row& r = row(n);
        if (n > 1)
            r.conjunction.clear();
        r.field.clear();
        r.comparison.clear();
        r.value.clear();
    }
}

FreeConditionsModel::Outcome FreeConditionsModel::build() const {
    Outcome out;
    QString expr;
    QVariantList binds;
    for (int n = 1; n <= kRows; ++n) {
        const Row& r = row(n);
        if (!r.enabled || r.field.isEmpty() || r.comparison.isEmpty())
            break;
        if (r.field == kNone)
            continue;
        const int op = conditionComparisons().indexOf(r.comparison);
        if (op < 0 || !conditionFields().contains(r.field)) {
            out.error = u("Ligne %1 : la condition n'est pas complète.").arg(n);
            out.errorRow = n;
            return out;
        }
        QString cond = r.field + u(kOperators[op]);
        QVariant bound;
        if (op < 6) {
            const data::ColumnDef* def = columnDef(r.field);
            if (r.field.contains(u("date"), Qt::CaseInsensitive)) {
                const QDate d = core::readDate(r.value);
                if (!d.isValid()) {
                    out.error = u("Ligne %1 : « %2 » n'est pas une date.").arg(n).arg(r.value);
                    out.errorRow = n;
                    return out;
                }
                bound = d;
            } else if (r.value.startsWith(QChar('+'))) {
                double number = 0;
                if (!readNumber(r.value.mid(1), number)) {
                    out.error = u("Ligne %1 : « %2 » n'est pas un nombre.").arg(n).arg(r.value);
                    out.errorRow = n;
                    return out;
                }
                if (def && def->type == data::ColumnType::Money)
                    bound = QVariant::fromValue(core::Money::fromDouble(number));
                else if (def && def->isInteger() && number == qint64(number))
                    bound = qint64(number);
                else
                    bound = number;
            } else {
                bound = r.value;
            }
            cond += u("?");
            binds << bound;
        }
        if (expr.isEmpty()) {
            expr = cond;
        } else {
            const QString joiner = r.conjunction == u("Ou") ? u(" OR ") : u(" AND ");
            expr = u("(") + expr + joiner + cond + u(")");
        }
    }
    out.accepted = true;
    if (!expr.isEmpty())
        out.conditions = {expr.startsWith(QChar('(')) ? expr : u("(") + expr + u(")"), binds};
    return out;
}

}  // namespace qm::members::queries
