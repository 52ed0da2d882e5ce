#include "activities/ticketing/ticketing_settings_form.h"

#include <stdexcept>

#include "activity/activity_context.h"
#include "core/dates.h"
#include "core/french_format.h"
#include "core/money.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/record.h"
#include "rules/expression.h"
#include "rules/product_guard.h"
#include "rules/settings_reads.h"
#include "rules/text_helpers.h"
#include "ui/model/panel/input_checks.h"
#include "ui/model/panel/sheet_items.h"

namespace qm::activities::ticketing {

namespace {

using namespace ui::ItemType;

const QString kTable = QStringLiteral("BILLETTERIES");
const QString kName = QStringLiteral("BILLETTERIE_etablissement");
const QString kStart = QStringLiteral("BILLETTERIE_date_debut");
const QString kEnd = QStringLiteral("BILLETTERIE_date_fin");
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

bool changesRecords(const QString& command) {
    return command == QLatin1String("ID_Nouveau") || command == QLatin1String("ID_Modifier") ||
           command == QLatin1String("ID_Supprimer") || command == QLatin1String("ID_Dupliquer");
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

bool licenceFlag(data::Connection& conn, const char* column) {
    return rules::getLicenceSetting(conn, QString::fromLatin1(column)) == QLatin1String("Vrai");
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
    : conn_(conn), services_(services), code_(std::move(activityCode)), commands_(kTable, kName) {}

TicketingSettingsForm::~TicketingSettingsForm() {
    // A row lock still held goes with the form.
    state_.edit.end();
}

QString TicketingSettingsForm::caption() const {
    return QString::fromUtf8("Paramétrage de la Billetterie");
}

void TicketingSettingsForm::start() {
    buildPanels();
    ui::applyColumnLimits(product_, *data::Catalogue::instance().table(kTable));
    ui::applyColumnLimits(tariff_, showsTable());
    wirePanels();
    currentOnly_ = licenceFlag(conn_, "PARAMETRAGE_encours");
    loadEstablishment(0);
    onQuery();
}

void TicketingSettingsForm::buildPanels() {
    auto add = [](ui::Panel& p, int type, const char* key, const char* caption, int level = 0) {
        ui::PanelItem* item = p.add(type, QString::fromUtf8(key), tabbed(caption), level);
        if (type == TextDropDown && QByteArray(key).contains("date"))
            item->setDropDown(ui::DropDown::Date);
        return item;
    };
    auto group = [](ui::Panel& p, int type, const char* key, const char* caption, int level = 0) {
        ui::PanelItem* item =
            p.add(type, QString::fromUtf8(key), QString::fromUtf8(caption), level);
        item->setExpanded(true);
        return item;
    };
    add(product_, TextDropDown, "BILLETTERIE_etablissement", "Etablissement :")
        ->setTooltip(QStringLiteral("Club, Centre culturel..."));
    add(product_, TextDropDown, "BILLETTERIE_date_debut", "Date début :");
    add(product_, TextDropDown, "BILLETTERIE_date_fin", "Date fin :");
    product_.add(Separator);
    group(product_, Group, "", "Comptabilité");
    add(product_, TextDropDown, "BILLETTERIE_produit_compte", "Compte :", 1);
    add(product_, Text, "BILLETTERIE_produit_intitule", "Intitulé :", 1);
    add(product_, TextDropDown, "BILLETTERIE_analytique", "Code analytique :", 1);
    group(product_, TitleLine, "", "Comptabilité auxiliaire sans détail des Comptes Clients", 1);
    add(product_, TextDropDown, "BILLETTERIE_organisme_compte", "Compte :", 1);
    add(product_, Text, "BILLETTERIE_organisme_intitule", "Intitulé :", 1);
    group(product_, Group, "", "Participation VBA");
    add(product_, Text, "BILLETTERIE_vba", "Fonction VBA :", 1);
    group(product_, TitleLine, "",
          "Participation CE suivant le Budget annuel et le Plafonnement par OD", 1);
    add(product_, TextDropDown, "BILLETTERIE_analytique2", "Code Commission :", 1);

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
}

void TicketingSettingsForm::wirePanels() {
    using ui::Origin;
    using ui::PanelItem;
    for (ui::Panel* panel : {&product_, &tariff_}) {
        QObject::connect(panel, &ui::Panel::textTyped, panel,
                         [this](PanelItem*, const QString&) { changed(); });
        QObject::connect(panel, &ui::Panel::editStarting, panel,
                         [this](PanelItem* item, ui::EditStart& edit) {
                             ui::selectItemText(editable() ? state_.mode : kView, *item, edit);
                         });
    }
    QObject::connect(&product_, &ui::Panel::valueChanged, &product_,
                     [this](PanelItem* item, Origin) { productChanged(*item); });
    QObject::connect(&product_, &ui::Panel::editEnded, &product_, [this](PanelItem* item) {
        QString text = item->text().trimmed();
        if (item->key().contains(QLatin1String("date"), Qt::CaseInsensitive)) {
            const QDate d = core::readDate(text);
            text = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        }
        if (text != item->text())
            item->setValue(text);
    });
    QObject::connect(
        &product_, &ui::Panel::listOpening, &product_, [this](PanelItem* item, bool& cancel) {
            if (!editable() || item->key().isEmpty()) {
                cancel = !editable();
                return;
            }
            const QString key = item->key();
            if (key.contains(QLatin1String("date")))
                return;
            item->clearSubItems();
            QString entries;
            if (key == kName) {
                data::Query q = conn_.query(
                    QStringLiteral("SELECT DISTINCT BILLETTERIE_etablissement FROM BILLETTERIES "
                                   "WHERE BILLETTERIE_etablissement IS NOT NULL ORDER BY "
                                   "BILLETTERIE_etablissement"));
                while (q.next()) item->addEntry(q.value(0).toString());
                return;
            }
            std::function<QString()> source;
            if (key == QLatin1String("BILLETTERIE_produit_compte"))
                source = sources_.operatingAccounts;
            else if (key == QLatin1String("BILLETTERIE_organisme_compte"))
                source = sources_.customerAccounts;
            else if (key.startsWith(QLatin1String("BILLETTERIE_analytique"))) {
                source = sources_.analyticCodes;
                item->addEntry(QString());
            }
            if (source)
                for (const QString& entry : source().split(QLatin1Char(';')))
                    if (!entry.trimmed().isEmpty())
                        item->addEntry(entry);
        });
    QObject::connect(&tariff_, &ui::Panel::valueChanged, &tariff_, [this](PanelItem* item, Origin) {
        if (!item->key().isEmpty())
            changed();
    });
    QObject::connect(&tariff_, &ui::Panel::editEnded, &tariff_,
                     [this](PanelItem* item) { tariffEntered(*item); });
}

void TicketingSettingsForm::productChanged(ui::PanelItem& item) {
    const QString key = item.key();
    const QString value = item.text();
    const int arrow = value.indexOf(QLatin1String("->"));
    if (arrow >= 0 && (key == QLatin1String("BILLETTERIE_produit_compte") ||
                       key == QLatin1String("BILLETTERIE_organisme_compte"))) {
        const QString label = key == QLatin1String("BILLETTERIE_produit_compte")
                                  ? QStringLiteral("BILLETTERIE_produit_intitule")
                                  : QStringLiteral("BILLETTERIE_organisme_intitule");
        product_.setValue(label, value.mid(arrow + 3));
        item.setValue(value.left(arrow).trimmed());
        return;  // the account's own change comes back here
    }
    if (arrow >= 0 && key.startsWith(QLatin1String("BILLETTERIE_analytique"))) {
        item.setValue(value.left(arrow).trimmed());
        return;
    }
    if (!key.isEmpty())
        changed();
}

void TicketingSettingsForm::changed() {
    if (loading_ > 0 || tab_ != 2 || !editable() || state_.modified)
        return;
    state_.modified = true;
    onMenuRefresh();
}

void TicketingSettingsForm::linesChanged() {
    if (view_.linesChanged)
        view_.linesChanged();
}

void TicketingSettingsForm::setCurrentOnly(bool on) {
    if (currentOnly_ == on)
        return;
    currentOnly_ = on;
    if (loading_ == 0) {
        state_.enr = selected_;
        onQuery();
    }
}

void TicketingSettingsForm::onQuery() {
    QString sql = QStringLiteral(
        "SELECT Enr, BILLETTERIE_etablissement, BILLETTERIE_date_debut, BILLETTERIE_date_fin "
        "FROM BILLETTERIES");
    QVariantList binds;
    if (currentOnly_) {
        sql += QStringLiteral(" WHERE BILLETTERIE_date_fin >= ? OR BILLETTERIE_date_fin IS NULL");
        binds << (services_.clock ? services_.clock->today() : QDate::currentDate());
    }
    sql += QStringLiteral(" ORDER BY BILLETTERIE_date_debut DESC, Enr DESC");
    ui::ListData data({ui::ListColumn::text(QStringLiteral("Etablissement")),
                       ui::ListColumn::date(QString::fromUtf8("Date début")),
                       ui::ListColumn::date(QStringLiteral("Date fin"))});
    data::Query q = conn_.query(sql, binds);
    while (q.next()) {
        const int row = data.appendRow(q.integer(QStringLiteral("Enr")));
        data.setText(row, 0, q.text(kName));
        if (const QDate d = q.date(kStart); d.isValid())
            data.setDate(row, 1, d);
        if (const QDate d = q.date(kEnd); d.isValid())
            data.setDate(row, 2, d);
    }
    rows_ = std::move(data);
    selected_ = 0;
    for (int r = 0; r < rows_.rowCount(); ++r)
        if (state_.enr != 0 && rows_.key(r) == state_.enr)
            selected_ = state_.enr;
    if (selected_ == 0 && rows_.rowCount() > 0)
        selected_ = rows_.key(0);
    if (view_.listReloaded)
        view_.listReloaded();
}

QString TicketingSettingsForm::rowText(qint64 enr, int column) const {
    for (int r = 0; r < rows_.rowCount(); ++r)
        if (rows_.key(r) == enr) {
            if (column == 0)
                return rows_.displayText(r, 0);
            const QDate d = rows_.value(r, column).toDate();
            return d.isValid() ? core::frenchLocale().toString(d, QStringLiteral("dd MMM yyyy"))
                               : QString();
        }
    return {};
}

void TicketingSettingsForm::onMenuAction(const QString& command) {
    if (services_.status)
        services_.status->showStatusMessage();
    if (readOnlyUser_ && changesRecords(command))
        return;
    if (!services_.message || !services_.clock)
        throw std::logic_error("the ticketing settings without their message service or clock");
    if (command == QLatin1String("ID_Dupliquer") && tab_ == 2)
        return duplicateLine();
    if (command == QLatin1String("ID_Dupliquer") && selected_ == 0)
        return;
    if (command == QLatin1String("ID_Suivant"))
        return openTariff();
    if (command == QString::fromUtf8("ID_Précédent"))
        return closeTariff();
    if (command == QLatin1String("ID_Supprimer"))
        return remove();
    // The tariff panel's values reach the table only once written back into their line.
    if (command == QLatin1String("ID_Enregistrer") && (!editable() || linesTab_ == 2))
        return;
    ui::ListFormContext context{conn_,           *services_.message,   *services_.clock,
                                quitInProgress_, saveQuestionSeconds_, rows_.rowCount()};
    commands_.handle(command, {selected_, rowText(selected_, 0)}, *this, state_, context);
    if (command == QLatin1String("ID_Dupliquer") && editable()) {
        // Every show of the copy is a new one; the source keeps its own.
        for (ShowLine& l : lines_) l.enr = 0;
    }
    if (command == QLatin1String("ID_Nouveau") || command == QLatin1String("ID_Dupliquer") ||
        command == QLatin1String("ID_Modifier"))
        product_.setTag(editable() ? QStringLiteral("X") : QString());
    if (!editable())
        product_.setTag(QString());
    onMenuRefresh();
}

void TicketingSettingsForm::remove() {
    if (selected_ == 0)
        return;
    const qint64 key = selected_;
    state_.enr = key;
    const QString title = caption();
    if (const int count = establishmentRegistrations(conn_, code_, key); count > 0) {
        services_.message->timedMsgBox(rules::productInUseMessage(count), core::MsgKind::Ok,
                                       core::MsgAnswer::Ok, title, 30);
        return;
    }
    QString question = QStringLiteral("Voulez-vous supprimer l'enregistrement : ") +
                       rowText(key, 0) + QStringLiteral(" du ") + rowText(key, 1);
    if (const QString end = rowText(key, 2); !end.isEmpty())
        question += QStringLiteral(" au ") + end;
    if (services_.message->timedMsgBox(question + QStringLiteral(" ?"), core::MsgKind::OkCancel,
                                       core::MsgAnswer::Cancel, title, 30) != core::MsgAnswer::Ok)
        return;
    try {
        // Counted again in the deletion's transaction: a registration saved meanwhile refuses.
        if (const std::optional<QString> refusal = deleteEstablishment(conn_, code_, key)) {
            services_.message->timedMsgBox(*refusal, core::MsgKind::Ok, core::MsgAnswer::Ok, title,
                                           30);
            return;
        }
    } catch (const data::DbError& e) {
        services_.message->timedMsgBox(e.message(), core::MsgKind::Ok, core::MsgAnswer::Ok, title,
                                       30);
    }
    onQuery();
    onMenuRefresh();
}

std::optional<core::CheckFailure> TicketingSettingsForm::onControle() {
    QHash<QString, QString> panel;
    for (const ui::PanelItem* item : product_.items())
        if (!item->key().isEmpty())
            panel.insert(item->key(), item->text());
    return checkEstablishment(panel);
}

void TicketingSettingsForm::onMenuRefresh() {
    if (view_.refreshCommands)
        view_.refreshCommands();
}

void TicketingSettingsForm::onDisplayRecord(const QString& recordKey) {
    loadEstablishment(recordKey.toLongLong());
}

void TicketingSettingsForm::loadEstablishment(qint64 enr) {
    ++loading_;
    if (services_.status)
        services_.status->showProgress(10, QStringLiteral("Requête en cours"));
    ui::clearSheetItems(product_, {}, true);
    ui::clearSheetItems(tariff_, {}, true);
    // The body account has no use with detailed customer accounts or with cash-basis accounting.
    bodyShown_ = !licenceFlag(conn_, "COMPTA_detail") &&
                 !licenceFlag(conn_, "COMPTA_encaissement_decaissement");
    for (ui::PanelItem* item : product_.items())
        if (item->key().contains(QLatin1String("organisme")))
            item->setVisible(bodyShown_);
    if (enr != 0)
        if (const std::optional<data::Record> row =
                data::Record::load(conn_, *data::Catalogue::instance().table(kTable), enr))
            for (ui::PanelItem* item : product_.items())
                if (!item->key().isEmpty() && row->hasField(item->key()))
                    item->setValue(data::valueText(row->value(item->key())));
    loadSubscriberCaptions();
    lines_ = enr != 0 ? loadShows(conn_, enr) : QList<ShowLine>();
    // Outside view mode the grid offers its empty lines below the shows.
    if (state_.mode != kView)
        while (lines_.size() < kShowLines) lines_.append(ShowLine());
    currentLine_ = lines_.isEmpty() ? -1 : 0;
    linesTab_ = 1;
    product_.setRedraw(true);
    tariff_.setRedraw(true);
    if (services_.status)
        services_.status->showStatusMessage();
    --loading_;
    if (view_.showLinesTab)
        view_.showLinesTab(1);
    linesChanged();
}

void TicketingSettingsForm::loadSubscriberCaptions() {
    tariff_.require(kSubscriptionHeader).setVisible(false);
    for (int n = 1; n <= 5; ++n)
        tariff_.require(kSubscription + QString::number(n)).setVisible(false);
    const QDate start = core::readDate(product_.text(kStart));
    if (!start.isValid())
        return;
    data::Query q = conn_.query(
        QStringLiteral("SELECT ABONNEMENTS_tarif.ABONNEMENT_libelle FROM ABONNEMENTS INNER JOIN "
                       "ABONNEMENTS_tarif ON ABONNEMENTS.Enr = ABONNEMENTS_tarif.ABONNEMENT_id "
                       "WHERE ABONNEMENTS.ABONNEMENT_etablissement = ? AND "
                       "ABONNEMENTS.ABONNEMENT_date_debut <= ? AND "
                       "(ABONNEMENTS.ABONNEMENT_date_fin >= ? OR ABONNEMENTS.ABONNEMENT_date_fin "
                       "IS NULL) ORDER BY ABONNEMENTS_tarif.ABONNEMENT_ligne, "
                       "ABONNEMENTS_tarif.Enr"),
        {product_.text(kName), start, start});
    for (int n = 1; q.next() && n <= 5; ++n) {
        const QString label = q.value(0).toString();
        if (label.isEmpty())
            continue;
        tariff_.require(kSubscriptionHeader).setVisible(true);
        ui::PanelItem& item = tariff_.require(kSubscription + QString::number(n));
        item.setVisible(true);
        item.setCaption(QStringLiteral("Tarif ") + label + QStringLiteral(" :\t"));
    }
}

void TicketingSettingsForm::showTab(int tab) {
    tab_ = tab;
    if (tab == 1)
        product_.setTag(editable() ? QStringLiteral("X") : QString());
    if (view_.showTab)
        view_.showTab(tab);
    onMenuRefresh();
}

void TicketingSettingsForm::focusSheetItem(const QString& key) {
    if (view_.focusItem)
        view_.focusItem(key);
}

void TicketingSettingsForm::focusSheet() {
    if (view_.focusSheet)
        view_.focusSheet();
}

void TicketingSettingsForm::commitPendingEdit() {
    if (view_.commitPendingEdit)
        view_.commitPendingEdit();
    // A save asked from the tariff panel (the cancel question's Yes) takes its values first.
    if (linesTab_ == 2)
        closeTariff();
}

QList<QPair<QString, QVariant>> TicketingSettingsForm::sheetValues() const {
    QList<QPair<QString, QVariant>> values;
    const data::TableDef& table = *data::Catalogue::instance().table(kTable);
    for (const ui::PanelItem* item : product_.items())
        if (const data::ColumnDef* c = table.column(item->key()); c && !item->key().isEmpty())
            values.append({c->name, item->text().trimmed()});
    return values;
}

void TicketingSettingsForm::writeAlongside(qint64 enr) {
    if (const std::optional<QString> refusal = writeShows(conn_, code_, enr, lines_))
        throw data::DbError(*refusal);
}

void TicketingSettingsForm::previewList() {
    if (view_.previewList)
        view_.previewList();
}

void TicketingSettingsForm::printPreview() {
    if (view_.printPreview)
        view_.printPreview();
}

void TicketingSettingsForm::savePreviewAsPdf() {
    if (view_.savePreviewAsPdf)
        view_.savePreviewAsPdf();
}

void TicketingSettingsForm::continueQuit() {
    if (view_.quitContinues)
        view_.quitContinues();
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
            services_.message->timedMsgBox(e.message(), core::MsgKind::Ok, core::MsgAnswer::Ok,
                                           caption(), 30);
            return;
        }
    }
    lines_[i].values.insert(c->name, value);
    state_.modified = true;
    onMenuRefresh();
}

void TicketingSettingsForm::setTick(int i, const QString& column, bool on) {
    if (!editable() || i < 0 || i >= lines_.size())
        return;
    lines_[i].values.insert(column, on);
    state_.modified = true;
    onMenuRefresh();
}

QStringList TicketingSettingsForm::genres() const {
    QStringList out;
    data::Query q = conn_.query(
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
    if (services_.message->timedMsgBox(question, core::MsgKind::OkCancel, core::MsgAnswer::Cancel,
                                       caption(), 30) != core::MsgAnswer::Ok)
        return;
    // The line stays, empty; the show it held goes at the save, no line holding its key.
    lines_[i] = ShowLine();
    state_.modified = true;
    onMenuRefresh();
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
            state_.modified = true;
            onMenuRefresh();
            linesChanged();
            return;
        }
}

void TicketingSettingsForm::openTariff() {
    if (currentLine_ < 0 || currentLine_ >= lines_.size() || lines_[currentLine_].label().isEmpty())
        return;
    ++loading_;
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
    --loading_;
    if (view_.showLinesTab)
        view_.showLinesTab(2);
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
    if (view_.showLinesTab)
        view_.showLinesTab(1);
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
    ++loading_;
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
    --loading_;
}

}  // namespace qm::activities::ticketing
