#include "app/demo/demo_data.h"

#include <QHash>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <initializer_list>
#include <utility>

#include "accounting/ledger.h"
#include "accounting/processing/draft_validation.h"
#include "accounting/processing/lettering.h"
#include "accounting/processing/reconciliation.h"
#include "accounting/processing/remittance.h"
#include "activities/sports_licences/licence_rules.h"
#include "activities/subscriptions/subscription_rules.h"
#include "activities/ticketing/ticketing_rules.h"
#include "app/ini_user_settings.h"
#include "app/startup.h"
#include "core/money.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/password_hash.h"
#include "data/query.h"
#include "data/record.h"
#include "data/report_layout_file.h"
#include "data/schema/create_database.h"
#include "data/service_password.h"
#include "rules/activity_registry/activity_registry.h"
#include "rules/bank_details.h"

namespace qm::app::demo {

namespace {

const QString kDemoIdentity = QStringLiteral("DEMO");

using Values = std::initializer_list<std::pair<const char*, QVariant>>;

// One row through the catalogue's definition of the table, every value bound; the stamps say
// the demo made it.
qint64 addRow(data::Connection& conn, const char* table, Values values,
              data::Db db = data::Db::Gestion) {
    const data::TableDef* def = data::Catalogue::instance().table(QString::fromUtf8(table), db);
    if (!def)
        throw data::DbError(QStringLiteral("Table inconnue : %1").arg(QString::fromUtf8(table)));
    data::Record row(*def);
    for (const auto& [column, value] : values) row.setValue(QString::fromUtf8(column), value);
    if (def->hasStamps) {
        row.setValue(QStringLiteral("Cree_le"), QDateTime::currentDateTime());
        row.setValue(QStringLiteral("Cree_par"), kDemoIdentity);
        row.setValue(QStringLiteral("Cree_poste"), conn.identity().workstation);
    }
    return row.insert(conn);
}

// Ticketing's code and the module name of the users' switch that offers it.
QString ticketingCode() {
    return activities::ticketing::ticketingSheet().code;
}
QString ticketingModule() {
    const rules::ActivityDescriptor* d = rules::findActivity(ticketingCode());
    return d ? d->module.name : ticketingCode();
}

QVariant euros(int units) {
    return QVariant::fromValue(core::Money::fromUnits(units));
}

void addUsers(data::Connection& conn, const QDate& today) {
    for (const DemoUser& u : demoUsers()) {
        if (u.login == QLatin1String("ADMIN"))
            continue;  // made with the databases
        addRow(conn, "UTILISATEURS",
               {{"UTIL_code", u.code},
                {"UTIL_login", u.login},
                {"UTIL_nom", u.name},
                {"UTIL_groupe", u.level},
                {"UTIL_pwd", data::hashPassword(kDemoPassword)},
                {"UTIL_date_creation", today}});
    }
}

void addOrganisation(data::Connection& conn, int year) {
    conn.exec(QStringLiteral("UPDATE LICENCE SET LICENCE_adresse = ?, LICENCE_cp = ?, "
                             "LICENCE_commune = ?, LICENCE_telephone = ?, LICENCE_email = ?, "
                             "COMPTA_dossier = ?, COMPTA_journal_produit_code = ?, "
                             "COMPTA_journal_produit_libelle = ?, COMPTA_journal_charge_code = ?, "
                             "COMPTA_journal_charge_libelle = ?, "
                             "COMPTA_journal_encaissement_code = ?, "
                             "COMPTA_journal_encaissement_libelle = ?, "
                             "COMPTA_compte_encaissement_code = ?, "
                             "COMPTA_compte_encaissement_libelle = ?, TIMEOUT_app = ?"),
              {QStringLiteral("12 rue des Tanneurs"), QStringLiteral("31000"),
               QStringLiteral("Toulouse"), QStringLiteral("05 61 00 00 00"),
               QStringLiteral("cse@demo.invalid"), QString::number(year), QStringLiteral("VT"),
               QStringLiteral("Ventes"), QStringLiteral("AC"), QStringLiteral("Achats"),
               QStringLiteral("BQ"), QStringLiteral("Banque"), QStringLiteral("511200"),
               QStringLiteral("Chèques à encaisser"), 30});
}

// A few outside bodies: a travel agent with its cancellation clauses, a holiday organiser, a
// leisure park.
void addBodies(data::Connection& conn) {
    addRow(conn, "ORGANISMES",
           {{"ORGANISME_libelle", QString::fromUtf8("Voyages Garonne")},
            {"ORGANISME_adresse", QString::fromUtf8("4 allées Jean Jaurès\n31000 Toulouse")},
            {"ORGANISME_tourisme", true},
            {"ORGANISME_voyage", true},
            {"ORGANISME_tourisme_licence", QStringLiteral("IM031100042")},
            {"ORGANISME_tourisme_ca", QString::fromUtf8("Frais de dossier non remboursables.")},
            {"ORGANISME_tourisme_clause1", QStringLiteral("Plus de")},
            {"ORGANISME_tourisme_jours1", 30},
            {"ORGANISME_tourisme_montant1", QStringLiteral("10 %")},
            {"ORGANISME_tourisme_clause2", QStringLiteral("De")},
            {"ORGANISME_tourisme_de2", 8},
            {"ORGANISME_tourisme_a2", 29},
            {"ORGANISME_tourisme_montant2", QStringLiteral("50 %")},
            {"ORGANISME_tourisme_clause3", QStringLiteral("Le jour")},
            {"ORGANISME_tourisme_montant3", QStringLiteral("100 %")}});
    addRow(conn, "ORGANISMES",
           {{"ORGANISME_libelle", QString::fromUtf8("Vacances Pyrénées Jeunesse")},
            {"ORGANISME_adresse", QString::fromUtf8("2 place du Foirail\n65000 Tarbes")},
            {"ORGANISME_ve", true},
            {"ORGANISME_se", true},
            {"ORGANISME_vf", true}});
    addRow(conn, "ORGANISMES",
           {{"ORGANISME_libelle", QString::fromUtf8("Parc de loisirs des Capucins")},
            {"ORGANISME_acd", true},
            {"ORGANISME_billetterie", true},
            {"ORGANISME_commentaire", QString::fromUtf8("Tarif groupe dès 10 personnes")}});
}

void addReferenceTables(data::Connection& conn, int year) {
    // Incomes of a year are known from the tax notice two years later.
    for (int y = year - 2; y <= year + 1; ++y)
        addRow(conn, "REFERENCES_ir",
               {{"REFERENCE_date_debut", QDate(y, 1, 1)},
                {"REFERENCE_date_fin", QDate(y, 12, 31)},
                {"REFERENCE_annee", y - 2},
                {"REFERENCE_IR_date_debut", QDate(y, 1, 1)},
                {"REFERENCE_IR_date_fin", QDate(y, 12, 31)}});

    int id = 1;
    for (const char* label : {"Marié(e)", "Pacsé(e)", "Concubin(e)"})
        addRow(conn, "CONJOINTS_situation",
               {{"SITUATION_id", id++}, {"SITUATION_libelle", QString::fromUtf8(label)}});
    id = 1;
    for (const char* label : {"Scolarisé(e)", "Etudiant(e)", "Apprenti(e)"})
        addRow(conn, "ENFANTS_situation",
               {{"SITUATION_id", id++},
                {"SITUATION_libelle", QString::fromUtf8(label)},
                {"SITUATION_activites", true}});
    id = 1;
    for (const char* label : {"A charge", "Garde alternée"})
        addRow(conn, "ENFANTS_a_charge",
               {{"A_CHARGE_id", id++},
                {"A_CHARGE_libelle", QString::fromUtf8(label)},
                {"A_CHARGE_activites", true}});
    addBodies(conn);
}

struct Child {
    const char* firstName;
    int age;
    int gender;  // 1 boy, 2 girl (stored 1 and 3)
};

struct Member {
    const char* number;
    int gender;
    const char* name;
    const char* firstName;
    int age;
    const char* service;
    const char* town;
    const char* spouse;  // first name; empty: no spouse
    QList<Child> children;
    int taxableIncome;  // euros, for the latest reference year
};

const QList<Member>& members() {
    static const QList<Member> list = {
        {"0001",
         1,
         "MARTIN",
         "Julien",
         42,
         "Production",
         "Toulouse",
         "Sophie",
         {{"Léa", 12, 2}, {"Hugo", 9, 1}},
         38000},
        {"0002",
         2,
         "BERNARD",
         "Claire",
         36,
         "Comptabilité",
         "Blagnac",
         "Thomas",
         {{"Chloé", 6, 2}},
         45500},
        {"0003", 1, "PETIT", "Nicolas", 51, "Maintenance", "Colomiers", "", {}, 27200},
        {"0004",
         2,
         "DUBOIS",
         "Émilie",
         29,
         "Logistique",
         "Toulouse",
         "",
         {{"Nathan", 3, 1}},
         21800},
        {"0005",
         1,
         "LEROY",
         "François",
         47,
         "Direction",
         "Balma",
         "Isabelle",
         {{"Manon", 17, 2}, {"Louis", 14, 1}, {"Jade", 10, 2}},
         61000},
        {"0006",
         2,
         "MOREAU",
         "Sandrine",
         55,
         "Ressources humaines",
         "Muret",
         "Philippe",
         {},
         33400},
        {"0007",
         1,
         "GARCIA",
         "Antoine",
         33,
         "Production",
         "Toulouse",
         "Laura",
         {{"Inès", 1, 2}},
         30100},
        {"0008", 2, "ROUX", "Aurélie", 39, "Qualité", "L'Union", "", {{"Tom", 11, 1}}, 26500},
    };
    return list;
}

QString bracketOf(int income) {
    if (income < 25000)
        return QStringLiteral("T1");
    if (income < 35000)
        return QStringLiteral("T2");
    if (income < 50000)
        return QStringLiteral("T3");
    return QStringLiteral("T4");
}

void addMembers(data::Connection& conn, const QDate& today) {
    const int year = today.year();
    for (const Member& m : members()) {
        const QString number = QString::fromUtf8(m.number);
        const QString name = QString::fromUtf8(m.name);
        const QString first = QString::fromUtf8(m.firstName);
        const QString mail = QStringLiteral("%1.%2@demo.invalid")
                                 .arg(first.toLower()
                                          .normalized(QString::NormalizationForm_D)
                                          .remove(QRegularExpression(QStringLiteral("[^a-z]"))),
                                      name.toLower().remove(QLatin1Char(' ')));
        addRow(conn, "OD",
               {{"OD_matricule", number},
                {"OD_nom", name},
                {"OD_prenoms", first},
                {"OD_genre", m.gender},
                {"OD_service", QString::fromUtf8(m.service)},
                {"OD_agence", QStringLiteral("Toulouse")},
                {"OD_date_entree", QDate(year - 5, 9, 1)},
                {"OD_date_entree_societe", QDate(year - 8, 3, 15)},
                {"OD_date_naissance", QDate(year - m.age, 4, 12)},
                {"OD_residence_adresse",
                 QStringLiteral("%1 avenue des Platanes").arg(number.toInt() * 3)},
                {"OD_residence_code_postal", QStringLiteral("31000")},
                {"OD_residence_commune", QString::fromUtf8(m.town)},
                {"OD_contact_email", mail},
                {"OD_contact_portable", QStringLiteral("06 00 00 00 %1").arg(number.right(2))},
                {"OD_situation_famille", *m.spouse ? QStringLiteral("M") : QStringLiteral("C")},
                {"OD_enfants", !m.children.isEmpty()}});

        // The household is declared for the same two reference years as the incomes (a
        // reference year is the year of the incomes, known two years later).
        for (int back = 2; back <= 3; ++back) {
            if (*m.spouse)
                addRow(conn, "CONJOINTS",
                       {{"CONJOINT_matricule", number},
                        {"CONJOINT_annee", year - back},
                        {"CONJOINT_genre", m.gender == 1 ? 2 : 1},
                        {"CONJOINT_nom", name},
                        {"CONJOINT_prenoms", QString::fromUtf8(m.spouse)},
                        {"CONJOINT_date_naissance", QDate(year - m.age + 1, 7, 3)},
                        {"CONJOINT_situation", 1},
                        {"CONJOINT_situation_date", QDate(year - 10, 6, 20)}});

            int order = 0;
            for (const Child& c : m.children) {
                ++order;
                addRow(conn, "ENFANTS",
                       {{"ENFANT_matricule", number},
                        {"ENFANT_annee", year - back},
                        {"ENFANT_genre", c.gender == 2 ? 3 : 1},  // stored 1 boy, 3 girl
                        {"ENFANT_nom", name},
                        {"ENFANT_prenoms", QString::fromUtf8(c.firstName)},
                        {"ENFANT_date_naissance", QDate(year - c.age, 2 + order, 10 + order)},
                        {"ENFANT_a_charge", 1},
                        {"ENFANT_situation", c.age >= 3 ? 1 : 0}});
            }
        }

        // The two latest reference years, the older one a little lower.
        const int people = 1 + (*m.spouse ? 1 : 0) + int(m.children.size());
        const double shares = (*m.spouse ? 2.0 : 1.0) + 0.5 * qMin(2, int(m.children.size())) +
                              qMax(0, int(m.children.size()) - 2);
        for (int back = 2; back <= 3; ++back) {
            const int income = back == 2 ? m.taxableIncome : m.taxableIncome * 97 / 100;
            addRow(conn, "REVENUS",
                   {{"REVENU_matricule", number},
                    {"REVENU_annee", year - back},
                    {"REVENU_imposable", euros(income)},
                    {"REVENU_fiscaux_ref", euros(income)},
                    {"REVENU_parts_fiscales", shares},
                    {"REVENU_personnes_foyer", double(people)},
                    {"REVENU_enfants_a_charge", double(m.children.size())},
                    {"REVENU_2revenus", *m.spouse != 0},
                    {"REVENU_tranche", bracketOf(income)}});
        }
    }
}

void addTicketing(data::Connection& conn, const QDate& today) {
    const int year = today.year();
    struct Show {
        const char* title;
        int month;
        const char* genre;
        int adult;
        int adultShare;
        int child;
        int childShare;
    };
    struct Venue {
        const char* name;
        QList<Show> shows;
    };
    const QList<Venue> venues = {
        {"Théâtre du Capitole",
         {{"La Flûte enchantée", 3, "Opéra", 65, 25, 30, 15},
          {"Casse-Noisette", 12, "Ballet", 48, 20, 24, 12}}},
        {"Zénith de Toulouse",
         {{"Concert de l'Orchestre national", 5, "Concert", 40, 15, 20, 10},
          {"Spectacle de cirque", 10, "Cirque", 35, 15, 18, 10}}},
        {"Cité de l'espace", {{"Entrée journée", 6, "Loisirs", 28, 12, 21, 10}}},
    };
    for (const Venue& v : venues) {
        const qint64 enr =
            addRow(conn, "BILLETTERIES",
                   {{"BILLETTERIE_etablissement", QString::fromUtf8(v.name)},
                    {"BILLETTERIE_date_debut", QDate(year, 1, 1)},
                    {"BILLETTERIE_date_fin", QDate(year, 12, 31)},
                    {"BILLETTERIE_produit_compte", QStringLiteral("706100")},
                    {"BILLETTERIE_produit_intitule", ticketingCode()},
                    {"BILLETTERIE_organisme_compte", QStringLiteral("657100")},
                    {"BILLETTERIE_organisme_intitule", QStringLiteral("Participation CSE")}});
        int line = 0;
        for (const Show& s : v.shows)
            addRow(conn, "SPECTACLES",
                   {{"BILLETTERIE_id", enr},
                    {"BILLETTERIE_ligne", ++line},
                    {"BILLETTERIE_libelle", QString::fromUtf8(s.title)},
                    {"BILLETTERIE_date", QDate(year, s.month, 14)},
                    {"BILLETTERIE_genre", QString::fromUtf8(s.genre)},
                    {"BILLETTERIE_adulte_ticket1", euros(s.adult)},
                    {"BILLETTERIE_adulte_participation1", euros(s.adultShare)},
                    {"BILLETTERIE_enfant_ticket1", euros(s.child)},
                    {"BILLETTERIE_enfant_participation1", euros(s.childShare)},
                    {"BILLETTERIE_place_maxi", 50}});
    }

    // Two half-year seasons of the current year, with ceilings per season and per year.
    for (int half = 1; half <= 2; ++half)
        addRow(conn, "SAISONS",
               {{"SAISON_table", ticketingCode()},
                {"SAISON_date_debut", QDate(year, half == 1 ? 1 : 7, 1)},
                {"SAISON_date_fin", half == 1 ? QDate(year, 6, 30) : QDate(year, 12, 31)},
                {"SAISON_annee", year},
                {"SAISON_monnaie", QStringLiteral("€")},
                {"SAISON_saison", QString::number(half)},
                {"SAISON_nombre_saison", 6},
                {"SAISON_nombre_annee", 10},
                {"SAISON_participation_saison", euros(150)},
                {"SAISON_participation_annee", euros(250)}});
}

// A season of the whole year for an activity, with ceilings per season and per year.
void addYearSeason(data::Connection& conn, const QString& code, int year, int count, int money) {
    addRow(conn, "SAISONS",
           {{"SAISON_table", code},
            {"SAISON_date_debut", QDate(year, 1, 1)},
            {"SAISON_date_fin", QDate(year, 12, 31)},
            {"SAISON_annee", year},
            {"SAISON_monnaie", QStringLiteral("€")},
            {"SAISON_saison", QStringLiteral("1")},
            {"SAISON_nombre_saison", count},
            {"SAISON_nombre_annee", count},
            {"SAISON_participation_saison", euros(money)},
            {"SAISON_participation_annee", euros(money)}});
}

// The Capitole's season offered by subscription: its shows priced in the offer's formulas (the
// ballet a star show), three formulas with a membership card; and a sports club refunding half
// of a licence up to a ceiling.
void addSubscriptionsAndLicences(data::Connection& conn, const QDate& today) {
    const int year = today.year();
    const QString centre = QString::fromUtf8("Théâtre du Capitole");
    conn.exec(QStringLiteral("UPDATE SPECTACLES SET BILLETTERIE_abonnement1 = ?, "
                             "BILLETTERIE_abonnement2 = ?, BILLETTERIE_abonnement3 = ?, "
                             "BILLETTERIE_etoile = ? WHERE BILLETTERIE_libelle = ?"),
              {euros(45), euros(40), euros(35), false, QString::fromUtf8("La Flûte enchantée")});
    conn.exec(QStringLiteral("UPDATE SPECTACLES SET BILLETTERIE_abonnement1 = ?, "
                             "BILLETTERIE_abonnement2 = ?, BILLETTERIE_abonnement3 = ?, "
                             "BILLETTERIE_etoile = ? WHERE BILLETTERIE_libelle = ?"),
              {euros(38), euros(32), euros(28), true, QStringLiteral("Casse-Noisette")});
    const qint64 offer =
        addRow(conn, "ABONNEMENTS",
               {{"ABONNEMENT_etablissement", centre},
                {"ABONNEMENT_date_debut", QDate(year, 1, 1)},
                {"ABONNEMENT_date_fin", QDate(year, 12, 31)},
                {"ABONNEMENT_produit_compte", QStringLiteral("706200")},
                {"ABONNEMENT_produit_intitule", QStringLiteral("Abonnements")},
                {"ABONNEMENT_organisme_compte", QStringLiteral("657200")},
                {"ABONNEMENT_organisme_intitule", QStringLiteral("Participation CSE")},
                {"ABONNEMENT_controle", 2},
                {"ABONNEMENT_classement", QString::fromUtf8("Spectacles étoilés")}});
    struct Formula {
        const char* label;
        int share;
        int card;
        int minimum;
    };
    const QList<Formula> formulas = {{"Formule Découverte", 20, 10, 1},
                                     {"Formule Passion", 35, 15, 2},
                                     {"Formule Jeune", 30, 0, 1}};
    int slot = 0;
    for (const Formula& f : formulas)
        addRow(conn, "ABONNEMENTS_tarif",
               {{"ABONNEMENT_id", offer},
                {"ABONNEMENT_ligne", ++slot},
                {"ABONNEMENT_libelle", QString::fromUtf8(f.label)},
                {"ABONNEMENT_participation", euros(f.share)},
                {"ABONNEMENT_adhesion", f.card ? euros(f.card) : QVariant()},
                {"ABONNEMENT_minimum", f.minimum},
                {"ABONNEMENT_nombre", 1}});
    addYearSeason(conn, activities::subscriptions::subscriptionSheet().code, year, 2, 80);

    addRow(conn, "LS",
           {{"LS_etablissement", QStringLiteral("Judo Club Toulousain")},
            {"LS_date_debut", QDate(year, 1, 1)},
            {"LS_participation", 0.5},
            {"LS_plafond", euros(150)},
            {"LS_charge_compte", QStringLiteral("657300")},
            {"LS_charge_intitule", QStringLiteral("Licences sportives")},
            {"LS_organisme_compte", QStringLiteral("467100")},
            {"LS_organisme_intitule", QString::fromUtf8("Remboursements salariés")},
            {"LS_ir", year - 2}});
    addYearSeason(conn, activities::sports_licences::licenceSheet().code, year, 4, 300);
}

void addPaymentModes(data::Connection& conn) {
    addRow(conn, "MODES_reglement",
           {{"MODE_id", QStringLiteral("CHQ")},
            {"MODE_libelle", QStringLiteral("Chèque")},
            {"MODE_compte1", QStringLiteral("511200")},
            {"MODE_intitule1", QStringLiteral("Chèques à encaisser")},
            {"MODE_journal1", QStringLiteral("BQ")},
            {"MODE_compte2", QStringLiteral("512000")},
            {"MODE_intitule2", QStringLiteral("Banque")},
            {"MODE_journal2", QStringLiteral("BQ")}});
    addRow(conn, "MODES_reglement",
           {{"MODE_id", QStringLiteral("ESP")},
            {"MODE_libelle", QStringLiteral("Espèces")},
            {"MODE_compte1", QStringLiteral("530000")},
            {"MODE_intitule1", QStringLiteral("Caisse")},
            {"MODE_journal1", QStringLiteral("CA")},
            {"MODE_compte2", QStringLiteral("530000")},
            {"MODE_intitule2", QStringLiteral("Caisse")},
            {"MODE_journal2", QStringLiteral("CA")}});
    addRow(conn, "MODES_reglement",
           {{"MODE_id", QStringLiteral("CB")},
            {"MODE_libelle", QStringLiteral("Carte bancaire")},
            {"MODE_compte1", QStringLiteral("512000")},
            {"MODE_intitule1", QStringLiteral("Banque")},
            {"MODE_journal1", QStringLiteral("BQ")},
            {"MODE_compte2", QStringLiteral("512000")},
            {"MODE_intitule2", QStringLiteral("Banque")},
            {"MODE_journal2", QStringLiteral("BQ")}});
    // The bank used for transfer files: the bank details, IBAN and BIC of the ISO examples.
    addRow(conn, "MODES_reglement",
           {{"MODE_id", QStringLiteral("VIR")},
            {"MODE_libelle", QStringLiteral("Virement")},
            {"MODE_compte1", QStringLiteral("512000")},
            {"MODE_intitule1", QStringLiteral("Banque")},
            {"MODE_journal1", QStringLiteral("BQ")},
            {"MODE_compte2", QStringLiteral("512000")},
            {"MODE_intitule2", QStringLiteral("Banque")},
            {"MODE_journal2", QStringLiteral("BQ")},
            {"MODE_virement", true},
            {"MODE_virement_nom", QStringLiteral("CSE DEMONSTRATION")},
            {"MODE_virement_banque", QStringLiteral("30006")},
            {"MODE_virement_guichet", QStringLiteral("00001")},
            {"MODE_virement_compte", QStringLiteral("12345678901")},
            {"MODE_virement_cle", QStringLiteral("89")},
            {"MODE_virement_iban", QStringLiteral("FR7630006000011234567890189")},
            {"MODE_virement_bic", QStringLiteral("AGRIFRPPXXX")},
            {"MODE_virement_fichier", QStringLiteral("virements.xml")},
            {"MODE_virement_emetteur", QStringLiteral("123456")},
            // A creditor identifier whose check digits are right (national part 123456).
            {"MODE_ics", QStringLiteral("FR72ZZZ123456")}});
}

// What the transfer and direct-debit sheets list: members with bank data and debit mandates
// (0001 and 0002 collected before, 0003 signed but never collected, 0004 without a mandate yet),
// refunds the council owes, and instalments due this month, one of them above 500 €.
void addSepaBatches(data::Connection& conn, const QDate& today) {
    for (int n = 1; n <= 6; ++n) {
        const QString number = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        const QString account = QStringLiteral("300%1").arg(n, 8, 10, QLatin1Char('0'));
        const QString rib = QStringLiteral("1310600500") + account;
        const QString key = rules::ComputeRibKey(rib);
        const QString bban = rib + key;
        const int check = 98 - rules::mod97(bban + QStringLiteral("FR00"));
        const QString iban = QStringLiteral("FR%1").arg(check, 2, 10, QLatin1Char('0')) + bban;
        conn.exec(QStringLiteral("UPDATE OD SET OD_iban_code = ?, OD_iban_bic = ?, "
                                 "OD_rib_beneficiaire = OD_nom, OD_rib_organisme = ?, "
                                 "OD_rib_ets = ?, OD_rib_guichet = ?, OD_rib_compte = ?, "
                                 "OD_rib_cle = ?, OD_prelevement_autorisation = ? WHERE "
                                 "OD_matricule = ?"),
                  {iban, QStringLiteral("AGRIFRPP831"), QStringLiteral("Crédit Agricole"),
                   QStringLiteral("13106"), QStringLiteral("00500"), account, key, n <= 5, number});
        if (n <= 3)
            conn.exec(QStringLiteral("UPDATE OD SET OD_rum = ?, OD_rum_date = ?, OD_rum_seqtp = ? "
                                     "WHERE OD_matricule = ?"),
                      {QStringLiteral("RUM-DEMO-%1").arg(number),
                       today.addMonths(n == 3 ? -1 : -14), n == 3, number});
    }
    const qint64 sport =
        addRow(conn, "REMBTS",
               {{"REMBT_etablissement", QStringLiteral("Licences sportives")},
                {"REMBT_date_debut", QDate(today.year(), 1, 1)},
                {"REMBT_date_fin", QDate(today.year(), 12, 31)},
                {"REMBT_charge_compte", QStringLiteral("647200")},
                {"REMBT_charge_intitule", QStringLiteral("Aides sportives")},
                {"REMBT_organisme_compte", QStringLiteral("467100")},
                {"REMBT_organisme_intitule", QStringLiteral("Remboursements salariés")},
                {"REMBT_analytique", QStringLiteral("SPORT")}});
    const QString refunds = rules::findActivityByModule(QStringLiteral("Remboursements"))->code;
    const QDate registered = today.addDays(-20) < QDate(today.year(), 1, 1)
                                 ? QDate(today.year(), 1, 1)
                                 : today.addDays(-20);
    auto registration = [&](const QString& table, const QString& member, qint64 id, int total,
                            int ce, int family) {
        return addRow(conn, "ACTIVITES",
                      {{"ACTIVITE_table", table},
                       {"ACTIVITE_matricule", member},
                       {"ACTIVITE_id", id ? QVariant(id) : QVariant()},
                       {"ACTIVITE_annee", today.year()},
                       {"ACTIVITE_inscription", registered},
                       {"ACTIVITE_analytique", id ? QStringLiteral("SPORT") : QString()},
                       {"ACTIVITE_lieu", QStringLiteral("Club de la ville")},
                       {"ACCORD_etat", 1},
                       {"TOTAL_total", euros(total)},
                       {"TOTAL_ce", euros(ce)},
                       {"TOTAL_famille", euros(family)}});
    };
    for (const auto& [member, total, ce] :
         {std::tuple{"0001", 180, 90}, std::tuple{"0002", 120, 60}, std::tuple{"0005", 240, 120}})
        registration(refunds, QString::fromUtf8(member), sport, total, ce, 0);
    // Sales paid in three instalments, the first one due a few days ago.
    for (const auto& [member, family] : {std::tuple{"0001", 150}, std::tuple{"0002", 90},
                                         std::tuple{"0003", 1650}, std::tuple{"0004", 240}}) {
        const qint64 sale =
            registration(QStringLiteral("VENTES"), QString::fromUtf8(member), 0, family, 0, family);
        for (int i = 0; i < 3; ++i)
            addRow(conn, "ACTIVITES_reglements",
                   {{"REGLEMENT_id", sale},
                    {"REGLEMENT_type", QStringLiteral("EC")},
                    {"REGLEMENT_echeance_date", today.addDays(-5).addMonths(i)},
                    {"REGLEMENT_echeance_montant", euros(family / 3)},
                    {"REGLEMENT_montant", euros(0)},
                    {"REGLEMENT_compta", 0}});
    }
}

void addAccountingYear(data::Connection& conn, int year) {
    addRow(conn, "DOSSIERS",
           {{"DOSSIER_exercice", QString::number(year)},
            {"DOSSIER_date_debut", QDate(year, 1, 1)},
            {"DOSSIER_date_fin", QDate(year, 12, 31)},
            {"DOSSIER_chevauchement", 0},
            {"DOSSIER_transfert", 1},  // the year receives the registrations' postings
            {"DOSSIER_nom_CE", kDemoOrganisation},
            {"DOSSIER_adresse", QStringLiteral("12 rue des Tanneurs")},
            {"DOSSIER_code_postal", QStringLiteral("31000")},
            {"DOSSIER_commune", QStringLiteral("Toulouse")},
            {"DOSSIER_longueur_comptes", 6},
            {"DOSSIER_longueur_fournisseurs", 12},
            {"DOSSIER_longueur_clients", 12},
            {"DOSSIER_racine_fournisseurs", 401},
            {"DOSSIER_racine_clients", 411},
            {"DOSSIER_exercice_precedent", QString::number(year - 1)}},
           data::Db::Compta);
}

// The year's ledger: journals (one fed by posting), a chart with customers and suppliers and a
// bank reconciled, and entries of several months, keyed drafts and generated ones, with a few
// cheques on the receipts account.
void addLedger(data::Connection& conn, const QDate& today) {
    const QString year = QString::number(today.year());
    const struct {
        const char* code;
        const char* label;
        const char* type;
        bool management;
    } journals[] = {
        {"AC", "Achats", "Achats", false},         {"VT", "Ventes", "Ventes", false},
        {"BQ", "Banque", "Trésorerie", false},     {"CA", "Caisse", "Trésorerie", false},
        {"AN", "A-nouveaux", "A-nouveaux", false}, {"GE", "Ventes de la gestion", "Ventes", true},
    };
    for (const auto& j : journals)
        addRow(conn, "JOURNAUX",
               {{"JOURNAUX_exercice", year},
                {"JOURNAUX_id", QString::fromUtf8(j.code)},
                {"JOURNAUX_libelle", QString::fromUtf8(j.label)},
                {"JOURNAUX_type", QString::fromUtf8(j.type)},
                {"JOURNAUX_gestion", j.management}},
               data::Db::Compta);
    const struct {
        const char* code;
        const char* label;
        const char* sense;
    } chart[] = {
        {"102000", "Fonds associatif", "C"},
        {"218300", "Matériel de bureau", "D"},
        {"401000", "Fournisseurs divers", "C"},
        {"411000", "Adhérents", "D"},
        {"511200", "Chèques à encaisser", "D"},
        {"530000", "Caisse", "D"},
        {"606300", "Petit équipement", "D"},
        {"623000", "Publicité", "D"},
        {"625100", "Voyages et déplacements", "D"},
        {"706000", "Prestations de services", "C"},
        {"708000", "Produits des activités annexes", "C"},
        {"740000", "Subvention de fonctionnement", "C"},
    };
    for (const auto& a : chart)
        addRow(conn, "COMPTES",
               {{"COMPTE_exercice", year},
                {"COMPTE_id", QString::fromUtf8(a.code)},
                {"COMPTE_intitule", QString::fromUtf8(a.label)},
                {"COMPTE_sens", QString::fromUtf8(a.sense)},
                {"COMPTE_analytique", QString::fromUtf8(a.code).startsWith(u'6')}},
               data::Db::Compta);
    addRow(conn, "COMPTES",
           {{"COMPTE_exercice", year},
            {"COMPTE_id", QStringLiteral("512000")},
            {"COMPTE_intitule", QStringLiteral("Banque Populaire")},
            {"COMPTE_sens", QStringLiteral("D")},
            {"COMPTE_banque_defaut", true},
            {"COMPTE_banque_journal", QStringLiteral("BQ")},
            {"COMPTE_banque_nom", QStringLiteral("Banque Populaire Occitane")},
            {"COMPTE_banque_commune", QStringLiteral("Toulouse")},
            {"COMPTE_rapprochement", true},
            {"COMPTE_rapprochement_journal", QStringLiteral("BQ")}},
           data::Db::Compta);
    const struct {
        const char* code;
        const char* name;
        const char* town;
        bool supplier;
    } parties[] = {
        {"401BUROTIC", "Burotic Sud", "Blagnac", true},
        {"401VOYAGES", "Voyages Garonne", "Toulouse", true},
        {"411MAIRIE", "Mairie de Toulouse", "Toulouse", false},
        {"411SPORTS", "Association Sports Loisirs", "Colomiers", false},
    };
    for (const auto& p : parties) {
        const qint64 account = addRow(conn, "COMPTES",
                                      {{"COMPTE_exercice", year},
                                       {"COMPTE_id", QString::fromUtf8(p.code)},
                                       {"COMPTE_intitule", QString::fromUtf8(p.name)},
                                       {"COMPTE_sens", QStringLiteral("D")},
                                       {"COMPTE_lettrable", true},
                                       {"COMPTE_fournisseur", p.supplier},
                                       {"COMPTE_client", !p.supplier}},
                                      data::Db::Compta);
        addRow(conn, "TIERS",
               {{"TIERS_id", account},
                {"TIERS_nom", QString::fromUtf8(p.name)},
                {"TIERS_commune", QString::fromUtf8(p.town)},
                {"TIERS_pays", QStringLiteral("France")}},
               data::Db::Compta);
    }
    // One entry: its lines share a key (the first line's Enr) and are numbered in their month.
    QHash<QString, qint64> numbers;
    auto entry = [&](const char* journal, const QDate& date, const QString& piece,
                     const QString& label, const char* type,
                     std::initializer_list<std::pair<const char*, int>> lines) {
        qint64 key = 0;
        qint64& number =
            numbers[QString::fromUtf8(journal) + date.toString(QStringLiteral("yyyyMM"))];
        for (const auto& [account, cents] : lines) {
            const qint64 enr =
                addRow(conn, "ECRITURES",
                       {{"ECRITURE_exercice", year},
                        {"ECRITURE_journal", QString::fromUtf8(journal)},
                        {"ECRITURE_date", date},
                        {"ECRITURE_ligne", ++number},
                        {"ECRITURE_compte", QString::fromUtf8(account)},
                        {"ECRITURE_montant", QVariant::fromValue(core::Money::fromCents(cents))},
                        {"ECRITURE_piece", piece},
                        {"ECRITURE_libelle", label},
                        {"ECRITURE_type", QString::fromUtf8(type)}},
                       data::Db::Compta);
            if (key == 0)
                key = enr;
            conn.exec(
                QStringLiteral("UPDATE %1 SET ECRITURE_cle = ? WHERE Enr = ?")
                    .arg(conn.dialect().tableRef(QStringLiteral("ECRITURES"), data::Db::Compta)),
                {key, enr});
        }
    };
    const int lastMonth = today.month();
    const int firstMonth = std::max(1, lastMonth - 3);
    for (int m = firstMonth; m <= lastMonth; ++m) {
        const QString n = QString::number(m);
        entry("AC", QDate(today.year(), m, 3), "F-BUR" + n, QStringLiteral("Fournitures de bureau"),
              "B", {{"606300", 24000 + 1000 * m}, {"401BUROTIC", -(24000 + 1000 * m)}});
        entry("AC", QDate(today.year(), m, 12), "F-VOY" + n, QStringLiteral("Acompte voyage"), "B",
              {{"625100", 150000}, {"401VOYAGES", -150000}});
        entry("VT", QDate(today.year(), m, 8), "FA" + n,
              ticketingCode() + QStringLiteral(" groupe"), "B",
              {{"411SPORTS", 36000}, {"706000", -30000}, {"708000", -6000}});
        entry("GE", QDate(today.year(), m, 15), "GES" + n, QStringLiteral("Ventes de la gestion"),
              "G", {{"411000", 52000}, {"706000", -52000}});
        entry("BQ", QDate(today.year(), m, 20), "CHQ 10" + n, QStringLiteral("Règlement Burotic"),
              "B", {{"401BUROTIC", 24000 + 1000 * m}, {"512000", -(24000 + 1000 * m)}});
        entry("BQ", QDate(today.year(), m, 22), "CHQ 20" + n, QStringLiteral("Chèques adhérents"),
              "G", {{"511200", 18000}, {"411000", -18000}});
    }
    // A customer's cheque for the first month's invoice, lettered with it afterwards.
    entry("BQ", QDate(today.year(), firstMonth, 24), QStringLiteral("CHQ 3001"),
          QStringLiteral("Règlement Association Sports Loisirs"), "B",
          {{"511200", 36000}, {"411SPORTS", -36000}});
    entry("BQ", QDate(today.year(), firstMonth, 28), QStringLiteral("SUB"),
          QStringLiteral("Subvention de fonctionnement"), "B",
          {{"512000", 2500000}, {"740000", -2500000}});
}

// What the accountant did on the year's ledger, through the program's own processing: the months
// before the current one validated, the first month's invoice of a customer lettered with its
// cheque, that cheque remitted to the bank and the bank reconciled at the end of the first month.
void addProcessing(data::Connection& conn, const QDate& today) {
    namespace p = accounting::processing;
    data::PreparedStatements statements(conn);
    const accounting::AccountingSettings settings = accounting::AccountingSettings::load(conn);
    accounting::Ledger ledger{conn, statements, settings,
                              accounting::LoadAccountingFolder(conn, settings.folder)
                                  .value_or(accounting::AccountingFolder{}),
                              QDateTime(today, QTime(9, 0))};
    const QString year = QString::number(today.year());
    const int lastMonth = today.month();
    const int firstMonth = std::max(1, lastMonth - 3);
    const QDate firstDay(today.year(), firstMonth, 1);
    const QDate firstMonthEnd = std::min(firstDay.addMonths(1).addDays(-1), today);

    p::DraftSelection drafts{year, QDate(today.year(), 1, 1), QDate(today.year(), 12, 31), {}};
    const QDate validatedEnd = QDate(today.year(), std::max(firstMonth, lastMonth - 1), 1);
    for (const p::JournalMonth& jm : p::LoadJournalMonths(ledger, year, firstDay, today))
        if (jm.month <= validatedEnd)
            drafts.journalMonths.append({jm.journal, jm.month});
    p::ValidateDrafts(ledger, drafts, today);

    const QString customer = QStringLiteral("411SPORTS");
    const p::LetteringLoad toLetter = p::LoadLettering(
        ledger, {year, customer, p::LetteringMode::ToLetter, firstDay, firstMonthEnd, false, {}});
    p::LetteringSheet sheet(p::LetteringMode::ToLetter, toLetter.lines, toLetter.nextCode);
    for (int row = 0; row < toLetter.lines.size(); ++row)
        if (toLetter.lines[row].debit + toLetter.lines[row].credit == core::Money::fromCents(36000))
            sheet.toggle(row);
    p::SaveLettering(ledger, year, customer, sheet, sheet.code());

    // The customer's cheque goes to the bank at the end of the first month; the members'
    // cheques wait for the next remittance.
    p::RemittanceRequest remittance;
    remittance.key = {firstMonthEnd, QStringLiteral("512000"), 1};
    remittance.label = QStringLiteral("Remise de chèques n° 1");
    for (const p::Cheque& c : p::LoadCheques(ledger, remittance.key).cheques)
        if (!c.frozen)
            (c.piece == QStringLiteral("CHQ 3001") ? remittance.ticked : remittance.unticked)
                << c.enr;
    p::ValidateRemittance(ledger, remittance, {});

    // The first month's statement: the money received is on it, the supplier's cheque is not.
    const QString bank = QStringLiteral("512000");
    const p::ReconciliationLoad load = p::LoadReconciliation(ledger, bank, firstMonthEnd);
    p::ReconciliationSave save{bank, firstMonthEnd, load.book, {}, load.entries, {}};
    for (p::ReconciliationEntry& e : save.entries) {
        e.pointed = e.amount > core::Money();
        if (!e.pointed)
            save.statementBalance = save.statementBalance - e.amount;
    }
    p::SaveReconciliation(ledger, save);
}

// The previous year, closed: a small chart and its validated entries, so that the statements
// and the trial balance show their previous-year columns.
void addPreviousYear(data::Connection& conn, const QDate& today) {
    const int previous = today.year() - 1;
    const QString year = QString::number(previous);
    addRow(conn, "DOSSIERS",
           {{"DOSSIER_exercice", year},
            {"DOSSIER_date_debut", QDate(previous, 1, 1)},
            {"DOSSIER_date_fin", QDate(previous, 12, 31)},
            {"DOSSIER_chevauchement", 0},
            {"DOSSIER_nom_CE", kDemoOrganisation},
            {"DOSSIER_longueur_comptes", 6},
            {"DOSSIER_longueur_fournisseurs", 12},
            {"DOSSIER_longueur_clients", 12},
            {"DOSSIER_racine_fournisseurs", 401},
            {"DOSSIER_racine_clients", 411},
            {"DOSSIER_cloture", 1}},
           data::Db::Compta);
    addRow(conn, "JOURNAUX",
           {{"JOURNAUX_exercice", year},
            {"JOURNAUX_id", QStringLiteral("BQ")},
            {"JOURNAUX_libelle", QStringLiteral("Banque")},
            {"JOURNAUX_type", QStringLiteral("Trésorerie")}},
           data::Db::Compta);
    for (const auto& [code, label] :
         {std::pair{"102000", "Fonds associatif"}, std::pair{"218300", "Matériel de bureau"},
          std::pair{"512000", "Banque Populaire"}, std::pair{"606300", "Petit équipement"},
          std::pair{"740000", "Subvention de fonctionnement"}})
        addRow(conn, "COMPTES",
               {{"COMPTE_exercice", year},
                {"COMPTE_id", QString::fromUtf8(code)},
                {"COMPTE_intitule", QString::fromUtf8(label)}},
               data::Db::Compta);
    int number = 0;
    const struct {
        int month;
        const char* debit;
        const char* credit;
        int cents;
        const char* label;
    } entries[] = {
        {1, "512000", "102000", 1000000, "Fonds associatif"},
        {2, "512000", "740000", 2200000, "Subvention de fonctionnement"},
        {5, "218300", "512000", 180000, "Matériel de bureau"},
        {9, "606300", "512000", 65000, "Petit équipement"},
    };
    for (const auto& e : entries)
        for (const auto& [account, cents] :
             {std::pair{e.debit, e.cents}, std::pair{e.credit, -e.cents}})
            addRow(conn, "ECRITURES",
                   {{"ECRITURE_exercice", year},
                    {"ECRITURE_journal", QStringLiteral("BQ")},
                    {"ECRITURE_date", QDate(previous, e.month, 10)},
                    {"ECRITURE_ligne", ++number},
                    {"ECRITURE_compte", QString::fromUtf8(account)},
                    {"ECRITURE_montant", QVariant::fromValue(core::Money::fromCents(cents))},
                    {"ECRITURE_libelle", QString::fromUtf8(e.label)},
                    {"ECRITURE_type", QStringLiteral("V")}},
                   data::Db::Compta);
}

// Two commissions over ticketing, told apart by the venues' analytic codes, and a few members'
// tickets of the year for the statistics and the members' history.
void addCommissions(data::Connection& conn, const QDate& today) {
    const int year = today.year();
    const struct {
        int id, rank;
        const char* label;
        const char* module;
        const char* codes;
    } lines[] = {
        {1, 0, "Culture", "", ""},
        {1, 1, "Spectacles", "T", "CULT"},
        {2, 0, "Loisirs", "", ""},
        {2, 1, "Sorties", "T", "LOIS"},
    };
    for (const auto& l : lines)
        addRow(conn, "COMMISSIONS",
               {{"COMMISSION_id", l.id},
                {"COMMISSION_rang", l.rank},
                {"COMMISSION_libelle", QString::fromUtf8(l.label)},
                {"COMMISSION_activite", *l.module ? ticketingCode() : QString()},
                {"COMMISSION_analytique", QString::fromUtf8(l.codes)}});
    conn.exec(
        QStringLiteral("UPDATE BILLETTERIES SET BILLETTERIE_analytique = CASE WHEN "
                       "BILLETTERIE_etablissement = ? THEN ? ELSE ? END"),
        {QString::fromUtf8("Cité de l'espace"), QStringLiteral("LOIS"), QStringLiteral("CULT")});
    struct Show {
        qint64 enr, venue;
        QDate date;
    };
    QList<Show> shows;
    data::Query q = conn.query(QStringLiteral(
        "SELECT Enr, BILLETTERIE_id, BILLETTERIE_date FROM SPECTACLES ORDER BY Enr"));
    while (q.next())
        shows.append(
            {q.value(0).toLongLong(), q.value(1).toLongLong(), data::dateFromStorage(q.value(2))});
    if (shows.isEmpty())
        return;
    int n = 0;
    for (const Member& m : members()) {
        for (int k = 0; k < 2; ++k, ++n) {
            const Show& s = shows[n % shows.size()];
            const int adults = 1 + n % 2, children = n % 3 == 0 ? 1 : 0;
            const int ce = 15 * adults + 10 * children, family = 25 * adults + 12 * children;
            addRow(conn, "ACTIVITES",
                   {{"ACTIVITE_table", ticketingCode()},
                    {"ACTIVITE_id", s.venue},
                    {"ADULTE_formule1", s.enr},
                    {"ACTIVITE_matricule", QString::fromUtf8(m.number)},
                    {"ACTIVITE_inscription", QDate(year, 1 + n % 12, 1 + n % 27)},
                    {"ACTIVITE_date_debut", s.date},
                    // Accepted, as a decided registration is: the allocation view lists them.
                    {"ACCORD_etat", 1},
                    {"ACCORD_date", QDate(year, 1 + n % 12, 1 + n % 27)},
                    {"NOMBRE_adultes", adults},
                    {"NOMBRE_enfants", children},
                    {"TOTAL_ce", euros(ce)},
                    {"TOTAL_famille", euros(family)},
                    {"TOTAL_total", euros(ce + family)}});
        }
    }
}

// The demo users see ticketing and unfold the explorer.
bool writeUserSettings(const QString& path) {
    IniUserSettings settings(path);
    for (const DemoUser& u : demoUsers()) {
        settings.setUser(u.login);
        settings.setValue(kActivitesSection, ticketingModule(), QStringLiteral("-1"));
        // The ticketing list shows the dates, the show, the state and the amounts, not the
        // names alone.
        for (const char* column : {"Date", "Etat", "Etablissement", "Date spectacle", "Spectacle",
                                   "Coût adhérent", "Participation", "Coût total", "Solde"})
            settings.setValue(activities::ticketing::ticketingSheet().caption,
                              QString::fromUtf8(column), QStringLiteral("-1"));
        for (const char* value :
             {"Expanded_Gestion", "Expanded_Paramétrage", "Expanded_Tables", "Expanded_Compta"})
            settings.setValue(kErgonomieSection, QString::fromUtf8(value), QStringLiteral("-1"));
    }
    return settings.sync();
}

bool writeNote(const QString& path) {
    QString text = QStringLiteral(
                       "Données de démonstration de Quilmera (%1)\n\n"
                       "Utilisateurs (mot de passe « %2 » pour tous) :\n")
                       .arg(kDemoOrganisation, kDemoPassword);
    for (const DemoUser& u : demoUsers())
        text +=
            QStringLiteral("  %1  niveau %2  %3\n").arg(u.login, -12).arg(u.level, 2).arg(u.name);
    text += QStringLiteral(
                "\nMot de passe de service de cette installation : « %1 »\n"
                "(gardé haché dans installation.ini ; scripts/run le donne au programme par la "
                "variable QUILMERA_INSTALLATION).\n"
                "Les réglages des utilisateurs de démonstration sont dans utilisateurs.ini "
                "(variable QUILMERA_USER_SETTINGS).\n")
                .arg(kDemoServicePassword);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    f.write(text.toUtf8());
    return f.commit();
}

}  // namespace

const QList<DemoUser>& demoUsers() {
    static const QList<DemoUser> list = {
        {QStringLiteral("ACC"), QStringLiteral("ACCUEIL"), QStringLiteral("Agent d'accueil"), 1},
        {QStringLiteral("ANI"), QStringLiteral("ANIMATION"), QStringLiteral("Animatrice"), 2},
        {QStringLiteral("ADMIN"), QStringLiteral("ADMIN"), QStringLiteral("Administrateur"), 3},
        {QStringLiteral("DEV"), QStringLiteral("DEVELOPPEUR"), QStringLiteral("Développeur"), 4},
        {QStringLiteral("GES"), QStringLiteral("GESTION"), QStringLiteral("Gestion et paramétrage"),
         10},
        {QStringLiteral("CPT"), QStringLiteral("COMPTABLE"), QStringLiteral("Comptable"), 15},
    };
    return list;
}

QString demoInstallationFile(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("installation.ini"));
}

QString demoUserSettingsFile(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("utilisateurs.ini"));
}

QString demoNoteFile(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("LISEZMOI.txt"));
}

DemoResult buildDemoData(const QString& folder, const QDate& today) {
    DemoResult r;
    if (!QDir().mkpath(folder)) {
        r.message = QStringLiteral("Le dossier « %1 » ne peut pas être créé.").arg(folder);
        return r;
    }
    data::DataTarget target = data::DataTarget::from(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo::exists(target.gestionPath())) {
        r.ok = true;
        r.message = QStringLiteral("Les données de démonstration existent déjà dans « %1 ».")
                        .arg(target.folder);
        return r;
    }

    data::CreateOptions options;
    options.organisation = kDemoOrganisation;
    options.adminPassword = kDemoPassword;
    options.identity = {kDemoIdentity, workstationName()};
    try {
        std::unique_ptr<data::Connection> conn = data::createDatabase(target, options);
        try {
            data::Transaction tx = conn->transaction();
            addOrganisation(*conn, today.year());
            addUsers(*conn, today);
            addReferenceTables(*conn, today.year());
            addMembers(*conn, today);
            addTicketing(*conn, today);
            addSubscriptionsAndLicences(*conn, today);
            addCommissions(*conn, today);
            addPaymentModes(*conn);
            addAccountingYear(*conn, today.year());
            addLedger(*conn, today);
            addSepaBatches(*conn, today);
            addPreviousYear(*conn, today);
            addProcessing(*conn, today);
            tx.commit();
        } catch (...) {
            conn.reset();
            QFile::remove(target.gestionPath());
            QFile::remove(target.comptaPath());
            throw;
        }
    } catch (const data::DbError& e) {
        r.message = e.message();
        return r;
    } catch (const accounting::processing::Refused& e) {
        r.message = e.message();
        return r;
    }

    QString why;
    if (!data::setServicePassword(demoInstallationFile(target.folder), kDemoServicePassword,
                                  &why)) {
        r.message = why;
        return r;
    }
    if (!writeUserSettings(demoUserSettingsFile(target.folder)) ||
        !writeNote(demoNoteFile(target.folder))) {
        r.message = QStringLiteral(
                        "Les notes de démonstration ne peuvent pas être écrites dans "
                        "« %1 ».")
                        .arg(target.folder);
        return r;
    }
    // The report layouts the cheque letters print with.
    if (!data::writeDefaultReportLayout(target.folder, &why)) {
        r.message = why;
        return r;
    }
    r.ok = true;
    r.created = true;
    r.message =
        QStringLiteral("Les données de démonstration sont créées dans « %1 ».").arg(target.folder);
    return r;
}

}  // namespace qm::app::demo
