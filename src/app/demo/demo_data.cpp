#include "app/demo/demo_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <initializer_list>
#include <utility>

#include "app/ini_user_settings.h"
#include "app/startup.h"
#include "core/money.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/password_hash.h"
#include "data/record.h"
#include "data/schema/create_database.h"
#include "data/service_password.h"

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
    conn.exec(
        QStringLiteral("UPDATE LICENCE SET LICENCE_adresse = ?, LICENCE_cp = ?, "
                       "LICENCE_commune = ?, LICENCE_telephone = ?, LICENCE_email = ?, "
                       "COMPTA_dossier = ?, COMPTA_journal_produit_code = ?, "
                       "COMPTA_journal_produit_libelle = ?, COMPTA_journal_charge_code = ?, "
                       "COMPTA_journal_charge_libelle = ?, "
                       "COMPTA_journal_encaissement_code = ?, "
                       "COMPTA_journal_encaissement_libelle = ?, "
                       "COMPTA_compte_encaissement_code = ?, "
                       "COMPTA_compte_encaissement_libelle = ?, TIMEOUT_app = ?"),
        {QStringLiteral("12 rue des Tanneurs"), QStringLiteral("31000"), QStringLiteral("Toulouse"),
         QStringLiteral("05 61 00 00 00"), QStringLiteral("cse@demo.invalid"),
         QString::number(year), QStringLiteral("VT"), QStringLiteral("Ventes"),
         QStringLiteral("AC"), QStringLiteral("Achats"), QStringLiteral("BQ"),
         QStringLiteral("Banque"), QStringLiteral("512000"), QStringLiteral("Banque"), 30});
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
                    {"BILLETTERIE_produit_intitule", QStringLiteral("Billetterie")},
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
               {{"SAISON_table", QStringLiteral("Billetterie")},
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
            // A creditor identifier whose check digits are right (national part 123456).
            {"MODE_ics", QStringLiteral("FR72ZZZ123456")}});
}

void addAccountingYear(data::Connection& conn, int year) {
    addRow(conn, "DOSSIERS",
           {{"DOSSIER_exercice", QString::number(year)},
            {"DOSSIER_date_debut", QDate(year, 1, 1)},
            {"DOSSIER_date_fin", QDate(year, 12, 31)},
            {"DOSSIER_chevauchement", 0},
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

// The demo users see ticketing and unfold the explorer.
bool writeUserSettings(const QString& path) {
    IniUserSettings settings(path);
    for (const DemoUser& u : demoUsers()) {
        settings.setUser(u.login);
        settings.setValue(kActivitesSection, QStringLiteral("Billetterie"), QStringLiteral("-1"));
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
            addPaymentModes(*conn);
            addAccountingYear(*conn, today.year());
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
    r.ok = true;
    r.created = true;
    r.message =
        QStringLiteral("Les données de démonstration sont créées dans « %1 ».").arg(target.folder);
    return r;
}

}  // namespace qm::app::demo
