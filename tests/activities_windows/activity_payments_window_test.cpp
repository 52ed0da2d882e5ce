// The payments page of the shared sheet, driven with the keys and the mouse: the family's rows
// under their captions, a payment's button filling its row with today's date, "CHQ" and what
// remains owed, the mode list from the payment modes; and the product's rows of the registration
// page, shown under the member or folded under " Plus d'informations...".
#include "activities/sports_licences/licence_rules.h"
#include "activity/payment_panels.h"
#include "activity/windows/activity_payments_panel.h"
#include "activity/windows/activity_sheet_panel.h"
#include "core/french_format.h"
#include "subscriptions_licences_window_fixture.h"
#include "ui/model/panel/item_types.h"

namespace qm::activities::test {
namespace {

class PaymentsPageWindow : public SheetWindowTest {
protected:
    void SetUp() override {
        SheetWindowTest::SetUp();
        if (IsSkipped())
            return;
        insert("MODES_reglement",
               {{"MODE_id", "CHQ"}, {"MODE_libelle", QString::fromUtf8("Chèque")}});
        insert("MODES_reglement",
               {{"MODE_id", "ESP"}, {"MODE_libelle", QString::fromUtf8("Espèces")}});
        openWindow("Billetterie");
    }
    ui::PanelView* payments() const { return form->pageView(3); }
    ui::PanelItem* pay(const QString& key) const {
        return &form->controller().paymentsPanel().require(key);
    }
    void pressPay(const QString& key, Qt::Key k) {
        payments()->setCurrentIndex(payments()->indexOf(pay(key)));
        QTest::keyClick(payments(), k);
        settle();
    }
    void typePay(const QString& key, const QString& text) {
        pressPay(key, Qt::Key_F2);
        QWidget* editor = payments()->activeEditor();
        ASSERT_NE(editor, nullptr) << qPrintable(key);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }
    void clickPayButton(const QString& key) {
        QTest::mouseClick(payments()->viewport(), Qt::LeftButton, {},
                          payments()->buttonRect(pay(key)).center());
        settle();
    }
};

TEST_P(PaymentsPageWindow, PaymentButtonFillsItsRowWithWhatRemains) {
    if (IsSkipped())
        return;
    newRegistrationOfM001("Billetterie");
    choose("ACTIVITE_id", QString::fromUtf8("Théâtre du Parc"));
    choose("ADULTE_formule1", "Casse-Noisette");
    press("AD_check1", Qt::Key_Space);
    choose("ACCORD_etat", QString::fromUtf8("Accepté"));
    ASSERT_EQ(cost("TOTAL_famille"), money("20"));

    form->sheet().onMenuAction("ID_Suivant");
    form->sheet().onMenuAction("ID_Suivant");
    settle();
    ASSERT_EQ(form->pages()->currentIndex(), 2) << qPrintable(messages());
    // The rows read as the family's: the bank details, the guarantee and the deposit out of
    // sight; payments then refunds, the second and third under the first, the fourth on folded
    // under "..." and the seventh on folded.
    const ui::Panel& panel = form->controller().paymentsPanel();
    for (const char* hidden : {"RIB", "CAUTION", "ACOMPTE"}) {
        EXPECT_FALSE(panel.require(hidden).isVisible()) << hidden;
        EXPECT_FALSE(panel.require(hidden).isExpanded()) << hidden;
    }
    QStringList headings;
    for (const ui::PanelItem* item : panel.items())
        if (item->itemType() == ui::ItemType::Group ||
            item->itemType() == ui::ItemType::ClickableHeading)
            headings << QString::number(item->level()) + (item->isExpanded() ? " " : " -") +
                            item->caption().trimmed();
    QStringList expected = {QString::fromUtf8("0 -Relevé d'identité bancaire"), "0 -Caution",
                            "0 -Acompte"};
    for (const QString what : {QString::fromUtf8("Règlement"), QStringLiteral("Remboursement")}) {
        expected << "0 " + what << QString::fromUtf8("1 2ème ") + what
                 << QString::fromUtf8("1 3ème ") + what << "1 -...";
        for (int n = 4; n <= 9; ++n)
            expected << QStringLiteral("2 %1%2ème ").arg(n > 6 ? "-" : "").arg(n) + what;
        if (what != QStringLiteral("Remboursement"))
            expected << QString::fromUtf8("0 Echéancier");
    }
    EXPECT_EQ(headings, expected);
    EXPECT_EQ(panel.require("REGLEMENT_montant2").level(), 2);
    EXPECT_TRUE(panel.require("REGLEMENT_montant2").isDisplayed());
    // The hints: none on the first payment, the next ones invite a new one.
    const auto hintOver = [&](const char* key) {
        for (int at = panel.positionOf(&panel.require(key)); at >= 0; --at)
            if (panel.at(at)->itemType() == ui::ItemType::Group)
                return panel.at(at)->tooltip();
        return QString();
    };
    EXPECT_EQ(hintOver("REGLEMENT_montant1"), QString());
    EXPECT_EQ(hintOver("REGLEMENT_montant2"),
              QString::fromUtf8("Cliquer pour insérer un nouveau règlement"));
    EXPECT_EQ(panel.require("CAUTION_etat").tooltip(),
              QString::fromUtf8("En cours, caution restituée ou à encaisser"));
    pressPay("REGLEMENT_mode1", Qt::Key_F4);
    auto* popup = qobject_cast<ui::EntryListPopup*>(payments()->dropDownWindow());
    ASSERT_NE(popup, nullptr);
    QStringList modes;
    for (int i = 0; i < popup->list()->count(); ++i) modes << popup->list()->item(i)->text();
    QTest::keyClick(popup->list(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(modes, QStringList({"", "CHQ", "ESP"}));

    typePay("REGLEMENT_montant1", "5");
    clickPayButton("REGLEMENT_montant2");
    EXPECT_EQ(pay("REGLEMENT_montant2")->text(), money("15"));
    EXPECT_EQ(pay("REGLEMENT_date2")->text(), QStringLiteral("15/03/24")) << "today";
    EXPECT_EQ(pay("REGLEMENT_mode2")->text(), QStringLiteral("CHQ"));
    EXPECT_EQ(form->controller().balance(), core::Money()) << "the schedule follows";
    EXPECT_TRUE(form->controller().isModified());
    // A family's refund piece is typed: its item has no button.
    EXPECT_EQ(pay("REMBOURSEMENT_piece")->itemType(), activity::PaymentItem::Text);
    ASSERT_TRUE(form->grab().save(screenshotPath("payments_page.png")));

    form->sheet().onMenuAction("ID_Enregistrer");
    settle();
    EXPECT_EQ(form->frame()->mainTabs()->currentIndex(), 0) << qPrintable(messages());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ACTIVITES_reglements WHERE REGLEMENT_type IN ('R1', "
                     "'R2') AND REGLEMENT_mode = 'CHQ'")
                  .toInt(),
              1);
}

QM_ON_EVERY_ENGINE(PaymentsPageWindow);

// The product's rows on the registration page: under the member after the agency, or folded
// under their heading after the product; empty while no product is chosen.
TEST(ProductInfoRows, PlacedAndShownFromTheProductRow) {
    activity::framework::SheetDescriptor sheet = sports_licences::licenceSheet();
    using Info = activity::framework::ProductInfo;
    sheet.productInfo.append({"LS_date_debut", "Depuis le :", "LS_date_debut", Info::Format::Date});
    sheet.productInfo.append(
        {"LS_vba", "Fonction VBA :", "LS_vba", Info::Format::Text, false, true, 1});
    ui::Panel panel;
    activity::buildActivityPanel(panel, sheet);
    activity::addProductInfo(panel, sheet);
    auto after = [&](const char* key) {
        return panel.at(panel.positionOf(panel.item(QString::fromLatin1(key))) + 1)->key();
    };
    EXPECT_EQ(after("ACTIVITE_agence"), "ACTIVITE_participation");
    EXPECT_EQ(after("ACTIVITE_participation"), "LS_plafond");
    EXPECT_EQ(after(qPrintable(sheet.product.column)), "PLUS_informations")
        << "no seats: right after the product";
    const ui::PanelItem& heading = panel.require("PLUS_informations");
    EXPECT_EQ(heading.caption(), QString::fromUtf8(" Plus d'informations..."));
    EXPECT_FALSE(heading.isExpanded());
    EXPECT_EQ(after("PLUS_informations"), "LS_date_debut");
    EXPECT_EQ(panel.require("LS_date_debut").level(), heading.level() + 1);
    EXPECT_EQ(panel.require("LS_vba").level(), heading.level() + 2);

    activity::framework::Registration r;
    activity::showProductInfo(panel, sheet, r);
    EXPECT_EQ(panel.text("LS_plafond"), QString()) << "no product, nothing shown";
    r.product.enr = 7;
    r.product.values = {{"LS_participation", 0.5},
                        {"LS_plafond", QVariant::fromValue(core::Money::fromUnits(150))},
                        {"LS_date_debut", QDate(2024, 9, 1)},
                        {"LS_vba", "Forfait"}};
    activity::showProductInfo(panel, sheet, r);
    EXPECT_EQ(panel.text("ACTIVITE_participation"), core::formatPercent(0.5));
    EXPECT_EQ(panel.text("LS_plafond"), activity::currencyText(core::Money::fromUnits(150)));
    EXPECT_EQ(panel.text("LS_date_debut"), "01/09/2024");
    EXPECT_EQ(panel.text("LS_vba"), "Forfait");
    r.product.values["LS_plafond"] = QVariant::fromValue(core::Money());
    activity::showProductInfo(panel, sheet, r);
    EXPECT_EQ(panel.text("LS_plafond"), QString()) << "a ceiling of 0 is none";

    // A row marked so shows an amount of 0 (a free price); a null column still shows nothing.
    sheet.productInfo.append(
        {"LS_prix", "Prix :", "LS_prix", Info::Format::Currency, false, true, 0, false, true});
    activity::buildActivityPanel(panel, sheet);
    activity::addProductInfo(panel, sheet);
    activity::showProductInfo(panel, sheet, r);
    EXPECT_EQ(panel.text("LS_prix"), QString()) << "null";
    r.product.values["LS_prix"] = QVariant::fromValue(core::Money());
    activity::showProductInfo(panel, sheet, r);
    EXPECT_EQ(panel.text("LS_prix"), activity::currencyText(core::Money()));
    EXPECT_EQ(panel.text("LS_plafond"), QString());
}

}  // namespace
}  // namespace qm::activities::test
