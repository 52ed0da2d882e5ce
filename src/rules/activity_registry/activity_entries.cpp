// The activities' data: one entry per code, in the order of the module list.
#include "rules/activity_registry/activity_entries.h"

namespace qm::rules {

namespace {

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// --- member picks ---

MemberPick pick(const char* label, PickKind kind, const char* dateItem = "",
                PickParticipantOptions options = {}) {
    return {u8(label), kind, u8(dateItem), std::move(options)};
}

PickParticipantOptions without() {
    PickParticipantOptions o;
    o.withoutParticipants = true;
    return o;
}

PickParticipantOptions childrenOnly() {
    PickParticipantOptions o;
    o.childrenOnly = true;
    return o;
}

PickParticipantOptions childrenAged(const char* minSetting, const char* maxSetting) {
    PickParticipantOptions o = childrenOnly();
    o.minAgeSetting = u8(minSetting);
    o.maxAgeSetting = u8(maxSetting);
    return o;
}

const char* const kStart = "ACTIVITE_date_debut";
const char* const kRegistered = "ACTIVITE_inscription";

ActivitySheet sheet(const char* form, int id, QList<MemberPick> picks) {
    ActivitySheet s;
    s.form = u8(form);
    s.navigatorId = id;
    s.picks = std::move(picks);
    return s;
}

// --- seasons windows: the form is the sheet's name and "Saisons" unless given ---

SeasonsWindow seasons(int id, SeasonSheetLayout layout = SeasonSheetLayout::Usual,
                      const char* form = "") {
    SeasonsWindow w;
    w.form = u8(form);
    w.navigatorId = id;
    w.layout = layout;
    return w;
}

// --- explorer entries ---

MenuEntry entry(const char* text, int id, int picture = 10, bool expanded = false,
                QList<MenuEntry> children = {}) {
    return {u8(text), id, picture, expanded, std::move(children)};
}

// --- options of a module ---

ModuleOption option(int level, OptionKind kind, const char* key, const char* caption,
                    OptionPlace place = OptionPlace::Settings, const char* tooltip = "",
                    const char* description = "") {
    ModuleOption o;
    o.level = level;
    o.kind = kind;
    o.key = u8(key);
    o.caption = u8(caption);
    o.place = place;
    o.tooltip = u8(tooltip);
    o.description = u8(description);
    return o;
}

ModuleOption mailBody(const char* key) {
    return option(2, OptionKind::Memo, key, "Corps du courriel :");
}

ModuleOption extraColumns(const char* stem) {
    return option(2, OptionKind::ExtraColumns, stem, " Ajout d'autres colonnes dans la liste",
                  OptionPlace::Captions);
}

ModuleOption ageLimit(int level, const char* minKey, const char* maxKey, const char* minTip = "",
                      const char* maxTip = "") {
    ModuleOption o = option(level, OptionKind::AgeLimit, minKey, " Age limite");
    o.secondKey = u8(maxKey);
    o.tooltip = u8(minTip);
    o.secondTooltip = u8(maxTip);
    return o;
}

ModuleOption dateOption(const char* key, const char* caption) {
    return option(2, OptionKind::Date, key, caption);
}

// --- history recaps ---

const QString kInscription = QStringLiteral("ACTIVITES.ACTIVITE_inscription");
const QString kDebut = QStringLiteral("ACTIVITES.ACTIVITE_date_debut");
const QString kFin = QStringLiteral("ACTIVITES.ACTIVITE_date_fin");
const QString kAccord = QStringLiteral("ACTIVITES.ACCORD_date");
const QString kCarte = QStringLiteral("ACTIVITES.ADULTE_carte1");
const QString kLieu = QStringLiteral("ACTIVITES.ACTIVITE_lieu");
const QString kParticipantsJoin = QStringLiteral(
    " LEFT JOIN ACTIVITES_participants ON ACTIVITES.Enr = ACTIVITES_participants.PARTICIPANT_id");

QString productJoin(const QString& table) {
    return QStringLiteral(" LEFT JOIN %1 ON ACTIVITES.ACTIVITE_id = %1.Enr").arg(table);
}

RecapPiece col(const QString& sql) {
    return {RecapPiece::Column, {sql}};
}
RecapPiece date(const QString& sql) {
    return {RecapPiece::Date, {sql}};
}
RecapPiece text(const char* constant) {
    return {RecapPiece::Text, {u8(constant)}};
}
RecapPiece count(const QStringList& columns) {
    return {RecapPiece::Count, columns};
}
RecapPiece names() {
    return {RecapPiece::Names, {}};
}
const RecapPiece kDash = text(" - ");
const RecapPiece kComma = text(", ");

// The product's analytic codes: <table>.<prefix>_analytique2 and <prefix>_analytique.
void analytics(HistoryRecap& h, const QString& table, const QString& prefix) {
    h.commission = QStringLiteral("%1.%2_analytique2").arg(table, prefix);
    h.analytic = QStringLiteral("%1.%2_analytique").arg(table, prefix);
}

// A recap that joins the first product table and takes its analytic codes.
HistoryRecap productRecap(const ActivityDescriptor& a, const QString& dateStart,
                          const char* analyticPrefix) {
    HistoryRecap h;
    h.dateStart = dateStart;
    h.joins = productJoin(a.productTables.value(0));
    analytics(h, a.productTables.value(0), u8(analyticPrefix));
    return h;
}

// The stays: start date, card, place and the number of days.
HistoryRecap stayRecap(const QString& table, bool alwaysPlural) {
    HistoryRecap h;
    h.dateStart = kDebut;
    h.dateEnd = kFin;
    h.joins = productJoin(table);
    const RecapPiece days =
        alwaysPlural ? text(" jours")
                     : col(QStringLiteral("CASE WHEN ACTIVITES.ACTIVITE_nombre_semaines = 1 THEN "
                                          "' jour' ELSE ' jours' END"));
    h.description = {date(kDebut),
                     kDash,
                     col(kCarte),
                     kDash,
                     col(kLieu),
                     kDash,
                     count({QStringLiteral("ACTIVITES.ACTIVITE_nombre_semaines")}),
                     days};
    analytics(h, table, table);
    return h;
}

// --- accounting columns, batch sheets, outside bodies ---

AccountingColumns accounting(const char* table, const char* account, const char* label,
                             const char* wording) {
    return {u8(table), u8(account), u8(label), u8(wording)};
}

BatchModuleItem batchItem(const char* caption, bool ticked = false) {
    BatchModuleItem b;
    b.caption = u8(caption);
    b.ticked = ticked;
    return b;
}

BodyFlag bodyFlag(const char* key, const char* caption) {
    return {u8(key), u8(caption)};
}

class Table {
public:
    QList<ActivityDescriptor> list;

    ActivityDescriptor& add(const char* code, const char* caption, QStringList products) {
        ActivityDescriptor a;
        a.code = u8(code);
        a.caption = u8(caption);
        a.productTables = std::move(products);
        list.append(a);
        return list.last();
    }
    // A module that is no activity.
    ActivityModule& moduleOnly(const char* name, int settingsId) {
        ActivityDescriptor a;
        a.hasModule = true;
        a.module.name = u8(name);
        a.module.settingsId = settingsId;
        list.append(a);
        return list.last().module;
    }
};

// A module listed under `group` on the pages of the sheets, the settings and the seasons.
ActivityModule& moduleOf(ActivityDescriptor& a, const char* name, int settingsId,
                         ModuleGroup group = ModuleGroup::None) {
    a.hasModule = true;
    a.module.name = u8(name);
    a.module.settingsId = settingsId;
    a.module.pages = {group, group, group};
    return a.module;
}

void subscriptions(Table& t) {
    ActivityDescriptor& a = t.add("Abonnement", "Abonnement", {"ABONNEMENTS"});
    // Subscriptions draw on the analytic budgets of their offers' second code, as others do.
    a.commissionCeiling = true;
    a.sheets = {sheet("frmAbonnement", 1008, {pick("Abonnement", PickKind::Participants, kStart)})};
    a.sheets.first().caption = QStringLiteral("Abonnements");
    // The formula chosen, and the shows ticked as detail rows.
    a.productReferences = {{QStringLiteral("ABONNEMENTS_tarif"), QStringLiteral("ADULTE_formule1")},
                           {QStringLiteral("SPECTACLES"), QStringLiteral("DETAIL_enr"), true}};
    a.seasons = {seasons(4007)};
    moduleOf(a, "Abonnement", 4641, ModuleGroup::Invoicing);
    a.bodyFlag = bodyFlag("ORGANISME_abonnement", "Abonnement");
    a.history = productRecap(a, kInscription, "ABONNEMENT");
    a.history.joins += QStringLiteral(
        " LEFT JOIN ABONNEMENTS_tarif ON ACTIVITES.ADULTE_formule1 = ABONNEMENTS_tarif.Enr");
    a.history.description = {date(kInscription),
                             kDash,
                             col("ABONNEMENTS.ABONNEMENT_etablissement"),
                             kComma,
                             col("ABONNEMENTS_tarif.ABONNEMENT_libelle"),
                             kComma,
                             col("ACTIVITES.ACTIVITE_participant")};
}

void culture(Table& t) {
    ActivityDescriptor& a = t.add("Culture", "Activités Culturelles", {"CULTURES"});
    a.sheets = {
        sheet("frmCulture", 1030, {pick("Activités Culturelles", PickKind::Participants, kStart)})};
    a.seasons = {seasons(4030)};
    moduleOf(a, "Activités Culturelles", 4771, ModuleGroup::Invoicing).pages.seasons =
        ModuleGroup::None;
    a.history = productRecap(a, kDebut, "CULTURE");
    a.history.dateEnd = kFin;
    a.history.joins += kParticipantsJoin;
    a.history.description = {date(kInscription),
                             kDash,
                             col("CULTURES.CULTURE_activite"),
                             kDash,
                             col(kCarte),
                             kDash,
                             names()};
}

void holidayVouchers(Table& t) {
    ActivityDescriptor& a = t.add("ANCV", "ANCV", {"ANCV"});
    a.seasonCount = SeasonCount::FirstTwoQuantities;
    ActivitySheet s =
        sheet("frmANCV", 1025, {pick("ANCV", PickKind::Participants, kStart, without())});
    s.sortCallback = false;
    s.popupMenu = true;
    a.sheets = {s};
    a.seasons = {seasons(4025)};
    ActivityModule& m = moduleOf(a, "ANCV", 4766, ModuleGroup::Invoicing);
    m.pages.seasonsEntryId = 4766;  // its seasons entry opens the settings window
    m.options = {
        option(2, OptionKind::Text, "ANCV_client", "Numéro de Client :", OptionPlace::Settings,
               "Numéro de Client (Code ANCV)", "Saisir un code de 8 chiffres"),
        option(2, OptionKind::Text, "ANCV_raison_sociale",
               "Raison sociale :", OptionPlace::Settings, "Nom de votre établissement",
               "Cette information sera transmise lors du traitement des commandes magnétiques"),
        option(2, OptionKind::Text, "ANCV_succursale", "N° de Succursale :", OptionPlace::Settings,
               "Numéro de Succursale (Code ANCV)", "Saisir un code de 3 chiffres"),
        option(3, OptionKind::Check, "ANCV_tri", "Substituer le numéro de Succursale",
               OptionPlace::Captions),
        option(4, OptionKind::OptionButton, "ANCV_tri_secteur",
               "par les 3 premiers caractères numériques du secteur de l'adhérent",
               OptionPlace::Captions),
        option(2, OptionKind::Text, "ANCV_lecteur", "Lecteur :", OptionPlace::Settings,
               "Lecteur des Commandes magnétiques", "Saisir le nom du lecteur amovible"),
        option(2, OptionKind::Check, "ANCV_export_service",
               " Indiquer le service de l'adhérent à la place du service CSE"),
        option(2, OptionKind::Check, "ANCV_export_adresse",
               " Indiquer l'adresse complète de l'adhérent", OptionPlace::Settings,
               "Cocher pour exporter l'adresse complète de l'adhérent pour les commandes "
               "magnétiques"),
        extraColumns("MODULE_ANCV_colonne"),
        option(2, OptionKind::Check, "ANCV_bouton", " Bouton VBA", OptionPlace::Captions),
        option(3, OptionKind::Text, "ANCV_bouton_caption", "Texte :", OptionPlace::Captions),
        option(3, OptionKind::Text, "ANCV_bouton_vba", "Fonction :", OptionPlace::Captions),
        mailBody("ANCV_body"),
    };
    m.options[5].hidden = true;
    a.history = productRecap(a, kInscription, "ANCV");
    a.history.description = {date(kAccord), kDash, col("ANCV.ANCV_etablissement")};
    a.accounting =
        accounting("ANCV", "ANCV_produit_compte", "ANCV_produit_intitule", "ANCV_etablissement");
    a.batches.directDebits = batchItem("ANCV");
}

void youthLeaders(Table& t) {
    ActivityDescriptor& a = t.add("BAFA", "BAFA", {"BAFA"});
    a.balance = BalanceSide::Council;
    a.sheets = {sheet("frmBAFA", 1029,
                      {pick("BAFA", PickKind::Participants, kStart,
                            childrenAged("BAFA_agemini", "BAFA_agemaxi"))})};
    a.seasons = {seasons(4029)};
    moduleOf(a, "BAFA", 4770, ModuleGroup::Refunds).options = {ageLimit(
        2, "BAFA_agemini", "BAFA_agemaxi", "Age minimum des Enfants", "Age maximum des Enfants")};
    a.history = productRecap(a, kDebut, "BAFA");
    a.history.dateEnd = kFin;
    a.history.letter = QStringLiteral("X");
    a.history.joins += kParticipantsJoin;
    a.history.description = {date(kDebut), kDash, names(), kDash, col("ACTIVITES.ENFANT_carte1")};
}

void ticketing(Table& t) {
    ActivityDescriptor& a = t.add("Billetterie", "Billetterie", {"BILLETTERIES", "SPECTACLES"});
    a.commissionCeiling = true;
    a.sheets = {sheet("frmBilletterie", 1009, {pick("Billetterie", PickKind::NumberFlag)})};
    a.productReferences = {{QStringLiteral("SPECTACLES"), QStringLiteral("ADULTE_formule1")}};
    a.seasons = {seasons(4008)};
    moduleOf(a, "Billetterie", 4661, ModuleGroup::Invoicing).options = {
        option(2, OptionKind::Check, "BILLETTERIE_coef_ce", "Edition du Coefficient CE",
               OptionPlace::Captions)};
    a.history = productRecap(a, kInscription, "BILLETTERIE");
    a.history.joins +=
        QStringLiteral(" LEFT JOIN SPECTACLES ON ACTIVITES.ADULTE_formule1 = SPECTACLES.Enr");
    a.history.description = {date(kAccord), kDash, col("SPECTACLES.BILLETTERIE_libelle")};
    a.bodyFlag = bodyFlag("ORGANISME_billetterie", "Billetterie");

    ActivityDescriptor& b =
        t.add("Billetterie2", "Billetterie avec tickets", {"BILLETTERIES_tickets"});
    b.commissionCeiling = true;
    b.seasonCount = SeasonCount::CouncilOrChildTickets;
    b.sheets = {sheet("frmBilletterie2", 1019,
                      {pick("Billetterie2", PickKind::Participants, kStart, without())})};
    b.seasons = {seasons(4018), seasons(0, SeasonSheetLayout::Usual, "frmBilletterie3Saisons")};
    ActivityModule& m = moduleOf(b, "Billetterie avec Tickets", 4662, ModuleGroup::Invoicing);
    m.optionCaption = u8(" Billetterie avec tickets");
    m.options = {
        option(2, OptionKind::Text, "BILLETTERIE2_ELIGIBILITE_vba", "Fonction VBA Eligibiliité :")};
    b.history = productRecap(b, kInscription, "BILLETTERIE");
    b.history.description = {date(kAccord), kDash,
                             col("BILLETTERIES_tickets.BILLETTERIE_etablissement")};
    b.accounting = accounting("BILLETTERIES_tickets", "BILLETTERIE_produit_compte",
                              "BILLETTERIE_produit_intitule", "BILLETTERIE_etablissement");
    b.batches.directDebits = batchItem("Billetterie");

    ActivityModule& groups = t.moduleOnly("Billetteries", 4774);
    groups.needsTicketingGroups = true;
    groups.pages.settings = ModuleGroup::Invoicing;
}

void giftVouchers(Table& t) {
    ActivityDescriptor& a = t.add("BA", "Bons d'achat", {"BONSACHAT"});
    a.sheets = {sheet("frmBonsAchat", 1016, {pick("BONSACHAT", PickKind::NumberNameFlag)})};
    a.seasons = {seasons(4015)};
    moduleOf(a, "Bons d'achat", 4801, ModuleGroup::Events).options = {mailBody("BA_body")};
    a.history.dateStart = kInscription;
    a.history.letter.clear();
    a.history.joins = productJoin(QStringLiteral("BONSACHAT"));
    a.history.description = {date(kInscription), kDash, col("BONSACHAT.BONSACHAT_libelle")};
}

void toolLending(Table& t) {
    ActivityDescriptor& a = t.add("Bricolage", "Bricolage", {"BRICOLAGE"});
    a.sheets = {
        sheet("frmBricolage", 1050, {pick("Bricolage", PickKind::Participants, "", without())})};
    a.seasons = {seasons(4050)};
    moduleOf(a, "Bricolage", 4790, ModuleGroup::Invoicing);
    a.history.dateStart = kDebut;
    a.history.dateEnd = kFin;
    a.history.joins = productJoin(QStringLiteral("BRICOLAGE"));
    a.history.description = {date(kDebut), kDash, col("BRICOLAGE.BRICOLAGE_article"),
                             col("CASE WHEN ACTIVITES.ACCORD_etat = 0 THEN '(Réservation)' END")};
    a.history.analytic = QStringLiteral("BRICOLAGE.BRICOLAGE_analytique");
}

// --- transfer runs ---

// The payment of the council's share of a registration that has no payment line yet, posted on
// the product's charge account, with a refund payment line. `amountColumn`: where the registration
// keeps the amount paid (empty when its sheet prices that column).
ActivityTransfer shareTransfer(const QString& product, const QString& stem, const char* detail,
                               const char* amountColumn) {
    const QString p = product + QLatin1Char('.') + stem;
    ActivityTransfer t;
    t.productTable = product;
    t.amount = QStringLiteral("ACTIVITES.TOTAL_ce");
    t.unpaid = QStringLiteral(
        "NOT EXISTS (SELECT 1 FROM ACTIVITES_reglements WHERE "
        "ACTIVITES_reglements.REGLEMENT_id = ACTIVITES.Enr)");
    t.remittance = p + QStringLiteral("_etablissement");
    t.remittanceDetail = u8(detail);
    t.account = p + QStringLiteral("_charge_compte");
    t.accountLabel = p + QStringLiteral("_charge_intitule");
    t.bodyAccount = p + QStringLiteral("_organisme_compte");
    t.bodyLabel = p + QStringLiteral("_organisme_intitule");
    t.analytic = p + QStringLiteral("_analytique");
    t.entryLabel = u8("Vir %1 %2 - Rembt. %3");
    t.entryDetail = t.remittance;
    t.bankLabel = QStringLiteral("Vir %1");
    t.posting.linePrefix = QStringLiteral("Rbst ");
    t.posting.tillLabel = QStringLiteral("Rembt");
    t.posting.amountColumn = u8(amountColumn);
    return t;
}

// The payment of the amount lent, while the registration carries no receipt reference.
ActivityTransfer loanTransfer() {
    ActivityTransfer t;
    t.productTable = QStringLiteral("PRETS");
    t.amount = QStringLiteral("ACTIVITES.PRET_emprunt");
    t.unpaid = QStringLiteral("TRIM(COALESCE(ACTIVITES.ADULTE_talon1, '')) = ''");
    t.account = QStringLiteral("PRETS.PRET_produit_compte");
    t.accountLabel = QStringLiteral("PRETS.PRET_produit_intitule");
    t.bodyAccount = QStringLiteral("PRETS.PRET_organisme_compte");
    t.bodyLabel = QStringLiteral("PRETS.PRET_organisme_intitule");
    t.analytic = QStringLiteral("PRETS.PRET_analytique");
    t.entryLabel = u8("%1 %2 - Prêt %3");
    t.entryDetail = QStringLiteral("PRETS.PRET_type");
    t.bankLabel = QStringLiteral("%1");
    t.posting.linePrefix = QStringLiteral("Virement ");
    t.posting.tillLabel = QStringLiteral("Virement");
    t.posting.amountColumn = QStringLiteral("ADULTE_ticket2");
    t.posting.paymentLine = false;
    return t;
}

void dayCamps(Table& t) {
    ActivityDescriptor& a = t.add("CAERE", "Centre aéré", {"CAERES"});
    a.balance = BalanceSide::Council;
    a.seasonCount = SeasonCount::ChildQuantity;
    a.sheets = {sheet("frmCentreAéré", 1010,
                      {pick("CAERE", PickKind::Participants, kRegistered,
                            childrenAged("CAERE_agemini", "CAERE_agemaxi"))})};
    a.seasons = {seasons(4009)};
    moduleOf(a, "Centre aéré", 4681, ModuleGroup::Refunds).options = {
        ageLimit(2, "CAERE_agemini", "CAERE_agemaxi")};
    a.history = productRecap(a, kInscription, "CAERE");
    a.history.letter = QStringLiteral("R");
    a.history.description = {date(kAccord), kDash, col("CAERES.CAERE_etablissement")};
    a.transfer = shareTransfer(QStringLiteral("CAERES"), QStringLiteral("CAERE"),
                               "ACTIVITES.ACTIVITE_lieu", "ADULTE_ticket2");
    a.bodyFlag = bodyFlag("ORGANISME_caere", "Centre aéré");
}

void serviceVouchers(Table& t) {
    ActivityDescriptor& a = t.add("CD", "CESU", {"CD"});
    a.aliases = {QStringLiteral("CESU")};
    ActivitySheet s =
        sheet("frmCESU", 1027, {pick("CESU", PickKind::Participants, kRegistered, without())});
    s.sortCallback = false;
    a.sheets = {s};
    a.seasons = {seasons(4027)};
    moduleOf(a, "CESU", 4768, ModuleGroup::Invoicing).options = {mailBody("CESU_body")};
    a.history = productRecap(a, kInscription, "CD");
    a.history.description = {date(kAccord), kDash, col("CD.CD_affectation")};
    a.history.paymentCode = QStringLiteral("CD");
    a.accounting = accounting("CD", "CD_produit_compte", "CD_produit_intitule", "CD_affectation");
    // Service vouchers are not collected by direct debit.
    a.batches.directDebits = batchItem("CESU");
    a.batches.directDebits.read = false;
    a.batches.directDebits.hiddenOnceLoaded = true;
}

void cinema(Table& t) {
    ActivityDescriptor& a = t.add("Cinéma", "Cinéma", {"CINEMAS"});
    a.commissionCeiling = true;
    a.seasonCount = SeasonCount::SoldTicketKinds;
    a.sheets = {
        sheet("frmCinéma", 1002, {pick("Cinéma", PickKind::Participants, "", without())}),
        sheet("frmCinéma2", 1002, {pick("Cinéma2", PickKind::Participants, "", without())})};
    a.seasons = {seasons(4002)};
    moduleOf(a, "Cinéma", 4521, ModuleGroup::Invoicing);
    a.history = productRecap(a, kInscription, "CINEMA");
    a.history.description = {date(kInscription),
                             kDash,
                             col("CINEMAS.CINEMA_etablissement"),
                             kDash,
                             count({"ACTIVITES.ADULTE_nombre1", "ACTIVITES.ADULTE_nombre2",
                                    "ACTIVITES.ENFANT_nombre1", "ACTIVITES.ENFANT_nombre2"}),
                             text(" Tickets")};
    a.accounting = accounting("CINEMAS", "CINEMA_produit_compte", "CINEMA_produit_intitule",
                              "CINEMA_etablissement");
    a.batches.directDebits = batchItem("Cinéma");
}

void concierge(Table& t) {
    ActivityDescriptor& a = t.add("CONCI", "Conciergerie", {"CONCIERGERIE"});
    a.sheets = {sheet("frmConciergerie", 1052, {pick("Conciergerie", PickKind::NumberNameFlag)})};
    ActivityModule& m = moduleOf(a, "Conciergerie", 4792, ModuleGroup::Invoicing);
    m.pages.sheets = ModuleGroup::None;
    m.options = {
        option(2, OptionKind::Text, "CONCIERGERIE_droit_entree", "Code Article Droit d'entrée :"),
        option(2, OptionKind::Text, "CONCIERGERIE_pied_page",
               "Pied de page :", OptionPlace::Settings, "Texte à insérer en pied de page")};
    a.history.dateStart = kInscription;
    a.history.description = {date(kInscription), kDash, col(kCarte)};
    // The analytic code of the registration's first article line.
    a.history.analytic = QStringLiteral(
        "(SELECT ACTIVITES_articles.DETAIL_analytique FROM ACTIVITES_articles "
        "WHERE ACTIVITES_articles.DETAIL_id = ACTIVITES.Enr "
        "ORDER BY ACTIVITES_articles.Enr LIMIT 1)");
}

void invoicing(Table& t) {
    ActivityDescriptor& a = t.add("Facturation", "Facturation", {"FACTURATIONS"});
    a.commissionCeiling = true;
    ActivitySheet s = sheet("frmFacturation", 1032, {pick("Facturation", PickKind::NumberFlag)});
    s.sortCallback = false;
    a.sheets = {s};
    a.seasons = {seasons(4032)};
    moduleOf(a, "Facturations", 4773, ModuleGroup::Invoicing).options = {
        dateOption("FACTURATION_date", "Date fin :")};
    a.history = productRecap(a, kDebut, "FACTURATION");
    a.history.description = {date(kDebut), kDash, col("FACTURATIONS.FACTURATION_etablissement"),
                             kDash, col(kCarte)};
    a.bodyFlag = bodyFlag("ORGANISME_facturation", "Facturation");
}

void photoLab(Table& t) {
    ActivityDescriptor& a = t.add("Labo Photos", "Labos photos", {"PHOTOS"});
    ActivitySheet s =
        sheet("frmPhoto", 1018, {pick("Labo Photos", PickKind::Participants, kStart, without())});
    s.sortCallback = false;
    a.sheets = {s};
    a.seasons = {seasons(4019)};
    moduleOf(a, "Labos photos", 4522, ModuleGroup::Invoicing);
    a.history = productRecap(a, kInscription, "PHOTO");
    a.history.description = {date(kAccord), kDash, col(kCarte)};
}

void sportsLicences(Table& t) {
    ActivityDescriptor& a = t.add("LS", "Licences sportives", {"LS"});
    a.commissionCeiling = true;
    a.balance = BalanceSide::Council;
    PickParticipantOptions o;
    o.minAgeSetting = QStringLiteral("LS_agemini");
    o.maxAgeSetting = QStringLiteral("LS_agemaxi");
    o.withoutMemberSetting = QStringLiteral("LS_od");
    o.withoutSpouseSetting = QStringLiteral("LS_conjoint");
    o.withoutChildrenSetting = QStringLiteral("LS_enfants");
    o.yearItem = QStringLiteral("LS_ir");
    a.sheets = {sheet("frmLS", 1011, {pick("LS", PickKind::Participants, kStart, o)})};
    a.seasons = {seasons(4010)};
    moduleOf(a, "Licences sportives", 4701, ModuleGroup::Refunds).options = {
        option(2, OptionKind::Fold, "", " Ne pas prendre en compte"),
        option(3, OptionKind::Check, "LS_od", " Adhérent"),
        option(3, OptionKind::Check, "LS_conjoint", " Conjoint"),
        option(3, OptionKind::Check, "LS_enfants", " Enfants"),
        ageLimit(4, "LS_agemini", "LS_agemaxi")};
    a.history = productRecap(a, kInscription, "LS");
    a.history.letter = QStringLiteral("R");
    a.history.joins += kParticipantsJoin;
    a.history.description = {date(kInscription), kDash, names(), kDash, col(kCarte)};
    a.bodyFlag = bodyFlag("ORGANISME_ls", "Licence sportive");
}

void rentals(Table& t) {
    ActivityDescriptor& a = t.add("Locations", "Locations immobilières", {"LOCATIONS"});
    ActivitySheet s =
        sheet("frmLocation", 1020, {pick("Locations", PickKind::Participants, "", without())});
    s.sortCallback = false;
    a.sheets = {s};
    a.seasons = {seasons(4020)};
    moduleOf(a, "Locations immobilières", 4761, ModuleGroup::Invoicing).options = {
        dateOption("LOCATION_date", "Date début :")};
    a.history = productRecap(a, kDebut, "LOCATION");
    a.history.description = {date(kDebut), kDash, col("LOCATIONS.LOCATION_lieu")};
    a.history.points = QStringLiteral("LOCATIONS.LOCATION_points");
    a.accounting = accounting("LOCATIONS", "LOCATION_produit_compte", "LOCATION_produit_intitule",
                              "LOCATION_lieu");
    a.batches.directDebits = batchItem("Locations");

    ActivityDescriptor& v = t.add("Véhicules", "Locations de véhicules", {"VEHICULES"});
    ActivitySheet vs = sheet("frmLocationVéhicule", 1021,
                             {pick("Véhicules", PickKind::Participants, "", without())});
    vs.sortCallback = false;
    v.sheets = {vs};
    v.seasons = {seasons(4021)};
    moduleOf(v, "Locations de véhicules", 4762, ModuleGroup::Invoicing);
    v.history.dateStart = kDebut;
    v.history.joins = productJoin(QStringLiteral("VEHICULES"));
    v.history.description = {date(kDebut), kDash, col("VEHICULES.VEHICULE_type")};
    v.history.analytic = QStringLiteral("VEHICULES.VEHICULE_analytique");
}

void shortLeisure(Table& t) {
    ActivityDescriptor& a = t.add("ACD", "Loisirs de courte durée", {"ACD"});
    a.commissionCeiling = true;
    ActivitySheet s = sheet("frmACD", 1001, {pick("ACD", PickKind::Number)});
    s.popupMenu = true;
    a.sheets = {s};
    a.seasons = {seasons(4001)};
    moduleOf(a, "Loisirs de courte durée", 4501, ModuleGroup::Invoicing).options = {
        mailBody("ACD_body"),
        option(2, OptionKind::Check, "OPTION_forfait_enfance", " Forfait enfance",
               OptionPlace::Captions),
        option(2, OptionKind::Check, "ACD_date_inscription",
               " Prendre en compte la date d'inscription au lieu de la date de début de "
               "l'activité",
               OptionPlace::Captions),
        option(2, OptionKind::Check, "OPTION_vba_points", " Fonction VBA pour le calcul de points",
               OptionPlace::Captions),
        option(2, OptionKind::Text, "ACD_ELIGIBILITE_vba", " Fonction VBA Eligibilité : ",
               OptionPlace::Settings, "La fonction d'éligibilité est spécifique"),
        extraColumns("MODULE_ACD_colonne")};
    a.history = productRecap(a, QStringLiteral("ACD.ACD_date_debut"), "ACD");
    a.history.dateEnd = QStringLiteral("ACD.ACD_date_fin");
    a.history.description = {date(a.history.dateStart), kDash, col("ACD.ACD_libelle")};
    a.history.points = QStringLiteral("ACD.ACD_points");
    a.accounting = accounting("ACD", "ACD_produit_compte", "ACD_produit_intitule", "ACD_libelle");
    a.batches.directDebits = batchItem("Loisirs");
    a.bodyFlag = bodyFlag("ORGANISME_acd", "Activités de courte durée\t");
}

void mediaLibrary(Table& t) {
    ActivityDescriptor& a =
        t.add("Médiathèque", "Médiathèque", {"MEDIA_articles", "MEDIA_operations"});
    a.balance = BalanceSide::None;
    a.sheets = {sheet("frmMédia", 1033,
                      {pick("Médiathèque", PickKind::MediaBorrower, kRegistered, without()),
                       pick("Médiathèque2", PickKind::MediaReference)})};
    a.seasons = {seasons(4033)};
    ActivityModule& m = moduleOf(a, "Médiathèque", 4776, ModuleGroup::Events);
    m.pages = {ModuleGroup::Top, ModuleGroup::Events, ModuleGroup::None, 1};
    m.gestionChildren = {entry("Catalogue", 1956, 4)};
    m.gestionExpanded = true;
    m.settingsChildren = {entry("Tarifs", 4777), entry("Usb", 4778)};
    m.options = {
        dateOption("MEDIATHEQUE_date", "Date début Historique :"),
        option(2, OptionKind::Check, "MEDIATHEQUE_critere", " Critère de recherche obligatoire"),
        option(2, OptionKind::Check, "MEDIA_codebarres_id",
               " Le code barres est identique à la référence", OptionPlace::Captions),
        option(2, OptionKind::Check, "MEDIATHEQUE_montant",
               " Un montant de location peut être imputé au Média", OptionPlace::Settings,
               "Côcher pour activer la gestion payante des locations "),
        option(2, OptionKind::Check, "VINDRAXON", " Unités de stockage Vindraxon"),
        option(3, OptionKind::List, "VINDRAXON_temporisation", "Temporisation :"),
        option(3, OptionKind::Check, "VINDRAXON_NotLED",
               " Ne pas afficher l'index après la fermeture du clapet"),
        extraColumns("MODULE_MEDIA_liste_colonne")};
    m.options[5].defaultValue = QStringLiteral("3");
    a.history.dateStart = QStringLiteral("M.MEDIA_date_pret");
    a.history.dateEnd = QStringLiteral("M.MEDIA_date_rendu");
    // The latest operation of each loan (article and loan date) names its registration.
    a.history.joins = QStringLiteral(
        " LEFT JOIN (SELECT MAX(ACTIVITE_enr) AS ACTIVITE_enr, MEDIA_id, MEDIA_date_pret, "
        "MAX(MEDIA_date_rendu) AS MEDIA_date_rendu FROM MEDIA_operations "
        "GROUP BY MEDIA_id, MEDIA_date_pret) AS M ON ACTIVITES.Enr = M.ACTIVITE_enr"
        " LEFT JOIN MEDIA_articles ON M.MEDIA_id = MEDIA_articles.MEDIA_id");
    const QString letter = QStringLiteral(
                               "CASE WHEN M.MEDIA_date_pret = %1 THEN 'P' "
                               "WHEN M.MEDIA_date_rendu IS NOT NULL THEN 'R' ELSE 'N' END")
                               .arg(kInscription);
    a.history.description = {date(kInscription),
                             kDash,
                             col(letter),
                             kDash,
                             col("MEDIA_articles.MEDIA_id"),
                             kComma,
                             col("MEDIA_articles.MEDIA_titre")};
}

void multiActivities(Table& t) {
    ActivityDescriptor& a = t.add("MA", "Multi-activités", {"MA"});
    a.balance = BalanceSide::Council;
    a.sheets = {sheet("frmMultiActivités", 1051, {pick("Multi-activités", PickKind::Number)})};
    a.seasons = {seasons(4051)};
    moduleOf(a, "Multi-activités", 4791, ModuleGroup::Refunds);
    a.history.dateStart = kDebut;
    a.history.letter = QStringLiteral("R");
    a.history.description = {date(kDebut), kDash, col(kLieu)};
    a.history.allocation = QStringLiteral("CAST(NULL AS INTEGER)");
    a.accounting = accounting("MA", "", "", "MA_description");
    a.batches.transfers = batchItem("Multi-activités", true);
    a.batches.statement = TransferStatement::Schemes;
}

void healthInsurance(Table& t) {
    ActivityDescriptor& a = t.add("MUTUELLE", "Mutuelles", {"MUTUELLES"});
    a.balance = BalanceSide::None;
    a.sheets = {
        sheet("frmMutuelle", 1006, {pick("Mutuelle", PickKind::Participants, "", without())})};
    a.seasons = {seasons(4024)};
    moduleOf(a, "Mutuelles", 4601, ModuleGroup::Invoicing).options = {
        extraColumns("MODULE_MUTUELLE_colonne")};
    a.history.dateStart = kInscription;
    // Inner joins: a registration without its contract or tariff line shows no row.
    a.history.joins = QStringLiteral(
        " INNER JOIN MUTUELLES ON ACTIVITES.ACTIVITE_id = MUTUELLES.Enr"
        " INNER JOIN MUTUELLES_tarif ON MUTUELLES.Enr = MUTUELLES_tarif.MUTUELLE_id"
        " AND ACTIVITES.ADULTE_formule1 = MUTUELLES_tarif.MUTUELLE_tarif");
    a.history.description = {date(kInscription), kDash, col("MUTUELLES.MUTUELLE_etablissement"),
                             kComma, col("MUTUELLES_tarif.MUTUELLE_libelle")};
    a.history.analytic = QStringLiteral("MUTUELLES.MUTUELLE_analytique");
}

void pool(Table& t) {
    ActivityModule& partner = t.moduleOnly("Partner Jouet", 4775);
    partner.hiddenSwitch = true;
    partner.pages.settings = ModuleGroup::Events;
    partner.options = {[] {
        ModuleOption o =
            option(2, OptionKind::ProgramPath, "PARTNERJOUET_programme",
                   "Programme :", OptionPlace::Captions,
                   "Chemin et nom du programme Partner Jouet pour une exécution depuis "
                   "Quilmera");
        o.hidden = true;
        return o;
    }()};

    ActivityDescriptor& a = t.add("Piscine", "Piscine", {"PISCINES"});
    a.seasonCount = SeasonCount::AdultAndChildQuantity;
    a.sheets = {
        sheet("frmPiscine", 1004, {pick("Piscine", PickKind::Participants, "", without())})};
    a.seasons = {seasons(4004)};
    moduleOf(a, "Piscine", 4561, ModuleGroup::Invoicing);
    a.history = productRecap(a, kInscription, "PISCINE");
    a.history.description = {date(kInscription),
                             kDash,
                             col("PISCINES.PISCINE_etablissement"),
                             kDash,
                             count({"ACTIVITES.ADULTE_nombre1", "ACTIVITES.ENFANT_nombre1"}),
                             text(" Tickets")};
}

void loans(Table& t) {
    ActivityDescriptor& a = t.add("Prêt", "Prêt au personnel", {"PRETS"});
    a.sheets = {sheet("frmPrêt", 1031, {pick("Prêt", PickKind::Participants, kStart, without())})};
    a.seasons = {seasons(4031)};
    ActivityModule& m = moduleOf(a, "Prêts au personnel", 4772, ModuleGroup::Invoicing);
    m.pages.seasons = ModuleGroup::None;
    m.options = {dateOption("PRET_date", "Date début :")};
    a.history.dateStart = kInscription;
    a.history.joins = productJoin(QStringLiteral("PRETS"));
    a.history.description = {date(QStringLiteral("ACTIVITES.PRET_a_partir")), kDash,
                             col("PRETS.PRET_type")};
    a.history.analytic = QStringLiteral("PRETS.PRET_analytique");
    a.transfer = loanTransfer();
}

// The family-holiday recap, the same for the holidays and their refunds.
HistoryRecap familyHolidaysRecap(bool refund) {
    HistoryRecap h;
    h.dateStart = kDebut;
    h.dateEnd = kFin;
    h.letter = refund ? QStringLiteral("R") : QStringLiteral("F");
    h.joins = QStringLiteral(
        " LEFT JOIN VF_formules ON ACTIVITES.ACTIVITE_annee = VF_formules.FORMULE_annee"
        " AND ACTIVITES.ACTIVITE_formule = VF_formules.FORMULE_id");
    h.description = {date(kDebut), kDash,     date(kFin), kDash, col("VF_formules.FORMULE_libelle"),
                     kDash,        col(kLieu)};
    h.analytic = QStringLiteral("ACTIVITES.ACTIVITE_analytique");
    return h;
}

void refunds(Table& t) {
    ActivityDescriptor& a = t.add("REMBT", "Remboursement", {"REMBTS"});
    a.commissionCeiling = true;
    a.balance = BalanceSide::Council;
    a.seasonCount = SeasonCount::RefundsByClass;
    ActivitySheet s = sheet("frmRemboursement", 1017, {pick("REMBT", PickKind::NumberFlag)});
    s.sortCallback = false;
    a.sheets = {s};
    a.seasons = {seasons(4017)};
    moduleOf(a, "Remboursements", 4760, ModuleGroup::Refunds).options = {mailBody("REMBT_body")};
    a.history = productRecap(a, kDebut, "REMBT");
    a.history.letter = QStringLiteral("R");
    a.history.description = {date(kDebut), kDash, col("REMBTS.REMBT_etablissement"), kDash,
                             col(kCarte)};
    a.history.allocation = QStringLiteral("REMBTS.REMBT_allocation");
    // ADULTE_ticket2 is a priced amount of the refund sheet: the amount paid is not kept there.
    a.transfer = shareTransfer(QStringLiteral("REMBTS"), QStringLiteral("REMBT"),
                               "ACTIVITES.ACTIVITE_option", "");
    a.accounting =
        accounting("REMBTS", "REMBT_charge_compte", "REMBT_charge_intitule", "REMBT_etablissement");
    a.batches.transfers = batchItem("Remboursement", true);
    a.batches.statement = TransferStatement::Products;
    a.bodyFlag = bodyFlag("ORGANISME_rembt", "Remboursement");

    ActivityDescriptor& sf2 = t.add("SF2", "Rembt Séjours famille", {"SF"});
    sf2.balance = BalanceSide::Council;
    sf2.sheets = {sheet("frmSF2", 1054, {pick("SF2", PickKind::Participants, kStart)})};
    moduleOf(sf2, "Rembt Séjours famille", 0).optionCaption = u8(" Rembt Séjour Famille");
    sf2.history = stayRecap(QStringLiteral("SF"), true);
    sf2.history.letter = QStringLiteral("R");
    sf2.history.points = QStringLiteral("SF.SF_points");

    ActivityDescriptor& vf2 = t.add("VF2", "Rembt VF", {"VF_formules"});
    vf2.balance = BalanceSide::Council;
    vf2.sheets = {sheet("frmVF2", 1053, {pick("VF2", PickKind::Participants, kStart)})};
    moduleOf(vf2, "Rembt Vacances famille", 0).optionCaption = u8(" Rembt Vacances Famille");
    vf2.history = familyHolidaysRecap(true);
}

void stays(Table& t) {
    ActivityDescriptor& se = t.add("SE", "Séjours enfant", {"SE"});
    PickParticipantOptions o = childrenOnly();
    o.minAgeItem = QStringLiteral("SE_age_mini");
    o.maxAgeItem = QStringLiteral("SE_age_maxi");
    ActivitySheet s = sheet("frmSE", 1023, {pick("SE", PickKind::Participants, kStart, o)});
    s.sortCallback = false;
    se.sheets = {s};
    se.seasons = {seasons(4023, SeasonSheetLayout::Holidays)};
    se.seasons[0].participationCaption = u8("Montant de la Participation :");
    moduleOf(se, "Séjours enfant", 4764, ModuleGroup::Invoicing).options = {
        option(2, OptionKind::Check, "SE_jours_entiers", " Calcul des jours entiers",
               OptionPlace::Captions),
        option(2, OptionKind::Text, "SE_pied_page", "Pied de page :")};
    se.history = stayRecap(QStringLiteral("SE"), false);
    se.bodyFlag = bodyFlag("ORGANISME_se", "Séjour enfant");

    ActivityDescriptor& sf = t.add("SF", "Séjours famille", {"SF"});
    sf.sheets = {sheet("frmSF", 1022, {pick("SF", PickKind::Participants, kStart)})};
    sf.seasons = {seasons(4022, SeasonSheetLayout::Holidays)};
    sf.seasons[0].datesAsTyped = true;
    ActivityModule& m = moduleOf(sf, "Séjours famille", 4763, ModuleGroup::Invoicing);
    m.options = {option(2, OptionKind::Text, "SF_pied_page", "Pied de page :"),
                 option(2, OptionKind::Fold, "", " Hébergement")};
    for (const auto& [key, caption] : {std::pair{"SF_sejour_etranger", " Séjour Etranger"},
                                       {"SF_camping", " Camping"},
                                       {"SF_camping_car", " Camping car"},
                                       {"SF_caravaning", " Caravaning"},
                                       {"SF_chambre_petit_dejeuner", " Chambre + Petit déjeuner"},
                                       {"SF_divers", " Divers"},
                                       {"SF_gite", " Gîte"},
                                       {"SF_location", " Location"},
                                       {"SF_location_camping", " Location et camping"},
                                       {"SF_location_repas", " Location + repas"},
                                       {"SF_organisme", " Organisme"},
                                       {"SF_demi_pension", " 1/2 pension"},
                                       {"SF_pension", " Pension complète"},
                                       {"SF_vol_sec", " Vol sec"}})
        m.options << option(3, OptionKind::Check, key, caption, OptionPlace::Captions);
    m.options << option(2, OptionKind::Check, "SF_remise_organisme",
                        " Inclure la Remise Organisme dans le calcul de la participation",
                        OptionPlace::Captions)
              << option(2, OptionKind::Check, "SF_total_ce",
                        " Inclure les autres participations dans la participation CE",
                        OptionPlace::Captions)
              << option(2, OptionKind::Fold, "", " Frais avec participation");
    for (const auto& [key, caption] : {std::pair{"SF_frais_adhesion", " Adhésion"},
                                       {"SF_frais_dossier", " Dossier"},
                                       {"SF_frais_divers", " Divers"},
                                       {"SF_frais_assurance", " Montant assurance"},
                                       {"SF_frais_transport", " Transport"}})
        m.options << option(3, OptionKind::Check, key, caption, OptionPlace::Captions);
    m.options << option(2, OptionKind::Fold, "", " Frais sans participation");
    for (const auto& [key, caption] :
         {std::pair{"SF_frais_adhesion2", " Adhésion"},
          {"SF_frais_divers2", " Divers"},
          {"SF_frais_categorie_superieure2", " Frais de catégorie supérieure"},
          {"SF_frais_invites2", " Invités"},
          {"SF_frais_assurance2", " Montant assurance"},
          {"SF_frais_taxe_aeroport2", " Taxe d'aéroport"},
          {"SF_frais_taxe_sejour2", " Taxe de séjour"},
          {"SF_frais_transport2", " Transport"}})
        m.options << option(3, OptionKind::Check, key, caption, OptionPlace::Captions);
    sf.history = stayRecap(QStringLiteral("SF"), false);
    sf.history.points = QStringLiteral("SF.SF_points");
    sf.bodyFlag = bodyFlag("ORGANISME_sf", "Séjour famille");

    ActivityDescriptor& sj = t.add("SJ", "Séjours jeunes", {"SJ"});
    sj.balance = BalanceSide::Council;
    sj.sheets = {
        sheet("frmSJ", 1026, {pick("SJ", PickKind::Participants, kStart, childrenOnly())})};
    sj.seasons = {seasons(4026)};
    moduleOf(sj, "Stages jeunes", 4767, ModuleGroup::Refunds);
    sj.history = productRecap(sj, kDebut, "SJ");
    sj.history.letter = QStringLiteral("R");
    sj.history.description = {date(kDebut), kDash,  col("SJ.SJ_etablissement"),           kComma,
                              col(kLieu),   kComma, col("ACTIVITES.ACTIVITE_participant")};
}

void meals(Table& t) {
    ActivityDescriptor& a = t.add("Restaurant", "Tickets repas", {"RESTAURANTS"});
    a.sheets = {
        sheet("frmRestaurant", 1005, {pick("Restaurant", PickKind::Participants, "", without())})};
    a.seasons = {seasons(4005)};
    moduleOf(a, "Tickets repas", 4581, ModuleGroup::Invoicing).gestionChildren = {
        entry("Pointage des Repas", 1900, 4)};
    a.history = productRecap(a, kInscription, "RESTAURANT");
    a.history.description = {date(kInscription),
                             kDash,
                             col("RESTAURANTS.RESTAURANT_etablissement"),
                             kDash,
                             count({"ACTIVITES.ADULTE_nombre1"}),
                             text(" Tickets")};
}

void tourism(Table& t) {
    ActivityDescriptor& a = t.add("TO", "Tourisme", {"TO"});
    a.sheets = {sheet("frmTO", 1028, {pick("TO", PickKind::Participants, kStart)})};
    a.seasons = {seasons(4028)};
    moduleOf(a, "Tourisme", 4769, ModuleGroup::Invoicing).options = {
        option(2, OptionKind::Text, "LICENCE_agrement", "N° Agrément :")};
    a.history.dateStart = kDebut;
    a.history.dateEnd = kFin;
    a.history.description = {date(kDebut), kDash, col("ACTIVITES.ACTIVITE_hebergement"), kComma,
                             col(kLieu)};
    a.history.commission = QStringLiteral("'Tourisme'");
    a.history.analytic = QStringLiteral("ACTIVITES.ACTIVITE_analytique");
}

void familyHolidays(Table& t) {
    ActivityDescriptor& a = t.add("VF", "Vacances famille", {"VF_formules"});
    a.sheets = {sheet("frmVF", 1003, {pick("VF", PickKind::Participants, kStart)})};
    a.seasons = {seasons(4003, SeasonSheetLayout::Holidays)};
    ActivityModule& m = moduleOf(a, "Vacances famille", 4541, ModuleGroup::Invoicing);
    m.settingsPicture = 9;
    MenuEntry grids = entry("Grilles", 4543, 9);
    for (int n = 1; n <= 5; ++n)
        grids.children << MenuEntry{QStringLiteral("Grille n° %1").arg(n), 4543 + n, 10, false, {}};
    m.settingsChildren = {entry("Plafonds", 4542), grids, entry("Formules", 4549)};
    m.options = {option(2, OptionKind::Fold, "", " Inclure dans la participation"),
                 option(3, OptionKind::Check, "VF_frais_dossier", " Frais de dossiers"),
                 option(3, OptionKind::Check, "VF_frais_adhesion", " Frais d'adhésion"),
                 option(3, OptionKind::Check, "VF_assurances_en_cas_annulation",
                        " Assurances en cas d'annulation"),
                 option(3, OptionKind::Check, "VF_taxes_sejour", " Taxes de séjour")};
    a.history = familyHolidaysRecap(false);
    a.bodyFlag = bodyFlag("ORGANISME_vf", "Vacances Famille");

    ActivityDescriptor& ve = t.add("VE", "Vacances jeunes", {"VE"});
    ve.sheets = {
        sheet("frmVE", 1012, {pick("VE", PickKind::Participants, kStart, childrenOnly())})};
    ve.seasons = {seasons(4011)};
    moduleOf(ve, "Vacances jeunes", 4721, ModuleGroup::Invoicing).settingsChildren = {
        entry("Grille", 4722)};
    ve.history.dateStart = kDebut;
    ve.history.dateEnd = kFin;
    ve.history.joins = productJoin(QStringLiteral("VE")) + kParticipantsJoin;
    ve.history.description = {date(kDebut),      kDash, date(kFin), kDash,
                              col("VE.VE_lieu"), kDash, names()};
    ve.history.analytic = QStringLiteral("VE.VE_analytique");
    ve.bodyFlag = bodyFlag("ORGANISME_ve", "Vacances enfant");
}

void trips(Table& t) {
    ActivityDescriptor& a = t.add("Voyages", "Voyages", {"VOYAGES"});
    ActivitySheet s = sheet("frmVoyage", 1013, {pick("Voyages", PickKind::Number)});
    s.popupMenu = true;
    a.sheets = {s};
    a.seasons = {seasons(4012, SeasonSheetLayout::Trips)};
    moduleOf(a, "Voyages", 4741, ModuleGroup::Invoicing).options = {
        dateOption("VOYAGE_date", "Date fin :"),
        option(2, OptionKind::Text, "VOYAGES_ELIGIBILITE_vba", "Fonction VBA Eligibilité : ",
               OptionPlace::Settings, "Fonction VBA Eligibilité : ")};
    a.history = productRecap(a, kDebut, "VOYAGE");
    a.history.dateEnd = kFin;
    a.history.description = {date(kDebut), kDash, date(kFin), kDash, col("VOYAGES.VOYAGE_lieu")};
    a.bodyFlag = bodyFlag("ORGANISME_voyage", "Voyages\t");
}

void sales(Table& t) {
    ActivityDescriptor& a = t.add("VENTES", "Ventes d'articles", {"ARTICLES"});
    a.sheets = {sheet("frmVentes", 1400, {pick("Ventes", PickKind::NumberNameFlag)})};
    a.history.dateStart = kInscription;
    a.history.description = {date(kInscription), kDash, col(kCarte)};
    a.history.analytic = QStringLiteral("ACTIVITES.ACTIVITE_analytique");
    // Sales have no product: their wording is the registration's own.
    a.accounting = accounting("", "", "", "ADULTE_carte1");
    // Sales are collected by direct debit from the sheet's first refresh on.
    a.batches.directDebits = batchItem("Ventes");
    a.batches.directDebits.tickedOnceLoaded = true;
}

}  // namespace

QList<ActivityDescriptor> buildActivityEntries() {
    Table t;
    subscriptions(t);
    culture(t);
    holidayVouchers(t);
    youthLeaders(t);
    ticketing(t);
    giftVouchers(t);
    toolLending(t);
    dayCamps(t);
    serviceVouchers(t);
    cinema(t);
    concierge(t);
    invoicing(t);
    photoLab(t);
    sportsLicences(t);
    rentals(t);
    shortLeisure(t);
    mediaLibrary(t);
    multiActivities(t);
    healthInsurance(t);
    pool(t);
    loans(t);
    refunds(t);
    stays(t);
    meals(t);
    tourism(t);
    familyHolidays(t);
    trips(t);
    sales(t);
    addStatisticsLines(t.list);
    addAllocationCandidates(t.list);
    for (ActivityDescriptor& a : t.list)
        for (SeasonsWindow& w : a.seasons) {
            if (w.form.isEmpty())
                w.form = a.sheets.value(0).form + QStringLiteral("Saisons");
            if (w.layout == SeasonSheetLayout::Holidays && w.participationCaption.isEmpty())
                w.participationCaption = u8("Montant Participation CE :");
        }
    return t.list;
}

}  // namespace qm::rules
