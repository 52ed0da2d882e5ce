#include "members/member_sheet_events.h"

#include <optional>

#include "core/dates.h"
#include "core/text.h"
#include "data/connection.h"
#include "data/field_io.h"
#include "members/member_dropdowns.h"
#include "members/member_record.h"
#include "members/member_settings.h"
#include "members/member_sheet.h"
#include "rules/db_support.h"
#include "rules/expression.h"
#include "ui/model/dates/date_services.h"
#include "ui/model/panel/item_types.h"
#include "ui/model/panel/panel.h"
#include "ui/model/panel/sheet_items.h"

namespace qm::members {

namespace {

using namespace ui::ItemType;

const QString kChildCount = QStringLiteral("NombreEnfants");
const QString kChildPrefix = QStringLiteral("ENFANT_prenoms");
const QString kAlbumChild = QStringLiteral("Enfant");
const QString kThreeBlanks = QStringLiteral("   ");

QString withoutTrailingBlanks(QString text) {
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

// Amounts the user may type as arithmetic ("1200*12").
bool isArithmeticAmount(const QString& key) {
    static const QStringList keys = {
        QStringLiteral("REVENU_allocation_exercice_precedent"),
        QStringLiteral("REVENU_impot"),
        QStringLiteral("REVENU_imposable"),
        QStringLiteral("REVENU_conjoint"),
        QStringLiteral("REVENU_concubin"),
        QStringLiteral("REVENU_enfant1"),
        QStringLiteral("REVENU_enfant2"),
        QStringLiteral("REVENU_enfant3"),
        QStringLiteral("REVENU_mobilier"),
        QStringLiteral("REVENU_immobilier"),
        QStringLiteral("REVENU_pension_alimentaire"),
        QStringLiteral("REVENU_garde_enfant"),
        QStringLiteral("REVENU_parts_fiscales"),
        QStringLiteral("REVENU_coefficient"),
        QStringLiteral("REVENU_rci"),
        QStringLiteral("REVENU_enfants_a_charge"),
    };
    return keys.contains(key);
}

// The general number format: no grouping, the French decimal comma, no trailing zeros.
QString generalNumber(double value) {
    QString text = QString::number(value, 'f', 10);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString firstNamesCase(const QString& text, const MemberSettings& settings) {
    return settings.uppercaseFirstNames ? text.toUpper() : capitalisedWords(text);
}

// The child number at the end of a child item's key ("ENFANT_prenoms3" gives 3).
int childNumber(const QString& key, const QString& prefix) {
    return key.mid(prefix.size()).left(2).toInt();
}

void setTicked(ui::Panel& panel, const QString& key, bool on) {
    if (ui::PanelItem* item = panel.item(key))
        item->setChecked(on);
}

void showItem(ui::Panel& panel, const QString& key, bool shown) {
    if (ui::PanelItem* item = panel.item(key))
        item->setVisible(shown);
}

}  // namespace

const QList<SheetSection>& sheetSections() {
    static const QList<SheetSection> list = {
        {QStringLiteral("Album Photos"), QStringLiteral("Album Photos")},
        {QStringLiteral("Entrée/Sortie"), QStringLiteral("Entrée/Sortie")},
        {QStringLiteral("Classements"), QStringLiteral("Classements")},
        {QStringLiteral("Contact"), QStringLiteral("Contact")},
        {QStringLiteral("Résidence"), QStringLiteral("Résidence")},
        {QStringLiteral("Etat civil"), QStringLiteral("Etat civil")},
        {QStringLiteral("Conjoint"), QStringLiteral("Conjoint")},
        {QStringLiteral("Enfants"), QStringLiteral("Enfants")},
        {QStringLiteral("Mutuelle"), QStringLiteral("Mutuelle")},
        {QStringLiteral("Revenus"), QStringLiteral("Revenus")},
        {QStringLiteral("RIB"), QStringLiteral("RIB / IBAN")},
    };
    return list;
}

void buildSectionBand(ui::Panel& band) {
    for (const SheetSection& s : sheetSections()) band.add(CheckBox, s.key, s.caption);
    band.require(QStringLiteral("Album Photos")).setVisible(false);
}

void buildAlbumPanel(ui::Panel& album) {
    album.add(OptionButton, QStringLiteral("OD"), QStringLiteral("Ouvrant-Droit"))
        ->setChecked(true);
    album.add(OptionButton, QStringLiteral("Conjoint"), QStringLiteral("Conjoint"))
        ->setVisible(false);
    ui::PanelItem* child = album.add(OptionButton, kAlbumChild, kAlbumChild + kThreeBlanks);
    child->setDropDown(ui::DropDown::List);
    child->setVisible(false);
}

void showChildGroups(ui::Panel& sheet, int n) {
    for (int i = 1; i <= kSheetChildren; ++i) {
        ui::PanelItem* group = sheet.item(QStringLiteral("ENFANT") + QString::number(i));
        if (!group)
            continue;
        if (i > n) {
            group->setExpanded(false);
            group->setVisible(false);
        } else if (!group->isVisible()) {
            group->setVisible(true);
            group->setExpanded(true);
        }
    }
}

void showSection(ui::Panel& sheet, const QString& key, bool open) {
    const bool drawing = sheet.redraw();
    sheet.setRedraw(false);
    if (ui::PanelItem* group = sheet.item(key)) {
        group->setVisible(open);
        group->setExpanded(open);
    }
    if (open && key == QStringLiteral("Enfants"))
        showChildGroups(sheet, int(core::leadingNumber(sheet.text(kChildCount))));
    sheet.setRedraw(drawing);
}

void rebuildHeader(ui::Panel& sheet, const ui::Panel& typePanel, const QString& interimCaption) {
    ui::PanelItem* head = sheet.item(QStringLiteral("ID"));
    if (!head)
        return;
    head->setCaption(
        QLatin1Char(' ') +
        memberHeader(sheet.text(QStringLiteral("OD_genre")),
                     sheet.text(QStringLiteral("OD_prenoms")), sheet.text(QStringLiteral("OD_nom")),
                     sheet.text(QStringLiteral("OD_matricule")),
                     typePanel.isChecked(QStringLiteral("OD_exterieur")),
                     typePanel.isChecked(QStringLiteral("OD_interim")), interimCaption));
}

void tidyCommittedValue(ui::Panel& sheet, ui::PanelItem& item, const CommitContext& context) {
    const QString key = item.key();
    QString value = core::trimSpaces(item.text());
    auto write = [&](const QString& text) { item.setValue(text, ui::Origin::User); };
    write(value);

    if (!value.isEmpty() && isArithmeticAmount(key)) {
        write(generalNumber(rules::evalExpression(value)));
        return;
    }
    const QString lower = key.toLower();
    if (lower.contains(QStringLiteral("date"))) {
        value = ui::normaliseDateText(value, context.today);
        write(value);
        if (lower.contains(QStringLiteral("date_naissance"))) {
            QString ageKey = key;
            ageKey.replace(QStringLiteral("date_naissance"), QStringLiteral("age_exact"),
                           Qt::CaseInsensitive);
            if (ui::PanelItem* age = sheet.item(ageKey)) {
                age->setCaption(ui::dateSpanText(core::readDate(value, context.today),
                                                 context.periodStart, context.today));
                age->setVisible(true);
            }
        }
        return;
    }
    if (!value.isEmpty()) {
        if (key == QStringLiteral("OD_nom") || key == QStringLiteral("CONJOINT_nom") ||
            key == QStringLiteral("OD_residence_code_postal") ||
            key == QStringLiteral("OD_residence_commune")) {
            write(value.toUpper());
            return;
        }
        if (key == QStringLiteral("OD_prenoms") || key == QStringLiteral("CONJOINT_prenoms")) {
            write(firstNamesCase(value, context.settings));
            return;
        }
    }
    if (key.contains(QStringLiteral("ENFANT_nom"))) {
        write(value.toUpper());
        return;
    }
    if (key.contains(kChildPrefix)) {
        write(firstNamesCase(value, context.settings));
        if (context.album)
            rebuildAlbumChildren(sheet, *context.album, childNumber(key, kChildPrefix));
    }
}

void rebuildAlbumChildren(const ui::Panel& sheet, ui::Panel& album, int changedChild) {
    ui::PanelItem* child = album.item(kAlbumChild);
    if (!child)
        return;
    // The child on show, told by the caption of the item.
    QString shownKey;
    const QString shown = withoutTrailingBlanks(child->caption());
    for (const ui::PanelItem* entry : child->subItems())
        if (withoutTrailingBlanks(entry->caption()) == shown) {
            shownKey = entry->key();
            break;
        }
    child->clearSubItems();
    const int n = int(core::leadingNumber(sheet.text(kChildCount)));
    for (int i = 1; i <= std::min(n, kSheetChildren); ++i) {
        const QString names = sheet.text(kChildPrefix + QString::number(i));
        if (!names.isEmpty())
            child->addSubItem(MenuOption, kAlbumChild + QString::number(i),
                              QStringLiteral("Enfant : ") + names);
    }
    if (changedChild > 0 && shownKey == kAlbumChild + QString::number(changedChild)) {
        const QString names = sheet.text(kChildPrefix + QString::number(changedChild));
        if (!names.isEmpty())
            child->setCaption(QStringLiteral("Enfant : ") + names + kThreeBlanks);
    }
    child->setVisible(true);
}

void resetAlbum(const ui::Panel& sheet, ui::Panel& album) {
    setTicked(album, QStringLiteral("OD"), true);
    setTicked(album, QStringLiteral("Conjoint"), false);
    setTicked(album, kAlbumChild, false);
    showItem(album, QStringLiteral("Conjoint"), sheet.isChecked(QStringLiteral("ConjointOuiNon")));
    ui::PanelItem* child = album.item(kAlbumChild);
    if (!child)
        return;
    child->clearSubItems();
    child->setCaption(kAlbumChild + kThreeBlanks);
    if (!sheet.isChecked(QStringLiteral("OD_enfants")) || sheet.text(kChildCount).isEmpty()) {
        child->setVisible(false);
        return;
    }
    rebuildAlbumChildren(sheet, album);
    if (const ui::PanelItem* first = child->subItem(1))
        if (first->key() == kAlbumChild + QStringLiteral("1"))
            child->setCaption(first->caption() + kThreeBlanks);
}

QString albumClick(const ui::Panel& sheet, ui::Panel& album, const QString& key) {
    ui::PanelItem* child = album.item(kAlbumChild);
    auto only = [&](const QString& ticked) {
        for (const QString& k : {QStringLiteral("OD"), QStringLiteral("Conjoint"), kAlbumChild})
            setTicked(album, k, k == ticked);
    };
    if (key.compare(QStringLiteral("OD"), Qt::CaseInsensitive) == 0) {
        only(QStringLiteral("OD"));
        return core::trimSpaces(sheet.text(QStringLiteral("OD_photo")));
    }
    if (key.compare(QStringLiteral("Conjoint"), Qt::CaseInsensitive) == 0) {
        only(QStringLiteral("Conjoint"));
        return core::trimSpaces(sheet.text(QStringLiteral("CONJOINT_photo")));
    }
    if (!child)
        return {};
    QString entryKey;
    if (key.compare(kAlbumChild, Qt::CaseInsensitive) == 0) {
        const QString shown = withoutTrailingBlanks(child->caption());
        for (const ui::PanelItem* entry : child->subItems())
            if (withoutTrailingBlanks(entry->caption()) == shown) {
                entryKey = entry->key();
                break;
            }
    } else if (const ui::PanelItem* entry = child->subItem(key)) {
        entryKey = entry->key();
        child->setCaption(withoutTrailingBlanks(entry->caption()) + kThreeBlanks);
    } else {
        return {};
    }
    only(kAlbumChild);
    for (ui::PanelItem* entry : child->subItems()) entry->setChecked(entry->key() == entryKey);
    if (entryKey.isEmpty())
        return {};
    return core::trimSpaces(sheet.text(QStringLiteral("ENFANT_photo") +
                                       QString::number(childNumber(entryKey, kAlbumChild))));
}

QString albumPhotoName(const ui::Panel& sheet, const ui::Panel& album) {
    if (album.isChecked(QStringLiteral("OD")))
        return core::trimSpaces(sheet.text(QStringLiteral("OD_photo")));
    if (album.isChecked(QStringLiteral("Conjoint")))
        return core::trimSpaces(sheet.text(QStringLiteral("CONJOINT_photo")));
    if (const ui::PanelItem* child = album.item(kAlbumChild))
        for (const ui::PanelItem* entry : child->subItems())
            if (entry->isChecked())
                return core::trimSpaces(
                    sheet.text(QStringLiteral("ENFANT_photo") +
                               QString::number(childNumber(entry->key(), kAlbumChild))));
    return {};
}

void trimTariffChoice(ui::PanelItem& item) {
    const QString text = item.text();
    const int arrow = text.indexOf(QStringLiteral("->"));
    if (arrow < 0)
        return;
    item.setValue(text.left(arrow));
}

void tagFromChosenEntry(ui::PanelItem& item) {
    if (const ui::PanelItem* entry = item.entryByCaption(item.text()))
        item.setTag(entry->key());
}

void showIncomesOfYear(data::Connection& conn, ui::Panel& sheet, const QString& member,
                       const QString& year) {
    const data::Record row = loadIncomes(conn, member, year);
    const bool drawing = sheet.redraw();
    if (row.isNew()) {
        ui::clearSheetItems(sheet, QStringLiteral("REVENU_"));
        sheet.setValue(QStringLiteral("REVENU_annee"), year);
        sheet.setRedraw(drawing);
        return;
    }
    sheet.setRedraw(false);
    for (const QString& name : row.fieldNames()) {
        ui::PanelItem* item = sheet.item(name);
        if (!item || name == QStringLiteral("REVENU_annee"))
            continue;
        const QVariant v = row.value(name);
        const QString text = v.isNull() ? QString() : data::valueText(v);
        if (ui::isTickType(item->itemType())) {
            const bool on = rules::numberOf(text) != 0 || text == QStringLiteral("True") ||
                            text == QStringLiteral("Vrai");
            item->setChecked(on);
            item->setTag(text);
            continue;
        }
        const data::ColumnDef* column = row.column(name);
        QString shown = text;
        if (shown == QStringLiteral("0") && column && column->isNumeric() &&
            column->type != data::ColumnType::SmallInt && name != QStringLiteral("REVENU_impot") &&
            name != QStringLiteral("REVENU_echelon") && name != QStringLiteral("REVENU_points"))
            shown.clear();
        item->setValue(shown);
        item->setTag(shown);
    }
    sheet.setRedraw(drawing);
}

namespace {

// The income items the organisation hides (yes/no columns of LICENCE of the same keys).
const QStringList& hiddenIncomeColumns() {
    static const QStringList list = {
        QStringLiteral("REVENU_allocation_exercice_precedent"),
        QStringLiteral("REVENU_impot"),
        QStringLiteral("REVENU_impot_justifie"),
        QStringLiteral("REVENU_imposable"),
        QStringLiteral("REVENU_conjoint"),
        QStringLiteral("REVENU_concubin"),
        QStringLiteral("REVENU_enfant1"),
        QStringLiteral("REVENU_enfant2"),
        QStringLiteral("REVENU_enfant3"),
        QStringLiteral("REVENU_mobilier"),
        QStringLiteral("REVENU_immobilier"),
        QStringLiteral("REVENU_pension_alimentaire"),
        QStringLiteral("REVENU_garde_enfant"),
        QStringLiteral("REVENU_af"),
        QStringLiteral("REVENU_parts_fiscales"),
        QStringLiteral("REVENU_enfants_mineurs"),
        QStringLiteral("REVENU_enfants_majeurs"),
        QStringLiteral("REVENU_tranche"),
        QStringLiteral("REVENU_2revenus"),
        QStringLiteral("REVENU_cas_particulier"),
        QStringLiteral("REVENU_coefficient"),
        QStringLiteral("REVENU_echelon"),
        QStringLiteral("REVENU_points"),
        QStringLiteral("REVENU_fiscaux_ref"),
        QStringLiteral("REVENU_personnes_foyer"),
        QStringLiteral("REVENU_ad_non_a_charge"),
        QStringLiteral("REVENU_rci"),
        QStringLiteral("REVENU_enfants_a_charge"),
    };
    return list;
}

// Sheet items the personalisation shows or hides, with the list filter that goes with them.
struct PersonalisedItem {
    const char* key;
    const char* filter;  // "" for none
    bool withLabelAbove;
};

const QList<PersonalisedItem>& personalisedItems() {
    static const QList<PersonalisedItem> list = {
        {"OD_reference_interne", "", false},
        {"OD_photo", "", false},
        {"OD_flag", "", false},
        {"OD_date_entree_societe", "", false},
        {"OD_date_preretraite", "préretraités", false},
        {"OD_date_retraite", "retraités", false},
        {"OD_activite_exclus", "", false},
        {"OD_sortie_motif", "", false},
        {"OD_date_deces", "", false},
        {"OD_agence", "", false},
        {"OD_secteur", "", false},
        {"OD_service", "", false},
        {"OD_type_contrat", "", false},
        {"OD_etage", "", false},
        {"OD_categorie", "", false},
        {"OD_mediatheque", "", false},
        {"OD_restauration", "", false},
        {"OD_contact_bureau", "", false},
        {"OD_contact_portable", "", false},
        {"OD_contact_email", "", false},
        {"OD_contact_fax", "", false},
        {"OD_contact_telephone", "", false},
        {"OD_contact_liste_rouge", "", false},
        {"OD_residence_pays", "", false},
        {"OD_coursier", "", false},
        {"OD_date_naissance", "", false},
        {"OD_date_mariage", "", false},
        {"OD_nationalite", "", false},
        {"CONJOINT_date_naissance", "", false},
        {"CONJOINT_nationalite", "", false},
        {"CONJOINT_bureau_telephone", "", false},
        {"CONJOINT_bureau_email", "", false},
        {"CONJOINT_photo", "", false},
        {"CONJOINT_matricule2", "", true},
        {"CONJOINT_ce", "", true},
        {"CONJOINT_situation", "", false},
        {"CONJOINT_situation_date", "", false},
        {"OD_prelevement_autorisation", "", false},
        {"OD_nouveau", "", false},
        {"OD_site_date", "", false},
        {"OD_audit", "", false},
    };
    return list;
}

void setValueCaption(ui::Panel& sheet, const QString& key, const QString& caption) {
    if (ui::PanelItem* item = sheet.item(key))
        item->setCaption(caption + QStringLiteral(" :\t"));
}

}  // namespace

void personaliseMemberSheet(data::Connection& conn, ui::Panel& sheet, ui::Panel& typePanel,
                            ui::Panel& statusBar, const MemberSettings& settings) {
    {
        data::Query licence = conn.query(QStringLiteral("SELECT * FROM LICENCE"));
        if (licence.next())
            for (const QString& column : hiddenIncomeColumns())
                if (licence.indexOf(column) >= 0 && licence.boolean(column))
                    showItem(sheet, column, false);
    }

    // The organisation's personalisation: yes/no columns are never Null here, so the switch
    // `OD_personnalisation` says whether the organisation has set it up; an untouched row would
    // otherwise hide nearly every item of the sheet.
    data::Query options = conn.query(QStringLiteral("SELECT * FROM OPTIONS"));
    if (options.next() && options.indexOf(QStringLiteral("OD_personnalisation")) >= 0 &&
        options.boolean(QStringLiteral("OD_personnalisation"))) {
        auto flag = [&](const QString& column) -> std::optional<bool> {
            if (options.indexOf(column) < 0 || options.isNull(column))
                return std::nullopt;
            return options.boolean(column);
        };
        for (const char* type : {"OD_exterieur", "OD_interim"}) {
            const QString key = QString::fromUtf8(type);
            if (flag(key) == false) {
                showItem(typePanel, key, false);
                showItem(statusBar,
                         key == QStringLiteral("OD_exterieur") ? QStringLiteral("extérieurs")
                                                               : QStringLiteral("intérim"),
                         false);
            }
        }
        sheet.setRedraw(false);
        for (const PersonalisedItem& p : personalisedItems()) {
            const QString key = QString::fromUtf8(p.key);
            const std::optional<bool> on = flag(key);
            if (!on)
                continue;
            ui::PanelItem* item = sheet.item(key);
            if (!item)
                continue;
            item->setVisible(*on);
            if (!*on && *p.filter)
                showItem(statusBar, QString::fromUtf8(p.filter), false);
            if (p.withLabelAbove)
                if (ui::PanelItem* label = sheet.at(item->position() - 1))
                    label->setVisible(*on);
        }
        const QString preretirement =
            options.indexOf(QStringLiteral("PRERETRAITE_bouton_caption")) >= 0
                ? options.text(QStringLiteral("PRERETRAITE_bouton_caption")).trimmed()
                : QString();
        if (!preretirement.isEmpty()) {
            if (ui::PanelItem* filter = statusBar.item(QStringLiteral("préretraités")))
                filter->setCaption(preretirement);
            setValueCaption(sheet, QStringLiteral("OD_date_preretraite"),
                            QStringLiteral("Date ") + preretirement);
        }
        for (const char* column : {"ENFANT_situation", "ENFANT_a_charge", "ENFANT_nationalite",
                                   "ENFANT_photo", "ENFANT_non_actif"})
            if (flag(QString::fromUtf8(column)) == false)
                for (int n = 1; n <= kSheetChildren; ++n)
                    showItem(sheet, QString::fromUtf8(column) + QString::number(n), false);
        sheet.setRedraw(true);
    }

    // The organisation's captions.
    setValueCaption(sheet, QStringLiteral("OD_matricule"), settings.numberCaption);
    setValueCaption(sheet, QStringLiteral("OD_agence"), settings.agencyCaption);
    setValueCaption(sheet, QStringLiteral("OD_secteur"), settings.sectorCaption);
    setValueCaption(sheet, QStringLiteral("OD_service"), settings.serviceCaption);
    setValueCaption(sheet, QStringLiteral("OD_type_contrat"), settings.contractCaption);
    setValueCaption(sheet, QStringLiteral("OD_etage"), settings.floorCaption);
    setValueCaption(sheet, QStringLiteral("OD_categorie"), settings.categoryCaption);
    setValueCaption(sheet, QStringLiteral("REVENU_imposable"), settings.taxableCaption);
    if (ui::PanelItem* justified = sheet.item(QStringLiteral("REVENU_impot_justifie")))
        justified->setCaption(QLatin1Char(' ') + settings.justifiedCaption);
    if (ui::PanelItem* interim = typePanel.item(QStringLiteral("OD_interim")))
        interim->setCaption(settings.interimCaption);
    if (ui::PanelItem* filter = statusBar.item(QStringLiteral("intérim")))
        filter->setCaption(settings.interimCaption + QLatin1Char('s'));
}

}  // namespace qm::members
