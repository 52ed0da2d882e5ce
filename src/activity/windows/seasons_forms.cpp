#include "activity/windows/seasons_forms.h"

#include "rules/activity_registry/activity_registry.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

namespace {

using ui::ItemType::CheckBox;
using ui::ItemType::Heading;
using ui::ItemType::Number;
using ui::ItemType::Separator;
using ui::ItemType::Text;
using ui::ItemType::TextDropDown;
using ui::ItemType::TitleLine;

QString tabbed(const char* caption) {
    return QString::fromUtf8(caption) + QLatin1Char('\t');
}

void addItem(ui::Panel& sheet, int type, const char* key, const char* caption, int level) {
    ui::PanelItem* item = sheet.add(type, QString::fromUtf8(key), tabbed(caption), level);
    // Open: a tick of the holiday sheet shows its counts under it.
    item->setExpanded(true);
    if (type == TextDropDown)
        item->setDropDown(ui::DropDown::Date);
}

// A heading whose ceilings show under it, open.
void addHeading(ui::Panel& sheet, const char* caption) {
    sheet.add(Heading, QString(), QString::fromUtf8(caption))->setExpanded(true);
}

void addSubHeading(ui::Panel& sheet, const char* caption) {
    sheet.add(TitleLine, QString(), QString::fromUtf8(caption), 1)->setExpanded(true);
}

// Per family, adult and child, over the season or the year ("saison", "annee").
void addCeilingGroups(ui::Panel& sheet, const char* period) {
    const QByteArray p(period);
    addSubHeading(sheet, "Nombre d'activités ");
    const QByteArray count = "SAISON_nombre_" + p;
    addItem(sheet, Number, count.constData(), "par Famille :", 2);
    addItem(sheet, Number, (count + "A").constData(), "par Adulte :", 2);
    addItem(sheet, Number, (count + "E").constData(), "par Enfant :", 2);
    addSubHeading(sheet, "Montant de la participation");
    const QByteArray amount = "SAISON_participation_" + p;
    addItem(sheet, Number, amount.constData(), "par Famille :", 2);
    addItem(sheet, Number, (amount + "A").constData(), "par Adulte :", 2);
    addItem(sheet, Number, (amount + "E").constData(), "par Enfant :", 2);
}

void addTwoCeilings(ui::Panel& sheet, const char* period, const char* countCaption,
                    const QString& amountCaption) {
    const QByteArray p(period);
    addItem(sheet, Number, ("SAISON_nombre_" + p).constData(), countCaption, 1);
    sheet.add(Number, QString::fromLatin1("SAISON_participation_" + p),
              amountCaption + QLatin1Char('\t'), 1);
}

}  // namespace

QString SeasonsFormDef::caption() const {
    return QString::fromUtf8("Paramétrage des Saisons et Plafonds - ") + activity;
}

const QList<SeasonsFormDef>& seasonsForms() {
    static const QList<SeasonsFormDef> forms = [] {
        QList<SeasonsFormDef> list;
        for (const rules::ActivityDescriptor& a : rules::activities())
            for (const rules::SeasonsWindow& w : a.seasons) {
                SeasonsFormDef d;
                d.form = w.form;
                d.code = a.code;
                d.activity = a.caption;
                d.layout = w.layout;
                d.navigatorId = w.navigatorId;
                d.datesAsTyped = w.datesAsTyped;
                d.participationCaption = w.participationCaption;
                list << d;
            }
        return list;
    }();
    return forms;
}

const SeasonsFormDef* findSeasonsForm(const QString& form) {
    for (const SeasonsFormDef& d : seasonsForms())
        if (d.form == form)
            return &d;
    return nullptr;
}

const SeasonsFormDef* findSeasonsFormById(int navigatorId) {
    for (const SeasonsFormDef& d : seasonsForms())
        if (navigatorId != 0 && d.navigatorId == navigatorId)
            return &d;
    return nullptr;
}

void buildSeasonSheet(ui::Panel& sheet, const SeasonsFormDef& def) {
    sheet.clear();
    addItem(sheet, TextDropDown, "SAISON_date_debut", "Date début :", 0);
    addItem(sheet, TextDropDown, "SAISON_date_fin", "Date fin :", 0);
    addItem(sheet, Number, "SAISON_annee", "Année :", 0);
    addItem(sheet, Text, "SAISON_saison", "Saison :", 0);
    switch (def.layout) {
        case SeasonSheetLayout::Usual:
            sheet.add(Separator);
            addHeading(sheet, "Plafonds saison");
            addCeilingGroups(sheet, "saison");
            addHeading(sheet, "Plafonds annuels");
            addCeilingGroups(sheet, "annee");
            break;
        case SeasonSheetLayout::Trips: {
            const QString amount = QString::fromUtf8("Montant Participation CE :");
            addHeading(sheet, "Plafonds saison");
            addTwoCeilings(sheet, "saison", "Nombre de Voyages :", amount);
            addHeading(sheet, "Plafonds annuels");
            addTwoCeilings(sheet, "annee", "Nombre de Voyages :", amount);
            break;
        }
        case SeasonSheetLayout::Holidays:
            addItem(sheet, CheckBox, "SAISON_participation_jour",
                    " Participation à la journée :", 0);
            addItem(sheet, Number, "SAISON_jours_saison",
                    "Nombre de jours accordés par saison :", 1);
            addItem(sheet, Number, "SAISON_jours_annee", "Nombre de jours accordés par année :", 1);
            addItem(sheet, CheckBox, "SAISON_participation_semaine",
                    " Participation à la semaine :", 0);
            addItem(sheet, Number, "SAISON_semaines_saison",
                    "Nombre de semaines accordées par saison :", 1);
            addItem(sheet, Number, "SAISON_semaines_annee",
                    "Nombre de semaines accordées par année :", 1);
            addHeading(sheet, "Plafonds saison");
            addTwoCeilings(sheet, "saison", "Nombres d'activités :", def.participationCaption);
            addHeading(sheet, "Plafonds annuels");
            addTwoCeilings(sheet, "annee", "Nombres d'activités :", def.participationCaption);
            break;
    }
}

}  // namespace qm::activity
