#include "activities/ticketing/ticketing_settings_form.h"

#include "activity/activity_context.h"
#include "core/dates.h"
#include "core/french_format.h"
#include "core/money.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "rules/expression.h"
#include "rules/text_helpers.h"
#include "ui/model/panel/input_checks.h"
#include "ui/model/panel/sheet_items.h"

namespace qm::activities::ticketing {

namespace {

using namespace ui::ItemType;

const QString kName = QStringLiteral("BILLETTERIE_etablissement");
const QString kStart = QStringLiteral("BILLETTERIE_date_debut");
const QString kLabel = QStringLiteral("BILLETTERIE_libelle");
const QString kTicketed = QStringLiteral("BILLETTERIE_ce");
const QString kMacro = QStringLiteral("BILLETTERIE_vba");
const QString kPlaces = QStringLiteral("BILLETTERIE_place_maxi");
const QString kSubscription = QStringLiteral("BILLETTERIE_abonnement");
const QString kSubscriptionHeader = QStringLiteral("abonnement");
const QString kView = QStringLiteral("ID_Visualiser");

QString tabbed(const char* caption) {
    return QString::fromUtf8(caption) + QLatin1Char('\t');
}

const data::TableDef& showsTable() {
    return *data::Catalogue::instance().table(QStringLiteral("SPECTACLES"));
}

// The columns the tariff panel edits for the line: the prices and participations, the subscriber
// prices, the places and the show's macro.
QStringList tariffColumns() {
    QStringList columns;
    for (const TariffClass& c : tariffClasses()) columns << c.price << c.share;
    for (int n = 1; n <= 5; ++n) columns << kSubscription + QString::number(n);
    columns << kPlaces << kMacro;
    return columns;
}

// A money entry's text: the amount as "Currency", empty for 0.
QString amountText(const QVariant& value) {
    const core::Money m = value.value<core::Money>();
    return m.isZero() ? QString() : activity::currencyText(m);
}

}  // namespace

const QList<ShowColumn>& showColumns() {
    static const QList<ShowColumn> columns = {
        {kLabel, QStringLiteral("Libellé ou spectacle"), 3400, ShowColumn::Text},
        {QStringLiteral("BILLETTERIE_etoile"), QStringLiteral("*"), 300, ShowColumn::Tick},
        {QStringLiteral("BILLETTERIE_date"), QStringLiteral("Date"), 1200, ShowColumn::Date},
        {QStringLiteral("BILLETTERIE_genre"), QStringLiteral("Genre"), 1400, ShowColumn::Genre},
        {kTicketed, QStringLiteral("Billetterie"), 900, ShowColumn::Tick},
        {QStringLiteral("BILLETTERIE_unique"), QStringLiteral("Unique"), 900, ShowColumn::Tick},
    };
    return columns;
}

const std::array<TariffClass, 5>& tariffClasses() {
    static const std::array<TariffClass, 5> classes = {{
        {"BILLETTERIE_unique_ticket", "BILLETTERIE_unique_participation", "calcul1"},
        {"BILLETTERIE_enfant_ticket1", "BILLETTERIE_enfant_participation1", "calcul2"},
        {"BILLETTERIE_adulte_ticket1", "BILLETTERIE_adulte_participation1", "calcul3"},
        {"BILLETTERIE_enfant_ticket2", "BILLETTERIE_enfant_participation2", "calcul4"},
        {"BILLETTERIE_adulte_ticket2", "BILLETTERIE_adulte_participation2", "calcul5"},
    }};
    return classes;
}

TicketingSettingsForm::TicketingSettingsForm(data::Connection& conn, core::Services services,
                                             QString activityCode)
    : ProductSettingsForm(conn, services, establishmentSetup(activityCode)) {}

QString TicketingSettingsForm::previewTitle() const {
    const QDate today = services().clock ? services().clock->today() : QDate::currentDate();
    return QStringLiteral("Billetterie au ") +
           core::frenchLocale().toString(today, QStringLiteral("ddd dd MMM yyyy")) +
           QStringLiteral("\n\n");
}

void TicketingSettingsForm::buildPanel(ui::Panel& product) {
    auto add = [](ui::Panel& p, int type, const char* key, const char* caption, int level = 0) {
        ui::PanelItem* item = p.add(type, QString::fromUtf8(key), tabbed(caption), level);
        if (type == TextDropDown)
            item->setDropDown(QByteArray(key).contains("date") ? ui::DropDown::Date
                                                               : ui::DropDown::List);
        return item;
    };
    auto group = [](ui::Panel& p, int type, const char* key, const char* caption, int level = 0) {
        ui::PanelItem* item =
            p.add(type, QString::fromUtf8(key), QString::fromUtf8(caption), level);
        item->setExpanded(true);
        return item;
    };
    add(product, TextDropDown, "BILLETTERIE_etablissement", "Etablissement :")
        ->setTooltip(QStringLiteral("Club, Centre culturel..."));
    add(product, TextDropDown, "BILLETTERIE_date_debut", "Date début :");
    add(product, TextDropDown, "BILLETTERIE_date_fin", "Date fin :");
    product.add(Separator);
    group(product, Group, "", "Comptabilité");
    add(product, TextDropDown, "BILLETTERIE_produit_compte", "Compte :", 1);
    add(product, Text, "BILLETTERIE_produit_intitule", "Intitulé :", 1);
    add(product, TextDropDown, "BILLETTERIE_analytique", "Code analytique :", 1);
    group(product, TitleLine, "", "Comptabilité auxiliaire sans détail des Comptes Clients", 1);
    add(product, TextDropDown, "BILLETTERIE_organisme_compte", "Compte :", 1);
    add(product, Text, "BILLETTERIE_organisme_intitule", "Intitulé :", 1);
    group(product, Group, "", "Participation VBA");
    add(product, Text, "BILLETTERIE_vba", "Fonction VBA :", 1);
    group(product, TitleLine, "",
          "Participation CE suivant le Budget annuel et le Plafonnement par OD", 1);
    add(product, TextDropDown, "BILLETTERIE_analytique2", "Code Commission :", 1);

    add(tariff_, Number, "BILLETTERIE_place_maxi", "Places disponibles :");
    group(tariff_, Group, "Unique", "Billetterie Tarif unique");
    add(tariff_, Number, "BILLETTERIE_unique_ticket", "Prix du Billet :", 1);
    add(tariff_, Number, "pourcentage1", "En % :", 1);
    add(tariff_, Number, "BILLETTERIE_unique_participation", "Participation du CE :", 1);
    add(tariff_, Text, "BILLETTERIE_vba", "ou Fonction VBA :", 1);
    add(tariff_, Text, "calcul1", "Coût Famille :", 1)->setEnabled(false);
    const char* groups[2][2] = {{"non_adhérent", "Billetterie Tarif non adhérent"},
                                {"adhérent", "Billetterie Tarif adhérent"}};
    int cls = 1;
    for (const auto& g : groups) {
        group(tariff_, Group, g[0], g[1]);
        for (const char* who : {"Tarif Enfants", "Tarif Adultes"}) {
            group(tariff_, TitleLine, "", who, 1);
            const TariffClass& c = tariffClasses()[cls++];
            tariff_.add(Number, c.price, tabbed("Prix du Billet :"), 2);
            tariff_.add(Number, c.share, tabbed("Participation du CE :"), 2);
            tariff_.add(Text, c.cost, tabbed("Coût Famille :"), 2)->setEnabled(false);
        }
    }
    group(tariff_, Group, "abonnement", "Abonnement Tarif");
    for (int n = 1; n <= 5; ++n)
        tariff_.add(Number, kSubscription + QString::number(n), QString(), 1);
    ui::applyColumnLimits(tariff_, showsTable());
    // The tariff panel marks the sheet modified as the product's items do; its entries are read.
    using ui::PanelItem;
    QObject::connect(&tariff_, &ui::Panel::textTyped, &tariff_,
                     [this](PanelItem*, const QString&) { changed(); });
    QObject::connect(&tariff_, &ui::Panel::editStarting, &tariff_,
                     [this](PanelItem* item, ui::EditStart& edit) {
                         ui::selectItemText(editable() ? mode() : kView, *item, edit);
                     });
    QObject::connect(&tariff_, &ui::Panel::valueChanged, &tariff_,
                     [this](PanelItem* item, ui::Origin) {
                         if (!item->key().isEmpty())
                             changed();
                     });
    QObject::connect(&tariff_, &ui::Panel::editEnded, &tariff_,
                     [this](PanelItem* item) { tariffEntered(*item); });
}

std::optional<core::CheckFailure> TicketingSettingsForm::check(
    const QHash<QString, QString>& panel) {
    return checkEstablishment(panel);
}

QString TicketingSettingsForm::entered(const QString& key, const QString& text) const {
    // A date that does not read is emptied.
    if (key.contains(QLatin1String("date"), Qt::CaseInsensitive) &&
        !core::readDate(text.trimmed()).isValid())
        return QString();
    return ProductSettingsForm::entered(key, text);
}

bool TicketingSettingsForm::ownCommand(const QString& command) {
    if (command == QLatin1String("ID_Dupliquer") && tab() == 2)
        duplicateLine();
    else if (command == QLatin1String("ID_Suivant"))
        openTariff();
    else if (command == QString::fromUtf8("ID_Précédent"))
        closeTariff();
    else
        // The tariff panel's values reach the table only once written back into their line.
        return command == QLatin1String("ID_Enregistrer") && linesTab_ == 2;
    return true;
}

void TicketingSettingsForm::duplicated() {
    // Every show of the copy is a new one; the source keeps its own.
    for (ShowLine& l : lines_) l.enr = 0;
}

int TicketingSettingsForm::registrations(qint64 enr) {
    return establishmentRegistrations(connection(), setup().activityCode, enr);
}

void TicketingSettingsForm::deleteAlongside(qint64 enr) {
    connection().exec(QStringLiteral("DELETE FROM SPECTACLES WHERE BILLETTERIE_id = ?"), {enr});
}

std::optional<QString> TicketingSettingsForm::saveAlongside(qint64 enr) {
    return writeShows(connection(), enr, lines_);
}

void TicketingSettingsForm::loadAlongside(qint64 enr) {
    ui::clearSheetItems(tariff_, {}, true);
    loadSubscriberCaptions();
    lines_ = enr != 0 ? loadShows(connection(), enr) : QList<ShowLine>();
    // Outside view mode the grid offers its empty lines below the shows.
    if (mode() != kView)
        while (lines_.size() < kShowLines) lines_.append(ShowLine());
    currentLine_ = lines_.isEmpty() ? -1 : 0;
    linesTab_ = 1;
    tariff_.setRedraw(true);
    if (linesView_.showLinesTab)
        linesView_.showLinesTab(1);
    linesChanged();
}

void TicketingSettingsForm::loadSubscriberCaptions() {
    tariff_.require(kSubscriptionHeader).setVisible(false);
    for (int n = 1; n <= 5; ++n)
        tariff_.require(kSubscription + QString::number(n)).setVisible(false);
    const QDate start = core::readDate(panel().text(kStart));
    if (!start.isValid())
        return;
    data::Query q = connection().query(
        QStringLiteral("SELECT ABONNEMENTS_tarif.ABONNEMENT_libelle, "
                       "ABONNEMENTS_tarif.ABONNEMENT_ligne FROM ABONNEMENTS INNER JOIN "
                       "ABONNEMENTS_tarif ON ABONNEMENTS.Enr = ABONNEMENTS_tarif.ABONNEMENT_id "
                       "WHERE ABONNEMENTS.ABONNEMENT_etablissement = ? AND "
                       "ABONNEMENTS.ABONNEMENT_date_debut <= ? AND "
                       "(ABONNEMENTS.ABONNEMENT_date_fin >= ? OR ABONNEMENTS.ABONNEMENT_date_fin "
                       "IS NULL) ORDER BY ABONNEMENTS_tarif.ABONNEMENT_ligne, "
                       "ABONNEMENTS_tarif.Enr"),
        {panel().text(kName), start, start});
    // Price n is formula n's, whatever formulas come before it.
    while (q.next()) {
        const QString label = q.value(0).toString();
        const int n = q.value(1).toInt();
        const QString key = kSubscription + QString::number(n);
        if (label.isEmpty() || n < 1 || n > 5 || tariff_.require(key).isVisible())
            continue;
        tariff_.require(kSubscriptionHeader).setVisible(true);
        ui::PanelItem& item = tariff_.require(key);
        item.setVisible(true);
        item.setCaption(QStringLiteral("Tarif ") + label + QStringLiteral(" :\t"));
    }
}

void TicketingSettingsForm::commitPendingEdit() {
    ProductSettingsForm::commitPendingEdit();
    if (linesView_.commitPendingEdit)
        linesView_.commitPendingEdit();
    // A save asked from the tariff panel (the cancel question's Yes) takes its values first.
    if (linesTab_ == 2)
        closeTariff();
}

void TicketingSettingsForm::linesChanged() {
    if (linesView_.linesChanged)
        linesView_.linesChanged();
}

// ----- the show lines

QString TicketingSettingsForm::cellText(int i, const QString& column) const {
    if (i < 0 || i >= lines_.size())
        return {};
    const QVariant v = lines_[i].values.value(column);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid()
                   ? core::frenchLocale().toString(v.toDate(), QStringLiteral("dd MMM yyyy"))
                   : QString();
    if (v.typeId() == QMetaType::Bool)
        return {};
    return data::valueText(v);
}

bool TicketingSettingsForm::cellTicked(int i, const QString& column) const {
    return i >= 0 && i < lines_.size() && lines_[i].values.value(column).toBool();
}

void TicketingSettingsForm::setCell(int i, const QString& column, const QString& text) {
    if (!editable() || i < 0 || i >= lines_.size())
        return;
    const data::ColumnDef* c = showsTable().column(column);
    if (!c)
        return;
    const QString trimmed = text.trimmed();
    QVariant value = trimmed;
    if (c->type == data::ColumnType::Date) {
        const QDate d = core::readDate(trimmed);
        value = d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    } else {
        try {
            value = data::convertForColumn(*c, trimmed);
        } catch (const data::DbError& e) {
            services().message->timedMsgBox(e.message(), core::MsgKind::Ok, core::MsgAnswer::Ok,
                                            caption(), 30);
            return;
        }
    }
    lines_[i].values.insert(c->name, value);
    markModified();
}

void TicketingSettingsForm::setTick(int i, const QString& column, bool on) {
    if (!editable() || i < 0 || i >= lines_.size())
        return;
    lines_[i].values.insert(column, on);
    markModified();
}

QStringList TicketingSettingsForm::genres() const {
    QStringList out;
    data::Query q = connection().query(
        QStringLiteral("SELECT DISTINCT BILLETTERIE_genre FROM SPECTACLES WHERE BILLETTERIE_genre "
                       "IS NOT NULL AND BILLETTERIE_genre <> ? ORDER BY BILLETTERIE_genre"),
        {QString()});
    while (q.next()) out << q.value(0).toString();
    return out;
}

void TicketingSettingsForm::deleteLine(int i) {
    if (!editable() || i < 0 || i >= lines_.size())
        return;
    const QString question = QStringLiteral("Voulez-vous supprimer l'enregistrement : ") +
                             QStringLiteral(" la Ligne N° ") + QString::number(i + 1) +
                             QStringLiteral(" ?");
    if (services().message->timedMsgBox(question, core::MsgKind::OkCancel, core::MsgAnswer::Cancel,
                                        caption(), 30) != core::MsgAnswer::Ok)
        return;
    // The line stays, empty; the show it held goes at the save, no line holding its key.
    lines_[i] = ShowLine();
    markModified();
    linesChanged();
}

void TicketingSettingsForm::duplicateLine() {
    if (!editable() || currentLine_ < 0 || currentLine_ >= lines_.size())
        return;
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].label().isEmpty()) {
            ShowLine copy = lines_[currentLine_];
            copy.enr = 0;  // saved as a new show
            lines_[i] = copy;
            currentLine_ = i;
            markModified();
            linesChanged();
            return;
        }
}

void TicketingSettingsForm::openTariff() {
    if (currentLine_ < 0 || currentLine_ >= lines_.size() || lines_[currentLine_].label().isEmpty())
        return;
    setLoading(true);
    const ShowLine& l = lines_[currentLine_];
    ui::clearSheetItems(tariff_, QStringLiteral("pourcentage"), true);
    for (const QString& column : tariffColumns()) {
        const QVariant v = l.values.value(column);
        if (column == kMacro)
            tariff_.setValue(column, v.toString());
        else if (column == kPlaces)
            tariff_.setValue(column, v.toInt() != 0 ? QString::number(v.toInt()) : QString());
        else
            tariff_.setValue(column, amountText(v));
    }
    computeFamilyCosts(0);
    linesTab_ = 2;
    tariff_.setRedraw(true);
    setLoading(false);
    if (linesView_.showLinesTab)
        linesView_.showLinesTab(2);
    onMenuRefresh();
}

void TicketingSettingsForm::closeTariff() {
    if (currentLine_ < 0 || currentLine_ >= lines_.size())
        return;
    ShowLine& l = lines_[currentLine_];
    if (editable()) {
        for (const QString& column : tariffColumns()) {
            const QString text = tariff_.text(column).trimmed();
            if (column == kMacro)
                l.values.insert(column, text);
            else if (column == kPlaces)
                l.values.insert(column, int(rules::parseAmountMoney(text).rounded(0).toDouble()));
            else
                l.values.insert(column, QVariant::fromValue(rules::parseAmountMoney(text)));
        }
    }
    linesTab_ = 1;
    if (linesView_.showLinesTab)
        linesView_.showLinesTab(1);
    onMenuRefresh();
    linesChanged();
}

void TicketingSettingsForm::tariffEntered(ui::PanelItem& item) {
    const QString key = item.key();
    const QString text = item.text().trimmed();
    if (text != item.text())
        item.setValue(text);
    for (int c = 0; c < 5; ++c) {
        const TariffClass& tc = tariffClasses()[c];
        if (key == tc.price || key == tc.share) {
            item.setValue(rules::formatExpressionAmount(text));
            return computeFamilyCosts(c + 1);
        }
    }
    if (key.startsWith(QLatin1String("pourcentage"))) {
        const int c = key.right(1).toInt();
        if (c < 1 || c > 5)
            return;
        const core::Money rate = core::Money::fromDouble(rules::evalExpression(text));
        if (rate.isZero())
            return;
        const TariffClass& tc = tariffClasses()[c - 1];
        const core::Money price = rules::parseAmountMoney(tariff_.text(tc.price));
        tariff_.setValue(tc.share, activity::currencyText(price.times(rate.toDouble())));
        computeFamilyCosts(c);
    }
}

void TicketingSettingsForm::computeFamilyCosts(int onlyClass) {
    setLoading(true);
    for (int c = 1; c <= 5; ++c) {
        if (onlyClass != 0 && c != onlyClass)
            continue;
        const TariffClass& tc = tariffClasses()[c - 1];
        if (c == 1 && !tariff_.text(kMacro).trimmed().isEmpty()) {
            // The macro gives the participation.
            tariff_.setValue(tc.share, QString());
            tariff_.setValue(tc.cost, QString());
            continue;
        }
        const core::Money price = rules::parseAmountMoney(tariff_.text(tc.price));
        if (price.isZero()) {
            tariff_.setValue(tc.price, QString());
            tariff_.setValue(tc.share, QString());
            tariff_.setValue(tc.cost, QString());
            continue;
        }
        const core::Money share = rules::parseAmountMoney(tariff_.text(tc.share));
        tariff_.setValue(tc.cost, activity::currencyText(price - share));
    }
    setLoading(false);
}

}  // namespace qm::activities::ticketing
