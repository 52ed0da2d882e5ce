#include "accounting/windows/accounting_menu_pages.h"

#include <QVBoxLayout>

#include "activity/windows/band_title.h"
#include "core/services/message_service.h"
#include "core/services/navigator.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/commands/command_modes.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/model/panel/item_types.h"
#include "ui/widgets/panel_view/panel_view.h"

namespace qm::accounting {

namespace T = ui::ItemType;

QList<int> accountingMenuPageIds() {
    return {7000, 7100, 7209, 7400, 7500};
}

QString accountingMenuTitle(int pageId) {
    switch (pageId) {
        case 7000:
            return QStringLiteral("Fichiers comptables");
        case 7100:
            return QStringLiteral("Saisies comptables");
        case 7209:
            return QStringLiteral("Traitements comptables");
        case 7400:
            return QStringLiteral("Editions comptables");
        default:
            return QStringLiteral("Utilitaires");
    }
}

QList<MenuLink> accountingMenuLinks(int pageId, bool cashBasis, bool canCompact) {
    auto u = [](const char16_t* s) { return QString::fromUtf16(s); };
    switch (pageId) {
        case 7000:
            return {
                {"Option6", u(u" Historique d'un compte"),
                 u(u"Consulter les écritures d'un compte"), 7101},
                {"Option1", u(u" Journaux"), u(u"Gérer les codes journaux."), 7002},
                {"Option2", u(u" Plan comptable"),
                 u(u"Création, modification et destruction des comptes du plan comptable."), 7003},
                {"Option3", u(u" Fournisseurs"), {}, 7004},
                {"Option4", u(u" Clients"), {}, 7005},
                {"Option5", u(u" Plan analytique"), {}, 7006}};
        case 7100: {
            QList<MenuLink> links;
            if (!cashBasis)
                links = {
                    {"Option1", u(u" Ventes"), u(u"Saisie guidée des Ventes"), 7211},
                    {"Option2", u(u" Encaissements"), u(u"Saisie guidée des Encaissements"), 7212},
                    {"Option3", u(u" Achats"), u(u"Saisie guidée des Achats"), 7213},
                    {"Option4", u(u" Règlements"), u(u"Saisie guidée des Règlements"), 7214}};
            links.append({"Option5", u(u" Ecritures"), u(u"Saisie standard des Ecritures"), 7200});
            return links;
        }
        case 7209:
            return {{"7270", u(u" Remise de chèques"), {}, 7270},
                    {"7230", u(u" Rapprochement bancaire"), {}, 7230},
                    {"7220", u(u" Lettrage des écritures"), {}, 7220},
                    {"7210", u(u" Validation du Brouillard"), {}, 7210},
                    {"7260", u(u" Clôture de l'exercice"), {}, 7260}};
        case 7400:
            return {{"7407", u(u" Ecritures non lettrées"), {}, 7407},
                    {"7401", u(u" Journaux"), {}, 7401},
                    {"7402", u(u" Balances"), {}, 7402},
                    {"7403", u(u" Grands Livres"), {}, 7403},
                    {"7404", u(u" Analytique et Budget"), {}, 7404},
                    {"7408", u(u" Grand Livre Analytique"), {}, 7408},
                    {"7405", u(u" Bilan"), {}, 7405},
                    {"7406", u(u" Compte de Résultat"), {}, 7406},
                    {"7409", u(u"Fichier des Ecritures Comptables"), {}, 7409}};
        case 7500:
            // The restore dialog has no working command: it is not offered.
            if (canCompact)
                return {{"Option1", u(u"Compactage"), u(u"Compactage des dossiers comptables"), 0}};
            return {};
        default:
            return {};
    }
}

AccountingMenuPage::AccountingMenuPage(int pageId, bool cashBasis, core::Services services,
                                       activity::WindowSession session,
                                       std::function<void()> compact, QWidget* parent)
    : pageId_(pageId),
      services_(services),
      session_(session),
      compact_(std::move(compact)),
      links_(accountingMenuLinks(pageId, cashBasis, bool(compact_))) {
    setNavigatorId(pageId);
    widget_ = new QWidget(parent);
    widget_->setObjectName(pageId == 7000   ? QStringLiteral("frmComptaFichiers")
                           : pageId == 7100 ? QStringLiteral("frmComptaSaisies")
                           : pageId == 7209 ? QStringLiteral("frmComptaTraitements")
                           : pageId == 7400 ? QStringLiteral("frmComptaEditions")
                                            : QStringLiteral("frmComptaUtilitaires"));
    auto* layout = new QVBoxLayout(widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new activity::BandTitle(accountingMenuTitle(pageId), widget_);
    title->setPointSize(pageId == 7500 ? 13 : 12);
    layout->addWidget(title);
    for (const MenuLink& link : links_) {
        ui::PanelItem* item = panel_.add(T::ClickableHeading, link.key, link.caption, 0);
        item->setDescription(link.description);
        panel_.add(T::Heading, {}, link.description, 0);
        panel_.add(T::Separator, {}, {}, 0);
    }
    view_ = new ui::PanelView(&panel_, ui::PanelView::ViewStyle::Record, widget_);
    view_->setObjectName(QStringLiteral("menuPanel"));
    layout->addWidget(view_, 1);
    connect(&panel_, &ui::Panel::clicked, this,
            [this](ui::PanelItem* item) { click(item->key()); });
    // The page goes with its widget.
    setParent(widget_);
}

void AccountingMenuPage::onMenuRefresh() {
    if (session_.band)
        ui::listStandardCommands(*session_.band, false);
    if (session_.statusBar)
        session_.statusBar->showRecordCount(nullptr);
}

void AccountingMenuPage::click(const QString& key) {
    if (key.isEmpty())
        return;
    for (const MenuLink& link : links_) {
        if (link.key != key)
            continue;
        if (link.opens != 0) {
            if (services_.navigator)
                services_.navigator->selectNavigatorItem(link.opens);
        } else if (pageId_ == 7500 && compact_ && services_.message &&
                   services_.message->timedMsgBox(
                       QStringLiteral("Voulez-vous effectuer le compactage ?"),
                       core::MsgKind::YesNo, core::MsgAnswer::No, QStringLiteral("Confirmation"),
                       30) == core::MsgAnswer::Yes) {
            compact_();
        }
        return;
    }
}

}  // namespace qm::accounting
