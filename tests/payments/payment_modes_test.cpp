#include "payments/payment_modes_form.h"

#include "payments_fixture.h"

namespace qm::payments::test {

namespace {

class PaymentModes : public PaymentsDb {
protected:
    void SetUp() override {
        PaymentsDb::SetUp();
        if (IsSkipped())
            return;
        form = std::make_unique<PaymentModesForm>(conn(), services.services());
        form->start();
    }
    // A new mode with a code and a label, left open on the sheet.
    void startNew(const QString& code) {
        form->onMenuAction(QStringLiteral("ID_Nouveau"));
        type(form->sheet(), "MODE_id", code);
        type(form->sheet(), "MODE_libelle", QStringLiteral("Banque"));
    }
    void save() { form->onMenuAction(QStringLiteral("ID_Enregistrer")); }
    QString lastMessage() const {
        const auto& asked = services.message.requests();
        return asked.empty() ? QString() : asked.back().text;
    }

    std::unique_ptr<PaymentModesForm> form;
};

struct BankCase {
    const char* name;
    bool transfers;
    const char* bank;
    const char* branch;
    const char* account;
    const char* key;
    const char* iban;
    const char* bic;
    const char* creditor;
    const char16_t* message;  // null: saved
};

const BankCase kBankCases[] = {
    {"complete bank", true, "30006", "00001", "12345678901", "89",
     "FR76 3000 6000 0112 3456 7890 189", "AGRIFRPPXXX", "FR72ZZZ123456", nullptr},
    {"wrong RIB key", true, "30006", "00001", "12345678901", "88", "", "", "",
     u"La clé RIB du Compte bancaire est erronée !"},
    {"wrong IBAN", true, "30006", "00001", "12345678901", "89", "FR7630006000011234567890188",
     "AGRIFRPPXXX", "", u"Le code IBAN du Compte bancaire est erroné !"},
    {"transfers without IBAN", true, "30006", "00001", "12345678901", "89", "", "AGRIFRPPXXX", "",
     u"Le code IBAN du Compte bancaire est erroné !"},
    {"wrong BIC", true, "30006", "00001", "12345678901", "89", "FR7630006000011234567890189",
     "AGRI FR", "", u"Le code BIC du Compte bancaire est erroné !"},
    {"wrong creditor identifier", true, "30006", "00001", "12345678901", "89",
     "FR7630006000011234567890189", "AGRIFRPP", "FR00ZZZ000000",
     u"L'identifiant créancier SEPA est erroné !"},
    {"no transfers, wrong key accepted", false, "", "", "", "12", "", "", "", nullptr},
    {"no transfers, IBAN typed is checked", false, "", "", "", "", "FR7630006000011234567890180",
     "", "", u"Le code IBAN du Compte bancaire est erroné !"},
    {"no transfers, creditor identifier checked", false, "", "", "", "", "", "", "FR23ZZZ123456",
     u"L'identifiant créancier SEPA est erroné !"},
};

}  // namespace

TEST_P(PaymentModes, BankDataAreCheckedBeforeTheSave) {
    if (IsSkipped())
        return;
    for (const BankCase& c : kBankCases) {
        SCOPED_TRACE(c.name);
        services.message.clear();
        startNew(QStringLiteral("VIR"));
        if (c.transfers)
            click(form->sheet(), "MODE_virement");
        type(form->sheet(), "MODE_virement_banque", QString::fromUtf8(c.bank));
        type(form->sheet(), "MODE_virement_guichet", QString::fromUtf8(c.branch));
        type(form->sheet(), "MODE_virement_compte", QString::fromUtf8(c.account));
        type(form->sheet(), "MODE_virement_cle", QString::fromUtf8(c.key));
        type(form->sheet(), "MODE_virement_iban", QString::fromUtf8(c.iban));
        type(form->sheet(), "MODE_virement_bic", QString::fromUtf8(c.bic));
        type(form->sheet(), "MODE_ics", QString::fromUtf8(c.creditor));
        save();
        const qint64 saved =
            count(QStringLiteral("SELECT COUNT(*) FROM MODES_reglement WHERE MODE_id = 'VIR'"));
        if (c.message) {
            EXPECT_EQ(lastMessage(), QString::fromUtf16(c.message));
            EXPECT_EQ(saved, 0);
            EXPECT_TRUE(form->inEdit());
            form->onMenuAction(QStringLiteral("ID_Annuler"));  // the question times out: No
        } else {
            EXPECT_EQ(saved, 1) << lastMessage().toStdString();
            conn().exec(QStringLiteral("DELETE FROM MODES_reglement WHERE MODE_id = 'VIR'"));
            form->onQuery();
        }
    }
}

TEST_P(PaymentModes, IbanIsStoredWithoutSpacesAndShownInGroups) {
    if (IsSkipped())
        return;
    startNew(QStringLiteral("VIR"));
    type(form->sheet(), "MODE_virement_iban", QStringLiteral("fr76 3000 6000 0112 3456 7890 189"));
    type(form->sheet(), "MODE_virement_bic", QStringLiteral("AGRI FRPP XXX"));
    save();
    EXPECT_EQ(scalar(QStringLiteral(
                         "SELECT MODE_virement_iban FROM MODES_reglement WHERE MODE_id = 'VIR'"))
                  .toString(),
              QStringLiteral("fr7630006000011234567890189"));
    EXPECT_EQ(scalar(QStringLiteral(
                         "SELECT MODE_virement_bic FROM MODES_reglement WHERE MODE_id = 'VIR'"))
                  .toString(),
              QStringLiteral("AGRIFRPPXXX"));
    form->select(scalar(QStringLiteral("SELECT Enr FROM MODES_reglement WHERE MODE_id = 'VIR'"))
                     .toLongLong());
    form->onMenuAction(QStringLiteral("ID_Visualiser"));
    EXPECT_EQ(form->sheet().text(QStringLiteral("MODE_virement_iban")),
              QStringLiteral("fr76 3000 6000 0112 3456 7890 189"));
}

TEST_P(PaymentModes, ChosenAccountIsSplitIntoCodeAndLabel) {
    if (IsSkipped())
        return;
    startNew(QStringLiteral("CB"));
    ui::Panel& sheet = form->sheet();
    type(sheet, "MODE_compte1", QStringLiteral("512000 -> Banque postale"));
    EXPECT_EQ(sheet.text(QStringLiteral("MODE_compte1")), QStringLiteral("512000"));
    EXPECT_EQ(sheet.text(QStringLiteral("MODE_intitule1")), QStringLiteral("Banque postale"));
    type(sheet, "MODE_intitule2", QStringLiteral("Caisse"));
    type(sheet, "MODE_compte2", QStringLiteral("530000"));
    EXPECT_EQ(sheet.text(QStringLiteral("MODE_intitule2")), QStringLiteral("Caisse"));
}

TEST_P(PaymentModes, ACodeIsKeptOnceAndAModeInUseIsNotDeleted) {
    if (IsSkipped())
        return;
    startNew(QStringLiteral("CHQ"));  // the fixture holds CHQ already
    save();
    EXPECT_TRUE(lastMessage().contains(QString::fromUtf8("« CHQ » est déjà utilisé")))
        << lastMessage().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MODES_reglement")), 1);
    form->onMenuAction(QStringLiteral("ID_Annuler"));

    const qint64 chq = scalar(QStringLiteral("SELECT Enr FROM MODES_reglement")).toLongLong();
    const qint64 reg = addRow("ACTIVITES", {{"ACTIVITE_table", QStringLiteral("REMBT")}});
    addRow("ACTIVITES_reglements",
           {{"REGLEMENT_id", reg}, {"REGLEMENT_mode", QStringLiteral("CHQ")}});
    services.message.clear();
    form->onQuery();
    form->select(chq);
    form->onMenuAction(QStringLiteral("ID_Supprimer"));
    EXPECT_TRUE(lastMessage().contains(QString::fromUtf8("encore utilisé")))
        << lastMessage().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MODES_reglement")), 1);

    conn().exec(QStringLiteral("DELETE FROM ACTIVITES_reglements"));
    services.message.clear();
    services.message.answer(core::MsgAnswer::Ok);
    form->onMenuAction(QStringLiteral("ID_Supprimer"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MODES_reglement")), 0);
}

QM_ON_EVERY_ENGINE(PaymentModes);

}  // namespace qm::payments::test
