#include "activity/registration_mapping.h"

#include <QStringList>

#include "activity/sql_names.h"
#include "core/dates.h"
#include "core/french_format.h"
#include "core/text.h"
#include "data/db_error.h"
#include "data/field_io.h"
#include "rules/expression.h"
#include "rules/text_helpers.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

using core::Money;

namespace {

const QStringList& groupKeys() {
    static const QStringList keys = {
        QStringLiteral("SUPPLEMENTS"),      QStringLiteral("RIB"),
        QStringLiteral("CAUTION"),          QStringLiteral("ACOMPTE"),
        QStringLiteral("ECHEANCIER"),       QStringLiteral("REGLEMENTS_expand"),
        QStringLiteral("ACTIVITE_plafond"), QStringLiteral("COUT_pris_en_charge"),
        QStringLiteral("Organisme"),        QStringLiteral("SF_disponible")};
    return keys;
}

const QStringList& hiddenCopies() {
    static const QStringList keys = {QStringLiteral("COUT_famille2"),
                                     QStringLiteral("TOTAL_famille2"),
                                     QStringLiteral("ANNULATION_solde2")};
    return keys;
}

// Keys that neither the load nor the store maps (case-sensitive, as the keys are written).
bool passedOver(const QString& key) {
    return key.isEmpty() || groupKeys().contains(key) ||
           key == QStringLiteral("ANNULATION_solde") || key.contains(QStringLiteral("ACOMPTE_")) ||
           key.contains(QStringLiteral("REGLEMENT_")) ||
           key.contains(QStringLiteral("REMBOURSEMENT_"));
}

// Written by the accounting posting, never by the sheet.
bool postingLink(const QString& key) {
    return key == QStringLiteral("FACTURE_compta");
}

const QStringList& cautionLabels() {
    static const QStringList labels = {QStringLiteral("Restituée"), QStringLiteral("à Encaisser"),
                                       QStringLiteral("Perdue")};
    return labels;
}

const QStringList& periodLabels() {
    static const QStringList labels = {QStringLiteral("Tous les mois"),
                                       QStringLiteral("Tous les deux mois"),
                                       QStringLiteral("Tous les trois mois")};
    return labels;
}

// "1", "2", "3" for a label of the list, "0" for anything else.
QString codeOfLabel(const QStringList& labels, const QString& label) {
    const int i = labels.indexOf(label);
    return i < 0 ? QStringLiteral("0") : QString::number(i + 1);
}

QString labelOfCode(const QStringList& labels, const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return {};
    const int code = value.toInt();
    return code >= 1 && code <= labels.size() ? labels[code - 1] : QString();
}

const data::ColumnDef& columnOf(const data::Record& row, const QString& key) {
    const data::ColumnDef* c = row.column(key, Qt::CaseSensitive);
    if (!c)
        throw data::DbError(
            QStringLiteral("Le champ « %1 » n'existe pas dans l'inscription.").arg(key));
    return *c;
}

QString loadText(const data::Record& row, const data::ColumnDef& c, const QString& key,
                 const SheetTraits& traits) {
    const QVariant v = row.value(c.name);
    if (v.isNull() || !v.isValid())
        return {};
    switch (c.type) {
        case data::ColumnType::Int:
        case data::ColumnType::Double:
        case data::ColumnType::Money: {
            const Money m = c.type == data::ColumnType::Money ? v.value<Money>()
                                                              : Money::fromDouble(v.toDouble());
            if (m.isZero())
                return {};
            if (c.type != data::ColumnType::Money)
                return core::formatGeneral(m);
            if (traits.councilShareFourDecimals && key == QStringLiteral("TOTAL_ce"))
                return core::formatFixed(m, 4) + QStringLiteral(" €");
            return currencyText(m);
        }
        case data::ColumnType::Date:
            return shortDate(v.toDate());
        case data::ColumnType::DateTime:
            return shortDate(v.toDateTime().date());
        default:
            return data::valueText(v);
    }
}

void loadPanel(ui::Panel* panel, const data::Record& row, const SheetTraits& traits,
               bool costsPanel) {
    if (!panel)
        return;
    const bool redraw = panel->redraw();
    panel->setRedraw(false);
    for (ui::PanelItem* item : panel->items()) {
        const QString key = item->key();
        if (passedOver(key) || hiddenCopies().contains(key))
            continue;
        QString text;
        if (key == QStringLiteral("ECHEANCE_periodicite")) {
            text = labelOfCode(periodLabels(), row.value(key));
            item->setValue(text);
            item->setTag(text);
            continue;
        }
        const data::ColumnDef& c = columnOf(row, key);
        if (key == QStringLiteral("CAUTION_etat")) {
            const QVariant v = row.value(key);
            text = labelOfCode(cautionLabels(), v);
            if (text.isEmpty() && !v.isNull())
                text = v.toString();
        } else {
            text = loadText(row, c, key, traits);
        }
        if (text == QStringLiteral("0") &&
            (key == QStringLiteral("CAUTION_etat") || key == QStringLiteral("ECHEANCE_nombre")))
            text.clear();
        if (ui::isTickType(item->itemType()) && c.type == data::ColumnType::Bool)
            item->setChecked(row.value(key).toBool());
        item->setValue(text);
        item->setTag(text);
    }
    if (costsPanel && panel->exists(QStringLiteral("ANNULATION_cout_activite")) &&
        panel->exists(QStringLiteral("ANNULATION_participation_ce")))
        panel->setValue(
            QStringLiteral("ANNULATION_solde"),
            currencyText(amountOf(panel, QStringLiteral("ANNULATION_cout_activite")) -
                         amountOf(panel, QStringLiteral("ANNULATION_participation_ce"))));
    for (const QString& copy : hiddenCopies()) {
        ui::PanelItem* item = panel->item(copy);
        if (item)
            item->setValue(panel->text(copy.left(copy.size() - 1)));
    }
    panel->setRedraw(redraw);
}

void storePanel(ui::Panel* panel, data::Record& row) {
    if (!panel)
        return;
    for (ui::PanelItem* item : panel->items()) {
        const QString key = item->key();
        if (passedOver(key) || hiddenCopies().contains(key) || postingLink(key))
            continue;
        QString text = item->text();
        if (key == QStringLiteral("CAUTION_etat"))
            text = codeOfLabel(cautionLabels(), text);
        else if (key == QStringLiteral("ECHEANCE_periodicite"))
            text = codeOfLabel(periodLabels(), text);
        const data::ColumnDef& c = columnOf(row, key);
        const bool tick = ui::isTickType(item->itemType()) && c.type == data::ColumnType::Bool;
        data::setFieldFromControl(row, key, text, tick ? item : nullptr);
    }
}

qint64 numberOf(const ui::Panel* panel, const QString& key) {
    return qint64(
        core::leadingNumber(panel->text(key).remove(QChar(0x202F)).remove(QLatin1Char(' '))));
}

// The year a number is issued in: the approval's, else the registration's, else today's, so that
// a number never goes out without its year.
int pieceYear(ActivityContext& ctx, const SheetPanels& sheet) {
    for (const char* key : {"ACCORD_date", "ACTIVITE_inscription"}) {
        const QDate d = core::readDate(
            sheet.registration ? sheet.registration->text(QString::fromLatin1(key)) : QString());
        if (d.isValid())
            return d.year();
    }
    return ctx.today().year();
}

QString issueNumber(ActivityContext& ctx, const SheetPanels& sheet, data::Record& row,
                    const QString& type) {
    const int year = pieceYear(ctx, sheet);
    const int counter = ctx.rules.nextPieceNumber(year, type);
    if (counter <= 0)
        throw data::DbError(QStringLiteral("Le numéro de pièce n'a pu être attribué."));
    const QString number = QStringLiteral("%1 %2-%3")
                               .arg(type)
                               .arg(year % 100, 2, 10, QLatin1Char('0'))
                               .arg(counter, 5, 10, QLatin1Char('0'));
    row.setValue(QStringLiteral("PIECE"), number);
    return number;
}

bool checked(const ui::Panel* panel, const QString& key) {
    const ui::PanelItem* item = panel ? panel->item(key) : nullptr;
    return item && item->isChecked();
}

}  // namespace

void LoadRecordToSheet(const SheetPanels& sheet, const data::Record& row,
                       const SheetTraits& traits) {
    loadPanel(sheet.costs, row, traits, true);
    loadPanel(sheet.payments, row, traits, false);
}

QString StoreSheetToRecord(ActivityContext& ctx, const SheetPanels& sheet, data::Record& row) {
    storePanel(sheet.costs, row);
    storePanel(sheet.payments, row);
    const ui::Panel* costs = sheet.costs;
    const ui::PanelItem* state =
        sheet.registration ? sheet.registration->item(QStringLiteral("ACCORD_etat")) : nullptr;
    const int s = state ? state->tag().toString().toInt() : 0;
    QString piece;

    auto setTotals = [&](Money famille, Money ce, Money total) {
        row.setValue(QStringLiteral("TOTAL_famille"), QVariant::fromValue(famille));
        row.setValue(QStringLiteral("TOTAL_ce"), QVariant::fromValue(ce));
        row.setValue(QStringLiteral("TOTAL_total"), QVariant::fromValue(total));
    };

    if (s == 1 || s == 3) {
        const bool cancelled =
            costs && costs->exists(QStringLiteral("ANNULATION_date")) &&
            checked(costs, QStringLiteral("ANNULATION_accord")) &&
            core::readDate(costs->text(QStringLiteral("ANNULATION_date"))).isValid();
        if (cancelled) {
            const Money cost = amountOf(costs, QStringLiteral("ANNULATION_cout_activite"));
            const Money ce = amountOf(costs, QStringLiteral("ANNULATION_participation_ce"));
            Money famille = cost - ce;
            if (famille < Money() && checked(costs, QStringLiteral("REMISE_par_organisme")))
                famille = Money();
            setTotals(famille, ce, cost);
        } else if (costs && costs->exists(QStringLiteral("COUT_famille"))) {
            setTotals(amountOf(costs, QStringLiteral("COUT_famille")),
                      amountOf(costs, QStringLiteral("COUT_ce")),
                      amountOf(costs, QStringLiteral("COUT_total")));
        }
        // Without accounting no invoice entry ever exists: a registration that has its invoice
        // number keeps it instead of taking a new one at every save.
        const bool keepsInvoice =
            ctx.settings.withoutAccounting &&
            row.value(QStringLiteral("PIECE")).toString().startsWith(QStringLiteral("FA "));
        if (costs && costs->exists(QStringLiteral("FACTURE_compta")) && !keepsInvoice) {
            const qint64 entry = numberOf(costs, QStringLiteral("FACTURE_compta"));
            if (entry == 0 || ctx.accounting.GetEntryType(entry) == QStringLiteral("V"))
                piece = issueNumber(ctx, sheet, row, QStringLiteral("FA"));
        }
        if (costs && costs->exists(QStringLiteral("ARTICLE_compta1")) && !keepsInvoice) {
            const qint64 entry = numberOf(costs, QStringLiteral("ARTICLE_compta1"));
            if (entry == 0 || ctx.accounting.GetEntryType(entry) == QStringLiteral("V"))
                piece = issueNumber(ctx, sheet, row, QStringLiteral("FA"));
        }
    } else {
        setTotals({}, {}, {});
        if (s == 2 && costs && costs->exists(QStringLiteral("AVOIR_compta")) &&
            costs->exists(QStringLiteral("FACTURE_compta")) &&
            numberOf(costs, QStringLiteral("AVOIR_compta")) == 0 &&
            numberOf(costs, QStringLiteral("FACTURE_compta")) != 0)
            piece = issueNumber(ctx, sheet, row, QStringLiteral("AV"));
    }
    return piece;
}

namespace {

enum class Form { Date, Number, Amount, Text };

Form formOf(const QString& k) {
    if (k.contains(QStringLiteral("date"), Qt::CaseInsensitive) ||
        k == QStringLiteral("ECHEANCE_a_partir") || k == QStringLiteral("ACTIVITE_inscription"))
        return Form::Date;
    if (k.contains(QStringLiteral("ENFANT_nombre")) || k.contains(QStringLiteral("ADULTE_nombre")))
        return Form::Number;
    if (k.contains(QStringLiteral("ENFANT_ticket")) ||
        k.contains(QStringLiteral("ADULTE_ticket")) || k == QStringLiteral("ECHEANCE_echeance") ||
        k.contains(QStringLiteral("_montant")))
        return Form::Amount;
    if (k.contains(QStringLiteral("_nombre")))
        return Form::Number;
    static const QStringList amounts = {QStringLiteral("ANNULATION_cout_activite"),
                                        QStringLiteral("ANNULATION_participation_ce"),
                                        QStringLiteral("TOTAL_ce"),
                                        QStringLiteral("TOTAL_total"),
                                        QStringLiteral("TOTAL_famille"),
                                        QStringLiteral("PRET_emprunt"),
                                        QStringLiteral("REMISE_organisme"),
                                        QStringLiteral("ORGANISME_cout"),
                                        QStringLiteral("DEDUCTION_bon"),
                                        QStringLiteral("DEDUCTION_autre")};
    if (amounts.contains(k))
        return Form::Amount;
    if (k == QStringLiteral("PRET_mensualites"))
        return Form::Number;
    for (const char* part :
         {"TARIF_", "DEDUCTION_", "FRAIS_", "ACTIVITE_pension_enfants", "ACTIVITE_pension_adultes",
          "ACTIVITE_location", "PRESTATION_prix_unitaire"})
        if (k.contains(QString::fromLatin1(part)))
            return Form::Amount;
    return Form::Text;
}

}  // namespace

void FormatSheetItem(ui::PanelItem& item) {
    const QString before = item.text();
    const QString t = before.trimmed();
    QString normal;
    const Form form = formOf(item.key());
    // A typed amount or count that does not read stays as typed, for the save's check to name it,
    // rather than vanishing.
    if ((form == Form::Number || form == Form::Amount) && !readsAsAmount(t)) {
        if (t != before) {
            item.setValue(t);
        }
        item.setChangedMark(true);
        return;
    }
    switch (form) {
        case Form::Date: {
            const QDate d = core::readDate(t);
            normal = d.isValid() ? shortDate(d) : QString();
            break;
        }
        case Form::Number:
            normal = rules::formatExpressionNumber(t);
            break;
        case Form::Amount:
            normal = rules::formatExpressionAmount(t);
            break;
        case Form::Text:
            normal = t;
            break;
    }
    const QString tag = item.tag().toString();
    if (!tag.isEmpty() && tag == normal)
        return;
    item.setChangedMark(true);
    item.setTag(before);
    item.setValue(normal);
}

void RememberPaymentValues(ui::Panel& payments) {
    auto remember = [&](const QString& suffix, const QString& prefix) {
        for (const char* field : {"montant", "date", "mode", "piece"}) {
            ui::PanelItem* item = payments.item(prefix + QString::fromLatin1(field) + suffix);
            if (item)
                item->setTag(item->text());
        }
    };
    if (payments.exists(QStringLiteral("ACOMPTE_date")))
        remember(QString(), QStringLiteral("ACOMPTE_"));
    for (int n = 1; payments.exists(QStringLiteral("REGLEMENT_date") + QString::number(n)); ++n)
        remember(QString::number(n), QStringLiteral("REGLEMENT_"));
    if (payments.exists(QStringLiteral("REMBOURSEMENT_date")))
        remember(QString(), QStringLiteral("REMBOURSEMENT_"));
}

void ShowMemberFlag(data::Connection& conn, const QString& member, ui::Panel& panel) {
    ui::PanelItem* item = panel.item(QStringLiteral("ACTIVITE_matricule"));
    if (!item)
        return;
    const SqlNames n(conn.dialect());
    data::Query q = conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                   .arg(n.col(QStringLiteral("OD"), QStringLiteral("OD_flag")),
                                        n.table(QStringLiteral("OD")),
                                        conn.dialect().equalsNoCase(n.col(
                                            QStringLiteral("OD"), QStringLiteral("OD_matricule")))),
                               {member});
    if (!q.next())
        return;
    const QVariant flag = q.value(0);
    const int f = flag.isNull() ? 0 : flag.toInt();
    if (f == 0)
        item->setImage(QString());
    else if (f == 1)
        item->setImage(QStringLiteral("Warning"));
    else if (f == 2)
        item->setImage(QStringLiteral("Stop"));
    item->setTooltip(QString());
}

}  // namespace qm::activity
