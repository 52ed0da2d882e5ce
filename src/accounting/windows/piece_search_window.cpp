#include "accounting/windows/piece_search_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounting/entry/piece_search.h"
#include "accounting/files/accounting_context.h"
#include "accounting/windows/accounting_widgets.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/commands/command_modes.h"
#include "ui/model/frame/status_bar_model.h"

namespace qm::accounting {

void PieceSearchSheet::onMenuRefresh() {
    window_.onMenuRefresh();
}

PieceSearchWindow::PieceSearchWindow(AccountingContext& context, core::Services services,
                                     activity::WindowSession session, QWidget* parent)
    : QWidget(parent), context_(context), services_(services), session_(session), sheet_(*this) {
    setObjectName(QString::fromUtf16(u"frmComptaRecherchePièces"));
    const QString caption = QString::fromUtf16(u"Recherche de chèques");
    setWindowTitle(caption);
    sheet_.setCaption(caption);
    sheet_.setNavigatorId(kNavigatorId);

    auto* title = new WindowBar(QString::fromUtf16(u"Recherche de pièces"));
    connect(title, &WindowBar::clicked, this, [this](const QString& key) {
        if (key == QLatin1String("ID_Unload"))
            sheet_.requestUnload(7100);
    });
    search_ = new WindowBar(QString::fromUtf16(u"N° de pièce :"));
    search_->closeButton()->hide();
    criterion_ = new QLineEdit;
    criterion_->setObjectName(QStringLiteral("critere"));
    criterion_->setToolTip(QStringLiteral("Saisir une valeur de recherche"));
    auto* barLayout = static_cast<QHBoxLayout*>(search_->layout());
    barLayout->insertWidget(barLayout->count() - 1, criterion_);
    search_->addButton(QStringLiteral("rechercher"), QStringLiteral("Rechercher"),
                       QStringLiteral("Filtrer les enregistrements"));
    connect(search_, &WindowBar::clicked, this, [this](const QString& key) {
        if (key == QLatin1String("rechercher"))
            search();
    });

    grid_ = new QTableWidget(0, 8);
    grid_->setObjectName(QStringLiteral("fa"));
    grid_->setHorizontalHeaderLabels(
        {"Date", "Compte", "Montant", "Pièce", "Libellé", "Analytique", "Rapprochée", "Remise"});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionsMovable(true);
    const int widths[] = {80, 110, 100, 170, 330, 90, 80, 80};
    for (int c = 0; c < 8; ++c) grid_->setColumnWidth(c, widths[c]);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(search_);
    layout->addWidget(grid_, 1);
    if (session_.statusBar)
        session_.statusBar->countOpenModule(true);
}

PieceSearchWindow::~PieceSearchWindow() {
    if (session_.statusBar)
        session_.statusBar->countOpenModule(false);
}

void PieceSearchWindow::onMenuRefresh() {
    if (session_.band)
        ui::listStandardCommands(*session_.band, false);
}

void PieceSearchWindow::search() {
    const QList<PieceRow> rows = searchPieces(context_, criterion_->text());
    const QLocale french(QLocale::French, QLocale::France);
    auto date = [&](const QDate& d) {
        return d.isValid() ? french.toString(d, QStringLiteral("dd/MM/yyyy")) : QString();
    };
    grid_->setUpdatesEnabled(false);
    grid_->clearContents();
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const PieceRow& p = rows[r];
        const QStringList cells{date(p.date),
                                p.account,
                                p.amount.toString(core::Money::Format::Standard),
                                p.piece,
                                p.label,
                                p.analytic,
                                date(p.reconciled),
                                date(p.remitted)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c == 2                       ? Qt::AlignRight | Qt::AlignVCenter
                                   : c == 0 || c == 6 || c == 7 ? Qt::AlignCenter
                                                                : Qt::AlignLeft | Qt::AlignVCenter);
            grid_->setItem(r, c, item);
        }
    }
    grid_->setUpdatesEnabled(true);
}

}  // namespace qm::accounting
