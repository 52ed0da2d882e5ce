#include "activity/product_settings_form.h"

#include <stdexcept>

#include "core/dates.h"
#include "core/french_format.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/record.h"
#include "rules/product_guard.h"
#include "rules/settings_reads.h"
#include "ui/model/panel/input_checks.h"
#include "ui/model/panel/sheet_items.h"

namespace qm::activity {

namespace {

const QString kView = QStringLiteral("ID_Visualiser");

bool changesRecords(const QString& command) {
    return command == QLatin1String("ID_Nouveau") || command == QLatin1String("ID_Modifier") ||
           command == QLatin1String("ID_Supprimer") || command == QLatin1String("ID_Dupliquer");
}

bool settingSet(data::Connection& conn, const char* column) {
    return rules::getLicenceSetting(conn, QString::fromLatin1(column)) == QLatin1String("Vrai");
}

QString dayText(const QDate& d) {
    return d.isValid() ? core::frenchLocale().toString(d, QStringLiteral("dd MMM yyyy"))
                       : QString();
}

}  // namespace

std::optional<core::CheckFailure> checkProductPeriod(const QHash<QString, QString>& panel,
                                                     const ProductSettingsSetup& setup,
                                                     const QString& nameMessage, bool endRequired) {
    if (panel.value(setup.nameColumn).trimmed().isEmpty())
        return core::CheckFailure{nameMessage, setup.nameColumn};
    const QDate from = core::readDate(panel.value(setup.startColumn).trimmed());
    if (!from.isValid())
        return core::CheckFailure{QStringLiteral("La date est obligatoire !"), setup.startColumn};
    const QString endText = panel.value(setup.endColumn).trimmed();
    const QDate to = core::readDate(endText);
    if (!to.isValid() && (endRequired || !endText.isEmpty()))
        return core::CheckFailure{endRequired ? QStringLiteral("La date est obligatoire !")
                                              : QString::fromUtf8("La date est erronée !"),
                                  setup.endColumn};
    if (to.isValid() && from > to)
        return core::CheckFailure{QString::fromUtf8("La date est erronée !"), setup.endColumn};
    return std::nullopt;
}

ProductSettingsForm::ProductSettingsForm(data::Connection& conn, core::Services services,
                                         ProductSettingsSetup setup)
    : conn_(conn),
      services_(services),
      setup_(std::move(setup)),
      commands_(setup_.table, setup_.nameColumn) {}

ProductSettingsForm::~ProductSettingsForm() {
    // A row lock still held goes with the form.
    state_.edit.end();
}

void ProductSettingsForm::start() {
    buildPanel(panel_);
    ui::applyColumnLimits(panel_, *data::Catalogue::instance().table(setup_.table));
    wirePanel();
    currentOnly_ = settingSet(conn_, "PARAMETRAGE_encours");
    load(0);
    onQuery();
}

void ProductSettingsForm::wirePanel() {
    using ui::PanelItem;
    QObject::connect(&panel_, &ui::Panel::textTyped, &panel_,
                     [this](PanelItem*, const QString&) { changed(); });
    QObject::connect(&panel_, &ui::Panel::editStarting, &panel_,
                     [this](PanelItem* item, ui::EditStart& edit) {
                         ui::selectItemText(editable() ? state_.mode : kView, *item, edit);
                     });
    QObject::connect(&panel_, &ui::Panel::valueChanged, &panel_,
                     [this](PanelItem* item, ui::Origin) { react(*item); });
    QObject::connect(&panel_, &ui::Panel::editEnded, &panel_, [this](PanelItem* item) {
        const QString text = entered(item->key(), item->text());
        if (text != item->text())
            item->setValue(text);
    });
    QObject::connect(
        &panel_, &ui::Panel::listOpening, &panel_, [this](PanelItem* item, bool& cancel) {
            if (!editable() || item->key().isEmpty()) {
                cancel = !editable();
                return;
            }
            if (item->key().contains(QLatin1String("date")))
                return;
            item->clearSubItems();
            if (fillList(*item))
                return;
            const PickList list = pickList(item->key());
            if (list == PickList::Names) {
                data::Query q = conn_.query(
                    QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL ORDER BY %1")
                        .arg(setup_.nameColumn,
                             conn_.dialect().tableRef(setup_.table, data::Db::Gestion)));
                while (q.next()) item->addEntry(q.value(0).toString());
                return;
            }
            if (list == PickList::None || !pickLists_)
                return;
            if (list == PickList::AnalyticCodes)
                item->addEntry(QString());
            for (const QString& entry : pickLists_(list).split(QLatin1Char(';')))
                if (!entry.trimmed().isEmpty())
                    item->addEntry(entry);
        });
}

PickList ProductSettingsForm::pickList(const QString& key) const {
    if (key == setup_.nameColumn)
        return PickList::Names;
    if (key.endsWith(QLatin1String("_compte")))
        return key.contains(QLatin1String("organisme")) ? PickList::CustomerAccounts
                                                        : PickList::OperatingAccounts;
    if (key.contains(QLatin1String("_analytique")))
        return PickList::AnalyticCodes;
    return PickList::None;
}

QString ProductSettingsForm::entered(const QString& key, const QString& text) const {
    const QString trimmed = text.trimmed();
    if (key.contains(QLatin1String("date"), Qt::CaseInsensitive)) {
        const QDate d = core::readDate(trimmed);
        if (d.isValid())
            return d.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return trimmed;
}

QString ProductSettingsForm::shown(const QString& key, const QVariant& value) const {
    Q_UNUSED(key);
    return data::valueText(value);
}

QVariant ProductSettingsForm::stored(const QString& key, const QString& text) const {
    Q_UNUSED(key);
    return text.trimmed();
}

void ProductSettingsForm::react(ui::PanelItem& item) {
    const QString key = item.key();
    const QString value = item.text();
    const int arrow = value.indexOf(QLatin1String("->"));
    // An entry of an account list is the number, "->" and the label: the label goes to the
    // account's label item.
    if (arrow >= 0 && key.endsWith(QLatin1String("_compte"))) {
        QString label = key;
        label.replace(label.size() - 7, 7, QStringLiteral("_intitule"));
        panel_.setValue(label, value.mid(arrow + 3));
        item.setValue(value.left(arrow).trimmed());
        return;  // the account's own change comes back here
    }
    if (arrow >= 0 && key.contains(QLatin1String("_analytique"))) {
        item.setValue(value.left(arrow).trimmed());
        return;
    }
    if (loading_ == 0)
        itemChanged(item);
    if (!key.isEmpty())
        changed();
}

void ProductSettingsForm::changed() {
    if (loading_ > 0 || tab_ != 2 || !editable() || state_.modified)
        return;
    state_.modified = true;
    onMenuRefresh();
}

void ProductSettingsForm::markModified() {
    state_.modified = true;
    onMenuRefresh();
}

void ProductSettingsForm::setCurrentOnly(bool on) {
    if (currentOnly_ == on)
        return;
    currentOnly_ = on;
    if (loading_ == 0) {
        state_.enr = selected_;
        onQuery();
    }
}

void ProductSettingsForm::onQuery() {
    const QString table = conn_.dialect().tableRef(setup_.table, data::Db::Gestion);
    QString sql = QStringLiteral("SELECT Enr, %1, %2, %3 FROM %4")
                      .arg(setup_.nameColumn, setup_.startColumn, setup_.endColumn, table);
    QVariantList binds;
    if (currentOnly_) {
        sql += QStringLiteral(" WHERE %1 >= ? OR %1 IS NULL").arg(setup_.endColumn);
        binds << (services_.clock ? services_.clock->today() : QDate::currentDate());
    }
    sql += QStringLiteral(" ORDER BY %1 DESC, Enr DESC").arg(setup_.startColumn);
    ui::ListData data({ui::ListColumn::text(setup_.nameHeader),
                       ui::ListColumn::date(QString::fromUtf8("Date début")),
                       ui::ListColumn::date(QStringLiteral("Date fin"))});
    data::Query q = conn_.query(sql, binds);
    while (q.next()) {
        const int row = data.appendRow(q.integer(QStringLiteral("Enr")));
        data.setText(row, 0, q.text(setup_.nameColumn));
        if (const QDate d = q.date(setup_.startColumn); d.isValid())
            data.setDate(row, 1, d);
        if (const QDate d = q.date(setup_.endColumn); d.isValid())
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

QString ProductSettingsForm::rowText(qint64 enr, int column) const {
    for (int r = 0; r < rows_.rowCount(); ++r)
        if (rows_.key(r) == enr)
            return column == 0 ? rows_.displayText(r, 0) : dayText(rows_.value(r, column).toDate());
    return {};
}

void ProductSettingsForm::onMenuAction(const QString& command) {
    if (services_.status)
        services_.status->showStatusMessage();
    if (readOnlyUser_ && changesRecords(command))
        return;
    if (!services_.message || !services_.clock)
        throw std::logic_error("a product settings form without its message service or clock");
    if (ownCommand(command))
        return;
    if (command == QLatin1String("ID_Dupliquer") && selected_ == 0)
        return;
    if (command == QLatin1String("ID_Supprimer"))
        return remove();
    if (command == QLatin1String("ID_Enregistrer") && !editable())
        return;
    ui::ListFormContext context{conn_,           *services_.message,   *services_.clock,
                                quitInProgress_, saveQuestionSeconds_, rows_.rowCount()};
    commands_.handle(command, {selected_, rowText(selected_, 0)}, *this, state_, context);
    if (command == QLatin1String("ID_Dupliquer") && editable())
        duplicated();
    panel_.setTag(editable() ? QStringLiteral("X") : QString());
    onMenuRefresh();
}

bool ProductSettingsForm::closeEdit() {
    if (!editable())
        return true;
    if (!state_.modified) {
        onMenuAction(QStringLiteral("ID_Annuler"));
        return true;
    }
    onMenuAction(QStringLiteral("ID_Annuler"));
    return !editable();
}

int ProductSettingsForm::registrations(qint64 enr) {
    return rules::productRegistrationCount(conn_, setup_.table, setup_.activityCode,
                                           QString::number(enr));
}

void ProductSettingsForm::remove() {
    if (selected_ == 0)
        return;
    const qint64 key = selected_;
    state_.enr = key;
    const QString title = caption();
    auto refuse = [&](const QString& text,
                      const QString& heading = QStringLiteral("Suppression d'un enregistrement")) {
        services_.message->timedMsgBox(text, core::MsgKind::Ok, core::MsgAnswer::Ok, heading, 30);
    };
    if (const int count = registrations(key); count > 0)
        return refuse(rules::productInUseMessage(count));
    QString question = QStringLiteral("Voulez-vous supprimer l'enregistrement : ") +
                       rowText(key, 0) + QStringLiteral(" du ") + rowText(key, 1);
    if (const QString end = rowText(key, 2); !end.isEmpty())
        question += QStringLiteral(" au ") + end;
    if (services_.message->timedMsgBox(question, core::MsgKind::OkCancel, core::MsgAnswer::Cancel,
                                       title, 30) != core::MsgAnswer::Ok)
        return;
    try {
        // Counted again in the deletion's transaction: a registration saved meanwhile refuses.
        data::Transaction tx = conn_.writeTransaction();
        if (const int count = registrations(key); count > 0)
            return refuse(rules::productInUseMessage(count));
        deleteAlongside(key);
        conn_.exec(QStringLiteral("DELETE FROM %1 WHERE Enr = ?")
                       .arg(conn_.dialect().tableRef(setup_.table, data::Db::Gestion)),
                   {key});
        tx.commit();
    } catch (const data::DbError& e) {
        refuse(e.message(), title);
    }
    onQuery();
    onMenuRefresh();
}

std::optional<core::CheckFailure> ProductSettingsForm::onControle() {
    QHash<QString, QString> texts;
    for (const ui::PanelItem* item : panel_.items())
        if (!item->key().isEmpty())
            texts.insert(item->key(), item->text());
    return check(texts);
}

void ProductSettingsForm::onMenuRefresh() {
    if (view_.refreshCommands)
        view_.refreshCommands();
}

void ProductSettingsForm::onDisplayRecord(const QString& recordKey) {
    load(recordKey.toLongLong());
}

void ProductSettingsForm::load(qint64 enr) {
    ++loading_;
    if (services_.status)
        services_.status->showProgress(10, QStringLiteral("Requête en cours"));
    ui::clearSheetItems(panel_, {}, true);
    // The body account has no use with detailed customer accounts or with cash-basis accounting.
    bodyShown_ = !settingSet(conn_, "COMPTA_detail") &&
                 !settingSet(conn_, "COMPTA_encaissement_decaissement");
    for (ui::PanelItem* item : panel_.items())
        if (item->key().contains(QLatin1String("organisme")))
            item->setVisible(bodyShown_);
    if (enr != 0)
        if (const std::optional<data::Record> row =
                data::Record::load(conn_, *data::Catalogue::instance().table(setup_.table), enr))
            for (ui::PanelItem* item : panel_.items())
                if (!item->key().isEmpty() && row->hasField(item->key()))
                    item->setValue(shown(item->key(), row->value(item->key())));
    loadAlongside(enr);
    // The item reactions that follow what was loaded (visibility, captions).
    for (ui::PanelItem* item : panel_.items())
        if (!item->key().isEmpty())
            itemChanged(*item);
    panel_.setRedraw(true);
    if (services_.status)
        services_.status->showStatusMessage();
    --loading_;
}

void ProductSettingsForm::showTab(int tab) {
    tab_ = tab;
    if (view_.showTab)
        view_.showTab(tab);
    onMenuRefresh();
}

void ProductSettingsForm::focusSheetItem(const QString& key) {
    if (view_.focusItem)
        view_.focusItem(key);
}

void ProductSettingsForm::focusSheet() {
    if (view_.focusSheet)
        view_.focusSheet();
}

void ProductSettingsForm::commitPendingEdit() {
    if (view_.commitPendingEdit)
        view_.commitPendingEdit();
}

QList<QPair<QString, QVariant>> ProductSettingsForm::sheetValues() const {
    QList<QPair<QString, QVariant>> values;
    const data::TableDef& table = *data::Catalogue::instance().table(setup_.table);
    for (const ui::PanelItem* item : panel_.items())
        if (const data::ColumnDef* c = table.column(item->key()); c && !item->key().isEmpty())
            values.append({c->name, stored(c->name, item->text())});
    return values;
}

void ProductSettingsForm::writeAlongside(qint64 enr) {
    if (const std::optional<QString> refusal = saveAlongside(enr))
        throw data::DbError(*refusal);
}

void ProductSettingsForm::previewList() {
    if (view_.previewList)
        view_.previewList();
}

void ProductSettingsForm::printPreview() {
    if (view_.printPreview)
        view_.printPreview();
}

void ProductSettingsForm::savePreviewAsPdf() {
    if (view_.savePreviewAsPdf)
        view_.savePreviewAsPdf();
}

void ProductSettingsForm::continueQuit() {
    if (view_.quitContinues)
        view_.quitContinues();
}

}  // namespace qm::activity
