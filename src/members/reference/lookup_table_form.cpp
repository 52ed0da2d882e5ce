#include "members/reference/lookup_table_form.h"

#include <stdexcept>

#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/record.h"
#include "ui/model/loader/grid_loader.h"
#include "ui/model/panel/input_checks.h"
#include "ui/model/panel/sheet_items.h"

namespace qm::members {

namespace {

const QString kView = QStringLiteral("ID_Visualiser");

bool changesRecords(const QString& command) {
    return command == QLatin1String("ID_Nouveau") || command == QLatin1String("ID_Modifier") ||
           command == QLatin1String("ID_Supprimer") || command == QLatin1String("ID_Dupliquer");
}

}  // namespace

LookupTableForm::LookupTableForm(LookupTableDef def, data::Connection& conn,
                                 core::Services services)
    : def_(std::move(def)),
      conn_(conn),
      services_(services),
      commands_(def_.table, def_.focusItem) {}

LookupTableForm::~LookupTableForm() {
    // A row lock still held goes with the form.
    state_.edit.end();
}

void LookupTableForm::start() {
    const data::TableDef* table = data::Catalogue::instance().table(def_.table);
    if (!table)
        throw std::logic_error("a look-up window on a table the catalogue does not hold");
    buildSheet(sheet_);
    ui::applyColumnLimits(sheet_, *table);
    wireSheet();
    fillSheet(0);
    onQuery();
}

QString LookupTableForm::rowLabel(qint64 enr) const {
    if (enr == 0)
        return {};
    const int c = rows_.columnIndex(def_.labelColumn);
    for (int r = 0; r < rows_.rowCount(); ++r)
        if (rows_.key(r) == enr)
            return c < 0 ? QString() : rows_.displayText(r, c);
    return {};
}

void LookupTableForm::onMenuAction(const QString& command) {
    if (services_.status)
        services_.status->showStatusMessage();
    // A user who may only read changes nothing, whichever way the command came.
    if (readOnlyUser_ && changesRecords(command))
        return;
    // No window of this kind duplicates a row; only some draw their list.
    if (command == QLatin1String("ID_Dupliquer"))
        return;
    if (command == QString::fromUtf16(u"ID_Aperçu") && !def_.preview)
        return;
    if (command == QLatin1String("ID_Enregistrer") && !isEditing())
        return;
    if (!services_.message || !services_.clock)
        throw std::logic_error("a look-up window without its message service or clock");
    ui::ListFormContext context{conn_,           *services_.message,   *services_.clock,
                                quitInProgress_, saveQuestionSeconds_, rows_.rowCount()};
    const bool wasEditing = isEditing();
    queried_ = false;
    commands_.handle(command, {selected_, rowLabel(selected_)}, *this, state_, context);
    // A save that went through reloads the list; a cancel does not.
    if (wasEditing && !isEditing() && queried_)
        saved();
}

std::optional<core::CheckFailure> LookupTableForm::onControle() {
    return check();
}

void LookupTableForm::onQuery() {
    queried_ = true;
    ui::GridLoadRequest request;
    request.from = def_.table;
    for (const LookupColumn& c : def_.columns) {
        ui::ColumnEntry entry(c.caption, c.column,
                              c.display.type == ui::ListColumnType::Integer ? u'N' : u'A');
        ui::ListColumn display = c.display;
        display.key = c.caption;
        entry.display = display;
        request.columns << entry;
    }
    if (!def_.columns.isEmpty())
        request.orderBy = def_.columns.first().column;
    rows_ = ui::loadGridFromQuery(conn_, request, services_.macros, services_.message).data;
    selectAfterReload(state_.enr);
    if (view_.listReloaded)
        view_.listReloaded();
}

void LookupTableForm::selectAfterReload(qint64 enr) {
    for (int r = 0; r < rows_.rowCount(); ++r)
        if (enr != 0 && rows_.key(r) == enr) {
            selected_ = enr;
            return;
        }
    selected_ = rows_.rowCount() > 0 ? rows_.key(0) : 0;
}

void LookupTableForm::onMenuRefresh() {
    if (view_.refreshCommands)
        view_.refreshCommands();
}

void LookupTableForm::onDisplayRecord(const QString& recordKey) {
    fillSheet(recordKey.toLongLong());
}

void LookupTableForm::showTab(int tab) {
    tab_ = tab;
    if (view_.showTab)
        view_.showTab(tab);
    onMenuRefresh();
}

void LookupTableForm::focusSheetItem(const QString& key) {
    if (view_.focusItem)
        view_.focusItem(key);
}

void LookupTableForm::focusSheet() {
    if (view_.focusSheet)
        view_.focusSheet();
}

bool LookupTableForm::storesItem(const ui::PanelItem& item) const {
    const data::ColumnDef* column = data::Catalogue::instance().column(def_.table, item.key());
    return column && column->name.compare(item.key(), Qt::CaseInsensitive) == 0;
}

QList<QPair<QString, QVariant>> LookupTableForm::sheetValues() const {
    QList<QPair<QString, QVariant>> values;
    for (const ui::PanelItem* item : sheet_.items()) {
        if (item->key().isEmpty() || item->itemType() == ui::ItemType::Group || !storesItem(*item))
            continue;
        const data::ColumnDef* column = data::Catalogue::instance().column(def_.table, item->key());
        if (ui::isTickType(item->itemType())) {
            values.append({column->name, item->isChecked()});
            continue;
        }
        const QString text = item->text().trimmed();
        if (text.isEmpty() && zeroWhenEmpty_.contains(item->key(), Qt::CaseInsensitive))
            values.append({column->name, 0});
        else
            values.append({column->name, text});
    }
    return values;
}

void LookupTableForm::fillSheet(qint64 enr) {
    ++loading_;
    ui::clearSheetItems(sheet_, {}, true);
    const data::TableDef* table = data::Catalogue::instance().table(def_.table);
    if (enr != 0 && table) {
        if (const std::optional<data::Record> row = data::Record::load(conn_, *table, enr)) {
            for (ui::PanelItem* item : sheet_.items()) {
                if (item->key().isEmpty() || item->itemType() == ui::ItemType::Group ||
                    !storesItem(*item))
                    continue;
                const QVariant value = row->value(item->key());
                if (ui::isTickType(item->itemType()))
                    item->setChecked(value.toBool());
                else
                    item->setValue(data::valueText(value));
            }
        }
    }
    sheet_.setRedraw(true);
    --loading_;
}

void LookupTableForm::previewList() {
    if (view_.previewList)
        view_.previewList();
}

void LookupTableForm::printPreview() {
    if (view_.printPreview)
        view_.printPreview();
}

void LookupTableForm::savePreviewAsPdf() {
    if (view_.savePreviewAsPdf)
        view_.savePreviewAsPdf();
}

void LookupTableForm::continueQuit() {
    if (view_.quitContinues)
        view_.quitContinues();
}

bool LookupTableForm::listOpening(ui::PanelItem& item) {
    Q_UNUSED(item);
    return true;
}

void LookupTableForm::editEnded(ui::PanelItem& item) {
    const QString trimmed = item.text().trimmed();
    if (trimmed != item.text())
        item.setValue(trimmed);
}

void LookupTableForm::wireSheet() {
    using ui::Origin;
    using ui::PanelItem;
    QObject::connect(&sheet_, &ui::Panel::valueChanged, &sheet_, [this](PanelItem* item, Origin) {
        itemValueChanged(*item);
        changed();
    });
    QObject::connect(&sheet_, &ui::Panel::textTyped, &sheet_,
                     [this](PanelItem*, const QString&) { changed(); });
    // A value the field cannot hold (letters in a number, a wrong date) is refused with its reason.
    QObject::connect(&sheet_, &ui::Panel::inputRefused, &sheet_,
                     [this](PanelItem*, const QString& text) {
                         if (services_.message)
                             services_.message->timedMsgBox(text, core::MsgKind::Ok,
                                                            core::MsgAnswer::Ok, caption(), 30);
                     });
    QObject::connect(&sheet_, &ui::Panel::checkedChanged, &sheet_,
                     [this](PanelItem* item, Origin origin) {
                         if (origin == Origin::User && !isEditing()) {
                             // Only looked at: the tick goes back.
                             item->setChecked(!item->isChecked());
                             return;
                         }
                         changed();
                     });
    QObject::connect(&sheet_, &ui::Panel::clicked, &sheet_, [this](PanelItem* item) {
        if (isEditing())
            itemClicked(*item);
    });
    QObject::connect(&sheet_, &ui::Panel::listOpening, &sheet_,
                     [this](PanelItem* item, bool& cancel) {
                         if (!isEditing() || !listOpening(*item))
                             cancel = true;
                     });
    QObject::connect(&sheet_, &ui::Panel::editStarting, &sheet_,
                     [this](PanelItem* item, ui::EditStart& edit) {
                         ui::selectItemText(isEditing() ? state_.mode : kView, *item, edit);
                     });
    QObject::connect(&sheet_, &ui::Panel::editEnded, &sheet_,
                     [this](PanelItem* item) { editEnded(*item); });
}

void LookupTableForm::changed() {
    if (loading_ > 0 || !isEditing() || state_.modified)
        return;
    state_.modified = true;
    onMenuRefresh();
}

}  // namespace qm::members
