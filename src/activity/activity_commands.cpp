#include "activity/activity_commands.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>

#include "activity/registry/activity_rules.h"
#include "core/services/navigator.h"
#include "core/services/user_settings.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/list/grouped_list.h"
#include "ui/model/panel/list_filter_headers.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

namespace {

constexpr int kLineStep = 150;  // twips per click of the line-height commands

ui::Panel* bar(const ActivityListForm& form, int index) {
    return form.sideBars[size_t(index)];
}

void refresh(const ActivityListForm& form) {
    if (form.sheet)
        form.sheet->onMenuAction(QStringLiteral("ID_Actualiser"));
}

void command(const ActivityListForm& form, const char* id) {
    if (form.sheet)
        form.sheet->onMenuAction(QString::fromUtf8(id));
}

qint64 firstSelectedKey(const ActivityListForm& form) {
    return form.list ? form.list->firstSelectedKey() : 0;
}

void closeWindow(ActivityListForm& form, ui::ActivityListState& state) {
    if (form.unload)
        form.unload();
    // The window is gone: nothing it still receives may act.
    state.bBusy = true;
    if (form.navigator)
        form.navigator->selectNavigatorItem(form.previousFormId ? form.previousFormId() : 1000);
}

void lineHeight(ActivityListForm& form, const QString& key) {
    if (form.readRowHeights)
        form.readRowHeights();
    ListRowHeights* rows = form.rowHeights;
    // Only a list of two rows or more under its header changes.
    if (!rows || rows->heights.size() < 2)
        return;
    for (int& h : rows->heights) {
        if (key == QLatin1String("Interligne"))
            h = rows->minimum;
        else if (key == QLatin1String("Interligne+"))
            h = rows->maximum > 0 ? std::min(h + kLineStep, rows->maximum) : h + kLineStep;
        else
            h = std::max(h - kLineStep, rows->minimum);
    }
    if (form.rowHeightsChanged)
        form.rowHeightsChanged();
}

void showPanel(ActivityListForm& form, int index, bool shown) {
    if (ui::Panel* p = bar(form, index))
        p->setTag(shown ? QString() : QStringLiteral("N"));
    if (form.layout)
        form.layout();
}

// A column item of the column chooser: keyed by its column's caption.
void columnItem(ActivityListForm& form, ui::PanelItem& item) {
    if (!form.columns)
        return;
    const auto found =
        std::find_if(form.columns->cbegin(), form.columns->cend(),
                     [&](const ui::ColumnEntry& c) { return c.caption == item.key(); });
    if (found == form.columns->cend())
        return;
    if (form.userSettings)
        form.userSettings->setValue(form.registryKey, item.key(),
                                    item.isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
    const ui::Panel* main = bar(form, 0);
    const ui::PanelItem* keep = main ? main->item(QStringLiteral("ne_pas_actualiser")) : nullptr;
    if (!keep || !keep->isChecked())
        refresh(form);
}

// The text a filter compares: numbers with a decimal point, dates month first.
QString filterValueOf(const QVariant& value, const QString& text, QChar type) {
    if (type == u'N')
        return QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
    if (type == u'D') {
        QDate date;
        if (value.metaType().id() == QMetaType::QDate)
            date = value.toDate();
        else if (value.metaType().id() == QMetaType::QDateTime)
            date = value.toDateTime().date();
        else
            date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : text;
    }
    return text;
}

void filterBySelection(ActivityListForm& form, ui::PanelItem& item, ui::ActivityListState& state) {
    ui::Panel* filters = bar(form, 1);
    ui::PanelItem* filter = filters ? filters->item(QStringLiteral("filtrer")) : &item;
    if (!filter)
        filter = &item;
    if (state.bFilter) {
        state.sFilterValue.clear();
        state.iFilterColumn = 0;
        state.bFilter = false;
        filter->setCaption(QStringLiteral("Filtrer"));
        filter->setImage(QStringLiteral("Filtrer"));
        state.lEnr = firstSelectedKey(form);
        refresh(form);
        return;
    }
    ui::GroupedList* list = form.list;
    if (list && list->displayRowCount() > 0) {
        const int row = list->currentRow();
        // A group heading, a subtotal or the totals line: no filter, the tick comes off.
        if (row < 0 || list->rowKey(row) == 0) {
            filter->setChecked(false);
            return;
        }
        const int column = list->currentColumn();
        const QString header = list->data().column(column).key;
        state.bFilter = true;
        QChar type = u'A';
        if (form.columns)
            for (int i = 0; i < form.columns->size(); ++i)
                if ((*form.columns)[i].caption == header) {
                    state.iFilterColumn = i;
                    type = (*form.columns)[i].type;
                    break;
                }
        const QString shown = list->cellText(row, column);
        state.sFilterValue = filterValueOf(list->cellValue(row, column), shown, type);
        filter->setCaption(header + QStringLiteral(" : ") + shown);
        filter->setImage(QStringLiteral("Filtrer2"));
    }
    refresh(form);
}

void mainBar(ActivityListForm& form, ui::PanelItem& item, ui::ActivityListState& state) {
    const QString key = item.key();
    if (key == QLatin1String("ID_Unload")) {
        closeWindow(form, state);
    } else if (key == QLatin1String("Interligne") || key == QLatin1String("Interligne+") ||
               key == QLatin1String("Interligne-")) {
        lineHeight(form, key);
    } else if (key == QLatin1String("dot") || key == QLatin1String("xls") ||
               key == QLatin1String("exercice")) {
        const int index = key == QLatin1String("dot") ? 2 : key == QLatin1String("xls") ? 3 : 4;
        showPanel(form, index, item.isChecked());
    } else if (key == QLatin1String("liste")) {
        if (form.printList)
            form.printList(state.bFilter);
    } else if (key == QLatin1String("Participants")) {
        if (firstSelectedKey(form) != 0)
            command(form, "ID_Participants");
    } else if (key ==
               (form.detailToggle.isEmpty() ? QStringLiteral("Spectacles") : form.detailToggle)) {
        const QStringList columns =
            form.detailColumns.isEmpty()
                ? QStringList{QStringLiteral("Spectacle"), QStringLiteral("Prix")}
                : form.detailColumns;
        if (ui::Panel* main = bar(form, 0))
            for (const QString& column : columns)
                if (ui::PanelItem* c = main->item(column))
                    c->setChecked(item.isChecked());
        refresh(form);
    } else if (key == QLatin1String("Traitement")) {
        command(form, "ID_Traitement");
    } else if (key == QLatin1String("Planning")) {
        command(form, "ID_Planning");
    } else if (key == QLatin1String("Contrat")) {
        command(form, "ID_Contrat");
    } else if (key == QString::fromUtf8("Récapitulatif")) {
        // The statement reads the tick when it is drawn.
    } else if (key.contains(QString::fromUtf8("ID_Aperçu"))) {
        if (firstSelectedKey(form) != 0)
            command(form, "ID_Aperçu");
    } else {
        columnItem(form, item);
    }
}

void filtersBar(ActivityListForm& form, ui::PanelItem& item, ui::ActivityListState& state) {
    const QString key = item.key();
    ui::Panel* filters = bar(form, 1);
    if (key.startsWith(QLatin1String("Inscriptions"))) {
        static const QStringList periods = {
            QStringLiteral("InscriptionsJour"), QStringLiteral("InscriptionsSemaine"),
            QStringLiteral("InscriptionsMois"), QStringLiteral("InscriptionsToutes")};
        if (!periods.contains(key))
            return;
        if (filters)
            if (ui::PanelItem* header = filters->item(QStringLiteral("Inscriptions")))
                ui::ApplyRegistrationDateFilter(*filters, *header, ui::ReferenceDate::Hidden);
        refresh(form);
    } else if (key.startsWith(QLatin1String("Etat"))) {
        static const QStringList states = {
            QStringLiteral("EtatTout"),       QStringLiteral("EtatenCours"),
            QString::fromUtf8("EtatAccepté"), QString::fromUtf8("EtatRefusé"),
            QString::fromUtf8("EtatUtilisé"), QString::fromUtf8("EtatLettresChèque"),
            QStringLiteral("EtatVirements"),  QString::fromUtf8("EtatEpargné"),
            QString::fromUtf8("EtatReporté")};
        if (!states.contains(key))
            return;
        if (filters)
            if (ui::PanelItem* header = filters->item(QStringLiteral("Etat")))
                ui::ApplyStateFilter(*filters, *header, true, false);
        refresh(form);
    } else if (key == QLatin1String("reste") || key == QString::fromUtf8("SoldeModeRèglement")) {
        if (key == QLatin1String("reste") && form.batches && filters)
            form.batches->showBatchItems(*filters);
        refresh(form);
    } else if (key == QLatin1String("filtrer")) {
        filterBySelection(form, item, state);
    } else if (key == QString::fromUtf8("SélectionnerTout")) {
        if (form.list)
            form.list->selectAllRecords();
    } else if (key == QString::fromUtf8("Echéance Prêts")) {
        command(form, "ID_Echéance");
    } else if (ui::PaymentBatches::isBatchItem(key)) {
        if (form.batches && form.sheet)
            form.batches->start(key, *form.sheet, state);
    }
}

}  // namespace

void HandleActivityCommand(ActivityListForm& form, int sideBar, ui::PanelItem& item,
                           ui::ActivityListState& state) {
    const QString key = item.key();
    switch (sideBar) {
        case 0:
            mainBar(form, item, state);
            break;
        case 1:
            filtersBar(form, item, state);
            break;
        case 2:
            if (key == QLatin1String("Word") && form.sheet)
                form.sheet->onWord();
            break;
        case 3:
            if (key == QLatin1String("Excel") && form.exportExcel)
                form.exportExcel();
            break;
        case 4:
            if (key == QLatin1String("n-1") || key == QLatin1String("n") ||
                key == QLatin1String("n+1") || key == QLatin1String("Tous"))
                refresh(form);
            break;
        case 5:
            if (key == QString::fromUtf8("Commande magnétique"))
                command(form, "ID_CommandeMagnétique");
            break;
        default:
            break;
    }
}

void onActivitySideBarClick(ActivityListForm& form, ActivityRules* rules, int sideBar,
                            ui::PanelItem& item, ui::ActivityListState& state) {
    if (state.bBusy)
        return;
    if (rules && rules->onSideBarItem(sideBar, item, state))
        return;
    HandleActivityCommand(form, sideBar, item, state);
}

}  // namespace qm::activity
