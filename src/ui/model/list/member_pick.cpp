#include "ui/model/list/member_pick.h"

namespace qm::ui {

namespace {

AskingSheet sheet(const char16_t* label, const char16_t* form, int id, PickKind kind,
                  const char16_t* dateItem = u"", PickParticipantOptions options = {}) {
    return {QString::fromUtf16(label),
            QString::fromUtf16(form),
            id,
            kind,
            QString::fromUtf16(dateItem),
            options};
}

PickParticipantOptions without() {
    PickParticipantOptions o;
    o.withoutParticipants = true;
    return o;
}

PickParticipantOptions childrenOnly() {
    PickParticipantOptions o;
    o.childrenOnly = true;
    return o;
}

PickParticipantOptions childrenAged(const QString& minSetting, const QString& maxSetting) {
    PickParticipantOptions o = childrenOnly();
    o.minAgeSetting = minSetting;
    o.maxAgeSetting = maxSetting;
    return o;
}

}  // namespace

const QList<AskingSheet>& askingSheets() {
    static const QList<AskingSheet> sheets = [] {
        using K = PickKind;
        const QString start = QStringLiteral("ACTIVITE_date_debut");
        PickParticipantOptions ls;
        ls.minAgeSetting = QStringLiteral("LS_agemini");
        ls.maxAgeSetting = QStringLiteral("LS_agemaxi");
        ls.withoutMemberSetting = QStringLiteral("LS_od");
        ls.withoutSpouseSetting = QStringLiteral("LS_conjoint");
        ls.withoutChildrenSetting = QStringLiteral("LS_enfants");
        ls.yearItem = QStringLiteral("LS_ir");
        PickParticipantOptions se = childrenOnly();
        se.minAgeItem = QStringLiteral("SE_age_mini");
        se.maxAgeItem = QStringLiteral("SE_age_maxi");
        return QList<AskingSheet>{
            sheet(u"Conciergerie", u"frmConciergerie", 1052, K::NumberNameFlag),
            sheet(u"Multi-activités", u"frmMultiActivités", 1051, K::Number),
            sheet(u"ACD", u"frmACD", 1001, K::Number),
            sheet(u"Voyages", u"frmVoyage", 1013, K::Number),
            sheet(u"Cinéma", u"frmCinéma", 1002, K::Participants, u"", without()),
            sheet(u"Cinéma2", u"frmCinéma2", 1002, K::Participants, u"", without()),
            sheet(u"VF", u"frmVF", 1003, K::Participants, u"ACTIVITE_date_debut"),
            sheet(u"VF2", u"frmVF2", 1053, K::Participants, u"ACTIVITE_date_debut"),
            sheet(u"Piscine", u"frmPiscine", 1004, K::Participants, u"", without()),
            sheet(u"Restaurant", u"frmRestaurant", 1005, K::Participants, u"", without()),
            sheet(u"Abonnement", u"frmAbonnement", 1008, K::Participants, u"ACTIVITE_date_debut"),
            sheet(u"BAFA", u"frmBAFA", 1029, K::Participants, u"ACTIVITE_date_debut",
                  childrenAged(QStringLiteral("BAFA_agemini"), QStringLiteral("BAFA_agemaxi"))),
            sheet(u"Billetterie", u"frmBilletterie", 1009, K::NumberFlag),
            sheet(u"Billetterie2", u"frmBilletterie2", 1019, K::Participants,
                  u"ACTIVITE_date_debut", without()),
            sheet(u"CAERE", u"frmCentreAéré", 1010, K::Participants, u"ACTIVITE_inscription",
                  childrenAged(QStringLiteral("CAERE_agemini"), QStringLiteral("CAERE_agemaxi"))),
            AskingSheet{QStringLiteral("LS"), QStringLiteral("frmLS"), 1011, K::Participants, start,
                        ls},
            sheet(u"VE", u"frmVE", 1012, K::Participants, u"ACTIVITE_date_debut", childrenOnly()),
            sheet(u"BONSACHAT", u"frmBonsAchat", 1016, K::NumberNameFlag),
            sheet(u"REMBT", u"frmRemboursement", 1017, K::NumberFlag),
            sheet(u"Ventes", u"frmVentes", 1400, K::NumberNameFlag),
            sheet(u"Labo Photos", u"frmPhoto", 1018, K::Participants, u"ACTIVITE_date_debut",
                  without()),
            sheet(u"Locations", u"frmLocation", 1020, K::Participants, u"", without()),
            sheet(u"Véhicules", u"frmLocationVéhicule", 1021, K::Participants, u"", without()),
            sheet(u"ANCV", u"frmANCV", 1025, K::Participants, u"ACTIVITE_date_debut", without()),
            sheet(u"SJ", u"frmSJ", 1026, K::Participants, u"ACTIVITE_date_debut", childrenOnly()),
            sheet(u"CESU", u"frmCESU", 1027, K::Participants, u"ACTIVITE_inscription", without()),
            sheet(u"TO", u"frmTO", 1028, K::Participants, u"ACTIVITE_date_debut"),
            AskingSheet{QStringLiteral("SE"), QStringLiteral("frmSE"), 1023, K::Participants, start,
                        se},
            sheet(u"SF", u"frmSF", 1022, K::Participants, u"ACTIVITE_date_debut"),
            sheet(u"SF2", u"frmSF2", 1054, K::Participants, u"ACTIVITE_date_debut"),
            sheet(u"Activités Culturelles", u"frmCulture", 1030, K::Participants,
                  u"ACTIVITE_date_debut"),
            sheet(u"Prêt", u"frmPrêt", 1031, K::Participants, u"ACTIVITE_date_debut", without()),
            sheet(u"Facturation", u"frmFacturation", 1032, K::NumberFlag),
            sheet(u"Mutuelle", u"frmMutuelle", 1006, K::Participants, u"", without()),
            sheet(u"Médiathèque", u"frmMédia", 1033, K::MediaBorrower, u"ACTIVITE_inscription",
                  without()),
            sheet(u"Médiathèque2", u"frmMédia", 1033, K::MediaReference),
            sheet(u"Bricolage", u"frmBricolage", 1050, K::Participants, u"", without()),
        };
    }();
    return sheets;
}

const AskingSheet* findAskingSheet(const QString& label) {
    for (const AskingSheet& s : askingSheets())
        if (s.label == label)
            return &s;
    return nullptr;
}

}  // namespace qm::ui
