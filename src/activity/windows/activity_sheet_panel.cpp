#include "activity/windows/activity_sheet_panel.h"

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
const QString kSeats = QStringLiteral("PLACES");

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
    display(p, kSeats, QStringLiteral("Places :"), 2)->setVisible(false);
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
                      const QString& seats) {
    p.setRedraw(false);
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
    ui::PanelItem& seatsItem = p.require(kSeats);
    seatsItem.setVisible(!seats.isEmpty());
    setIfChanged(p, kSeats, seats);
    setIfChanged(p, QStringLiteral("ACTIVITE_matricule"), r.member);
    p.require(QStringLiteral("ACTIVITE_od")).setCaption(r.memberName);
    setIfChanged(p, QStringLiteral("ACTIVITE_agence"), r.agency);
    p.require(QStringLiteral("PARTICIPANTS")).setCaption(r.participantsCaption());
    setIfChanged(p, QStringLiteral("NOTE"), r.note);

    // The rows follow the household: rebuilt when the number of persons changed.
    const QList<ui::PanelItem*> rows = p.numberedRows(QStringLiteral("AD_check"));
    const int perRow = sheet.ticketCounts ? 6 : 5;
    if (rows.size() != r.participants.size()) {
        for (ui::PanelItem* row : rows) p.remove(row);
        for (int n = 1; n <= r.participants.size(); ++n) {
            p.insert(p.positionOf(p.item(kRows)) + 1 + (n - 1) * perRow, T::CheckBox,
                     QStringLiteral("AD_check") + QString::number(n), QString(), 1)
                ->setExpanded(true);
            // The figures of the row go right after its tick.
            const int at = p.positionOf(p.item(QStringLiteral("AD_check") + QString::number(n)));
            const QString s = QString::number(n);
            const QList<QPair<QString, QString>> figures = {
                {QStringLiteral("AD_type"), QStringLiteral("Type :")},
                {QStringLiteral("AD_date_naissance"), QStringLiteral("Date naissance :")},
                {QStringLiteral("AD_age"), QStringLiteral("Age :")}};
            int pos = at + 1;
            for (const auto& [key, caption] : figures)
                p.insert(pos++, kDisplay, key + s, tabbed(caption), 2);
            if (sheet.ticketCounts)
                p.insert(pos++, T::Text, QStringLiteral("AD_nombre") + s,
                         tabbed(QStringLiteral("Nombre de Billets :")), 2)
                    ->setFormat(ui::ItemFormat::Number);
            p.insert(pos++, T::Text, QStringLiteral("AD_observation") + s,
                     tabbed(QStringLiteral("Note :")), 2);
        }
    }
    for (int i = 0; i < r.participants.size(); ++i) {
        const Participant& person = r.participants[i];
        const QString s = QString::number(i + 1);
        ui::PanelItem& tick = p.require(QStringLiteral("AD_check") + s);
        tick.setCaption(person.caption());
        if (tick.isChecked() != person.ticked)
            tick.setChecked(person.ticked);
        setIfChanged(p, QStringLiteral("AD_type") + s, person.typeLabel());
        setIfChanged(p, QStringLiteral("AD_date_naissance") + s, shortDate(person.birth));
        const int age = person.birth.isValid() && r.registrationDate.isValid()
                            ? core::ageAt(person.birth, r.registrationDate)
                            : -1;
        setIfChanged(p, QStringLiteral("AD_age") + s, age < 0 ? QString() : QString::number(age));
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

}  // namespace qm::activity
