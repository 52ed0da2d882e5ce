#include "members/member_sheet.h"

#include <cmath>

#include "core/money.h"
#include "core/text.h"
#include "data/connection.h"
#include "data/field_io.h"
#include "rules/bank_details.h"
#include "rules/db_support.h"
#include "rules/family.h"
#include "rules/states.h"
#include "rules/text_helpers.h"
#include "ui/model/dates/date_services.h"
#include "ui/model/panel/panel.h"
#include "ui/model/panel/sheet_items.h"

namespace qm::members {

namespace {

const QString kSpouseTick = QStringLiteral("ConjointOuiNon");
const QString kChildrenTick = QStringLiteral("OD_enfants");
const QString kChildCount = QStringLiteral("NombreEnfants");

// Columns the sheet shows with a "0" (every other zero count or amount shows blank).
bool showsZero(const QString& column) {
    return column == QStringLiteral("REVENU_impot") || column == QStringLiteral("REVENU_echelon") ||
           column == QStringLiteral("REVENU_points");
}

bool isTick(const ui::PanelItem& item) {
    return ui::isTickType(item.itemType());
}

void setTick(ui::PanelItem* item, bool ticked) {
    if (!item)
        return;
    item->setChecked(ticked);
    item->setTag(ticked);
}

// A stored value shown in an item: ticks by state, others as text; Null leaves the item empty.
void showValue(ui::PanelItem& item, const QVariant& value, const data::ColumnDef& column,
               bool zeroIsBlank) {
    if (isTick(item)) {
        setTick(&item, value.toBool());
        return;
    }
    if (value.isNull())
        return;
    QString text = data::valueText(value);
    if (zeroIsBlank && column.isNumeric() && column.type != data::ColumnType::SmallInt &&
        text == QStringLiteral("0") && !showsZero(column.name))
        text.clear();
    item.setValue(text);
    item.setTag(text);
}

void showAge(ui::Panel& sheet, const QString& birthKey, const QString& ageKey, const QDate& birth,
             const QDate& at, const QDate& today) {
    ui::PanelItem* age = sheet.item(ageKey);
    if (!age || !birth.isValid())
        return;
    const ui::PanelItem* birthItem = sheet.item(birthKey);
    age->setCaption(ui::dateSpanText(birth, at, today));
    age->setVisible(birthItem && birthItem->isVisible());
}

QString lookupLabel(data::Connection& conn, const char* sql, const QVariant& code) {
    if (code.isNull())
        return {};
    const QVariant v = conn.scalar(QString::fromLatin1(sql), {code.toLongLong()});
    return v.isValid() ? v.toString() : QString();
}

QString childTitle(const QVariant& code) {
    if (code.isNull())
        return {};
    switch (code.toInt()) {
        case 1:
            return QStringLiteral("Garçon");
        case 3:
            return QStringLiteral("Fille");
        default:
            return {};
    }
}

// A value written only when it differs, so that untouched columns stay out of the update.
void assign(data::Record& row, const QString& column, const QVariant& value) {
    const QVariant current = row.value(column);
    const QVariant next = data::convertForColumn(*row.column(column), value);
    if (current.isNull() != next.isNull() || current != next)
        row.setValue(column, next);
}

// The text of an item as its column takes it: numbers by their leading number or amount, texts
// cut to their size, as the sheet's fields always took them.
void assignText(data::Record& row, data::Record& scratch, const QString& column,
                const QString& text) {
    data::setFieldFromControl(scratch, column, text);
    assign(row, column, scratch.value(column));
}

QString trimmed(const ui::PanelItem& item) {
    return core::trimSpaces(item.text());
}

// The code an item keeps in its tag (situations, dependants); Null when it keeps none.
QVariant tagCode(const ui::PanelItem& item) {
    const QString tag = item.tag().toString().trimmed();
    if (tag.isEmpty())
        return {};
    return rules::numberOf(tag);
}

}  // namespace

int childCountOf(const QString& text) {
    const double n = std::nearbyint(core::leadingNumber(text));  // half to even
    if (!(n > 0))
        return 0;
    return n > kSheetChildren ? kSheetChildren : int(n);
}

QString memberHeader(const QString& title, const QString& firstNames, const QString& name,
                     const QString& number, bool outside, bool interim,
                     const QString& interimCaption) {
    QString h = title;
    for (const QString& part : {firstNames, name})
        if (!part.isEmpty())
            h += (h.isEmpty() ? QString() : QStringLiteral(" ")) + part;
    if (!number.isEmpty())
        h += (h.isEmpty() ? QString() : QStringLiteral(" - ")) + number;
    if (outside)
        h += QStringLiteral(" [Extérieur]");
    if (interim)
        h += QStringLiteral(" [") + interimCaption + QLatin1Char(']');
    return h;
}

int titleCode(const QString& title) {
    if (title == QStringLiteral("Monsieur"))
        return 1;
    if (title == QStringLiteral("Madame"))
        return 2;
    if (title == QStringLiteral("Mademoiselle"))
        return 3;
    return 0;
}

void fillMemberSheet(data::Connection& conn, ui::Panel& sheet, ui::Panel& typePanel,
                     const MemberRecord& doc, const QDate& today) {
    const QDate at = doc.years.periodStart;
    ui::clearSheetItems(sheet, {}, true);
    sheet.setValue(QStringLiteral("REVENU_annee"), doc.years.income);
    ui::clearSheetItems(typePanel);
    typePanel.setChecked(QStringLiteral("OD_adherent"), true);
    if (ui::PanelItem* children = sheet.item(kChildrenTick)) {
        setTick(children, false);
        children->setExpanded(false);
    }
    const data::Record& od = doc.member;
    if (!doc.isNew()) {
        typePanel.setChecked(QStringLiteral("OD_exterieur"),
                             od.value(QStringLiteral("OD_exterieur")).toBool());
        typePanel.setChecked(QStringLiteral("OD_interim"),
                             od.value(QStringLiteral("OD_interim")).toBool());
        for (ui::PanelItem* item : sheet.items()) {
            const QString key = item->key();
            if (!key.contains(QStringLiteral("OD_")))
                continue;
            if (key == QStringLiteral("OD_age_exact")) {
                showAge(sheet, QStringLiteral("OD_date_naissance"), key,
                        od.value(QStringLiteral("OD_date_naissance")).toDate(), at, today);
                continue;
            }
            const data::ColumnDef* column = od.column(key);
            if (!column)
                continue;
            const QVariant v = od.value(key);
            if (key == QStringLiteral("OD_iban_code")) {
                item->setValue(rules::formatIban(v.toString()));
            } else if (key == QStringLiteral("OD_genre")) {
                item->setValue(rules::titleText(v));
            } else if (key == QStringLiteral("OD_flag")) {
                const int flag = v.isNull() ? 0 : v.toInt();
                const QString word = flag == 1   ? QStringLiteral("Warning")
                                     : flag == 2 ? QStringLiteral("Stop")
                                                 : QString();
                item->setValue(word);
                item->setImage(word);
            } else if (key == QStringLiteral("OD_situation_famille")) {
                item->setValue(rules::maritalStatusLabel(sheet.text(QStringLiteral("OD_genre")),
                                                         v.toString()));
            } else if (key == kChildrenTick) {
                if (v.toBool()) {
                    setTick(item, true);
                    item->setExpanded(true);
                }
            } else {
                showValue(*item, v, *column,
                          key == QStringLiteral("OD_mutuelle_nombre") ||
                              key == QStringLiteral("OD_mutuelle_tarif"));
            }
        }
    }
    // The spouse of the reference year.
    if (ui::PanelItem* tick = sheet.item(kSpouseTick)) {
        setTick(tick, doc.hasSpouse);
        tick->setExpanded(doc.hasSpouse);
    }
    if (doc.hasSpouse) {
        for (ui::PanelItem* item : sheet.items()) {
            const QString key = item->key();
            if (!key.startsWith(QStringLiteral("CONJOINT_")))
                continue;
            const data::ColumnDef* column = doc.spouse.column(key);
            if (!column)
                continue;
            const QVariant v = doc.spouse.value(key);
            if (key == QStringLiteral("CONJOINT_genre")) {
                item->setValue(rules::titleText(v));
            } else if (key == QStringLiteral("CONJOINT_situation")) {
                if (!v.isNull()) {
                    item->setTag(QString::number(v.toInt()));
                    item->setValue(lookupLabel(
                        conn,
                        "SELECT SITUATION_libelle FROM CONJOINTS_situation WHERE SITUATION_id = ?",
                        v));
                }
            } else {
                showValue(*item, v, *column, false);
            }
        }
        showAge(sheet, QStringLiteral("CONJOINT_date_naissance"),
                QStringLiteral("CONJOINT_age_exact"),
                doc.spouse.value(QStringLiteral("CONJOINT_date_naissance")).toDate(), at, today);
    }
    // The children, numbered from the youngest.
    const int shown = std::min<int>(int(doc.children.size()), kSheetChildren);
    for (int i = 0; i < shown; ++i) {
        const data::Record& row = doc.children[i].row;
        const QString n = QString::number(i + 1);
        for (const char* name :
             {"ENFANT_nom", "ENFANT_prenoms", "ENFANT_date_naissance", "ENFANT_genre",
              "ENFANT_nationalite", "ENFANT_situation", "ENFANT_a_charge", "ENFANT_photo",
              "ENFANT_non_actif", "ENFANT_date_entree"}) {
            const QString column = QString::fromLatin1(name);
            ui::PanelItem* item = sheet.item(column + n);
            if (!item)
                continue;
            const QVariant v = row.value(column);
            if (column == QStringLiteral("ENFANT_genre")) {
                item->setValue(childTitle(v));
            } else if (column == QStringLiteral("ENFANT_situation")) {
                if (!v.isNull()) {
                    item->setTag(QString::number(v.toInt()));
                    item->setValue(rules::childSituationLabel(conn, QString::number(v.toInt())));
                }
            } else if (column == QStringLiteral("ENFANT_a_charge")) {
                if (!v.isNull()) {
                    item->setTag(QString::number(v.toInt()));
                    item->setValue(rules::dependantLabel(conn, QString::number(v.toInt())));
                }
            } else {
                showValue(*item, v, *row.column(column), false);
            }
        }
        sheet.setValue(QStringLiteral("ENFANT_forfait_enfance") + n,
                       doc.children[i].packageUsed.toString(core::Money::Format::Currency));
        showAge(sheet, QStringLiteral("ENFANT_date_naissance") + n,
                QStringLiteral("ENFANT_age_exact") + n,
                row.value(QStringLiteral("ENFANT_date_naissance")).toDate(), at, today);
    }
    if (!doc.children.isEmpty()) {
        sheet.setValue(kChildCount, QString::number(shown));
        if (ui::PanelItem* children = sheet.item(kChildrenTick)) {
            setTick(children, true);
            children->setExpanded(true);
        }
    }
    // The incomes of the income year.
    for (const QString& name : doc.incomes.fieldNames()) {
        ui::PanelItem* item = sheet.item(name);
        if (!item || name == QStringLiteral("Enr") || name == QStringLiteral("REVENU_matricule"))
            continue;
        if (name == QStringLiteral("REVENU_annee") && doc.incomes.isNull(name))
            continue;
        showValue(*item, doc.incomes.value(name), *doc.incomes.column(name), true);
    }
    sheet.setRedraw(true);
}

void readMemberSheet(const ui::Panel& sheet, const ui::Panel& typePanel, MemberRecord& doc) {
    data::Record& od = doc.member;
    data::Record odScratch(od.table());
    assign(od, QStringLiteral("OD_matricule"),
           sheet.text(QStringLiteral("OD_matricule")).trimmed());
    for (const ui::PanelItem* item : sheet.items()) {
        const QString key = core::trimSpaces(item->key());
        if (key.isEmpty() || key == QStringLiteral("OD_matricule") ||
            key == QStringLiteral("OD_age_exact") || key.contains(QStringLiteral("CONJOINT")) ||
            key.contains(QStringLiteral("ENFANT")) || key.contains(QStringLiteral("REVENU")))
            continue;
        const data::ColumnDef* column = od.table().column(key);
        if (!column || column->name != key || column->name == QStringLiteral("Enr") ||
            column->name == QStringLiteral("Locked") || item->itemType() == ui::ItemType::Group)
            continue;
        const QString v = trimmed(*item);
        if (column->type == data::ColumnType::Bool) {
            assign(od, key, item->isChecked());
        } else if (key == QStringLiteral("OD_genre")) {
            const int code = titleCode(v);
            assign(od, key, code ? QVariant(code) : QVariant());
        } else if (key == QStringLiteral("OD_flag")) {
            assign(od, key,
                   v == QStringLiteral("Warning") ? 1
                   : v == QStringLiteral("Stop")  ? 2
                                                  : 0);
        } else if (key == QStringLiteral("OD_situation_famille")) {
            // The labels begin with their one-letter code.
            assign(od, key, v.isEmpty() ? QVariant() : QVariant(v.left(1)));
        } else if (key == QStringLiteral("OD_iban_code") || key == QStringLiteral("OD_iban_bic")) {
            assign(od, key, rules::removeSpaces(v.toUpper()));
        } else {
            assignText(od, odScratch, key, v);
        }
    }
    assign(od, QStringLiteral("OD_exterieur"), typePanel.isChecked(QStringLiteral("OD_exterieur")));
    assign(od, QStringLiteral("OD_interim"), typePanel.isChecked(QStringLiteral("OD_interim")));

    // The spouse, while the member has one.
    doc.hasSpouse = sheet.isChecked(kSpouseTick);
    if (doc.hasSpouse) {
        data::Record scratch(doc.spouse.table());
        for (const ui::PanelItem* item : sheet.items()) {
            const QString key = item->key();
            if (!key.startsWith(QStringLiteral("CONJOINT_")) || !doc.spouse.column(key) ||
                doc.spouse.column(key)->name != key)
                continue;
            if (key == QStringLiteral("CONJOINT_genre")) {
                const int code = titleCode(trimmed(*item));
                assign(doc.spouse, key, code >= 2 ? code : 1);
            } else if (key == QStringLiteral("CONJOINT_situation")) {
                assign(doc.spouse, key, tagCode(*item));
            } else if (doc.spouse.column(key)->type == data::ColumnType::Bool) {
                assign(doc.spouse, key, item->isChecked());
            } else {
                assignText(doc.spouse, scratch, key, trimmed(*item));
            }
        }
    }

    // The children 1 to n take the places of the first children read; rows past the sheet's ten
    // groups, which the sheet never showed, are kept.
    const int n = sheet.isChecked(kChildrenTick) ? childCountOf(sheet.text(kChildCount)) : 0;
    QList<MemberChild> children;
    for (int i = 0; i < n; ++i) {
        MemberChild child = i < doc.children.size() ? doc.children[i] : doc.newChild();
        data::Record scratch(child.row.table());
        const QString suffix = QString::number(i + 1);
        auto text = [&](const char* column) {
            return core::trimSpaces(sheet.text(QString::fromLatin1(column) + suffix));
        };
        for (const char* column : {"ENFANT_nom", "ENFANT_prenoms", "ENFANT_date_naissance",
                                   "ENFANT_nationalite", "ENFANT_photo", "ENFANT_date_entree"})
            if (sheet.exists(QString::fromLatin1(column) + suffix))
                assignText(child.row, scratch, QString::fromLatin1(column), text(column));
        const QString sex = text("ENFANT_genre");
        assign(child.row, QStringLiteral("ENFANT_genre"),
               sex == QStringLiteral("Garçon")  ? QVariant(1)
               : sex == QStringLiteral("Fille") ? QVariant(3)
                                                : QVariant());
        for (const char* column : {"ENFANT_situation", "ENFANT_a_charge"})
            if (const ui::PanelItem* item = sheet.item(QString::fromLatin1(column) + suffix))
                assign(child.row, QString::fromLatin1(column), tagCode(*item));
        assign(child.row, QStringLiteral("ENFANT_non_actif"),
               sheet.isChecked(QStringLiteral("ENFANT_non_actif") + suffix));
        children << child;
    }
    for (int i = kSheetChildren; i < doc.children.size(); ++i) children << doc.children[i];
    doc.children = children;

    // The incomes of the year on the sheet.
    data::Record scratch(doc.incomes.table());
    for (const QString& name : doc.incomes.fieldNames()) {
        const ui::PanelItem* item = sheet.item(name);
        if (!item || name == QStringLiteral("Enr") || name == QStringLiteral("REVENU_matricule"))
            continue;
        if (doc.incomes.column(name)->type == data::ColumnType::Bool)
            assign(doc.incomes, name, item->isChecked());
        else
            assignText(doc.incomes, scratch, name, trimmed(*item));
    }
}

}  // namespace qm::members
