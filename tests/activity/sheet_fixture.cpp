#include "sheet_fixture.h"

#include "activity/participants.h"
#include "activity/payment_balance.h"
#include "activity/payment_lines.h"
#include "activity/payment_panels.h"
#include "activity/registration_mapping.h"
#include "data/catalogue/catalogue.h"
#include "data/field_io.h"

namespace qm::activity::test {

using ui::ItemType::CheckBox;

TestSheet::TestSheet() {
    for (const char* key : {"ACTIVITE_matricule", "ACTIVITE_od", "ACTIVITE_inscription",
                            "ACCORD_etat", "ACCORD_date"})
        registration.add(ui::ItemType::Text, QString::fromLatin1(key));
    registration.add(ui::ItemType::Heading, QStringLiteral("PARTICIPANTS"));
    ui::PanelItem* ad = registration.add(ui::ItemType::Group, QStringLiteral("AD"));
    for (int n = 1; n <= 6; ++n) {
        const QString k = QString::number(n);
        ui::PanelItem* row = registration.addChild(ad, CheckBox, QStringLiteral("AD_check") + k);
        for (const char* field : {"AD_type", "AD_genre", "AD_nom", "AD_prenoms",
                                  "AD_date_naissance", "AD_age", "AD_table", "AD_enr"})
            registration.addChild(row, ui::ItemType::Text, QString::fromLatin1(field) + k);
    }

    costs.add(ui::ItemType::Group, QStringLiteral("SUPPLEMENTS"));
    for (const char* key :
         {"COUT_famille", "COUT_ce", "COUT_total", "TOTAL_famille", "TOTAL_ce", "TOTAL_total",
          "FACTURE_compta", "AVOIR_compta", "CAUTION_etat", "NOTE"})
        costs.add(ui::ItemType::Text, QString::fromLatin1(key));
    costs.add(ui::ItemType::Text, QStringLiteral("COUT_famille2"))->setVisible(false);

    auto row = [&](const QString& group, const QString& prefix, const QString& suffix) {
        ui::PanelItem* g = payments.add(ui::ItemType::Group, group);
        payments.addChild(g, PaymentItem::ReadOnly, prefix + QStringLiteral("compta") + suffix)
            ->setVisible(false);
        payments.addChild(g, PaymentItem::Amount, prefix + QStringLiteral("montant") + suffix);
        payments.addChild(g, PaymentItem::Date, prefix + QStringLiteral("date") + suffix);
        payments.addChild(g, PaymentItem::ModeList, prefix + QStringLiteral("mode") + suffix);
        payments.addChild(g, PaymentItem::Text, prefix + QStringLiteral("piece") + suffix);
    };
    row(QStringLiteral("ACOMPTE"), QStringLiteral("ACOMPTE_"), QString());
    for (int n = 1; n <= 9; ++n) row(QString(), QStringLiteral("REGLEMENT_"), QString::number(n));
    ui::PanelItem* echeancier = payments.add(ui::ItemType::Group, QStringLiteral("ECHEANCIER"));
    for (const char* key :
         {"ECHEANCE_nombre", "ECHEANCE_periodicite", "ECHEANCE_a_partir", "ECHEANCE_mode"})
        payments.addChild(echeancier, ui::ItemType::Text, QString::fromLatin1(key));
    for (int s = 1; s <= 3; ++s)
        row(QString(), QStringLiteral("REMBOURSEMENT_"), s == 1 ? QString() : QString::number(s));
}

void TestSheet::type(ui::Panel& panel, const QString& key, const QString& text) {
    ui::PanelItem& item = panel.require(key);
    item.setValue(text, ui::Origin::User);
    FormatSheetItem(item);
}

void TestSheet::setState(int code) {
    ui::PanelItem& state = registration.require(QStringLiteral("ACCORD_etat"));
    state.setTag(QString::number(code));
    state.setValue(code == 1 ? QStringLiteral("Accepté") : QStringLiteral("En cours"));
}

ActivityTest::ActivityTest() : services(QDateTime(QDate(2024, 3, 15), QTime(10, 0))) {}

void ActivityTest::SetUp() {
    EngineTest::SetUp();
    if (IsSkipped())
        return;
    rules = std::make_unique<DatabaseSharedRules>(db.conn(), &services.macros);
    ctx.reset(new ActivityContext{db.conn(), services.services(), accounting, *rules,
                                  ActivitySettings::load(db.conn())});
    insert(QStringLiteral("REFERENCES_ir"), {{"REFERENCE_date_debut", QDate(2024, 1, 1)},
                                             {"REFERENCE_date_fin", QDate(2024, 12, 31)},
                                             {"REFERENCE_annee", 2024}});
    insert(QStringLiteral("OD"), {{"OD_matricule", "M001"},
                                  {"OD_nom", "DURAND"},
                                  {"OD_prenoms", "Paul"},
                                  {"OD_genre", 1},
                                  {"OD_date_naissance", QDate(1980, 5, 2)}});
    insert(QStringLiteral("CONJOINTS"), {{"CONJOINT_matricule", "M001"},
                                         {"CONJOINT_annee", 2024},
                                         {"CONJOINT_nom", "DURAND"},
                                         {"CONJOINT_prenoms", "Marie"},
                                         {"CONJOINT_genre", 2},
                                         {"CONJOINT_date_naissance", QDate(1982, 7, 14)}});
    insert(QStringLiteral("ENFANTS"), {{"ENFANT_matricule", "M001"},
                                       {"ENFANT_annee", 2024},
                                       {"ENFANT_nom", "DURAND"},
                                       {"ENFANT_prenoms", "Léa"},
                                       {"ENFANT_date_naissance", QDate(2015, 9, 1)}});
    insert(QStringLiteral("ENFANTS"), {{"ENFANT_matricule", "M001"},
                                       {"ENFANT_annee", 2024},
                                       {"ENFANT_nom", "DURAND"},
                                       {"ENFANT_prenoms", "Hugo"},
                                       {"ENFANT_date_naissance", QDate(2012, 2, 20)}});
}

qint64 ActivityTest::insert(const QString& table, const QVariantMap& values) {
    return insert(db.conn(), table, values);
}

qint64 ActivityTest::insert(data::Connection& conn, const QString& table,
                            const QVariantMap& values) {
    data::Record r(*data::Catalogue::instance().table(table));
    for (auto it = values.begin(); it != values.end(); ++it) r.setValue(it.key(), it.value());
    return r.insert(conn);
}

QVariant ActivityTest::scalar(const QString& sql, const QVariantList& binds) {
    return db.conn().scalar(sql, binds);
}

int ActivityTest::count(const QString& table) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + db.conn().dialect().ident(table))
        .toInt();
}

RegistrationSaveRequest ActivityTest::request(TestSheet& sheet) {
    RegistrationSaveRequest r;
    r.sheet = sheet.panels();
    r.activityCode = QStringLiteral("Billetterie");
    r.tillCode = QStringLiteral("Billetterie");
    r.tillLabel = QStringLiteral("Billetterie - DURAND Paul");
    ui::Panel* reg = &sheet.registration;
    r.storeRegistration = [reg](data::Record& row) {
        data::setFieldFromControl(row, QStringLiteral("ACTIVITE_matricule"),
                                  reg->text(QStringLiteral("ACTIVITE_matricule")));
        data::setFieldFromControl(row, QStringLiteral("ACTIVITE_inscription"),
                                  reg->text(QStringLiteral("ACTIVITE_inscription")));
        data::setFieldFromControl(row, QStringLiteral("ACCORD_date"),
                                  reg->text(QStringLiteral("ACCORD_date")));
        data::setFieldFromControl(row, QStringLiteral("ACCORD_etat"),
                                  reg->require(QStringLiteral("ACCORD_etat")).tag().toString());
    };
    data::Connection* conn = &db.conn();
    r.writeChildren = [conn, reg](qint64 enr) { SaveParticipantRows(*conn, enr, *reg); };
    return r;
}

void ActivityTest::show(TestSheet& sheet, qint64 enr) {
    const std::optional<data::Record> row =
        data::Record::load(db.conn(), *data::Catalogue::instance().table("ACTIVITES"), enr);
    ASSERT_TRUE(row);
    sheet.registration.setValue(QStringLiteral("ACTIVITE_inscription"),
                                shortDate(row->value("ACTIVITE_inscription").toDate()));
    sheet.registration.setValue(QStringLiteral("ACCORD_date"),
                                shortDate(row->value("ACCORD_date").toDate()));
    sheet.setState(row->value("ACCORD_etat").toInt());
    ShowDepositFields(sheet.payments);
    LoadRecordToSheet(sheet.panels(), *row);
    ParticipantOptions options;
    options.date = row->value("ACTIVITE_inscription").toDate();
    LoadParticipantsPanel(*ctx, sheet.registration, row->value("ACTIVITE_matricule").toString(),
                          options);
    TickSavedParticipants(db.conn(), enr, sheet.registration);
    LoadPaymentLines(*ctx, sheet.panels(), enr, familyAmountDue(sheet.panels()));
}

}  // namespace qm::activity::test
