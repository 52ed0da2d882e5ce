#include "ui/model/list/list_hosts.h"

#include <QSet>
#include <QStringList>

namespace qm::ui {

namespace {

QSet<QString> setOf(std::initializer_list<const char16_t*> names) {
    QSet<QString> set;
    for (const char16_t* n : names) set.insert(QString::fromUtf16(n));
    return set;
}

const QSet<QString>& sideBarHosts() {
    static const QSet<QString> names = setOf({u"frmMultiActivités",
                                              u"frmOD",
                                              u"frmRequêtesAD",
                                              u"frmHistorique",
                                              u"frmAbonnement",
                                              u"frmACD",
                                              u"frmBAFA",
                                              u"frmBilletterie",
                                              u"frmBilletterie2",
                                              u"frmBonsAchat",
                                              u"frmCentreAéré",
                                              u"frmCESU",
                                              u"frmCulture",
                                              u"frmANCV",
                                              u"frmCinéma",
                                              u"frmCinéma2",
                                              u"frmLS",
                                              u"frmLocation",
                                              u"frmLocationVéhicule",
                                              u"frmMutuelle",
                                              u"frmPhoto",
                                              u"frmPiscine",
                                              u"frmPrêt",
                                              u"frmRemboursement",
                                              u"frmFacturation",
                                              u"frmRestaurant",
                                              u"frmRestaurantPointage",
                                              u"frmSE",
                                              u"frmSF",
                                              u"frmSF2",
                                              u"frmSJ",
                                              u"frmTO",
                                              u"frmVE",
                                              u"frmVF",
                                              u"frmVF2",
                                              u"frmVentes",
                                              u"frmVentesArticles",
                                              u"frmVoyage",
                                              u"frmStatistiques",
                                              u"frmMédia",
                                              u"frmMédiathèque",
                                              u"frmBricolage",
                                              u"frmConciergerie",
                                              u"frmConciergerieArticles",
                                              u"frmPrélèvements2",
                                              u"frmVirements2"});
    return names;
}

const QSet<QString>& sortCallbackHosts() {
    static const QSet<QString> names = setOf({u"frmRequêtesAD",
                                              u"frmAbonnement",
                                              u"frmACD",
                                              u"frmBAFA",
                                              u"frmBonsAchat",
                                              u"frmBilletterie",
                                              u"frmBilletterie2",
                                              u"frmCaisse",
                                              u"frmCentreAéré",
                                              u"frmCinéma",
                                              u"frmCinéma2",
                                              u"frmCulture",
                                              u"frmEtatdeStocks",
                                              u"frmLS",
                                              u"frmMultiActivités",
                                              u"frmMutuelle",
                                              u"frmOD",
                                              u"frmPiscine",
                                              u"frmPrêt",
                                              u"frmRestaurant",
                                              u"frmRestaurantPointage",
                                              u"frmSF",
                                              u"frmSF2",
                                              u"frmSJ",
                                              u"frmTO",
                                              u"frmVE",
                                              u"frmVentes",
                                              u"frmVentesArticles",
                                              u"frmVF",
                                              u"frmVF2",
                                              u"frmVoyage",
                                              u"frmMédia",
                                              u"frmMédiathèque",
                                              u"frmBricolage",
                                              u"frmConciergerie"});
    return names;
}

}  // namespace

ListHostTraits listHostTraits(const QString& formName) {
    ListHostTraits t;
    if (sideBarHosts().contains(formName)) {
        t.sideBarRules = true;
        t.sideBarForm = formName;
        if (formName == QLatin1String("frmVentesArticles")) {
            t.sideBarForm = QStringLiteral("frmVentes");
            t.sideBarIndex = 3;
        } else if (formName == QLatin1String("frmConciergerieArticles")) {
            t.sideBarForm = QStringLiteral("frmConciergerie");
            t.sideBarIndex = 3;
        }
    }
    if (sortCallbackHosts().contains(formName)) {
        t.sortCallback = true;
        t.sortForm = formName;
        t.sortMember = QStringLiteral("onfaColSort");
        if (formName == QLatin1String("frmVentesArticles")) {
            t.sortForm = QStringLiteral("frmVentes");
            t.sortMember = QStringLiteral("onfvColSort");
        }
    }
    static const QStringList keepKey = {
        QStringLiteral("frmHistorique"), QStringLiteral("frmEtatdeStocks"),
        QStringLiteral("frmStatistiques"), QString::fromUtf16(u"frmRequêtesAD")};
    t.showsKeyAndCount = keepKey.contains(formName);
    t.noCountLine = formName == QString::fromUtf16(u"frmMédiaUsb");
    static const QStringList popup = {QStringLiteral("frmANCV"), QStringLiteral("frmACD"),
                                      QStringLiteral("frmVoyage")};
    t.popupMenu = popup.contains(formName);
    return t;
}

}  // namespace qm::ui
