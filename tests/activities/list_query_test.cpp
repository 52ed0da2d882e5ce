// The activity lists read from their descriptors: the column chooser and its stored choice, the
// subscriptions' show rows, one licence row per registration whatever its beneficiaries, and
// the participants list of a show.
#include "activity/framework/list_query.h"
#include "activities/sports_licences/licence_rules.h"
#include "activities/subscriptions/subscription_rules.h"
#include "activity_fixture.h"
#include "ui/model/loader/grid_loader.h"
#include "ui/model/panel/item_types.h"
#include "ui/model/panel/panel.h"

namespace qm::activities::test {
namespace {

using activity::framework::ListColumnDef;
using activity::framework::RegistrationListFilters;
using activity::framework::SheetDescriptor;
using core::Money;

class ListQueryTest : public ActivityDbTest {
protected:
    // The activity's list as its window loads it: every column offered, none hidden.
    ui::ListData list(const SheetDescriptor& sheet, const RegistrationListFilters& f = {}) {
        const ui::GridLoadRequest request =
            activity::framework::buildRegistrationList(db.conn().dialect(), sheet, f);
        ui::GridLoadResult result = ui::loadGridFromQuery(db.conn(), request, nullptr, nullptr);
        EXPECT_TRUE(result.ok);
        return std::move(result.data);
    }
    static QString text(const ui::ListData& data, int row, const char* column) {
        return data.displayText(row, data.columnIndex(QString::fromUtf8(column)));
    }
    static QStringList column(const ui::ListData& data, const char* caption) {
        QStringList values;
        for (int r = 0; r < data.rowCount(); ++r) values << text(data, r, caption);
        return values;
    }
    qint64 registration(const QString& code, const QVariantMap& more = {}) {
        QVariantMap v{{"ACTIVITE_table", code},
                      {"ACTIVITE_matricule", "M001"},
                      {"ACTIVITE_inscription", QDate(2024, 3, 14)},
                      {"ACTIVITE_date_debut", QDate(2024, 3, 14)},
                      {"ACCORD_etat", 1},
                      {"TOTAL_famille", QVariant::fromValue(Money::fromUnits(30))}};
        for (auto it = more.cbegin(); it != more.cend(); ++it) v.insert(it.key(), it.value());
        return insert("ACTIVITES", v);
    }
    void participant(qint64 enr, int line, const char* first, const char* name,
                     const char* type = "O") {
        insert("ACTIVITES_participants", {{"PARTICIPANT_id", enr},
                                          {"PARTICIPANT_ligne", line},
                                          {"PARTICIPANT_type", type},
                                          {"PARTICIPANT_genre", 2},
                                          {"PARTICIPANT_prenoms", QString::fromUtf8(first)},
                                          {"PARTICIPANT_nom", QString::fromUtf8(name)}});
    }
};

TEST_P(ListQueryTest, LicenceListCountsATwoPersonLicenceOnceWithItsBeneficiariesInLineOrder) {
    const SheetDescriptor sheet = sports_licences::licenceSheet();
    const qint64 club = insert("LS", {{"LS_etablissement", "Judo Club"}});
    const qint64 both = registration("LS", {{"ACTIVITE_id", club}});
    // Written out of line order: the list follows the lines.
    participant(both, 2, "Hugo", "DURAND", "E");
    participant(both, 1, "Marie", "DURAND", "C");
    registration("LS", {{"ACTIVITE_id", club}, {"ACTIVITE_inscription", QDate(2024, 3, 15)}});

    const ui::ListData data = list(sheet);
    // 16 columns and the key; one row per registration.
    ASSERT_EQ(data.columnCount(), 16);
    ASSERT_EQ(data.rowCount(), 2);
    QStringList beneficiaries = column(data, "Bénéficiaire");
    beneficiaries.sort();
    EXPECT_EQ(beneficiaries, QStringList({"", "Marie DURAND, Hugo DURAND"}));
    EXPECT_EQ(column(data, "Nombre"), QStringList({"1", "1"}));
    EXPECT_EQ(column(data, "Centre sportif"), QStringList({"Judo Club", "Judo Club"}));
    EXPECT_EQ(data.moneyAt(0, data.columnIndex(QString::fromUtf8("Coût adhérent"))),
              Money::fromUnits(30));
}

TEST_P(ListQueryTest, SubscriptionShowsToggleListsOneRowPerShow) {
    const SheetDescriptor sheet = subscriptions::subscriptionSheet();
    const qint64 three = registration("Abonnement");
    for (const auto& [label, price] :
         {std::pair{"Le Cid", 15}, std::pair{"Phèdre", 25}, std::pair{"Casse-Noisette", 40}})
        insert("ACTIVITES_details",
               {{"DETAIL_id", three},
                {"DETAIL_libelle", QString::fromUtf8(label)},
                {"DETAIL_nombre", 1},
                {"DETAIL_prix", QVariant::fromValue(Money::fromUnits(price))}});
    registration("Abonnement", {{"ACTIVITE_inscription", QDate(2024, 3, 16)}});

    // One row per registration: no show, no price.
    ui::ListData data = list(sheet);
    ASSERT_EQ(data.columnCount(), 18);
    ASSERT_EQ(data.rowCount(), 2);
    EXPECT_EQ(column(data, "Spectacle"), QStringList({"", ""}));
    const int price = data.columnIndex(QStringLiteral("Prix"));
    EXPECT_TRUE(data.moneyAt(0, price).isZero());

    // One row per show; the subscription without shows still lists once.
    RegistrationListFilters f;
    f.detail = true;
    data = list(sheet, f);
    ASSERT_EQ(data.rowCount(), 4);
    QStringList shows = column(data, "Spectacle");
    shows.sort();
    EXPECT_EQ(shows, QStringList({"", "Casse-Noisette", "Le Cid", QString::fromUtf8("Phèdre")}));
    Money total;
    for (int r = 0; r < data.rowCount(); ++r) total += data.moneyAt(r, price);
    EXPECT_EQ(total, Money::fromUnits(80));
}

TEST_P(ListQueryTest, ChooserTicksFromTheStoredChoiceAndHiddenColumnsComeBackEmpty) {
    const SheetDescriptor sheet = ticketing::ticketingSheet();
    const QList<ListColumnDef> columns =
        activity::framework::registrationListColumns(db.conn().dialect(), sheet);
    ui::Panel bar;
    const QHash<QString, QString> stored{{"Spectacle", "-1"},
                                         {"Etat", "1"},
                                         {"Date", "0"},
                                         {"Commune", ""},
                                         {"Coût adhérent", "-1"}};
    activity::framework::buildColumnChooser(
        bar, columns, activity::framework::listChooserGroups(sheet),
        [&](const QString& caption) { return stored.value(caption); });

    // "-1" and "1" tick; "0", empty and missing leave unticked. The name is never offered.
    for (const char* c : {"Spectacle", "Etat", "Coût adhérent"})
        EXPECT_TRUE(bar.isChecked(QString::fromUtf8(c))) << c;
    for (const char* c : {"Date", "Commune", "Solde"}) {
        ASSERT_NE(bar.item(QString::fromUtf8(c)), nullptr) << c;
        EXPECT_FALSE(bar.isChecked(QString::fromUtf8(c))) << c;
    }
    EXPECT_EQ(bar.item(QString::fromUtf8("Adhérent")), nullptr);
    ASSERT_NE(bar.item("ne_pas_actualiser"), nullptr);
    // The groups: the member's under " Ouvrant-Droits ", the activity's under its caption.
    const ui::PanelItem* memberGroup = bar.item("ColonnesOD");
    ASSERT_NE(memberGroup, nullptr);
    EXPECT_EQ(memberGroup->caption(), " Ouvrant-Droits ");
    EXPECT_NE(memberGroup->subItem(QString::fromUtf8("ColonnesODRésidence")), nullptr);
    const ui::PanelItem* own = bar.item(QString::fromUtf8("ColonnesActivité"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->caption(), QLatin1Char(' ') + sheet.caption + QLatin1Char(' '));
    EXPECT_NE(own->subItem(QStringLiteral("Spectacle")), nullptr);
    EXPECT_NE(bar.item("ColonnesCompta")->subItem(QStringLiteral("Compte")), nullptr);

    // An unticked column is still a grid column, selected as Null; the totals are always read.
    const qint64 enr =
        registration(sheet.code, {{"ADULTE_formule1", singleShow}, {"ACTIVITE_id", theatre}});
    const ui::GridLoadRequest request = activity::framework::buildRegistrationList(
        db.conn().dialect(), sheet, {}, activity::framework::uncheckedColumns(bar, columns));
    const ui::ListData data = ui::loadGridFromQuery(db.conn(), request, nullptr, nullptr).data;
    ASSERT_EQ(data.rowCount(), 1);
    ASSERT_EQ(data.key(0), enr);
    EXPECT_EQ(text(data, 0, "Spectacle"), "Le Cid");
    EXPECT_TRUE(data.isNull(0, data.columnIndex(QStringLiteral("Date"))));
    EXPECT_FALSE(text(data, 0, "Adhérent").isEmpty());
    EXPECT_EQ(data.moneyAt(0, data.columnIndex(QStringLiteral("Solde"))), Money::fromUnits(30));
}

TEST_P(ListQueryTest, LicenceChooserIsOneFlatMenuOfFifteenColumns) {
    const SheetDescriptor sheet = sports_licences::licenceSheet();
    const QList<ListColumnDef> columns =
        activity::framework::registrationListColumns(db.conn().dialect(), sheet);
    ui::Panel bar;
    activity::framework::buildColumnChooser(bar, columns,
                                            activity::framework::listChooserGroups(sheet), {});
    int ticks = 0;
    for (const ui::PanelItem* item : bar.item("Colonnes")->subItems())
        ticks += item->itemType() == ui::ItemType::MenuTick ? 1 : 0;
    // "Ne pas actualiser" and the fifteen columns, "Adhérent" left out.
    EXPECT_EQ(ticks, 16);
    EXPECT_EQ(bar.item(QString::fromUtf8("Adhérent")), nullptr);
}

TEST_P(ListQueryTest, ParticipantsListOfAShowGroupsKeptWaitingAndWithdrawnRegistrations) {
    const SheetDescriptor sheet = ticketing::ticketingSheet();
    // Another show of the same label: it is another show and stays out.
    const qint64 twin = insert("SPECTACLES", {{"BILLETTERIE_id", theatre},
                                              {"BILLETTERIE_libelle", "Le Cid"},
                                              {"BILLETTERIE_date", QDate(2024, 9, 1)}});
    auto reg = [&](int state, const QVariantMap& more = {}) {
        QVariantMap v{
            {"ADULTE_formule1", singleShow}, {"ACTIVITE_id", theatre}, {"ACCORD_etat", state}};
        for (auto it = more.cbegin(); it != more.cend(); ++it) v.insert(it.key(), it.value());
        return registration(sheet.code, v);
    };
    const qint64 kept = reg(1);
    participant(kept, 1, "Paul", "DURAND");
    participant(kept, 2, "Marie", "DURAND", "C");
    const qint64 other = reg(3, {{"ACTIVITE_matricule", "M002"}});
    participant(other, 1, "Anne", "MARTIN");
    participant(reg(2), 1, "Refus", "REFUSE");
    participant(reg(0), 1, "Jean", "ATTENTE");
    participant(reg(1, {{"ANNULATION_date", QDate(2024, 3, 20)}}), 1, "Luc", "PARTI");
    participant(registration(sheet.code, {{"ADULTE_formule1", twin}}), 1, "Autre", "DATE");
    registration(sheet.code, {{"ADULTE_formule1", twin}});

    const activity::framework::ParticipantsList list =
        activity::framework::buildParticipantsList(db.conn(), sheet, singleShow);
    ASSERT_TRUE(list.found);
    EXPECT_EQ(list.title(), QString::fromUtf8("Théâtre du Parc\n12/04/2024 - Le Cid"));
    ASSERT_EQ(list.groups.size(), 3);
    const auto& first = list.groups[0];
    EXPECT_TRUE(first.heading.isEmpty());
    EXPECT_EQ(first.subtotal, "3 Participants");
    ASSERT_EQ(first.lines.size(), 3);
    // Higher states first; a new member opens with a blank line, the numbering runs on.
    EXPECT_EQ(first.lines[0].name, "Mme MARTIN Anne");
    EXPECT_EQ(first.lines[0].member, "M002");
    EXPECT_EQ(first.lines[1].member, "M001");
    EXPECT_TRUE(first.lines[1].blankBefore);
    EXPECT_FALSE(first.lines[2].blankBefore);
    EXPECT_EQ(first.lines[2].number, 3);
    EXPECT_EQ(first.lines[1].registered, QDate(2024, 3, 14));
    EXPECT_EQ(list.groups[1].heading, "En attente");
    EXPECT_EQ(list.groups[1].subtotal, "1 En attente");
    EXPECT_EQ(list.groups[2].heading, QString::fromUtf8("Désistement"));
    EXPECT_EQ(list.groups[2].subtotal, QString::fromUtf8("1 Désistement"));
    EXPECT_EQ(list.groups[2].lines[0].name, "Mme PARTI Luc");

    // A show nobody registered for gives nothing to draw.
    EXPECT_FALSE(activity::framework::buildParticipantsList(db.conn(), sheet, classShow).found);
}

QM_ON_EVERY_ENGINE(ListQueryTest);

}  // namespace
}  // namespace qm::activities::test
