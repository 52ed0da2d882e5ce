#include "accounting/windows/analytic_plan_window.h"

#include <QHeaderView>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "accounting/files/accounting_context.h"
#include "accounting/files/analytic_plan_tree.h"
#include "accounting/windows/accounting_widgets.h"
#include "core/services/message_service.h"
#include "output/list_printing.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/widgets/output_view/preview_view.h"

namespace qm::accounting {

void AnalyticPlanSheet::onMenuAction(const QString& command, bool) {
    window_.onMenuAction(command);
}

void AnalyticPlanSheet::onMenuRefresh() {
    window_.onMenuRefresh();
}

AnalyticPlanWindow::AnalyticPlanWindow(AccountingContext& context, core::Services services,
                                       activity::WindowSession session, QWidget* parent)
    : QWidget(parent), context_(context), services_(services), session_(session), sheet_(*this) {
    setObjectName(QStringLiteral("frmComptaAnalytique"));
    const QString caption = QStringLiteral("Plan analytique");
    setWindowTitle(caption);
    sheet_.setCaption(caption);
    sheet_.setNavigatorId(kNavigatorId);

    auto* bar = new WindowBar(caption);
    connect(bar, &WindowBar::clicked, this, [this](const QString& key) {
        if (key == QLatin1String("ID_Unload"))
            sheet_.requestUnload(7000);
    });
    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("fg"));
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({QStringLiteral("Structure"), QStringLiteral("Valeurs")});
    tree_->headerItem()->setTextAlignment(0, Qt::AlignCenter);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Read once: a change of the exercice or of the file shows at the next opening.
    const QList<PlanRow> rows = analyticPlanRows(context_.analyticPlanFile());
    QList<QTreeWidgetItem*> parents;
    const QBrush buttonFace = palette().button();
    for (const PlanRow& row : rows) {
        parents.resize(row.level);
        auto* item =
            parents.isEmpty() ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parents.last());
        item->setText(0, row.name);
        item->setText(1, row.value);
        if (!row.leaf)
            item->setBackground(1, buttonFace);
        parents.append(item);
    }
    // The root and its children shown, deeper nodes folded.
    tree_->expandToDepth(0);
    tree_->resizeColumnToContents(0);
    tree_->resizeColumnToContents(1);
    if (rows.size() >= 2)
        tree_->setCurrentItem(tree_->topLevelItem(0), 0);
    preview_ = new ui::PreviewView;
    pages_ = new QStackedWidget;
    pages_->addWidget(tree_);
    pages_->addWidget(preview_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(pages_, 1);
    if (session_.statusBar)
        session_.statusBar->countOpenModule(true);
    showTab(1);
}

AnalyticPlanWindow::~AnalyticPlanWindow() {
    if (session_.statusBar)
        session_.statusBar->countOpenModule(false);
}

int AnalyticPlanWindow::tab() const {
    return pages_->currentIndex() + 1;
}

void AnalyticPlanWindow::showTab(int tab) {
    pages_->setCurrentIndex(tab - 1);
    sheet_.setMode(ui::FormMode(tab));
    onMenuRefresh();
}

void AnalyticPlanWindow::onMenuRefresh() {
    if (!session_.band)
        return;
    static const QStringList all{
        "ID_Précédent", "ID_Suivant",     "ID_Séparation2", "ID_Imprimer",
        "ID_Pdf",       "ID_Fermer",      "ID_Modifier",    "ID_Saisie",
        "ID_Annuler",   "ID_Enregistrer", "ID_Visualiser",  "ID_Séparation",
        "ID_Graphique", "ID_Nouveau",     "ID_Dupliquer",   "ID_Aperçu"};
    session_.band->enableItems(all, false);
    if (pages_->currentIndex() == 0)
        session_.band->enableItems({QStringLiteral("ID_Aperçu")}, true);
    else
        session_.band->enableItems({"ID_Imprimer", "ID_Pdf", "ID_Fermer"}, true);
}

void AnalyticPlanWindow::onMenuAction(const QString& command) {
    if (command == QString::fromUtf16(u"ID_Aperçu")) {
        if (tree_->topLevelItemCount() == 0)
            return;
        // The tree as shown: each name indented by its depth.
        ui::PrintableList list;
        list.columns = {{QStringLiteral("Structure"), false, false},
                        {QStringLiteral("Valeurs"), false, false}};
        std::function<void(QTreeWidgetItem*, int)> add = [&](QTreeWidgetItem* item, int level) {
            list.rows.append({ui::DisplayRow::Kind::Data,
                              0,
                              {{QString(level * 4, QLatin1Char(' ')) + item->text(0), {}},
                               {item->text(1), {}}}});
            if (item->isExpanded())
                for (int i = 0; i < item->childCount(); ++i) add(item->child(i), level + 1);
        };
        for (int i = 0; i < tree_->topLevelItemCount(); ++i) add(tree_->topLevelItem(i), 0);
        output::ListPrintSettings settings;
        settings.title = QStringLiteral("Plan analytique\nExercice ") + context_.code();
        if (session_.band)
            settings.orientation = session_.band->state(QStringLiteral("orPortrait")).checked
                                       ? QPageLayout::Portrait
                                       : QPageLayout::Landscape;
        std::unique_ptr<output::Document> document =
            output::printList(list, windowTitle(), output::FrameSettings{}, settings);
        if (!document)
            return;
        preview_->setDocument(std::move(*document));
        showTab(2);
    } else if (runPreviewCommand(command, *preview_, services_.message, windowTitle(), this)) {
    } else if (command == QLatin1String("ID_Fermer")) {
        showTab(1);
    }
}

}  // namespace qm::accounting
