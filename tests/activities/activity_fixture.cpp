#include "activity_fixture.h"

#include "data/catalogue/catalogue.h"
#include "data/record.h"

namespace qm::activities::test {

using core::Money;

ActivityDbTest::ActivityDbTest() : services(QDateTime(QDate(2024, 3, 15), QTime(10, 0))) {}

void ActivityDbTest::SetUp() {
    EngineTest::SetUp();
    if (IsSkipped())
        return;
    ticketing::registerTicketing();
    sharedRules = std::make_unique<activity::DatabaseSharedRules>(db.conn(), &services.macros);
    ctx.reset(new activity::ActivityContext{db.conn(), services.services(), accounting,
                                            *sharedRules,
                                            activity::ActivitySettings::load(db.conn())});
    ctx->settings.withoutAccounting = true;
    insert("REFERENCES_ir", {{"REFERENCE_date_debut", QDate(2024, 1, 1)},
                             {"REFERENCE_date_fin", QDate(2024, 12, 31)},
                             {"REFERENCE_annee", 2024}});
    insert("OD", {{"OD_matricule", "M001"},
                  {"OD_nom", "DURAND"},
                  {"OD_prenoms", "Paul"},
                  {"OD_genre", 1},
                  {"OD_date_naissance", QDate(1980, 5, 2)}});
    insert("CONJOINTS", {{"CONJOINT_matricule", "M001"},
                         {"CONJOINT_annee", 2024},
                         {"CONJOINT_nom", "DURAND"},
                         {"CONJOINT_prenoms", "Marie"},
                         {"CONJOINT_genre", 2},
                         {"CONJOINT_date_naissance", QDate(1982, 7, 14)}});
    insert("ENFANTS", {{"ENFANT_matricule", "M001"},
                       {"ENFANT_annee", 2024},
                       {"ENFANT_nom", "DURAND"},
                       {"ENFANT_prenoms", QString::fromUtf8("Léa")},
                       {"ENFANT_date_naissance", QDate(2015, 9, 1)}});
    insert("ENFANTS", {{"ENFANT_matricule", "M001"},
                       {"ENFANT_annee", 2024},
                       {"ENFANT_nom", "DURAND"},
                       {"ENFANT_prenoms", "Hugo"},
                       {"ENFANT_date_naissance", QDate(2012, 2, 20)}});
    theatre =
        insert("BILLETTERIES", {{"BILLETTERIE_etablissement", QString::fromUtf8("Théâtre du Parc")},
                                {"BILLETTERIE_date_debut", QDate(2024, 3, 1)},
                                {"BILLETTERIE_produit_compte", "706100"}});
    singleShow = insert("SPECTACLES", {{"BILLETTERIE_id", theatre},
                                       {"BILLETTERIE_libelle", "Le Cid"},
                                       {"BILLETTERIE_date", QDate(2024, 4, 12)},
                                       {"BILLETTERIE_unique_ticket", "12"},
                                       {"BILLETTERIE_unique_participation", "4"}});
    classShow = insert("SPECTACLES", {{"BILLETTERIE_id", theatre},
                                      {"BILLETTERIE_libelle", "Casse-Noisette"},
                                      {"BILLETTERIE_date", QDate(2024, 5, 3)},
                                      {"BILLETTERIE_adulte_ticket1", "30"},
                                      {"BILLETTERIE_adulte_participation1", "10"},
                                      {"BILLETTERIE_adulte_ticket2", "25"},
                                      {"BILLETTERIE_adulte_participation2", "10"},
                                      {"BILLETTERIE_enfant_ticket1", "15"},
                                      {"BILLETTERIE_enfant_participation1", "5"},
                                      {"BILLETTERIE_enfant_ticket2", "12"},
                                      {"BILLETTERIE_enfant_participation2", "6"},
                                      {"BILLETTERIE_place_maxi", 20}});
    season = insert("SAISONS", {{"SAISON_table", "Billetterie"},
                                {"SAISON_date_debut", QDate(2024, 1, 1)},
                                {"SAISON_date_fin", QDate(2024, 12, 31)},
                                {"SAISON_annee", 2024},
                                {"SAISON_saison", "A"}});
}

activity::framework::SheetController& ActivityDbTest::sheet() {
    if (!rules)
        rules = activity::framework::makeSheetRules(QStringLiteral("Billetterie"));
    controller = std::make_unique<activity::framework::SheetController>(*ctx, *rules, &posting);
    return *controller;
}

qint64 ActivityDbTest::insert(const QString& table, const QVariantMap& values) {
    data::Record r(*data::Catalogue::instance().table(table));
    for (auto it = values.begin(); it != values.end(); ++it) r.setValue(it.key(), it.value());
    return r.insert(db.conn());
}

QVariant ActivityDbTest::scalar(const QString& sql, const QVariantList& binds) {
    return db.conn().scalar(sql, binds);
}

}  // namespace qm::activities::test
