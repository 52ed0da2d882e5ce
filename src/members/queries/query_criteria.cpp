#include "members/queries/query_criteria.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "activity/statement_rows.h"
#include "core/dates.h"
#include "core/money.h"
#include "data/connection.h"
#include "data/dialect.h"
#include "data/query.h"
#include "data/schema_tests.h"
#include "members/member_settings.h"
#include "ui/model/panel/item_types.h"
#include "ui/model/panel/panel.h"

namespace qm::members::queries {

namespace {

using ui::ItemType::DropDownList;
using ui::ItemType::TextDropDown;
constexpr int kCheck = 501;
constexpr int kPlainCheck = 503;
constexpr int kOption = 601;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

CriterionBox box(const char* key, const char* caption = "", int type = TextDropDown) {
    return {u(key), u(caption), type};
}

CriterionDef crit(const char* key, const char* caption, CriterionRule rule, QStringList columns,
                  QList<CriterionBox> boxes, const char* group = "", const char* list = "") {
    CriterionDef d;
    d.key = u(key);
    d.caption = u(caption);
    d.rule = rule;
    d.columns = std::move(columns);
    d.boxes = std::move(boxes);
    d.group = u(group);
    d.listSource = u(list);
    return d;
}

// A criterion with one editable box whose list holds the column's values in use.
CriterionDef one(const char* key, const char* caption, CriterionRule rule, const char* column,
                 const char* group, int type = TextDropDown) {
    const QString c = u(column);
    return crit(key, caption, rule, {c}, {{u(key) + u("1"), QString(), type}}, group, column);
}

// A criterion with "de :" and "à :" boxes.
CriterionDef range(const char* key, const char* caption, CriterionRule rule, QStringList columns,
                   const char* group, const char* list = "",
                   const char* from = "de :", const char* to = "à :") {
    return crit(key, caption, rule, std::move(columns),
                {{u(key) + u("1"), u(from), TextDropDown}, {u(key) + u("2"), u(to), TextDropDown}},
                group, list);
}

// "Oui;Non" boxes.
CriterionDef yesNo(const char* key, const char* caption, CriterionRule rule, const char* column,
                   const char* group, int type = TextDropDown) {
    return crit(key, caption, rule, column[0] ? QStringList{u(column)} : QStringList{},
                {{u(key) + u("1"), QString(), type}}, group, "=Oui;Non");
}

const char* const kClass = "Classements";
const char* const kContacts = "Contacts";
const char* const kHome = "Résidence";
const char* const kCivil = "Etat civil";
const char* const kMutual = "Mutuelle";
const char* const kIncomes = "Revenus";
const char* const kBank = "R.I.B.";

QList<CriterionDef> memberCriteria() {
    using R = CriterionRule;
    CriterionDef genre = crit("genre", "Genre", R::TitleCode, {u("OD_genre")},
                              {box("genre1", "", DropDownList), box("genre2", "ou", DropDownList)},
                              "", "=;Monsieur;Madame");
    genre.tooltip = u("Cliquer pour filtrer");
    CriterionDef prenoms = crit("prenoms", "Prénoms", R::Equal, {u("OD_prenoms")},
                                {box("prenoms1"), box("prenoms2", "ou")}, "", "OD_prenoms");
    QList<CriterionDef> list = {
        genre,
        one("matricule", "Réf. Adhérent", R::Equal, "OD_matricule", ""),
        range("nom", "Nom", R::BeginsWith, {u("OD_nom")}, "", "OD_nom"),
        prenoms,
        one("agence", "Agence", R::Equal, "OD_agence", kClass),
        one("secteur", "Secteur", R::Equal, "OD_secteur", kClass),
        one("service", "Service", R::Equal, "OD_service", kClass),
        one("type_contrat", "Type de contrat", R::Equal, "OD_type_contrat", kClass),
        one("etage", "Etage", R::Contains, "OD_etage", kClass),
        one("categorie", "Catégorie", R::Contains, "OD_categorie", kClass),
        yesNo("telephone", "Téléphone", R::Presence, "OD_contact_telephone", kContacts),
        yesNo("fax", "Télécopie", R::Presence, "OD_contact_fax", kContacts),
        yesNo("portable", "Portable", R::Presence, "OD_contact_portable", kContacts),
        yesNo("email", "E-Mail", R::Presence, "OD_contact_email", kContacts),
        one("code_postal", "Code postal", R::Equal, "OD_residence_code_postal", kHome),
        one("commune", "Commune", R::Equal, "OD_residence_commune", kHome),
        one("pays", "Pays", R::Equal, "OD_residence_pays", kHome),
        range("naissance", "Date de naissance", R::DateRange, {u("OD_date_naissance")}, kCivil,
              "OD_date_naissance"),
        one("nationalite", "Nationalité", R::Equal, "OD_nationalite", kCivil),
        one("situation_famille", "Situation familiale", R::Equal, "OD_situation_famille", kCivil),
        range("date_mariage", "Date de Mariage", R::DateRange, {u("OD_date_mariage")}, kCivil,
              "OD_date_mariage", "du :", "au :"),
        crit("mutuelle_organisme", "Organisme", R::None, {}, {box("mutuelle_organisme1")}, kMutual),
        crit("mutuelle_tarif", "Tarif", R::None, {}, {box("mutuelle_tarif1")}, kMutual),
        range("mutuelle_adherent", "Nombre d'adhérents", R::NumberRange, {u("OD_mutuelle_nombre")},
              kMutual, "OD_mutuelle_nombre"),
        range("mutuelle_affiliation", "Date d'affiliation", R::DateRange,
              {u("OD_mutuelle_date_affiliation")}, kMutual, "OD_mutuelle_date_affiliation"),
        range("mutuelle_resiliation", "Date de résiliation", R::DateRange,
              {u("OD_mutuelle_date_resiliation")}, kMutual, "OD_mutuelle_date_resiliation"),
        range("mutuelle_date_maj", "Dernière cotisation", R::DateRange,
              {u("OD_mutuelle_date_derniere_cotisation")}, kMutual,
              "OD_mutuelle_date_derniere_cotisation"),
        yesNo("mutuelle_ss", "N° Sécurité Sociale", R::None, "", kMutual),
        crit("REVENU_impot_justifie", "Impôt justifié", R::CheckTrue, {u("REVENU_impot_justifie")},
             {}, kIncomes),
        crit("REVENU_ad_non_a_charge", "Ayants droit non pris en charge", R::CheckTrue,
             {u("REVENU_ad_non_a_charge")}, {}, kIncomes),
        range("revenu_famille", "Revenus", R::MoneyRange,
              {u("REVENU_imposable"), u("REVENU_conjoint"), u("REVENU_concubin")}, kIncomes),
        range("revenu_enfant_mineur", "Nombre d'enfants mineurs", R::NumberRange,
              {u("REVENU_enfants_mineurs")}, kIncomes),
        range("revenu_enfant_majeur", "Nombre d'enfants majeurs", R::NumberRange,
              {u("REVENU_enfants_majeurs")}, kIncomes),
        range("revenu_part", "Nombre de parts fiscales", R::NumberRange,
              {u("REVENU_parts_fiscales")}, kIncomes),
        range("revenu_tranche", "Tranche", R::BracketRange, {u("REVENU_tranche")}, kIncomes),
        yesNo("rib_autorisation", "Autorisation de prélèvement", R::None, "", kBank, DropDownList),
        yesNo("rib_banque", "Code banque", R::None, "", kBank),
        yesNo("rib_guichet", "Code guichet", R::None, "", kBank),
    };
    for (CriterionDef& d : list)
        if (d.key == u("REVENU_ad_non_a_charge"))
            d.tooltip = u("Les ayants droit ne seront plus affichés dans les activités");
    return list;
}

QList<CriterionDef> spouseCriteria() {
    using R = CriterionRule;
    CriterionDef genre = crit("genre", "Genre", R::TitleCode, {u("CONJOINT_genre")},
                              {box("genre1"), box("genre2", "ou")}, "", "=;Monsieur;Madame");
    genre.tooltip = u("Cliquer pour filtrer");
    return {
        genre,
        crit("nom", "Nom", R::BeginsWith, {u("CONJOINT_nom")}, {box("nom1"), box("nom2", "ou")}, "",
             "CONJOINT_nom"),
        crit("prenoms", "Prénoms", R::Equal, {u("CONJOINT_prenoms")},
             {box("prenoms1"), box("prenoms2", "ou")}, "", "CONJOINT_prenoms"),
        range("naissance", "Date de naissance", R::DateRange, {u("CONJOINT_date_naissance")}, "",
              "CONJOINT_date_naissance"),
        one("nationalite", "Nationalité", R::Equal, "CONJOINT_nationalite", ""),
        yesNo("email", "E-mail", R::Presence, "CONJOINT_bureau_email", ""),
        yesNo("meme_ce", "Si le Conjoint travaille dans la même entreprise", R::None, "", "",
              DropDownList),
        one("autre_ce", "Si le Conjoint fait partie d'un Comité d'Entreprise", R::Equal,
            "CONJOINT_ce", "", DropDownList),
        crit("situation_prof", "Situation", R::ListPair, {u("CONJOINT_situation")},
             {box("situation_prof1", "", DropDownList), box("situation_prof2", "ou", DropDownList)},
             "", "@CONJOINTS"),
    };
}

QList<CriterionDef> childrenCriteria() {
    using R = CriterionRule;
    return {
        crit("genre", "Genre", R::TitleCode, {u("ENFANT_genre")},
             {box("genre1", "", DropDownList), box("genre2", "à :", DropDownList)}, "",
             "=;Garçon;Fille"),
        crit("nombre", "Nombre d'enfants", R::ChildrenCount, {},
             {box("nombre1", "de :"), box("nombre2", "à :"),
              box("ouinon", "ou l'adhérent a eu des enfants", kPlainCheck)}),
        crit("prenoms", "Prénoms", R::Equal, {u("ENFANT_prenoms")},
             {box("prenoms1"), box("prenoms2", "ou")}, "", "ENFANT_prenoms"),
        range("naissance", "Date de naissance", R::DateRange, {u("ENFANT_date_naissance")}, "",
              "ENFANT_date_naissance"),
        crit("situation", "Situation", R::ListPair, {u("ENFANT_situation")},
             {box("situation1", "", DropDownList), box("situation2", "ou", DropDownList)}, "",
             "@ENFANTS_situation"),
        crit("a_charge", "à Charge", R::ListPair, {u("ENFANT_a_charge")},
             {box("a_charge1", "", DropDownList), box("a_charge2", "ou", DropDownList)}, "",
             "@ENFANTS_a_charge"),
        crit("ENFANT_non_actif", "Actif ou Non actif", R::ActiveFlag, {u("ENFANT_non_actif")},
             {box("ENFANT_non_actif1", "Actif", kOption),
              box("ENFANT_non_actif2", "Non actif", kOption)}),
        one("nationalite", "Nationalité", R::Equal, "ENFANT_nationalite", "", DropDownList),
    };
}

const QString kHeadings[3] = {QStringLiteral("Adhérent"), QStringLiteral("Conjoint/Concubin"),
                              QStringLiteral("Enfants")};

const CriterionDef* criterionOfBox(CriteriaPanel which, const QString& boxKey) {
    for (const CriterionDef& d : criteriaOf(which))
        for (const CriterionBox& b : d.boxes)
            if (b.key.compare(boxKey, Qt::CaseInsensitive) == 0)
                return &d;
    return nullptr;
}

}  // namespace

const QList<CriterionDef>& criteriaOf(CriteriaPanel panel) {
    static const QList<CriterionDef> member = memberCriteria();
    static const QList<CriterionDef> spouse = spouseCriteria();
    static const QList<CriterionDef> children = childrenCriteria();
    switch (panel) {
        case CriteriaPanel::Member:
            return member;
        case CriteriaPanel::Spouse:
            return spouse;
        case CriteriaPanel::Children:
            break;
    }
    return children;
}

const QList<QPair<QString, QString>>& memberStatusOptions() {
    static const QList<QPair<QString, QString>> options = {
        {u("actifs"), u("Actifs")},
        {u("conciergerie"), u("Conciergerie")},
        {u("tous"), u("Tous")},
        {u("préretraités"), u("Pré-retraités")},
        {u("retraités"), u("Retraités")},
        {u("extérieurs"), u("Extérieurs")},
        {u("intérim"), u("Intérimaires")},
        {u("suspendus"), u("Suspendus")},
        {u("sortis"), u("Sortis")},
    };
    return options;
}

void buildCriteriaPanel(ui::Panel& panel, CriteriaPanel which) {
    panel.clear();
    ui::PanelItem* heading =
        panel.add(ui::ItemType::Heading, {}, kHeadings[static_cast<int>(which)], 0);
    heading->setBold(true);
    if (which == CriteriaPanel::Member) {
        panel.add(ui::ItemType::Heading, {}, u("Fichier"), 1);
        for (const auto& [key, caption] : memberStatusOptions()) {
            ui::PanelItem* o = panel.add(ui::ItemType::OptionToggle, key, caption, 2);
            if (key == u("préretraités"))
                o->setVisible(false);
        }
        panel.item(u("actifs"))->setChecked(true);
    }
    QString group;
    for (const CriterionDef& d : criteriaOf(which)) {
        int level = 1;
        if (!d.group.isEmpty()) {
            if (d.group != group) {
                ui::PanelItem* g = panel.add(kCheck, {}, d.group, 1);
                g->setExpanded(false);
                if (d.group == u(kIncomes))
                    panel.add(DropDownList, u("revenu_annee"), u("Année :"), 2);
            }
            level = 2;
        }
        group = d.group;
        const bool plain = d.rule == CriterionRule::CheckTrue;
        ui::PanelItem* c = panel.add(plain ? kPlainCheck : kCheck, d.key, d.caption, level);
        c->setTooltip(d.tooltip);
        c->setExpanded(false);
        if (plain)
            c->setVisible(false);
        for (const CriterionBox& b : d.boxes) {
            ui::PanelItem* item = panel.add(b.itemType, b.key, b.caption, level + 1);
            if (b.itemType == DropDownList || b.itemType == TextDropDown)
                item->setDropDown(ui::DropDown::List);
            if (!d.listSource.isEmpty() && !d.listSource.startsWith(u'=') &&
                !d.listSource.startsWith(u'@'))
                item->setTag(d.listSource);
        }
    }
}

CriteriaPreparation prepareMemberPanel(data::Connection& conn, ui::Panel& memberPanel,
                                       const QStringList& fieldCaptions) {
    CriteriaPreparation prep;
    const QStringList live = conn.liveColumns(u("REVENUS"));
    auto licenceFlagOff = [&](const QString& column) {
        // The settings row hides a field by a yes/no column of that name.
        if (!conn.liveColumns(u("LICENCE")).contains(column, Qt::CaseInsensitive))
            return true;
        return conn.scalar(u("SELECT %1 FROM LICENCE").arg(column)).toLongLong() == 0;
    };
    if (live.contains(u("REVENU_impot_justifie"), Qt::CaseInsensitive)) {
        prep.taxJustifiedShown = licenceFlagOff(u("REVENU_impot_justifie"));
        memberPanel.item(u("REVENU_impot_justifie"))->setVisible(prep.taxJustifiedShown);
    }
    if (live.contains(u("REVENU_ad_non_a_charge"), Qt::CaseInsensitive) &&
        licenceFlagOff(u("REVENU_ad_non_a_charge")))
        memberPanel.item(u("REVENU_ad_non_a_charge"))->setVisible(true);
    data::Query q =
        conn.query(u("SELECT OD_date_preretraite, PRERETRAITE_bouton_caption FROM "
                     "OPTIONS"));
    if (q.next() && q.boolean(u("OD_date_preretraite"))) {
        ui::PanelItem* o = memberPanel.item(u("préretraités"));
        o->setVisible(true);
        const QString caption = q.text(u("PRERETRAITE_bouton_caption"));
        if (!caption.trimmed().isEmpty())
            o->setCaption(caption);
    }
    static const char* const keys[] = {"matricule",    "agence", "secteur",  "service",
                                       "type_contrat", "etage",  "categorie"};
    for (int i = 0; i < 7 && i < fieldCaptions.size(); ++i)
        if (ui::PanelItem* item = memberPanel.item(u(keys[i])))
            item->setCaption(fieldCaptions[i]);
    return prep;
}

void fillCriteriaList(data::Connection& conn, ui::Panel& panel, CriteriaPanel which,
                      ui::PanelItem& item, const QString& referenceYear) {
    item.clearSubItems();
    const CriterionDef* d = criterionOfBox(which, item.key());
    if (!d || item.itemType() == kPlainCheck || item.itemType() == kOption)
        return;
    const QString source = d->listSource;
    auto addFixed = [&](const QString& text) {
        for (const QString& entry : text.split(u';')) item.addEntry(entry);
    };
    if (source.startsWith(u'=')) {
        addFixed(source.mid(1));
        return;
    }
    const bool yearKnown = !referenceYear.isEmpty();
    const QVariant year = referenceYear.toInt();
    if (source.startsWith(u'@')) {
        // Situations and dependency states in use among the rows of the reference year.
        item.addEntry(QString(), u("-1"));
        if (!yearKnown)
            return;
        QString sql;
        if (source == u("@CONJOINTS"))
            sql =
                u("SELECT DISTINCT s.SITUATION_id, s.SITUATION_libelle FROM CONJOINTS c "
                  "JOIN CONJOINTS_situation s ON c.CONJOINT_situation = s.SITUATION_id "
                  "WHERE c.CONJOINT_annee = ? ORDER BY s.SITUATION_id");
        else if (source == u("@ENFANTS_situation"))
            sql =
                u("SELECT DISTINCT s.SITUATION_id, s.SITUATION_libelle FROM ENFANTS e "
                  "JOIN ENFANTS_situation s ON e.ENFANT_situation = s.SITUATION_id "
                  "WHERE e.ENFANT_annee = ? ORDER BY s.SITUATION_id");
        else
            sql =
                u("SELECT DISTINCT s.A_CHARGE_id, s.A_CHARGE_libelle FROM ENFANTS e "
                  "JOIN ENFANTS_a_charge s ON e.ENFANT_a_charge = s.A_CHARGE_id "
                  "WHERE e.ENFANT_annee = ? ORDER BY s.A_CHARGE_id");
        data::Query q = conn.query(sql, {year});
        while (q.next()) {
            const QString id = q.value(0).toString();
            if (!id.isEmpty())
                item.addEntry(q.value(1).toString(), id);
        }
        return;
    }
    // Values in use of the tagged column; the column comes from the criteria table.
    if (source.isEmpty())
        return;
    QString table, where;
    QVariantList binds;
    if (source.startsWith(u("OD_"))) {
        table = u("OD");
        if (source == u("OD_secteur")) {
            const QString agency = panel.text(u("agence1"));
            if (!agency.isEmpty()) {
                where = u(" AND ") + conn.dialect().equalsNoCase(u("OD_agence"));
                binds << agency;
            }
        }
    } else {
        if (!yearKnown)
            return;
        const bool spouse = source.startsWith(u("CONJOINT_"));
        table = spouse ? u("CONJOINTS") : u("ENFANTS");
        where = u(" AND %1 = ?").arg(spouse ? u("CONJOINT_annee") : u("ENFANT_annee"));
        binds << year;
    }
    const bool isDate = source.contains(u("date"), Qt::CaseInsensitive);
    data::Query q = conn.query(u("SELECT %1 FROM %2 WHERE %1 IS NOT NULL%3 GROUP BY %1 ORDER BY %1")
                                   .arg(source, table, where),
                               binds);
    while (q.next())
        item.addEntry(isDate ? core::formatFrenchDate(data::dateFromStorage(q.value(0)))
                             : q.value(0).toString());
}

void keepSituationId(ui::PanelItem& item) {
    static const QStringList keys = {u("situation_prof1"), u("situation_prof2"), u("situation1"),
                                     u("situation2"),      u("a_charge1"),       u("a_charge2")};
    if (!keys.contains(item.key(), Qt::CaseInsensitive))
        return;
    for (ui::PanelItem* entry : item.subItems())
        if (entry->caption() == item.text()) {
            item.setTag(entry->key());
            return;
        }
}

void toggleCriterion(ui::PanelItem& item) {
    const int type = item.itemType();
    if (ui::isCheckBoxType(type) || type == ui::ItemType::MenuTick ||
        type == ui::ItemType::ToggleButton)
        item.setExpanded(item.isChecked());
}

qint64 leadingWholeNumber(const QString& text) {
    static const QRegularExpression number(u("^\\s*([+-]?\\d+(?:[.,]\\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    QString n = m.captured(1);
    n.replace(QChar(','), QChar('.'));
    return std::llround(n.toDouble());
}

namespace {

struct Builder {
    const data::Dialect& dialect;
    QStringList parts;
    QVariantList binds;

    void group(const QStringList& conditions, const QVariantList& values) {
        if (conditions.isEmpty())
            return;
        parts << u("(") + conditions.join(u(" OR ")) + u(")");
        binds << values;
    }
};

int titleCode(const QString& word) {
    if (word == u("Monsieur") || word == u("Garçon"))
        return 1;
    if (word == u("Madame"))
        return 2;
    if (word == u("Fille"))
        return 3;
    return 0;
}

// One criterion's conditions (at most two, joined by OR inside its group).
void criterionConditions(Builder& b, const CriterionDef& d, const ui::Panel& panel,
                         const ConditionsInput& in) {
    const data::Dialect& dialect = b.dialect;
    auto value = [&](int i) { return i < d.boxes.size() ? panel.text(d.boxes[i].key) : QString(); };
    const QString a = value(0), bv = value(1);
    const QString column =
        d.columns.isEmpty() ? QString()
                            : (d.columns.size() == 1 ? d.columns.first()
                                                     : u("(") + d.columns.join(u(" + ")) + u(")"));
    QStringList conds;
    QVariantList vals;
    using R = CriterionRule;
    switch (d.rule) {
        case R::None:
            break;
        case R::CheckTrue:
            conds << column + u(" = 1");
            break;
        case R::TitleCode:
        case R::Equal:
        case R::BeginsWith:
        case R::Contains:
        case R::Presence:
            for (const QString& x : {a, bv}) {
                if (x.isEmpty())
                    continue;
                if (d.rule == R::TitleCode) {
                    const int code = titleCode(x);
                    if (code == 0)
                        continue;
                    conds << column + u(" = ?");
                    vals << code;
                } else if (d.rule == R::Equal) {
                    conds << dialect.equalsNoCase(column);
                    vals << x;
                } else if (d.rule == R::BeginsWith) {
                    conds << dialect.likeNoCase(column);
                    vals << data::Dialect::escapeLike(x) + u("%");
                } else if (d.rule == R::Contains) {
                    conds << dialect.likeNoCase(column);
                    vals << u("%") + data::Dialect::escapeLike(x) + u("%");
                } else if (x == u("Oui")) {
                    conds << u("(%1 IS NOT NULL AND %1 <> '')").arg(column);
                } else {
                    conds << u("(%1 IS NULL OR %1 = '')").arg(column);
                }
            }
            break;
        case R::DateRange: {
            const QDate da = core::readDate(a), db = core::readDate(bv);
            if (da.isValid() && db.isValid()) {
                conds << column + u(" BETWEEN ? AND ?");
                vals << da << db;
            } else if (da.isValid()) {
                conds << column + u(" >= ?");
                vals << da;
            } else if (db.isValid()) {
                conds << column + u(" <= ?");
                vals << db;
            }
            break;
        }
        case R::NumberRange:
        case R::MoneyRange: {
            if (a.isEmpty() && bv.isEmpty())
                break;
            const qint64 na = leadingWholeNumber(a), nb = leadingWholeNumber(bv);
            auto bound = [&](qint64 n) -> QVariant {
                if (d.rule == R::MoneyRange)
                    return QVariant::fromValue(core::Money::fromUnits(n));
                return n;
            };
            if (na != 0 && nb != 0) {
                conds << column + u(" BETWEEN ? AND ?");
                vals << bound(na) << bound(nb);
            } else if (na != 0) {
                conds << column + u(" >= ?");
                vals << bound(na);
            } else if (nb != 0) {
                conds << column + u(" <= ?");
                vals << bound(nb);
            } else {
                conds << u("(%1 = 0 OR %1 IS NULL)").arg(column);
            }
            break;
        }
        case R::BracketRange:
            if (!a.isEmpty() && !bv.isEmpty()) {
                conds << u("(%1 >= ? AND %1 <= ?)").arg(column);
                vals << a << bv;
            } else if (!a.isEmpty()) {
                conds << column + u(" >= ?");
                vals << a;
            } else if (!bv.isEmpty() && leadingWholeNumber(bv) != 0) {
                conds << column + u(" <= ?");
                vals << bv;
            }
            break;
        case R::ListPair:
            for (int i = 0; i < 2; ++i) {
                const ui::PanelItem* item = panel.item(d.boxes[i].key);
                if (!item || item->text().isEmpty())
                    continue;
                conds << column + u(" = ?");
                vals << item->tag().toString().toLongLong();
            }
            break;
        case R::ActiveFlag:
            if (panel.isChecked(d.boxes[0].key))
                conds << column + u(" = 0");
            if (panel.isChecked(d.boxes[1].key))
                conds << column + u(" <> 0");
            break;
        case R::ChildrenCount: {
            // Children of the reference year; the count is 0 for a member without any.
            const QString s =
                u("(SELECT COUNT(*) FROM ENFANTS ec WHERE ec.ENFANT_annee = ? AND "
                  "ec.ENFANT_matricule = OD.OD_matricule)");
            const QVariant year = in.referenceYear.toInt();
            const bool loEmpty = a.isEmpty(), hiEmpty = bv.isEmpty();
            const qint64 lo = leadingWholeNumber(a), hi = leadingWholeNumber(bv);
            QString k;
            QVariantList kv;
            if (!loEmpty && lo == 0 && hi == 0) {
                k = s + u(" = 0");
                kv << year;
            } else if (lo != 0 && hi != 0) {
                k = s + u(" BETWEEN ? AND ?");
                kv << year << lo << hi;
            } else if (lo != 0) {
                k = s + u(" >= ?");
                kv << year << lo;
            } else if (loEmpty && hi != 0) {
                k = s + u(" <= ?");
                kv << year << hi;
            } else if (hi != 0) {
                // "0 to n": members with one to n children of the year.
                k = u("(%1 >= 1 AND %1 <= ?)").arg(s);
                kv << year << year << hi;
            }
            Q_UNUSED(hiEmpty);
            const bool ever = panel.isChecked(u("ouinon"));
            if (!k.isEmpty()) {
                conds << k;
                vals << kv;
            }
            if (ever)
                conds << u("OD.OD_enfants = 1");
            break;
        }
    }
    b.group(conds, vals);
}

}  // namespace

rules::SqlFragment buildQueryConditions(const data::Dialect& dialect, const ConditionsInput& in) {
    Builder b{dialect, {}, {}};
    for (int p = 0; p < 3; ++p) {
        const ui::Panel* panel = in.panels[p];
        if (!panel)
            continue;
        const auto which = static_cast<CriteriaPanel>(p);
        for (const CriterionDef& d : criteriaOf(which)) {
            const ui::PanelItem* heading = panel->item(d.key);
            if (heading && heading->isChecked())
                criterionConditions(b, d, *panel, in);
        }
    }
    if (const ui::Panel* member = in.panels[0]) {
        QSet<QString> ticked;
        for (const auto& option : memberStatusOptions())
            if (member->isChecked(option.first))
                ticked.insert(option.first);
        rules::SqlFragment status;
        activity::BuildMemberStatusFilter(dialect, ticked, in.extractionDate, status, false);
        if (!status.isEmpty()) {
            b.parts << u("(") + status.sql + u(")");
            b.binds << status.binds;
        }
    }
    if (!in.freeConditions.isEmpty()) {
        b.parts << in.freeConditions.sql;
        b.binds << in.freeConditions.binds;
    }
    if (in.emailOnly)
        b.parts << u("(OD.OD_contact_email IS NOT NULL AND OD.OD_contact_email <> '')");
    return {b.parts.join(u(" AND ")), b.binds};
}

}  // namespace qm::members::queries
