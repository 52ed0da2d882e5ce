#include "activity/windows/seasons_forms.h"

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

SeasonsFormDef def(const char* form, const char* code, const char* activity, int id,
                   SeasonSheetLayout layout = SeasonSheetLayout::Usual) {
    SeasonsFormDef d;
    d.form = QString::fromUtf8(form);
    d.code = QString::fromUtf8(code);
    d.activity = QString::fromUtf8(activity);
    d.navigatorId = id;
    d.layout = layout;
    return d;
}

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
        using L = SeasonSheetLayout;
        QList<SeasonsFormDef> list = {
            def("frmACDSaisons", "ACD", "Loisirs de courte durée", 4001),
            def("frmANCVSaisons", "ANCV", "ANCV", 4025),
            def("frmAbonnementSaisons", "Abonnement", "Abonnement", 4007),
            def("frmBAFASaisons", "BAFA", "BAFA", 4029),
            def("frmBilletterieSaisons", "Billetterie", "Billetterie", 4008),
            def("frmBilletterie2Saisons", "Billetterie2", "Billetterie avec tickets", 4018),
            def("frmBilletterie3Saisons", "Billetterie2", "Billetterie avec tickets", 0),
            def("frmBonsAchatSaisons", "BA", "Bons d'achat", 4015),
            def("frmBricolageSaisons", "Bricolage", "Bricolage", 4050),
            def("frmCESUSaisons", "CD", "CESU", 4027),
            def("frmCentreAéréSaisons", "CAERE", "Centre aéré", 4009),
            def("frmCinémaSaisons", "Cinéma", "Cinéma", 4002),
            def("frmCultureSaisons", "Culture", "Activités Culturelles", 4030),
            def("frmFacturationSaisons", "Facturation", "Facturation", 4032),
            def("frmLSSaisons", "LS", "Licences sportives", 4010),
            def("frmLocationSaisons", "Locations", "Locations immobilières", 4020),
            def("frmLocationVéhiculeSaisons", "Véhicules", "Locations de véhicules", 4021),
            def("frmMédiaSaisons", "Médiathèque", "Médiathèque", 4033),
            def("frmMultiActivitésSaisons", "MA", "Multi-activités", 4051),
            def("frmMutuelleSaisons", "MUTUELLE", "Mutuelles", 4024),
            def("frmPhotoSaisons", "Labo Photos", "Labos photos", 4019),
            def("frmPiscineSaisons", "Piscine", "Piscine", 4004),
            def("frmPrêtSaisons", "Prêt", "Prêt au personnel", 4031),
            def("frmRemboursementSaisons", "REMBT", "Remboursement", 4017),
            def("frmRestaurantSaisons", "Restaurant", "Tickets repas", 4005),
            def("frmSJSaisons", "SJ", "Séjours jeunes", 4026),
            def("frmTOSaisons", "TO", "Tourisme", 4028),
            def("frmVESaisons", "VE", "Vacances jeunes", 4011),
            def("frmVoyageSaisons", "Voyages", "Voyages", 4012, L::Trips),
            def("frmVFSaisons", "VF", "Vacances famille", 4003, L::Holidays),
            def("frmSFSaisons", "SF", "Séjours famille", 4022, L::Holidays),
            def("frmSESaisons", "SE", "Séjours enfant", 4023, L::Holidays),
        };
        for (SeasonsFormDef& d : list) {
            if (d.layout == L::Holidays)
                d.participationCaption = QString::fromUtf8(d.code == QLatin1String("SE")
                                                               ? "Montant de la Participation :"
                                                               : "Montant Participation CE :");
            d.datesAsTyped = d.code == QLatin1String("SF");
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
