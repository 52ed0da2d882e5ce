#include "payments_fixture.h"

#include "data/catalogue/catalogue.h"
#include "data/record.h"

namespace qm::payments::test {

void PaymentsDb::SetUp() {
    EngineTest::SetUp();
    if (IsSkipped())
        return;
    db_ = std::make_unique<qm::test::TestDatabase>();
    addRow("DOSSIERS",
           {{"DOSSIER_exercice", QStringLiteral("2024")},
            {"DOSSIER_date_debut", QDate(2024, 1, 1)},
            {"DOSSIER_date_fin", QDate(2024, 12, 31)},
            {"DOSSIER_chevauchement", 2},
            {"DOSSIER_transfert", 1},
            {"DOSSIER_cloture", 0}},
           data::Db::Compta);
    conn().exec(QStringLiteral("UPDATE LICENCE SET COMPTA_dossier = ?, QMR_sans_compta = 0, "
                               "COMPTA_encaissement_decaissement = 0, COMPTA_detail = 0, "
                               "COMPTA_type_ecriture = 1"),
                {QStringLiteral("2024")});
    addRow("OD", {{"OD_matricule", QStringLiteral("1234")},
                  {"OD_genre", 2},
                  {"OD_nom", QStringLiteral("DUPONT")},
                  {"OD_prenoms", QStringLiteral("Marie")},
                  {"OD_residence_adresse", QStringLiteral("3 rue Haute")},
                  {"OD_residence_code_postal", QStringLiteral("31000")},
                  {"OD_residence_commune", QStringLiteral("Toulouse")}});
    addRow("MODES_reglement", {{"MODE_id", QStringLiteral("CHQ")},
                               {"MODE_libelle", QString::fromUtf8("Chèque")},
                               {"MODE_compte1", QStringLiteral("511200")},
                               {"MODE_intitule1", QString::fromUtf8("Chèques à encaisser")},
                               {"MODE_journal1", QStringLiteral("BQ")},
                               {"MODE_compte2", QStringLiteral("512000")},
                               {"MODE_intitule2", QStringLiteral("Banque")},
                               {"MODE_journal2", QStringLiteral("BQ2")}});
    product = addRow("REMBTS", {{"REMBT_etablissement", QStringLiteral("Mutuelle sport")},
                                {"REMBT_charge_compte", QStringLiteral("647000")},
                                {"REMBT_charge_intitule", QStringLiteral("Aides")},
                                {"REMBT_organisme_compte", QStringLiteral("411SPORT")},
                                {"REMBT_organisme_intitule", QStringLiteral("Club")},
                                {"REMBT_analytique", QStringLiteral("AN1")}});
    productNoBody = addRow("REMBTS", {{"REMBT_etablissement", QStringLiteral("Sans organisme")},
                                      {"REMBT_charge_compte", QStringLiteral("647000")}});
}

QVariant PaymentsDb::scalar(const QString& sql, const QVariantList& binds) {
    return conn().scalar(sql, binds);
}

qint64 PaymentsDb::count(const QString& sql, const QVariantList& binds) {
    return scalar(sql, binds).toLongLong();
}

qint64 PaymentsDb::addRow(const char* table,
                          std::initializer_list<std::pair<const char*, QVariant>> values,
                          data::Db which) {
    data::Record row(*data::Catalogue::instance().table(QString::fromUtf8(table), which));
    for (const auto& [column, value] : values) row.setValue(QString::fromUtf8(column), value);
    return row.insert(conn());
}

qint64 PaymentsDb::refund(qint64 productKey, Money amount, const QString& payee) {
    return addRow("ACTIVITES", {{"ACTIVITE_table", QStringLiteral("REMBT")},
                                {"ACTIVITE_matricule", QStringLiteral("1234")},
                                {"ACTIVITE_id", productKey},
                                {"ACTIVITE_option", payee},
                                {"ACTIVITE_lieu", QStringLiteral("Licence 2024")},
                                {"ACCORD_etat", 1},
                                {"TOTAL_ce", QVariant::fromValue(amount)}});
}

void PaymentsDb::type(ui::Panel& panel, const char* key, const QString& text) {
    ui::PanelItem* item = &panel.require(QString::fromUtf8(key));
    ASSERT_FALSE(panel.userBeginEdit(item).cancel) << key;
    ASSERT_TRUE(panel.userEndEdit(item, text)) << key;
}

void PaymentsDb::click(ui::Panel& panel, const char* key) {
    ASSERT_TRUE(panel.userClick(&panel.require(QString::fromUtf8(key)))) << key;
}

}  // namespace qm::payments::test
