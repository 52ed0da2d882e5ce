#include "activity/windows/activity_sheet_panel.h"

#include <tuple>

#include "activity/activity_context.h"
#include "core/dates.h"
#include "rules/states.h"
#include "ui/model/panel/item_types.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

namespace {

using framework::Participant;
using framework::Registration;
using framework::SheetDescriptor;
namespace T = ui::ItemType;

constexpr int kDisplay = T::HiddenValue;  // a read-only value, shown
const QString kRows = QStringLiteral("AD");
const QString kCheck = QStringLiteral("AD_check");
const QString kSubscriber = QStringLiteral("AD_adherent");

QString tabbed(const QString& caption) {
    return caption + QLatin1Char('\t');
}

ui::PanelItem* display(ui::Panel& p, const QString& key, const QString& caption, int level) {
    return p.add(kDisplay, key, tabbed(caption), level);
}

ui::PanelItem* dateEntry(ui::Panel& p, const QString& key, const QString& caption, int level) {
    ui::PanelItem* item = p.add(T::TextDropDown, key, tabbed(caption), level);
    item->setDropDown(ui::DropDown::Date);
    item->setFormat(ui::ItemFormat::ShortDate);
    return item;
}

ui::PanelItem* list(ui::Panel& p, const QString& key, const QString& caption, int level) {
    ui::PanelItem* item = p.add(T::DropDownList, key, tabbed(caption), level);
    item->setDropDown(ui::DropDown::List);
    return item;
}

void setIfChanged(ui::Panel& p, const QString& key, const QString& value) {
    if (ui::PanelItem* item = p.item(key); item && item->text() != value)
        item->setValue(value);
}

// What the registration knows of a carried value's key; empty for a key it does not know.
QString registrationValue(const QString& key, const Registration& r) {
    const framework::SeasonFigures& s = r.season;
    if (key == QLatin1String("ACTIVITE_matricule0"))
        return r.loadedMember;
    if (key == QLatin1String("ACTIVITE_annee"))
        return s.year;
    if (key == QLatin1String("ACTIVITE_saison"))
        return s.season;
    if (key == QLatin1String("ACTIVITE_monnaie"))
        return QString::fromUtf8("€");
    if (key == QLatin1String("ACTIVITE_analytique") && !r.analytic.isEmpty())
        return r.analytic;
    if (!s.found)
        return {};
    const QList<QPair<const char*, int>> counts = {{"SAISON_nombre_saison", s.countCeilingSeason},
                                                   {"SAISON_nombre_annee", s.countCeilingYear},
                                                   {"ACTIVITE_nombre_saison", s.usedCountSeason},
                                                   {"ACTIVITE_nombre_annee", s.usedCountYear}};
    for (const auto& [k, n] : counts)
        if (key == QLatin1String(k))
            return QString::number(n);
    const QList<QPair<const char*, core::Money>> amounts = {
        {"SAISON_participation_saison", s.moneyCeilingSeason},
        {"SAISON_participation_annee", s.moneyCeilingYear},
        {"ACTIVITE_participation_saison", s.usedSeason},
        {"ACTIVITE_participation_annee", s.usedYear}};
    for (const auto& [k, m] : amounts)
        if (key == QLatin1String(k))
            return currencyText(m);
    return {};
}

QString productValue(const framework::ProductRow& row, const QString& column) {
    if (!row.isValid())
        return {};
    const QVariant v = row.value(column);
    if (v.isNull() || !v.isValid())
        return {};
    return v.typeId() == QMetaType::QDate ? shortDate(v.toDate()) : v.toString();
}

// The carried values: the product's columns and what the registration knows; the product the
// registration was loaded with is the tag of the product item's "0" twin (ACTIVITE_id0).
void showCarried(ui::Panel& p, const SheetDescriptor& sheet, const Registration& r) {
    for (const framework::CarriedValue& c : sheet.carriedValues) {
        ui::PanelItem* item = p.item(c.key);
        if (!item)
            continue;
        if (c.key == sheet.product.column + QLatin1Char('0')) {
            item->setTag(r.loadedProduct ? QString::number(r.loadedProduct) : QString());
            continue;
        }
        setIfChanged(p, c.key,
                     c.productColumn.isEmpty() ? registrationValue(c.key, r)
                                               : productValue(r.product, c.productColumn));
    }
}

// The items of participant row n after its tick, in order: (key, caption, type, level).
struct RowItem {
    QString key;
    QString caption;
    int type;
    int level;
    bool number = false;
};

QList<RowItem> rowItems(const SheetDescriptor& sheet, int n) {
    const QString s = QString::number(n);
    QList<RowItem> items;
    const bool subscriber = !sheet.subscriberCaption.isEmpty();
    if (subscriber)
        items.append({kSubscriber + s, sheet.subscriberCaption, T::CheckBox, 2});
    // The person's figures fold under the subscriber box where the rows have one.
    const int figures = subscriber ? 3 : 2;
    const QList<QPair<const char*, const char*>> shown = {{"AD_type", "Type :"},
                                                          {"AD_genre", "Genre :"},
                                                          {"AD_nom", "Nom :"},
                                                          {"AD_prenoms", "Prénoms :"},
                                                          {"AD_date_naissance", "Date naissance :"},
                                                          {"AD_age", "Age :"},
                                                          {"AD_situation", "Situation :"},
                                                          {"AD_a_charge", "à Charge :"}};
    for (const auto& [key, caption] : shown)
        items.append(
            {QString::fromLatin1(key) + s, tabbed(QString::fromUtf8(caption)), kDisplay, figures});
    if (sheet.ticketCounts)
        items.append({QStringLiteral("AD_nombre") + s,
                      tabbed(QStringLiteral("Nombre de Billets :")), T::Text, 2, true});
    items.append(
        {QStringLiteral("AD_observation") + s, tabbed(QStringLiteral("Note :")), T::Text, 2});
    return items;
}

// The option rows under their group, rebuilt when the rows offered changed (another product).
void showOptions(ui::Panel& p, const QString& key, const QList<framework::OptionRow>& options) {
    const QList<ui::PanelItem*> rows = p.numberedRows(key);
    bool same = rows.size() == options.size();
    for (int i = 0; same && i < rows.size(); ++i)
        same = rows[i]->tag().toLongLong() == options[i].key;
    if (!same) {
        for (ui::PanelItem* row : rows) p.remove(row);
        int at = p.positionOf(p.item(key));
        for (int i = 0; i < options.size(); ++i) {
            ui::PanelItem* row =
                p.insert(++at, T::CheckBox, key + QString::number(i + 1), options[i].caption, 1);
            row->setTag(options[i].key);
            // A marked row (a star show) stands out.
            row->setBold(options[i].mark);
        }
    }
    for (int i = 0; i < options.size(); ++i) {
        ui::PanelItem& row = p.require(key + QString::number(i + 1));
        if (row.isChecked() != options[i].ticked)
            row.setChecked(options[i].ticked);
    }
}

}  // namespace

void buildActivityPanel(ui::Panel& p, const SheetDescriptor& sheet) {
    p.clear();
    for (const framework::CarriedValue& c : sheet.carriedValues)
        p.add(T::HiddenValue, c.key, QString(), c.level)->setVisible(false);
    ui::PanelItem* title =
        p.add(T::ClickableHeading, QString::fromUtf8("Activité"), QLatin1Char(' ') + sheet.caption);
    title->setBold(true);
    p.add(T::ClickableHeading, QStringLiteral("ACCORD"), QStringLiteral("Inscription"));
    dateEntry(p, QStringLiteral("ACTIVITE_inscription"), QStringLiteral("Date :"), 0);
    ui::PanelItem* state = list(p, QStringLiteral("ACCORD_etat"), QStringLiteral("Etat :"), 0);
    for (const char* code : {"0", "1", "2", "3"})
        state->addEntry(rules::accordStateText(QString::fromLatin1(code)),
                        QString::fromLatin1(code));
    dateEntry(p, QStringLiteral("ACCORD_date"), QStringLiteral("au :"), 0);
    p.add(T::Separator);
    list(p, sheet.product.column, sheet.product.caption, 0);
    if (sheet.hasFormula)
        list(p, sheet.formula.column, sheet.formula.caption, 1)->setBold(true);
    for (const framework::SeatRow& seat : sheet.seatRows) display(p, seat.key, seat.caption, 2);
    p.add(T::Separator);
    ui::PanelItem* member = p.add(T::TextWithButton, QStringLiteral("ACTIVITE_matricule"),
                                  tabbed(QString::fromUtf8("Réf. Adhérent :")), 1);
    member->setBold(true);
    p.add(T::ClickableHeading, QStringLiteral("ACTIVITE_od"), QString(), 2)->setBold(true);
    display(p, QStringLiteral("ACTIVITE_agence"), QStringLiteral("Agence :"), 2);
    p.add(T::ClickableHeading, QStringLiteral("PARTICIPANTS"), QStringLiteral("Aucun participant"));
    p.add(T::Text, QStringLiteral("NOTE"), tabbed(QString::fromUtf8("Payé Organisme :")))
        ->setVisible(false);
    p.add(T::Group, kRows, QString::fromUtf8("Adhérent et Ayants droit"));
    // The activity's own values follow the participants; the rows to tick beside the product
    // come last.
    for (const framework::SheetField& field : sheet.fields) {
        if (field.kind == framework::SheetField::Kind::Recorded)
            p.add(T::TextDropDown, field.column, tabbed(field.caption), 0)
                ->setDropDown(ui::DropDown::List);
        else
            p.add(T::Text, field.column, tabbed(field.caption), 0);
    }
    if (!sheet.options.key.isEmpty())
        p.add(T::Group, sheet.options.key, sheet.options.caption);
    // Everything shows open: the items of a level live under the item before them.
    for (ui::PanelItem* item : p.items()) item->setExpanded(true);
}

void showRegistration(ui::Panel& p, const SheetDescriptor& sheet, const Registration& r,
                      const QHash<QString, QString>& seats) {
    p.setRedraw(false);
    showCarried(p, sheet, r);
    setIfChanged(p, QStringLiteral("ACTIVITE_inscription"), shortDate(r.registrationDate));
    setIfChanged(p, QStringLiteral("ACCORD_etat"), framework::stateLabel(r.state));
    p.require(QStringLiteral("ACCORD_etat")).setTag(QString::number(r.state));
    setIfChanged(p, QStringLiteral("ACCORD_date"), shortDate(r.accordDate));
    auto showProduct = [&](const framework::ProductSource& src, const framework::ProductRow& row) {
        ui::PanelItem& item = p.require(src.column);
        item.setTag(row.isValid() ? QString::number(row.enr) : QString());
        setIfChanged(p, src.column, row.isValid() ? row.text(src.labelColumn) : QString());
    };
    showProduct(sheet.product, r.product);
    if (sheet.hasFormula)
        showProduct(sheet.formula, r.formula);
    for (const framework::SeatRow& seat : sheet.seatRows)
        setIfChanged(p, seat.key, seats.value(seat.key));
    setIfChanged(p, QStringLiteral("ACTIVITE_matricule"), r.member);
    p.require(QStringLiteral("ACTIVITE_od")).setCaption(r.memberName);
    setIfChanged(p, QStringLiteral("ACTIVITE_agence"), r.agency);
    p.require(QStringLiteral("PARTICIPANTS")).setCaption(r.participantsCaption());
    setIfChanged(p, QStringLiteral("NOTE"), r.note);

    // The rows follow the household: rebuilt when the number of persons changed.
    const QList<ui::PanelItem*> rows = p.numberedRows(kCheck);
    if (rows.size() != r.participants.size()) {
        for (ui::PanelItem* row : rows) p.remove(row);
        int at = p.positionOf(p.item(kRows));
        for (int n = 1; n <= r.participants.size(); ++n) {
            ui::PanelItem* tick = p.insert(++at, T::CheckBox, kCheck + QString::number(n), {}, 1);
            // A row shows its details while it is ticked.
            tick->setTag(false);
            tick->setExpanded(false);
            for (const RowItem& i : rowItems(sheet, n)) {
                ui::PanelItem* item = p.insert(++at, i.type, i.key, i.caption, i.level);
                item->setExpanded(true);
                if (i.number)
                    item->setFormat(ui::ItemFormat::Number);
            }
        }
    }
    for (int i = 0; i < r.participants.size(); ++i) {
        const Participant& person = r.participants[i];
        const QString s = QString::number(i + 1);
        ui::PanelItem& tick = p.require(kCheck + s);
        tick.setCaption(person.caption());
        if (tick.isChecked() != person.ticked)
            tick.setChecked(person.ticked);
        if (tick.tag().toBool() != person.ticked) {
            tick.setTag(person.ticked);
            tick.setExpanded(person.ticked);
        }
        if (ui::PanelItem* box = p.item(kSubscriber + s);
            box && box->isChecked() != person.subscriber)
            box->setChecked(person.subscriber);
        setIfChanged(p, QStringLiteral("AD_type") + s, person.typeLabel());
        setIfChanged(p, QStringLiteral("AD_genre") + s, rules::titleText(person.genre));
        setIfChanged(p, QStringLiteral("AD_nom") + s, person.name);
        setIfChanged(p, QStringLiteral("AD_prenoms") + s, person.firstNames);
        setIfChanged(p, QStringLiteral("AD_date_naissance") + s, shortDate(person.birth));
        const int age = person.birth.isValid() && r.registrationDate.isValid()
                            ? core::ageAt(person.birth, r.registrationDate)
                            : -1;
        setIfChanged(p, QStringLiteral("AD_age") + s, age < 0 ? QString() : QString::number(age));
        // A child's situation and dependency show only when the child has them.
        const QList<std::tuple<const char*, QString, QString>> childOnly = {
            {"AD_situation", person.situation, person.situationLabel},
            {"AD_a_charge", person.dependant, person.dependantLabel}};
        for (const auto& [key, code, label] : childOnly) {
            ui::PanelItem& item = p.require(QString::fromLatin1(key) + s);
            setIfChanged(p, item.key(), label);
            item.setTag(code);
            const bool shown = person.isChild() && !code.isEmpty();
            if (item.isVisible() != shown)
                item.setVisible(shown);
        }
        setIfChanged(p, QStringLiteral("AD_nombre") + s, QString::number(person.tickets));
        setIfChanged(p, QStringLiteral("AD_observation") + s, person.note);
    }
    for (const framework::SheetField& field : sheet.fields) {
        const QVariant value = r.extra.value(field.column);
        if (field.kind == framework::SheetField::Kind::Amount) {
            const core::Money amount = value.value<core::Money>();
            setIfChanged(p, field.column, amount.isZero() ? QString() : currencyText(amount));
        } else {
            setIfChanged(p, field.column, value.toString());
        }
    }
    if (!sheet.options.key.isEmpty())
        showOptions(p, sheet.options.key, r.options);
    p.setRedraw(true);
}

int optionRow(const QString& key, const framework::SheetDescriptor& sheet) {
    if (sheet.options.key.isEmpty() || !key.startsWith(sheet.options.key))
        return -1;
    bool ok = false;
    const int n = key.mid(sheet.options.key.size()).toInt(&ok);
    return ok && n > 0 ? n - 1 : -1;
}

int participantRow(const QString& key) {
    static const QStringList prefixes = {QStringLiteral("AD_check"), QStringLiteral("AD_nombre"),
                                         QStringLiteral("AD_observation")};
    for (const QString& prefix : prefixes)
        if (key.startsWith(prefix, Qt::CaseInsensitive)) {
            bool ok = false;
            const int n = key.mid(prefix.size()).toInt(&ok);
            return ok && n > 0 ? n - 1 : -1;
        }
    return -1;
}

int subscriberRow(const QString& key) {
    if (!key.startsWith(kSubscriber, Qt::CaseInsensitive))
        return -1;
    bool ok = false;
    const int n = key.mid(kSubscriber.size()).toInt(&ok);
    return ok && n > 0 ? n - 1 : -1;
}

}  // namespace qm::activity
